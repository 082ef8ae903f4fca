# Not a benchmark: the tool that measures the soundfonts for the engine's level model.
add_executable(loudness_table ${CMAKE_CURRENT_LIST_DIR}/LoudnessTable.cpp)
target_link_libraries(loudness_table PRIVATE engine platform_fluidsynth tonkura_build_options)
