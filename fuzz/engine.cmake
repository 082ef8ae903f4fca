# The arrangement engine's fuzzer: random songs, styles, seeds and patterns.
tonkura_fuzzer(engine_fuzzer engine_fuzzer.cpp LIBS engine)
