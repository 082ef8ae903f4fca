tonkura_bench(report_bench ${CMAKE_CURRENT_LIST_DIR}/ReportBench.cpp LIBS analysis platform_synth_renderer engine styles song)
target_compile_definitions(report_bench PRIVATE TONKURA_KNOWLEDGE_DIR="${PROJECT_SOURCE_DIR}/data/knowledge"
                                                TONKURA_PATTERN_DIR="${PROJECT_SOURCE_DIR}/data/patterns"
                                                TONKURA_CHARTS="${PROJECT_SOURCE_DIR}/tests/analysis/data/charts")
