#!/bin/sh
# Builds a clean copy of the tree as a fresh machine would, with the packages
# named on the command line out of sight: every file they installed under
# /usr is hidden by an overlay in a mount namespace of this script's own, so
# CMake and the compiler find the machine as if they had never been
# installed. In that namespace:
#   - `sh setup.sh demo` builds the demo and its data, and no test suite,
#     benchmark or test tool;
#   - the same build with the tests asked for stops with one line naming the
#     missing package;
#   - `sh setup.sh web` builds the desktop tools the browser build needs and
#     configures the browser build.
# Fails if any of these does not hold.
#
#   sh tests/fresh_machine.sh PACKAGE...
# FRESH_TREE=DIR checks another tree than this one (an older commit's, say).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
tree=$(cd "${FRESH_TREE:-$here}" && pwd)
[ $# -gt 0 ] || { echo "usage: sh tests/fresh_machine.sh PACKAGE..." >&2; exit 2; }

if [ "${FRESH_INSIDE:-}" != yes ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/demo-fresh.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  # The copy: what a clone of the tree would hold.
  mkdir "$work/tree" "$work/upper" "$work/overlay-work"
  if git -C "$tree" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$tree" ls-files -z --cached --others --exclude-standard |
      tar -C "$tree" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$work/tree" -xf -
  else
    tar -C "$tree" --exclude='./build*' --exclude=./dist --exclude=node_modules -cf - . | tar -C "$work/tree" -xf -
  fi
  # A whiteout (a character device 0, 0 in the overlay's upper layer) for
  # every file the packages installed under /usr.
  for package in "$@"; do
    dpkg-query -L "$package" 2>/dev/null || true
  done | while IFS= read -r file; do
    [ -e "$file" ] || [ -L "$file" ] || continue
    [ -d "$file" ] && [ ! -L "$file" ] && continue
    # /lib and /bin are /usr's on a merged-/usr system.
    dir=$(readlink -f "$(dirname "$file")")
    case "$dir" in /usr|/usr/*) ;; *) continue ;; esac
    mkdir -p "$work/upper${dir#/usr}"
    mknod "$work/upper${dir#/usr}/$(basename "$file")" c 0 0 2>/dev/null || true
  done
  hidden=$(find "$work/upper" -type c | wc -l)
  echo "fresh machine: a clean copy of $tree, with $hidden files of $* hidden"
  export FRESH_INSIDE=yes FRESH_WORK="$work"
  if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    unshare -m sh "$0" "$@"
  elif unshare -rm true 2>/dev/null; then
    unshare -rm sh "$0" "$@"
  else
    echo "fresh machine: cannot make a mount namespace to hide the packages in (needs root or user namespaces)" >&2
    exit 1
  fi
  exit $?
fi

# Inside the namespace.
work=$FRESH_WORK
mount -t overlay overlay -o "lowerdir=/usr,upperdir=$work/upper,workdir=$work/overlay-work" /usr
for package in "$@"; do
  # Each package's first file under /usr shows it gone (or was never there).
  first=$(dpkg-query -L "$package" 2>/dev/null | while IFS= read -r f; do
    case "$f" in /usr/*) [ -d "$f" ] || { echo "$f"; break; } ;; esac
  done)
  if [ -n "$first" ] && [ -e "$first" ]; then
    echo "fresh machine: $package is still visible ($first)" >&2
    exit 1
  fi
done

cd "$work/tree"
failed=0
fail() {
  echo "FAIL  $*" >&2
  failed=1
}
log=$work/log

if SETUP_UNTIL=built sh setup.sh demo >"$log" 2>&1; then
  missing=""
  [ -x build/demo ] || missing="$missing demo"
  for file in $(sed -n 's/^DEMO_PICTURE([A-Za-z0-9]*, "\([^"]*\)").*/\1/p' include/main/pictures.inc) tusmu.ogg; do
    [ -s "build/data/$file" ] || missing="$missing data/$file"
  done
  if [ -n "$missing" ]; then fail "sh setup.sh demo did not make:$missing"; else echo "ok    sh setup.sh demo builds the demo and its data"; fi
  extra=$(cd build && ls -d test_* bench-* demo-capture showcheck demo-webdata 2>/dev/null | tr '\n' ' ')
  if [ -n "$extra" ]; then fail "sh setup.sh demo also built $extra"; else echo "ok    sh setup.sh demo builds no test, benchmark or tool beyond the data's"; fi
else
  tail -n 30 "$log" >&2
  fail "sh setup.sh demo does not build on a machine without $*"
fi

# Asked for, the tests name what they lack in one line, not a CMake trace.
if cmake -S . -B build-tests -DDEMO_TESTS=ON >"$log" 2>&1; then
  fail "the tests configure without $*"
else
  line=$(grep "The tests need" "$log" || true)
  named=yes
  for package in "$@"; do
    # The packages the suite's build looks for (the fuzzers' are another build's).
    case "$package" in libgtest-dev|libxtst-dev) echo "$line" | grep -q "$package" || named=no ;; esac
  done
  if [ -n "$line" ] && [ $named = yes ] && ! grep -q "CMake Generate step failed" "$log"; then
    echo "ok    the tests, asked for, say what they need: $(echo "$line" | sed 's/^ *//')"
  else
    tail -n 20 "$log" >&2
    fail "the tests, asked for without $*, do not name what they need in one line"
  fi
fi

if command -v emcmake >/dev/null; then
  if SETUP_UNTIL=built sh setup.sh web >"$log" 2>&1; then
    echo "ok    sh setup.sh web builds the desktop tools and configures the browser build"
  else
    tail -n 30 "$log" >&2
    fail "sh setup.sh web does not configure on a machine without $*"
  fi
else
  fail "sh setup.sh web: emscripten is not installed (sh setup.sh test installs it)"
fi
exit $failed
