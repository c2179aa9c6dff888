// The program's own directory.
#include <unistd.h>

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
