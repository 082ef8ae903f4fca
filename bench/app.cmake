tonkura_bench(app_bench ${CMAKE_CURRENT_LIST_DIR}/AppBench.cpp LIBS app)
