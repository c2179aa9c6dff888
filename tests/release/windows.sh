#!/bin/sh
# The Windows archive as it ships, run under Wine on an X server of its own
# with Mesa's software renderer behind Wine's OpenGL:
#   - the programs need no DLL beyond Windows' own;
#   - demo-capture.exe draws the same stills as the desktop build's capture
#     tool, on the fixed-function pipeline and on shaders;
#   - demo.exe covers the screen, shows pictures, ends a scene on each Escape
#     and the demo on the tenth, and, with no sound device, says so once and
#     plays silent.
# Wine's prefix is made once per run, in build-windows/wine.
#
#   sh tests/release/windows.sh DIST BUILD
# BUILD is the desktop build with the tests (its demo-capture, watch-windows
# and compare-stills).
set -eu
if [ $# -ne 2 ]; then
  echo "usage: sh tests/release/windows.sh DIST BUILD" >&2
  exit 2
fi
dist=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
cd "$(dirname "$0")/../.."
root=$(pwd)
failed=0
fail() {
  echo "FAIL  windows: $*" >&2
  failed=1
}
for need in wine:wine wineboot:wine wineserver:wine Xvfb:xvfb unzip:unzip x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64; do
  command -v "${need%%:*}" >/dev/null ||
    { echo "FAIL  windows: ${need%%:*} is missing (Debian package ${need#*:}; sh setup.sh test installs it)" >&2; exit 1; }
done
for tool in demo-capture watch-windows compare-stills; do
  [ -x "$build/$tool" ] || { echo "FAIL  windows: $build/$tool is missing (a build with the tests has it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/demo-windows.XXXXXX")
xvfb=""
cleanup() {
  WINEPREFIX=$root/build-windows/wine wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unzip -q "$dist/demo-windows-x86_64.zip" -d "$work"
app=$work/demo-windows-x86_64
for file in demo.exe demo-capture.exe README.txt data/tusmu.ogg; do
  [ -s "$app/$file" ] || fail "the archive has no $file"
done

# Windows' own DLLs only: no C++ runtime, threads library or SDL beside it.
foreign=""
for dll in $(x86_64-w64-mingw32-objdump -p "$app/demo.exe" "$app/demo-capture.exe" | sed -n 's/.*DLL Name: //p' |
  tr 'A-Z' 'a-z' | sort -u); do
  case $dll in
    kernel32.dll | user32.dll | gdi32.dll | opengl32.dll | msvcrt.dll | advapi32.dll | shell32.dll | ole32.dll | \
      oleaut32.dll | imm32.dll | version.dll | setupapi.dll | winmm.dll | cfgmgr32.dll | hid.dll | ws2_32.dll | \
      api-ms-win-*.dll) ;;
    *) foreign="$foreign $dll" ;;
  esac
done
if [ -n "$foreign" ]; then fail "the programs need DLLs that Windows lacks:$foreign"; else echo "ok    windows: the programs need only Windows' own DLLs"; fi

# The demo opens no console window; the capture tool is a console program,
# whose output and exit status cmd.exe waits for.
for pair in demo:"Windows GUI" demo-capture:"Windows CUI"; do
  x86_64-w64-mingw32-objdump -p "$app/${pair%%:*}.exe" | grep -q "^Subsystem.*(${pair#*:})" ||
    fail "${pair%%:*}.exe is not a ${pair#*:} program"
done

# An X server, then Wine's prefix on it.
# The server writes its display's number down a pipe once it takes
# connections; the read waits for that line, or for the server's end.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
number=
read -r number <"$work/display" || true
[ -n "$number" ] || { echo "FAIL  windows: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$number
WINEPREFIX=$root/build-windows/wine
WINEARCH=win64
WINEDEBUG=-all
# No Mono or Gecko to offer, and no sound: Wine's audio drivers are off, so
# Windows has no audio device at all.
WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv="
export DISPLAY WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
rm -rf "$WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
started=$(date +%s)
wineboot -i >"$work/wineboot.log" 2>&1 || { tail -n 20 "$work/wineboot.log" >&2; echo "FAIL  windows: wineboot failed" >&2; exit 1; }
wineserver -w
echo "ok    windows: Wine's prefix made in $(($(date +%s) - started)) s"

# One moment in each scene, as the browser's stills.
moments=3000,10000,20500,35000,45000,51000,60000,68000,80000,100000,118000
for gl in fixed shader; do
  "$build/demo-capture" --gl $gl --stills $moments --out "$work/linux-$gl" >"$work/linux-$gl.log" 2>&1 ||
    { cat "$work/linux-$gl.log" >&2; fail "the desktop build's capture tool failed (--gl $gl)"; continue; }
  started=$(date +%s)
  if (cd "$app" && wine ./demo-capture.exe --gl $gl --stills $moments --out ../windows-$gl) >"$work/windows-$gl.log" 2>&1; then
    if "$build/compare-stills" "$work/linux-$gl" "$work/windows-$gl" 1 3 >"$work/compare-$gl.log"; then
      echo "ok    windows: demo-capture.exe --gl $gl draws the desktop's stills ($(($(date +%s) - started)) s;" \
        "$(grep -c '(most 0)$' "$work/compare-$gl.log") of $(wc -l <"$work/compare-$gl.log") with no pixel off)"
    else
      cat "$work/compare-$gl.log" >&2
      fail "demo-capture.exe --gl $gl draws other stills than the desktop build"
    fi
  else
    tail -n 20 "$work/windows-$gl.log" >&2
    fail "demo-capture.exe --gl $gl failed"
  fi
done

# A video: the frames go down a pipe to ffmpeg.exe with the music in a WAV
# beside them. A stand-in takes ffmpeg's place and reports what it got: 13
# whole frames for 200 ms (frame 0 and 12 more), byte for byte.
mkdir -p "$work/standin"
x86_64-w64-mingw32-gcc-posix -O2 -o "$work/standin/ffmpeg.exe" tests/release/ffmpeg_standin.c
report=$work/standin/report.txt
if (cd "$app" && WINEPATH=$(winepath -w "$work/standin") FFMPEG_STANDIN_REPORT=$(winepath -w "$report") \
  wine ./demo-capture.exe --video "../a video.mp4" --until 200) >"$work/video.log" 2>&1 && [ -s "$report" ]; then
  bytes=$(sed -n 's/^bytes //p' "$report")
  wav=$(sed -n 's/^wav //p' "$report")
  if [ "$bytes" = $((13 * 800 * 600 * 3)) ] && [ "$wav" -gt 44 ] && tail -n 1 "$report" | grep -q 'a video\.mp4$'; then
    echo "ok    windows: demo-capture.exe --video hands ffmpeg.exe 13 whole frames, the music and the file name"
  else
    cat "$report" >&2
    fail "demo-capture.exe --video gave ffmpeg.exe $bytes bytes of frames and a WAV of $wav bytes"
  fi
else
  cat "$work/video.log" >&2
  fail "demo-capture.exe --video with a stand-in ffmpeg.exe"
fi

# The demo itself, watched through its window, Escape pressed ten times.
if (cd "$app" && "$build/watch-windows" "$DISPLAY" 1024x768 wine ./demo.exe) 2>"$work/demo.err"; then
  notices=$(grep -c '^notice:' "$work/demo.err" || true)
  if [ "$notices" = 1 ] && grep -q '^notice: .*audio.*runs silent' "$work/demo.err" &&
    ! grep -q '^\(error\|warning\):' "$work/demo.err"; then
    echo "ok    windows: with no sound device demo.exe says so once and plays silent: $(grep '^notice:' "$work/demo.err")"
  else
    cat "$work/demo.err" >&2
    fail "demo.exe with no sound device did not say so in exactly one notice"
  fi
else
  tail -n 20 "$work/demo.err" >&2
  fail "demo.exe under Wine"
fi
exit $failed
