tonkura_bench(parts_bench ${CMAKE_CURRENT_LIST_DIR}/PartsBench.cpp LIBS engine)
target_compile_definitions(parts_bench PRIVATE TONKURA_KNOWLEDGE_DIR="${PROJECT_SOURCE_DIR}/data/knowledge"
                                                TONKURA_PATTERN_DIR="${PROJECT_SOURCE_DIR}/data/patterns")
