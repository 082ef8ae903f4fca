tonkura_bench(engine_bench ${CMAKE_CURRENT_LIST_DIR}/EngineBench.cpp LIBS engine)
