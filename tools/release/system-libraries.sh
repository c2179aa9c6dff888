# The libraries that a Linux desktop provides and the Linux release does not
# carry: the C library and the loader, OpenGL and EGL through the system's GL
# dispatch, X11 and xcb, ALSA and PulseAudio. Their own dependencies come
# with them. Sourced by tools/release/linux.sh and its test.
#
#   from_the_system SONAME    true for such a library
from_the_system() {
  case $1 in
    linux-vdso.so.* | ld-linux-x86-64.so.* | libc.so.* | libm.so.* | libdl.so.* | libpthread.so.* | librt.so.*) ;;
    libGL.so.* | libOpenGL.so.* | libGLX.so.* | libGLdispatch.so.* | libEGL.so.*) ;;
    libX11.so.* | libX11-xcb.so.* | libX[a-z]*.so.* | libxcb.so.* | libxcb-*.so.*) ;;
    libasound.so.* | libpulse.so.* | libpulse-simple.so.*) ;;
    *) return 1 ;;
  esac
}
