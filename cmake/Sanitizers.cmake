# Each sanitizer is named on its own: "address;undefined" or "thread".
add_library(tonkura_sanitizers INTERFACE)
foreach(sanitizer IN LISTS TONKURA_SANITIZE)
  if(NOT sanitizer MATCHES "^(address|undefined|thread)$")
    message(FATAL_ERROR "Unknown sanitizer '${sanitizer}'")
  endif()
  target_compile_options(tonkura_sanitizers INTERFACE -fsanitize=${sanitizer} -fno-omit-frame-pointer)
  target_link_options(tonkura_sanitizers INTERFACE -fsanitize=${sanitizer})
endforeach()
if("undefined" IN_LIST TONKURA_SANITIZE)
  target_compile_options(tonkura_sanitizers INTERFACE -fno-sanitize-recover=undefined)
endif()

# Every project target links these two.
add_library(tonkura_build_options INTERFACE)
target_link_libraries(tonkura_build_options INTERFACE tonkura_warnings tonkura_sanitizers)

function(tonkura_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE tonkura_build_options)
  target_link_libraries(${name} INTERFACE tonkura_sanitizers)
endfunction()

# In the fuzzing build every target carries coverage for libFuzzer; only the fuzzers
# themselves link its driver.
if(TONKURA_FUZZ)
  target_compile_options(tonkura_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()
