# The arrangement engine's fuzzer: random songs, styles, seeds and patterns.
tonkura_fuzzer(engine_fuzzer engine_fuzzer.cpp LIBS engine)
# The shipped style and pattern files, so the styles and the patterns written as files are played too.
target_compile_definitions(engine_fuzzer PRIVATE TONKURA_SHIPPED_STYLES="${PROJECT_SOURCE_DIR}/data/styles"
                                                 TONKURA_PATTERN_DIR="${PROJECT_SOURCE_DIR}/data/patterns")
