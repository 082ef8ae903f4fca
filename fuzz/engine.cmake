# The arrangement engine's fuzzer: random songs, styles, seeds and patterns.
tonkura_fuzzer(engine_fuzzer engine_fuzzer.cpp LIBS engine)
# The shipped pattern files, so the patterns written as files are played too.
target_compile_definitions(engine_fuzzer PRIVATE TONKURA_PATTERN_DIR="${PROJECT_SOURCE_DIR}/data/patterns")
