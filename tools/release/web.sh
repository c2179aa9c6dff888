#!/bin/sh
# The browser release: the static page of a browser build, packed.
#
#   sh tools/release/web.sh BUILD_WEB DIST
#
# BUILD_WEB is a built browser build (build-web/). The page is what it loads
# at run time and nothing of CMake's: index.html, the program (demo.js and
# demo.wasm), the poster frame, data/files.txt and the files it lists. With
# README.txt beside them that makes
#   DIST/demo-web/       the folder, for any static web server as it is
#   DIST/demo-web.zip    that folder
set -eu

[ $# -eq 2 ] || { echo "usage: sh tools/release/web.sh BUILD_WEB DIST" >&2; exit 2; }
web=$(cd "$1" && pwd)
dist=$(mkdir -p "$2" && cd "$2" && pwd)
readme=$(cd "$(dirname "$0")" && pwd)/README.txt
name=demo-web
stage=$dist/$name

page="index.html demo.js demo.wasm poster.png data/files.txt"
data=$(sed -n '/./p' "$web/data/files.txt" 2>/dev/null || true)
missing=""
for file in $page; do
  [ -s "$web/$file" ] || missing="$missing $file"
done
for file in $data; do
  case $file in
    */* | .*)
      echo "web.sh: data/files.txt names $file, which is not a file of data/" >&2
      exit 1
      ;;
  esac
  [ -s "$web/data/$file" ] || missing="$missing data/$file"
done
if [ -n "$missing" ]; then
  echo "web.sh: $web lacks$missing (build it first)" >&2
  exit 1
fi

rm -rf "$stage" "$dist/$name.zip"
mkdir -p "$stage/data"
for file in $page; do
  cp "$web/$file" "$stage/$file"
done
for file in $data; do
  cp "$web/data/$file" "$stage/data/$file"
done
cp "$readme" "$stage/README.txt"

(cd "$dist" && zip -q -r -X -9 "$name.zip.part" "$name")
mv "$dist/$name.zip.part" "$dist/$name.zip"
echo "web.sh: $dist/$name.zip"
