# Cross-compiling for 64-bit Windows with Debian's mingw-w64 in its POSIX-threads
# flavour (std::thread and std::mutex need it):
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DDEMO_WINDOWS_PREFIX=DIR ...
# DEMO_WINDOWS_PREFIX is the folder the Windows libraries are installed in
# (include/, lib/, lib/pkgconfig/), as tools/release/deps.sh leaves them in
# build-windows/deps/prefix. A folder given as CMAKE_FIND_ROOT_PATH or
# CMAKE_PREFIX_PATH on the command line serves the same way.
#
# Libraries, headers and CMake packages are looked for in those folders and in
# the compiler's own, never in the host's /usr; programs (pkg-config, nasm,
# awk) are the host's. pkg-config reads only the .pc files of those folders.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)
# The -posix ending of the compilers' names hides the binutils' prefix from
# CMake's own guess, so they are named here.
find_program(CMAKE_AR ${MINGW_TRIPLE}-ar)
find_program(CMAKE_RANLIB ${MINGW_TRIPLE}-ranlib)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(DEMO_WINDOWS_PREFIX "" CACHE PATH "Folder of the libraries built for Windows")
# try_compile projects read this file again, in the same process: without the
# folders they would leave pkg-config's search without them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DEMO_WINDOWS_PREFIX CMAKE_FIND_ROOT_PATH CMAKE_PREFIX_PATH)

# The libraries' folders come first, then the compiler's own. A folder of
# CMAKE_PREFIX_PATH is made a root as well: the search under ONLY would
# otherwise look for it below the other roots.
set(roots ${DEMO_WINDOWS_PREFIX} ${CMAKE_FIND_ROOT_PATH} ${CMAKE_PREFIX_PATH} /usr/${MINGW_TRIPLE})
list(REMOVE_DUPLICATES roots)
set(CMAKE_FIND_ROOT_PATH ${roots})

set(pkgconfig_dirs)
foreach(root IN LISTS roots)
  list(APPEND pkgconfig_dirs ${root}/lib/pkgconfig ${root}/share/pkgconfig)
endforeach()
string(REPLACE ";" ":" pkgconfig_dirs "${pkgconfig_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pkgconfig_dirs}")
unset(pkgconfig_dirs)
unset(roots)
