#!/bin/sh
# Makes the three downloadable archives in dist/ from a desktop build and a
# browser build of this tree (sh setup.sh release builds both first):
#   dist/demo-windows-x86_64.zip    demo.exe and demo-capture.exe, cross-built
#   dist/demo-linux-x86_64.tar.gz   a folder that runs wherever it is unpacked
#   dist/demo-web.zip               the static page, for any file host
# Each unpacks into one folder of its own name, with data/ and README.txt.
#
#   sh tools/release/make.sh [BUILD [BUILD_WEB [DIST]]]
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
build_web=${2:-build-web}
dist=${3:-dist}
for need in "$build/data/tusmu.ogg" "$build_web/demo.wasm"; do
  [ -e "$need" ] || { echo "release: $need is missing: build the desktop and browser builds first (sh setup.sh release)" >&2; exit 1; }
done
rm -rf "$dist"
mkdir -p "$dist"
sh tools/release/windows.sh "$build" "$dist"
sh tools/release/linux.sh "$build" "$dist"
sh tools/release/web.sh "$build_web" "$dist"
for archive in "$dist"/demo-windows-x86_64.zip "$dist"/demo-linux-x86_64.tar.gz "$dist"/demo-web.zip; do
  echo "release: $archive, $(du -k "$archive" | cut -f1) kB"
done
