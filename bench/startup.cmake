tonkura_bench(startup_bench ${CMAKE_CURRENT_LIST_DIR}/StartUpBench.cpp LIBS app platform_backends tonkura_frontend_common)
