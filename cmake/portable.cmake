# The portable Linux build (DEMO_PORTABLE): the demo and demo-capture run
# from a folder that carries its own libraries in lib/ beside them.
#   - Their run path is $ORIGIN/lib, written as DT_RPATH rather than
#     DT_RUNPATH: a DT_RPATH also serves the carried libraries' own
#     dependencies (libvorbisfile needs libvorbis, which needs libogg), and
#     LD_LIBRARY_PATH does not override it.
#   - The same run path in the build folder as in the folder that ships: no
#     path of the build machine is written into them.
#   - libstdc++ and libgcc are linked in, so that they run whatever C++
#     runtime the system has.
option(DEMO_PORTABLE "Link the demo and demo-capture to run from a folder with their libraries in lib/" OFF)

if(DEMO_PORTABLE)
  if(EMSCRIPTEN OR WIN32 OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    message(FATAL_ERROR "DEMO_PORTABLE is for the Linux desktop build only")
  endif()

  # A library's pkg-config file may ask for a run path of its own (SDL2's
  # asks for its libdir, as DT_RUNPATH): that path is the build machine's,
  # and it would turn the run path below into a DT_RUNPATH.
  foreach(library PkgConfig::SDL2 PkgConfig::PNG PkgConfig::VORBISFILE)
    get_target_property(options ${library} INTERFACE_LINK_OPTIONS)
    if(options)
      list(FILTER options EXCLUDE REGEX "^(-Wl,)?(-rpath|--enable-new-dtags)")
      set_target_properties(${library} PROPERTIES INTERFACE_LINK_OPTIONS "${options}")
    endif()
  endforeach()

  function(demo_make_portable)
    foreach(target demo demo-capture)
      if(NOT TARGET ${target})
        message(FATAL_ERROR "DEMO_PORTABLE: no target ${target}")
      endif()
      set_target_properties(${target} PROPERTIES
        BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "$ORIGIN/lib")
      target_link_options(${target} PRIVATE LINKER:--disable-new-dtags -static-libstdc++ -static-libgcc)
    endforeach()
  endfunction()
  # The executables are made later in this directory and in tools/: their
  # link settings are set once this directory has been read.
  cmake_language(DEFER CALL demo_make_portable)
endif()
