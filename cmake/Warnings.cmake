add_library(tonkura_warnings INTERFACE)
target_compile_options(tonkura_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  $<$<BOOL:${TONKURA_WERROR}>:-Werror>)
