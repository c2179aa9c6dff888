// The demo: start-up and ten scenes, then exit. It reads no arguments.
#if defined(_WIN32)
#include <windows.h>

#include <cstdio>
#endif

#include "main/demo.h"

int main() {
#if defined(_WIN32)
  // A program of the desktop has no console; started from one, it writes its
  // notices and errors there. Where its output already goes somewhere (a
  // pipe, a file), it stays.
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if ((err == nullptr || err == INVALID_HANDLE_VALUE || GetFileType(err) == FILE_TYPE_UNKNOWN) &&
      AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
  }
#endif
  return RunDemo();
}
