# The arrangement engine's fuzzer: random songs, styles, seeds and patterns.
tonkura_fuzzer(engine_fuzzer engine_fuzzer.cpp LIBS engine)
target_compile_definitions(engine_fuzzer PRIVATE TONKURA_SHIPPED_STYLES="${PROJECT_SOURCE_DIR}/data/styles")
