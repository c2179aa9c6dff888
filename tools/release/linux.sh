#!/bin/sh
# The Linux release: builds the demo and demo-capture to run from a folder of
# their own on any x86-64 Linux with a glibc as new as this system's, and
# packs that folder.
#
#   sh tools/release/linux.sh BUILD DIST
#
# BUILD is a desktop build of this tree whose data/ the release copies (the
# release's own build generates nothing). The build folder is build-linux/
# in the source tree: SDL2 built from source into build-linux/deps/prefix
# (its video and audio backends loaded at run time, so it needs only the C
# library), then the demo linked with DEMO_PORTABLE against it. The result:
#   DIST/demo-linux-x86_64/         demo, demo-capture, data/, lib/, README.txt
#   DIST/demo-linux-x86_64.tar.gz   that folder
# lib/ carries each library the executables need that a Linux desktop does not
# provide, under its SONAME, as the executables load it; the C library, OpenGL,
# EGL, X11 and xcb, ALSA and PulseAudio come from the user's system.
set -eu

. "$(dirname "$0")/start.sh"
out=$root/build-linux
prefix=$out/deps/prefix
name=demo-linux-x86_64

sh tools/release/deps.sh linux "$out/deps"

# pkg-config finds SDL2 in the prefix first, everything else on the system.
PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DDEMO_PORTABLE=ON -DDEMO_DATA_FROM="$data_from" >/dev/null
cmake --build "$out" -j "$jobs" --target demo demo-capture

. tools/release/system-libraries.sh
dynamic() {  # dynamic FILE TAG: the values of that tag in FILE's dynamic section
  readelf -d "$1" | sed -n "s/.*($2).*\[\(.*\)\]\$/\1/p"
}

# Where each library resolves for the executables as they will run: lib/
# holds the SDL2 of the prefix, so the loader is shown the prefix in its
# place; every other library is the one this system has.
resolved=$out/release-libraries.txt
LD_LIBRARY_PATH=$prefix/lib ldd "$out/demo" "$out/demo-capture" |
  sed -n 's/^[[:space:]]*\([^ ]*\) => \(\/[^ ]*\) (0x.*$/\1 \2/p' | sort -u >"$resolved"
where() {
  awk -v name="$1" '$1 == name { print $2; exit }' "$resolved"
}
sdl=$(where libSDL2-2.0.so.0)
case $sdl in
  "$prefix"/lib/*) ;;
  *)
    echo "linux.sh: the demo loads SDL2 from ${sdl:-nowhere}, not from $prefix/lib" >&2
    exit 1
    ;;
esac

stage=$dist/$name
rm -rf "$stage" "$dist/$name.tar.gz"
mkdir -p "$stage/lib"
cp "$out/demo" "$out/demo-capture" "$stage/"
strip --strip-unneeded "$stage/demo" "$stage/demo-capture"
cp -R "$out/data" "$stage/data"
cp tools/release/README.txt "$stage/README.txt"

# Carry every library the executables need that is not the system's, then
# what those need in turn.
queue=$(dynamic "$out/demo" NEEDED; dynamic "$out/demo-capture" NEEDED)
while [ -n "$queue" ]; do
  next=""
  for library in $queue; do
    if from_the_system "$library" || [ -e "$stage/lib/$library" ]; then continue; fi
    file=$(where "$library")
    if [ -z "$file" ]; then
      echo "linux.sh: $library, which the demo needs, is not found" >&2
      exit 1
    fi
    if [ "$(dynamic "$file" SONAME)" != "$library" ]; then
      echo "linux.sh: $file is not $library" >&2
      exit 1
    fi
    cp -L "$file" "$stage/lib/$library"
    chmod 644 "$stage/lib/$library"
    strip --strip-unneeded "$stage/lib/$library"
    next="$next $(dynamic "$file" NEEDED)"
  done
  queue=$next
done

# Owned by nobody in particular, in a fixed order.
tar -C "$dist" --sort=name --owner=0 --group=0 --numeric-owner -cf - "$name" | gzip -9n >"$dist/$name.tar.gz.part"
mv "$dist/$name.tar.gz.part" "$dist/$name.tar.gz"
echo "linux.sh: $dist/$name.tar.gz: $(ls "$stage/lib" | tr '\n' ' ')"
