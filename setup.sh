#!/bin/sh
# Set-up for a Debian 12 machine: installs what is missing, builds, and then
#   sh setup.sh demo   makes data/ and starts the demo
#   sh setup.sh test   runs every test headless: the check that the demo and
#                      the browser build build on a machine without the test
#                      packages, the suite, the same suite built with
#                      AddressSanitizer and UndefinedBehaviorSanitizer, the
#                      decoders' fuzz targets on a fixed set of inputs each,
#                      and the browser build's tests in headless Chromium
#   sh setup.sh web    builds the browser build into build-web/ (the page, the
#                      program in WebAssembly and its data) and serves it at
#                      http://127.0.0.1:8000/
#   sh setup.sh release  makes dist/ with the archives to download: Windows
#                      (cross-built, with libraries built from Debian's source
#                      packages into build-windows/deps once), Linux (a folder
#                      that runs wherever it is unpacked) and the web page
# The demo and web modes install and build nothing of the tests. With
# SETUP_UNTIL=built the demo mode stops once the demo is built, and the web
# mode once the browser build is configured (tests/fresh_machine.sh uses it).
set -eu
mode=${1:-demo}
until=${SETUP_UNTIL:-}
cd "$(dirname "$0")"

build="cmake g++ make pkg-config libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
       libpng-dev libjpeg-dev libogg-dev libvorbis-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core"
tests="libgtest-dev libxtst-dev xvfb xauth matchbox-window-manager ffmpeg clang libclang-rt-14-dev wine wine64 unzip"
release="emscripten zip dpkg-dev nasm g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix"
case "$mode" in
  demo) packages=$build ;;
  test) packages="$build $tests $release nodejs chromium" ;;
  web) packages="$build emscripten python3" ;;
  release) packages="$build $release" ;;
  *) echo "usage: sh setup.sh demo|test|web|release" >&2; exit 2 ;;
esac

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  as_root apt-get update
  # shellcheck disable=SC2086
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
# Node.js from some sources brings its own npm; Debian's comes as a package.
if [ "$mode" = test ] && ! command -v npm >/dev/null; then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
fi

jobs=$(nproc 2>/dev/null || echo 2)
# The desktop build: the demo and its data by default; the tests, the
# benchmarks and the tools they run only in the test mode.
tests_option=OFF
[ "$mode" = test ] && tests_option=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=$tests_option
case "$mode" in
  # The browser build takes its data and poster from the desktop's tools.
  web) cmake --build build -j "$jobs" --target demo-webdata demo-capture ;;
  release) cmake --build build -j "$jobs" --target all demo-webdata demo-capture ;;
  *) cmake --build build -j "$jobs" ;;
esac

# Debian's emscripten runs on node with the modules Debian keeps in
# /usr/share/nodejs. The desktop build above prepares the data.
configure_web() {
  NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" emcmake cmake -S . -B build-web \
    -DCMAKE_BUILD_TYPE=Release -DDEMO_NATIVE_BUILD="$(pwd)/build"
}
build_web() {
  configure_web
  NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" cmake --build build-web -j "$jobs"
}

case "$mode" in
  demo)
    [ "$until" = built ] && exit 0
    exec ./build/demo
    ;;
  web)
    if [ "$until" = built ]; then
      configure_web
      exit 0
    fi
    build_web
    echo "serving the demo at http://127.0.0.1:8000/ (Ctrl+C ends)"
    cd build-web && exec python3 -m http.server 8000 --bind 127.0.0.1
    ;;
  release)
    build_web
    exec sh tools/release/make.sh build build-web dist
    ;;
  test)
    # First: a clean copy builds the way the demo and web modes build it,
    # with this mode's own packages out of sight.
    sh tests/fresh_machine.sh $tests
    ctest --test-dir build --output-on-failure -j "$jobs"
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_TESTS=ON -DDEMO_SANITIZE=ON
    cmake --build build-sanitize -j "$jobs"
    # The whole-program runs on a real X server are covered by the plain build.
    # Mesa's shader cache writes to disk from a thread of its own, which the
    # leak check's stop-the-world has been seen to crash on at exit: the cache
    # is off here.
    MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=detect_leaks=1 \
      LSAN_OPTIONS=suppressions=$(pwd)/tests/sanitize.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE system
    sh tools/fuzz/run.sh
    # The browser build against the desktop's stills, and the playing page.
    build_web
    npm ci --prefix web/test --no-audit --no-fund
    node web/test/stills.js build-web build
    node web/test/play.js build-web
    node web/test/rates.js build-web
    node web/test/damaged.js build-web
    # The archives as they ship: Windows under Wine, the Linux folder
    # unpacked elsewhere, the web page unpacked and served.
    sh tools/release/make.sh build build-web dist
    sh tests/release/windows.sh dist build
    sh tests/release/linux.sh dist build
    sh tests/release/web.sh dist
    ;;
esac
