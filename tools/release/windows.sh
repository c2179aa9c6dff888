#!/bin/sh
# The Windows release: demo.exe and demo-capture.exe cross-built for x86-64
# Windows with mingw-w64, every library linked in statically, so that the
# folder is the two programs, data/ and README.txt.
#
#   sh tools/release/windows.sh BUILD DIST
#
# BUILD is a desktop build of this tree whose data/ the release copies (a
# cross build cannot run the generators). The build folder is build-windows/
# in the source tree, with the libraries built once from Debian's source
# packages into build-windows/deps/prefix. The result:
#   DIST/demo-windows-x86_64/         demo.exe, demo-capture.exe, data/, README.txt
#   DIST/demo-windows-x86_64.zip      that folder
set -eu
. "$(dirname "$0")/start.sh"
out=$root/build-windows
prefix=$out/deps/prefix
name=demo-windows-x86_64
for tool in zip x86_64-w64-mingw32-strip; do
  command -v $tool >/dev/null || { echo "windows.sh: $tool is missing (sh setup.sh release installs it)" >&2; exit 1; }
done

sh tools/release/deps.sh windows "$out/deps"

# The toolchain file has pkg-config and CMake see the prefix's libraries
# only, never the build machine's.
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$(pwd)/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DDEMO_WINDOWS_PREFIX="$prefix" -DDEMO_DATA_FROM="$data_from" >/dev/null
cmake --build "$out" -j "$jobs" --target demo demo-capture

folder=$dist/$name
rm -rf "$folder" "$folder.zip"
mkdir -p "$folder"
for program in demo demo-capture; do
  x86_64-w64-mingw32-strip -o "$folder/$program.exe" "$out/$program.exe"
done
cp -R "$out/data" "$folder/data"
# Windows' own editor wants CR LF.
sed 's/$/\r/' tools/release/README.txt >"$folder/README.txt"
(cd "$dist" && zip -qr -X "$name.zip" "$name")
echo "windows.sh: $dist/$name.zip"
