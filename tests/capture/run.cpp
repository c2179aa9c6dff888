// Running demo-capture through the shell and reading its PNGs back.
#include "run.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "decode/image.h"
#include "support/headless.h"

Outcome Shell(const std::string& command) {
  Outcome outcome{-1, {}};
  // Stderr is merged into the pipe, so Outcome.output holds error messages as well as normal
  // output.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, n);
  int status = pclose(pipe);
  // Status stays -1 if popen or pclose fails, or if the child ended by a signal rather than
  // exiting.
  if (status != -1 && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

std::string CaptureCommand() { return std::string("'") + DEMO_CAPTURE_EXE + "'"; }

Outcome Capture(const std::string& args) { return Shell(CaptureCommand() + " " + args); }

// command -v exits 0 only when the shell can find the name.
bool HaveProgram(const std::string& name) { return Shell("command -v " + name).status == 0; }

std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty vector.
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Picture ReadPicture(const std::string& path) {
  Picture picture;
  std::vector<unsigned char> bytes = FileBytes(path);
  // Bytes 1 to 3 must be the PNG signature's "PNG"; bytes 24 and 25 are the IHDR bit depth and
  // colour type, read before decoding.
  if (bytes.size() < 26 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') return picture;
  picture.bitDepth = bytes[24];
  picture.colorType = bytes[25];
  Pixmap decoded;
  std::string error;
  // On a decode failure only the bit depth and colour type are set.
  if (!DecodeImage(bytes.data(), bytes.size(), decoded, error)) return picture;
  picture.width = decoded.width;
  picture.height = decoded.height;
  picture.channels = decoded.channels;
  picture.pixels = std::move(decoded.pixels);
  return picture;
}
