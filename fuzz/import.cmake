# The MIDI import: any file, any channel.
tonkura_fuzzer(import_fuzzer import_fuzzer.cpp LIBS import)
