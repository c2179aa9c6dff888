#!/bin/sh
# The browser release archive, unpacked into an empty folder:
#   - it unpacks into demo-web/ holding the page and exactly what the page
#     loads (index.html, demo.js, demo.wasm, poster.png, data/files.txt and
#     the files it lists) and README.txt; nothing of the build besides;
#   - the page plays from that folder alone: the browser build's play test
#     (web/test/play.js) in headless Chromium, whose server serves the folder
#     and nothing outside it.
# One "ok" line per check (the play test prints its own); a failed check
# prints a FAIL line and makes the exit status 1.
#
#   sh tests/release/web.sh DIST
# DIST holds demo-web.zip. The play test needs `npm ci --prefix web/test`.
set -eu
if [ $# -ne 1 ]; then
  echo "usage: sh tests/release/web.sh DIST" >&2
  exit 2
fi
dist=$(cd "$1" && pwd)
tree=$(cd "$(dirname "$0")/../.." && pwd)
archive=$dist/demo-web.zip

work=$(mktemp -d "${TMPDIR:-/tmp}/demo-release-web.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

mkdir "$work/unpacked"
if ! unzip -q "$archive" -d "$work/unpacked"; then
  echo "FAIL  cannot unpack $archive" >&2
  exit 1
fi
folder=$work/unpacked/demo-web

# What the folder holds, against what the page loads.
top=$(ls -A "$work/unpacked" | tr '\n' ' ')
if [ "$top" != "demo-web " ] || [ ! -f "$folder/data/files.txt" ]; then
  echo "FAIL  the archive unpacks into $top, with no demo-web/data/files.txt" >&2
  exit 1
fi
{
  for file in index.html demo.js demo.wasm poster.png README.txt data/files.txt; do echo "$file"; done
  sed -n 's|^\(..*\)$|data/\1|p' "$folder/data/files.txt"
} | sort >"$work/expected"
(cd "$folder" && find . -type f | sed 's|^\./||' | sort) >"$work/held"
empty=$(cd "$folder" && find . -type f -empty | sed 's|^\./||' | tr '\n' ' ')
if cmp -s "$work/expected" "$work/held" && [ -z "$empty" ]; then
  ok_files=$(wc -l <"$work/held")
  echo "ok    the archive unpacks into demo-web/: the page, the program, the poster, README.txt and the $((ok_files - 5)) files of data/files.txt, nothing else"
else
  echo "FAIL  demo-web/ holds other files than the page loads:" \
    "$(diff "$work/expected" "$work/held" | sed -n 's/^</missing/p; s/^>/extra/p' | tr '\n' ' ')${empty:+; empty: $empty}" >&2
  failed=1
fi

# The page plays from the unpacked folder.
if node "$tree/web/test/play.js" "$folder"; then
  echo "ok    the page plays from the unpacked demo-web/ alone"
else
  echo "FAIL  the page does not play from the unpacked demo-web/ (the lines above say why)" >&2
  failed=1
fi

exit $failed
