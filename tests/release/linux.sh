#!/bin/sh
# The Linux release archive, unpacked into an empty folder where no build can
# be reached (no LD_LIBRARY_PATH, started from another directory):
#   - it unpacks into demo-linux-x86_64/: demo, demo-capture, README.txt
#     (lines under 80 columns), the BUILD's data/, and lib/ of plain files;
#   - the executables' one run path is $ORIGIN/lib, as DT_RPATH; no library
#     in lib/ has a run path of its own, and no executable names the source
#     tree or BUILD;
#   - ldd finds every library; each library the folder's files need is in
#     lib/ and loads from there, or is one a Linux desktop provides; none
#     needs a glibc newer than Debian 12's;
#   - the folder's demo-capture draws the same pixels as BUILD's at a moment
#     of every scene;
#   - the folder's demo, with no display, says so in one line and exits 1.
# One "ok" line per check; a failed check prints a FAIL line and makes the
# exit status 1.
#
#   sh tests/release/linux.sh DIST BUILD
# DIST holds demo-linux-x86_64.tar.gz; BUILD is the desktop build it was made
# from (its data/ and its demo-capture).
set -eu
if [ $# -ne 2 ]; then
  echo "usage: sh tests/release/linux.sh DIST BUILD" >&2
  exit 2
fi
dist=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
tree=$(cd "$(dirname "$0")/../.." && pwd)
archive=$dist/demo-linux-x86_64.tar.gz
unset LD_LIBRARY_PATH LD_PRELOAD SDL_VIDEODRIVER

work=$(mktemp -d "${TMPDIR:-/tmp}/demo-release-linux.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
ok() { echo "ok    $*"; }
fail() {
  echo "FAIL  $*" >&2
  failed=1
}

. "$tree/tools/release/system-libraries.sh"
dynamic() {  # dynamic FILE TAG: the values of that tag in FILE's dynamic section
  readelf -d "$1" | sed -n "s/.*($2).*\[\(.*\)\]\$/\1/p"
}

mkdir "$work/unpacked" "$work/elsewhere"
if ! tar -C "$work/unpacked" -xzf "$archive"; then
  echo "FAIL  cannot unpack $archive" >&2
  exit 1
fi
folder=$work/unpacked/demo-linux-x86_64

# The folder and what it holds.
top=$(ls -A "$work/unpacked" | tr '\n' ' ')
problems=""
[ "$top" = "demo-linux-x86_64 " ] || problems="$problems; it unpacks into $top"
for exe in demo demo-capture; do
  [ -f "$folder/$exe" ] && [ -x "$folder/$exe" ] || problems="$problems; no executable $exe"
done
[ -s "$folder/README.txt" ] || problems="$problems; no README.txt"
wide=$(awk 'length > 79 { printf "%d ", FNR }' "$folder/README.txt" 2>/dev/null)
[ -z "$wide" ] || problems="$problems; README.txt has lines of 80 columns or more: $wide"
[ -d "$folder/lib" ] && [ -n "$(ls -A "$folder/lib")" ] || problems="$problems; no lib/"
links=$(cd "$folder" && find . -type l | tr '\n' ' ')
[ -z "$links" ] || problems="$problems; symbolic links: $links"
[ -f "$folder/data/tusmu.ogg" ] || problems="$problems; no data/tusmu.ogg"
for file in "$folder"/data/* "$build"/data/*; do
  name=${file##*/}
  cmp -s "$folder/data/$name" "$build/data/$name" || problems="$problems; data/$name is not BUILD's"
done
if [ -z "$problems" ]; then
  ok "the archive unpacks into demo-linux-x86_64/: demo, demo-capture, README.txt, lib/, BUILD's data/"
else
  fail "the archive's folder${problems}"
fi
if [ -n "${top#demo-linux-x86_64 }" ] || [ ! -x "$folder/demo" ]; then
  exit 1
fi

# Run paths, and paths into the tree or the build.
problems=""
for exe in demo demo-capture; do
  rpath=$(dynamic "$folder/$exe" RPATH)
  runpath=$(dynamic "$folder/$exe" RUNPATH)
  # shellcheck disable=SC2016 # $ORIGIN is the loader's, written as it is
  [ "$rpath" = '$ORIGIN/lib' ] && [ -z "$runpath" ] ||
    problems="$problems; $exe has RPATH '$rpath' and RUNPATH '$runpath'"
  named=$(strings -a "$folder/$exe" | grep -F -e "$tree" -e "$build" | head -n 1)
  [ -z "$named" ] || problems="$problems; $exe names $named"
done
for file in "$folder"/lib/*; do
  paths=$(dynamic "$file" RPATH; dynamic "$file" RUNPATH)
  [ -z "$paths" ] || problems="$problems; lib/${file##*/} has its own run path $paths"
done
if [ -z "$problems" ]; then
  ok "the executables' only run path is \$ORIGIN/lib (DT_RPATH), and they name neither $tree nor $build"
else
  fail "run paths${problems}"
fi

# The libraries as the loader finds them from the unpacked folder.
problems=""
loaded=""
for file in "$folder/demo" "$folder/demo-capture" "$folder"/lib/*; do
  what=${file#"$folder/"}
  found=$(cd "$work/elsewhere" && ldd "$file" 2>&1) || problems="$problems; ldd $what fails: $found"
  missing=$(echo "$found" | grep "not found" | sed 's/^[[:space:]]*//' | tr '\n' ' ')
  [ -z "$missing" ] || problems="$problems; for $what: $missing"
  for library in $(dynamic "$file" NEEDED); do
    if [ -e "$folder/lib/$library" ]; then
      continue
    fi
    from_the_system "$library" || problems="$problems; $what needs $library, which lib/ does not carry"
  done
  case $what in
    lib/*) continue ;;
  esac
  # A library that lib/ carries must load from there, also when a carried
  # library is the one that needs it.
  for library in $(echo "$found" | sed -n 's/^[[:space:]]*\([^ ]*\) => .*/\1/p'); do
    [ -e "$folder/lib/$library" ] || continue
    at=$(echo "$found" | sed -n "s|^[[:space:]]*$library => \([^ ]*\) (0x.*|\1|p")
    if [ "$at" = "$folder/lib/$library" ]; then
      loaded="$loaded $library"
    else
      problems="$problems; $what loads $library from ${at:-nowhere}, not from lib/"
    fi
  done
done
for file in "$folder"/lib/*; do
  case " $loaded " in
    *" ${file##*/} "*) ;;
    *) problems="$problems; lib/${file##*/} is loaded by neither executable" ;;
  esac
done
# README.txt promises a glibc as on Debian 12 (2.36) or newer.
glibc=$(for file in "$folder/demo" "$folder/demo-capture" "$folder"/lib/*; do
  objdump -T "$file" | grep -o 'GLIBC_[0-9][0-9.]*'
done | sed 's/GLIBC_//' | sort -u -t . -k 1,1n -k 2,2n -k 3,3n | tail -n 1)
case $glibc in
  2.[0-9] | 2.[0-9].* | 2.[12][0-9] | 2.[12][0-9].* | 2.3[0-6] | 2.3[0-6].*) ;;
  *) problems="$problems; the folder needs glibc ${glibc:-(none found)}, newer than Debian 12's 2.36" ;;
esac
if [ -z "$problems" ]; then
  ok "every library is found; the folder's files need only lib/ ($(ls "$folder/lib" | tr '\n' ' '| sed 's/ $//')) and the system's, and glibc $glibc"
else
  fail "libraries${problems}"
fi

# Stills from the folder's demo-capture, started from another directory,
# against BUILD's own.
moments=3000,10000,20500,35000,45000,51000,60000,68000,80000,100000,118000
if [ ! -x "$build/demo-capture" ]; then
  fail "stills: $build has no demo-capture (cmake --build $build --target demo-capture)"
elif ! (cd "$work/elsewhere" && "$folder/demo-capture" --gl fixed --stills "$moments" --out "$work/folder-stills") >"$work/log" 2>&1; then
  tail -n 20 "$work/log" >&2
  fail "stills: the folder's demo-capture fails"
elif ! "$build/demo-capture" --gl fixed --stills "$moments" --out "$work/build-stills" >"$work/log" 2>&1; then
  tail -n 20 "$work/log" >&2
  fail "stills: BUILD's demo-capture fails"
else
  problems=""
  bytes=0
  pixels=0
  for ms in $(echo "$moments" | tr ',' ' '); do
    name=$(printf 't%06d.png' "$ms")
    a=$work/folder-stills/$name
    b=$work/build-stills/$name
    if [ ! -s "$a" ] || [ ! -s "$b" ]; then
      problems="$problems; no $name"
    elif cmp -s "$a" "$b"; then
      bytes=$((bytes + 1))
    else
      # Different files may still hold the same picture: compare the decoded
      # pixels.
      ffmpeg -v error -i "$a" -f rawvideo -pix_fmt rgba - >"$work/a.rgba" &&
        ffmpeg -v error -i "$b" -f rawvideo -pix_fmt rgba - >"$work/b.rgba" &&
        cmp -s "$work/a.rgba" "$work/b.rgba" && [ -s "$work/a.rgba" ] &&
        pixels=$((pixels + 1)) || problems="$problems; $name has other pixels"
    fi
  done
  if [ -z "$problems" ]; then
    ok "stills at $moments: the same pixels as BUILD's ($bytes byte-identical files, $pixels the same once decoded)"
  else
    fail "stills${problems}"
  fi
fi

# The demo with no desktop to open a window on.
mkdir -m 700 "$work/runtime"
status=0
(cd "$folder" && DISPLAY='' WAYLAND_DISPLAY='' XDG_RUNTIME_DIR="$work/runtime" ./demo) >"$work/log" 2>&1 || status=$?
said=$(cat "$work/log")
if [ "$status" -eq 1 ] && [ "$(wc -l <"$work/log")" -eq 1 ] && echo "$said" | grep -q "^demo: no display available"; then
  ok "with no display the folder's demo exits 1 with one line: $said"
else
  fail "with no display the folder's demo exits $status, saying: $said"
fi

exit $failed
