/* A stand-in for ffmpeg.exe under Wine, to check how demo-capture.exe talks
 * to it: it reads standard input to its end as ffmpeg would read the raw
 * frames, checks that the WAV named after the second -i is there, and writes
 * to the file named by FFMPEG_STANDIN_REPORT the byte count it read, the WAV's
 * size and its arguments, one per line. It exits 0. */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  const char* report = getenv("FFMPEG_STANDIN_REPORT");
  static char buffer[1 << 16];
  long long total = 0;
  size_t n;
  long wav = -1;
  int inputs = 0;
  FILE* out;
  int i;
  _setmode(_fileno(stdin), _O_BINARY);
  while ((n = fread(buffer, 1, sizeof buffer, stdin)) > 0) total += (long long)n;
  for (i = 1; i + 1 < argc; ++i) {
    if (strcmp(argv[i], "-i") == 0 && ++inputs == 2) {
      FILE* f = fopen(argv[i + 1], "rb");
      if (f) {
        fseek(f, 0, SEEK_END);
        wav = ftell(f);
        fclose(f);
      }
    }
  }
  if (!report || !(out = fopen(report, "wb"))) return 1; /* Unix line ends */
  fprintf(out, "bytes %lld\nwav %ld\n", total, wav);
  for (i = 1; i < argc; ++i) fprintf(out, "%s\n", argv[i]);
  fclose(out);
  return 0;
}
