tonkura_bench(loading_bench ${CMAKE_CURRENT_LIST_DIR}/LoadingBench.cpp LIBS song)
add_dependencies(loading_bench tonkura)
target_compile_definitions(loading_bench PRIVATE TONKURA_PROGRAM="$<TARGET_FILE:tonkura>"
                           TONKURA_SHIPPED_SONG="${PROJECT_SOURCE_DIR}/data/Archive/jingle-bells.mwd")
