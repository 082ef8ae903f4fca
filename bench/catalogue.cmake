tonkura_bench(catalogue_bench ${CMAKE_CURRENT_LIST_DIR}/CatalogueBench.cpp LIBS engine styles song)
target_compile_definitions(catalogue_bench PRIVATE TONKURA_KNOWLEDGE_DIR="${PROJECT_SOURCE_DIR}/data/knowledge"
                                                TONKURA_PATTERN_DIR="${PROJECT_SOURCE_DIR}/data/patterns")
