// The program's own directory.
#if defined(_WIN32)
#include <direct.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

// One line that names the cause, ahead of the loads that fail because of it
// and name only their own files.
bool Warn(const std::string& what, int cause) {
  std::fprintf(stderr, "warning: cannot %s (%s)\n", what.c_str(), std::strerror(cause));
  return false;
}

constexpr const char* kWhich = "the directory of the program and its data/";

}  // namespace

#if defined(_WIN32)

// The folder of the .exe, in UTF-16 so that any name a user gave the folder
// works.
bool ChangeToExecutableDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return Warn(std::string("find ") + kWhich, EINVAL);
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    if (path.size() >= 32768) return Warn(std::string("find ") + kWhich, ENAMETOOLONG);
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return Warn(std::string("find ") + kWhich, ENOENT);
  path.resize(slash + 1);  // "C:\" stays a root
  if (_wchdir(path.c_str()) == 0) return true;
  return Warn(std::string("enter ") + kWhich, errno);
}

#else

bool ChangeToExecutableDirectory() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  const int cause = errno;
  if (n <= 0) return Warn(std::string("find ") + kWhich + " through /proc/self/exe", cause);
  if (size_t(n) == sizeof path) return Warn(std::string("find ") + kWhich, ENAMETOOLONG);
  std::string dir(path, size_t(n));
  const size_t slash = dir.rfind('/');  // the kernel gives an absolute path
  if (slash == std::string::npos) return Warn(std::string("find ") + kWhich + " in " + dir, ENOENT);
  dir.resize(slash == 0 ? 1 : slash);
  if (chdir(dir.c_str()) == 0) return true;
  const int refused = errno;
  return Warn("enter " + dir + ", " + kWhich, refused);
}

#endif
