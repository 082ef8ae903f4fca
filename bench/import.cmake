tonkura_bench(import_bench ${CMAKE_CURRENT_LIST_DIR}/ImportBench.cpp LIBS import)
