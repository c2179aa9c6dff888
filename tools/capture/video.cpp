// Video through the ffmpeg program: frames go down a popen pipe as raw RGB,
// the music's PCM goes into a temporary WAV that ffmpeg reads as a second
// input. -shortest ends the file with the last frame, as the demo ends.
#include "video.h"

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

#if defined(_WIN32)

// cmd.exe's quoting; no file name on Windows has a double quote in it.
std::string ShellQuote(const std::string& s) { return "\"" + s + "\""; }

// The Windows PATH separator, plus the suffix that FindOnPath appends to the program name.
constexpr char kPathSeparator = ';';
constexpr const char* kProgramSuffix = ".exe";

// Mode 0 tests only that the file exists, not that it can be run.
bool IsProgram(const std::string& path) { return _access(path.c_str(), 0) == 0; }

// cmd.exe /c drops the first and the last quote of a line that starts with
// one, so the whole line goes in one more pair.
FILE* StartPipe(const std::string& command) { return _popen(("\"" + command + "\"").c_str(), "wb"); }

int ClosePipe(FILE* pipe) { return _pclose(pipe); }

// _pclose gives the program's own exit status.
bool PipeSucceeded(int status) { return status == 0; }

// Created fresh beside other programs' temporary files; the process id keeps
// two captures apart.
FILE* CreateTemporaryWav(std::string& name) {
  std::error_code failed;
  const std::filesystem::path dir = std::filesystem::temp_directory_path(failed);
  // If the temporary directory cannot be found, the file goes in the current directory. The name
  // depends only on the process id, and "wb" truncates any file already there.
  name = ((failed ? std::filesystem::path(".") : dir) / ("demo-capture-" + std::to_string(_getpid()) + ".wav")).string();
  return std::fopen(name.c_str(), "wb");
}

#else

// POSIX single quoting, where each ' becomes '\'' (close the quote, an escaped quote, reopen it).
// For example, it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

constexpr char kPathSeparator = ':';
constexpr const char* kProgramSuffix = "";

bool IsProgram(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

FILE* StartPipe(const std::string& command) {
  // A dead ffmpeg must show up as a failed write, not end this process.
  std::signal(SIGPIPE, SIG_IGN);
  // Opened for writing: what is written becomes ffmpeg's standard input, which the command reads
  // as pipe:0.
  return popen(command.c_str(), "w");
}

int ClosePipe(FILE* pipe) { return pclose(pipe); }

// pclose returns -1 when it fails, otherwise a wait status. Only a normal exit with code 0 counts
// as success, so an ffmpeg killed by a signal counts as a failure.
bool PipeSucceeded(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

FILE* CreateTemporaryWav(std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkstemps replaces the XXXXXX in place and keeps the
  // 4-character ".wav" suffix, so name ends up holding the real path.
  name = std::string(tmp && *tmp ? tmp : "/tmp") + "/demo-capture-XXXXXX.wav";
  int fd = mkstemps(name.data(), 4);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "wb");
  if (!f) close(fd);
  return f;
}

#endif

// Case-insensitive, so ".WEBM" matches; any other path gets the MP4 codecs.
bool EndsWithWebm(const std::string& path) {
  if (path.size() < 5) return false;
  std::string tail = path.substr(path.size() - 5);
  for (char& c : tail) c = char(std::tolower((unsigned char)c));
  return tail == ".webm";
}

// Writes the bytes low first, which is the order WAV requires whatever the host's byte order.
void Put32(FILE* f, uint32_t v) {
  const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

void Put16(FILE* f, uint16_t v) {
  const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

// A canonical 16-bit PCM WAV of the first frames of the music.
bool WriteWav(FILE* f, const PcmData& pcm, size_t frames) {
  const uint32_t channels = uint32_t(pcm.channels), rate = uint32_t(pcm.rate);
  // For example, 10 s of stereo at 44100 Hz is 441000 frames, which gives 441000 * 2 * 2 = 1764000
  // bytes.
  const uint32_t dataBytes = uint32_t(frames * channels * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size counts everything after its own 8-byte header: 4 for "WAVE", 24 for the fmt
  // chunk and 8 for the data header, which is 36, plus the data.
  Put32(f, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  // Format 1 (PCM), then the channels, the sample rate, bytes per second, bytes per frame and 16
  // bits per sample.
  Put16(f, 1);
  Put16(f, uint16_t(channels));
  Put32(f, rate);
  Put32(f, rate * channels * 2);
  Put16(f, uint16_t(channels * 2));
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, dataBytes);
  unsigned char block[8192];
  const size_t count = frames * channels;
  for (size_t i = 0; i < count;) {
    size_t n = 0;
    // Fills the block with up to 4096 samples (8192 bytes / 2) at a time. The uint16_t cast keeps
    // the low 16 bits of each sample.
    for (; n + 2 <= sizeof block && i < count; ++i, n += 2) {
      const uint16_t v = uint16_t(pcm.samples[i]);
      block[n] = uint8_t(v), block[n + 1] = uint8_t(v >> 8);
    }
    std::fwrite(block, 1, n, f);
  }
  // A single ferror check covers all the unchecked fwrite calls above; any flush failure shows up
  // in the fclose in Open.
  return std::ferror(f) == 0;
}

}  // namespace

// Returns the first match in PATH order. An empty PATH entry means the current directory, and both
// platforms join the directory and the name with '/'.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t colon = dirs.find(kPathSeparator, start);
    std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    std::string candidate = (dir.empty() ? "." : dir) + "/" + program + kProgramSuffix;
    if (IsProgram(candidate)) return candidate;
    if (colon == std::string::npos) return "";
    start = colon + 1;
  }
}

// A writer left open by an exception or an early return still stops ffmpeg and deletes its WAV.
VideoWriter::~VideoWriter() { Abandon(); }

void VideoWriter::Open(const std::string& ffmpeg, const std::string& path, int width, int height,
                       const PcmData* music, long maxFrames) {
  // For example, 640x480 gives 921600 bytes per frame.
  frameBytes_ = size_t(width) * size_t(height) * 3;
  std::string audioInput, audioCodec;
  if (music && music->rate > 0 && music->channels > 0) {
    size_t frames = music->Frames();
    // Enough audio frames to cover maxFrames video frames at 60 fps, rounded up: 7 frames at 22050
    // Hz gives (154350 + 59) / 60 = 2573.
    if (maxFrames >= 0) frames = std::min(frames, size_t((maxFrames * long(music->rate) + 59) / 60));
    std::string name;
    FILE* f = CreateTemporaryWav(name);
    if (!f) throw std::runtime_error("cannot create a temporary WAV " + name + ": " + std::strerror(errno));
    // wav_ is set before the file is written, so that if a throw follows, Abandon in the
    // destructor still removes the partial file.
    wav_ = name;
    bool written = f && WriteWav(f, *music, frames);
    // fclose runs even when writing failed, and its result is folded into written.
    if (f) written = std::fclose(f) == 0 && written;
    if (!written) throw std::runtime_error("cannot write the temporary WAV " + wav_);
    // The WAV is ffmpeg's second input (index 1), which is why the audio codecs map 1:a:0.
    audioInput = " -i " + ShellQuote(wav_);
    audioCodec = EndsWithWebm(path) ? " -map 1:a:0 -c:a libopus -b:a 160k -ar 48000"
                                    : " -map 1:a:0 -c:a aac -b:a 192k";
  } else {
    std::fprintf(stderr, "demo-capture: no music was loaded; the video is silent\n");
  }
  const std::string videoCodec = EndsWithWebm(path)
                                     ? " -c:v libvpx-vp9 -pix_fmt yuv420p -crf 30 -b:v 0 -row-mt 1 -deadline good"
                                       " -cpu-used 4"
                                     : " -c:v libx264 -pix_fmt yuv420p -preset medium -crf 18 -movflags +faststart";
  // Input 0 is raw rgb24 at 60 fps from standard input; -y overwrites path, and -nostdin stops
  // ffmpeg from reading key commands from that same input.
  const std::string command = ShellQuote(ffmpeg) + " -nostdin -hide_banner -loglevel error -y" +
                              " -f rawvideo -pix_fmt rgb24 -video_size " + std::to_string(width) + "x" +
                              std::to_string(height) + " -framerate 60 -i pipe:0" + audioInput +
                              " -map 0:v:0" + videoCodec + audioCodec + " -shortest " + ShellQuote(path);
  pipe_ = StartPipe(command);
  // A failure here only means the shell could not be started; ffmpeg failing shows up later, in
  // Write or Close.
  if (!pipe_) throw std::runtime_error(std::string("cannot start ffmpeg: ") + std::strerror(errno));
}

// Write needs an Open that succeeded, and rgb must hold frameBytes_ bytes. A short write means
// ffmpeg has stopped reading.
void VideoWriter::Write(const unsigned char* rgb) {
  if (std::fwrite(rgb, 1, frameBytes_, pipe_) != frameBytes_)
    throw std::runtime_error("ffmpeg stopped taking frames (see its message above)");
}

void VideoWriter::Close() {
  FILE* pipe = pipe_;
  // pipe_ is cleared first, so a throw below leaves nothing for Abandon or the destructor to close
  // again.
  pipe_ = nullptr;
  int status = pipe ? ClosePipe(pipe) : -1;
  // The WAV is removed only after ClosePipe has waited for ffmpeg, which is done reading it by
  // then.
  if (!wav_.empty()) std::remove(wav_.c_str());
  wav_.clear();
  // Calling Close without a successful Open, or after Close or Abandon, throws here because pipe
  // is null.
  if (pipe == nullptr || !PipeSucceeded(status))
    throw std::runtime_error("ffmpeg failed to write the video (see its message above)");
}

void VideoWriter::Abandon() {
  // The exit status is ignored. Because pipe_ and wav_ are both cleared, a second call does
  // nothing.
  if (pipe_) ClosePipe(pipe_);
  pipe_ = nullptr;
  if (!wav_.empty()) std::remove(wav_.c_str());
  wav_.clear();
}
