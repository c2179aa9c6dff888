# demo_picture_files(VAR): the demo's picture files (like "kivvi.png"), read
# from the one list of them, include/main/pictures.inc; a change to the list
# configures the build again.
function(demo_picture_files var)
  set(manifest ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../include/main/pictures.inc)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  file(STRINGS ${manifest} lines REGEX "^DEMO_PICTURE\\(")
  set(files)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^DEMO_PICTURE\\([A-Za-z0-9]+, \"([^\"]+)\"\\).*" "\\1" file "${line}")
    list(APPEND files ${file})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()
