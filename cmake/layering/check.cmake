# Builds each layering probe and checks that those reaching past a layer fail
# for that reason and those that keep to it build:
#   cmake -D BUILD_DIR=... -P check.cmake
set(failed "")
# probe, then what its failure must say ("" for a probe that must build).
set(probes
  "opengl|the drawing device's and the platform's business"
  "sdl|the drawing device's and the platform's business"
  "internal|draw/layer.h: No such file"
  "public|"
  "effect|draw/layer.h: No such file"
  "device|"
  "decoder|the drawing device's and the platform's business")
foreach(entry IN LISTS probes)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 probe)
  list(LENGTH entry n)
  set(reason "")
  if(n GREATER 1)
    list(GET entry 1 reason)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_probe_${probe}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  set(log "${out}${err}")
  if(reason STREQUAL "")
    if(NOT status EQUAL 0)
      string(APPEND failed "the ${probe} probe, which keeps to the public headers, did not build:\n${log}\n")
    endif()
  elseif(status EQUAL 0)
    string(APPEND failed "the ${probe} probe built: the layering does not hold\n")
  elseif(NOT log MATCHES "${reason}")
    string(APPEND failed "the ${probe} probe failed for another reason than \"${reason}\":\n${log}\n")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
message(STATUS "the layering holds: OpenGL, SDL and the layers' internals are out of reach above them, and the decoders reach neither")
