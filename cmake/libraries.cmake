# The demo's libraries: each is one folder of src/ (its .cpp files) and the
# subfolders a platform adds to it, with its public headers under include/.
#   demo_library(NAME [FOLDERS sub ...])  makes the static library demo_NAME.
# Code above the platform is built with cmake/layering/ first on its include
# path, where the OpenGL and SDL headers stop the build with a message.
set(DEMO_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
set(DEMO_LAYERING_GUARD ${DEMO_ROOT}/cmake/layering)

function(demo_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
  set(folders .)
  list(APPEND folders ${ARG_FOLDERS})
  set(sources)
  foreach(folder IN LISTS folders)
    file(GLOB found CONFIGURE_DEPENDS ${DEMO_ROOT}/src/${name}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(demo_${name} STATIC ${sources})
  target_include_directories(demo_${name} PUBLIC ${DEMO_ROOT}/include)
endfunction()

function(demo_above_the_platform target)
  target_include_directories(${target} BEFORE PRIVATE ${DEMO_LAYERING_GUARD})
endfunction()
