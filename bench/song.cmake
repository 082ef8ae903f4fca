tonkura_bench(song_bench ${CMAKE_CURRENT_LIST_DIR}/SongBench.cpp LIBS song)
