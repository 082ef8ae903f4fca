# The MIDI library's fuzzers: file reading and writing, karaoke data with channel analysis,
# and sequences of track edits.
tonkura_fuzzer(midi_file_fuzzer midi_file_fuzzer.cpp LIBS midi)
tonkura_fuzzer(midi_karaoke_fuzzer midi_karaoke_fuzzer.cpp LIBS midi)
tonkura_fuzzer(midi_edits_fuzzer midi_edits_fuzzer.cpp LIBS midi)
