tonkura_bench(midi_bench MidiBench.cpp LIBS midi)
