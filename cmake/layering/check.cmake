# Builds each layering probe as code above the platform is built, and checks
# that those reaching past the layer fail for that reason and the one that
# stays within it builds:
#   cmake -D BUILD_DIR=... -P check.cmake
set(failed "")
foreach(probe opengl sdl internal public)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_probe_${probe}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  set(log "${out}${err}")
  if(probe STREQUAL "public")
    if(NOT status EQUAL 0)
      string(APPEND failed "the probe that keeps to the layer's headers did not build:\n${log}\n")
    endif()
  elseif(status EQUAL 0)
    string(APPEND failed "the ${probe} probe built: the layering does not hold\n")
  elseif(probe STREQUAL "internal" AND NOT log MATCHES "draw/layer.h: No such file")
    string(APPEND failed "the internal probe failed for another reason:\n${log}\n")
  elseif(NOT probe STREQUAL "internal" AND NOT log MATCHES "the 2D layer's business")
    string(APPEND failed "the ${probe} probe failed for another reason:\n${log}\n")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
message(STATUS "the layering holds: OpenGL, SDL and the layer's internals are out of reach above it")
