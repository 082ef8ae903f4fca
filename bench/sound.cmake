tonkura_bench(sound_bench SoundBench.cpp LIBS player speech platform_backends)
