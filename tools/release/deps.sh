#!/bin/sh
# Builds the third-party libraries that the release builds link, from Debian's
# source packages of the versions the desktop build uses:
#   sh tools/release/deps.sh windows DIR   SDL2, zlib, libpng, libjpeg-turbo,
#       libogg and libvorbis (with vorbisfile) as static libraries for 64-bit
#       Windows, compiled with mingw-w64's POSIX-threads compilers
#   sh tools/release/deps.sh linux DIR     SDL2 as a shared library for Linux
#       x86-64 that loads every video and audio back-end at run time, so that
#       it needs nothing of the machine beyond the C library
# Both install into DIR/prefix. The version of each library is the source
# version of its installed -dev package; `apt-get source` fetches exactly that
# version (or, when the archive no longer has that Debian revision, the newest
# revision of the same upstream version, named in one line) through a private
# apt set-up in DIR/apt, which reads the machine's
# archive with deb-src entries and keeps its lists and caches there, so the
# machine's own sources, lists and caches stay as they are.
#
# Each library built leaves a stamp in DIR/stamps with its source version and
# those of the libraries it is built on: a later run with the same versions
# does nothing, and a new version rebuilds that library and the ones on it.
# The fetches' and builds' output goes to DIR/build.log, whose end is shown
# when one fails; otherwise each library says one line.
set -eu

usage() {
  echo "usage: sh tools/release/deps.sh windows|linux DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
mode=$1
case "$mode" in
  windows) libraries="zlib png jpeg ogg vorbis sdl2" ;;
  linux) libraries="sdl2" ;;
  *) usage ;;
esac

here=$(cd "$(dirname "$0")" && pwd)
toolchain=$(cd "$here/../../cmake" && pwd)/mingw-w64.cmake
mkdir -p "$2"
dir=$(cd "$2" && pwd)
prefix=$dir/prefix
log=$dir/build.log
conf=$dir/apt/apt.conf
triple=x86_64-w64-mingw32
jobs=$(nproc 2>/dev/null || echo 1)
[ "$jobs" -le 2 ] || jobs=2

fail() {
  echo "deps.sh: $*" >&2
  exit 1
}

# need COMMAND PACKAGE [WHAT]: stops when COMMAND is not on the PATH.
need() {
  command -v "$1" >/dev/null 2>&1 || fail "${3:-}$1 is missing (Debian package $2)"
}

# The -dev package whose version each library follows, and the libraries each
# one is built on.
dev_package() {
  case "$1" in
    zlib) echo zlib1g-dev ;;
    png) echo libpng-dev ;;
    jpeg) echo libjpeg62-turbo-dev ;;
    ogg) echo libogg-dev ;;
    vorbis) echo libvorbis-dev ;;
    sdl2) echo libsdl2-dev ;;
  esac
}
built_on() {
  case "$1" in
    png) echo zlib ;;
    vorbis) echo ogg ;;
  esac
}

# The private apt set-up: every enabled deb entry of the machine's sources as a
# deb-src entry, with lists and caches under DIR/apt. Given with -c, this file
# is read after the machine's apt.conf.d, so it also clears the hooks that an
# update would run on the machine's own caches. DIR/apt/archive holds the
# archive in words for the messages.
write_apt_setup() {
  rm -rf "$dir/apt/sources.list.d"
  mkdir -p "$dir/apt/sources.list.d" "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial"
  : >"$dir/apt/sources.list"
  : >"$dir/apt/archive"
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]][[:space:]]*/deb-src /p' "$list" >>"$dir/apt/sources.list"
    sed -n 's/^[[:space:]]*deb[[:space:]][[:space:]]*\(\[[^]]*\][[:space:]]*\)\{0,1\}\([^[:space:]]*\)[[:space:]]*\([^[:space:]]*\).*/\2 \3/p' \
      "$list" >>"$dir/apt/archive"
  done
  for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] || continue
    awk -v out="$dir/apt/sources.list.d/$(basename "$sources")" -v archive="$dir/apt/archive" '
      function flush() {
        if (n > 0 && (" " types " ") ~ /[ \t]deb[ \t]/ && tolower(enabled) != "no") {
          print "Types: deb-src" > out
          for (i = 1; i <= n; i++) if (key[i] != "types") print line[i] > out
          print "" > out
          print uris " " suites > archive
        }
        n = 0; types = ""; enabled = ""; uris = ""; suites = ""
      }
      FNR == 1 { flush() }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { n++; line[n] = $0; key[n] = current; next }
      {
        current = tolower(substr($0, 1, index($0, ":") - 1))
        value = substr($0, index($0, ":") + 1)
        gsub(/^[ \t]+|[ \t]+$/, "", value)
        n++; line[n] = $0; key[n] = current
        if (current == "types") types = value
        if (current == "enabled") enabled = value
        if (current == "uris") uris = value
        if (current == "suites") suites = value
      }
      END { flush() }' "$sources"
  done
  [ -s "$dir/apt/archive" ] || fail "no enabled deb entry in /etc/apt/sources.list or /etc/apt/sources.list.d"
  user=root
  [ "$(id -u)" -eq 0 ] || user=$(id -un)
  cat >"$conf" <<EOF
Dir::Etc::sourcelist "$dir/apt/sources.list";
Dir::Etc::sourceparts "$dir/apt/sources.list.d";
Dir::State::Lists "$dir/apt/lists";
Dir::Cache "$dir/apt/cache";
APT::Sandbox::User "$user";
#clear APT::Update::Pre-Invoke;
#clear APT::Update::Post-Invoke;
#clear APT::Update::Post-Invoke-Success;
EOF
}

archive_words() {
  tr '\n' ';' <"$dir/apt/archive" | sed 's/;$//; s/;/; /g'
}

# The lists are brought up to date once a run, before its first fetch.
updated=
update_lists() {
  [ -z "$updated" ] || return 0
  write_apt_setup
  echo "=== apt-get update ($(archive_words))" >>"$log"
  apt-get -c "$conf" update >>"$log" 2>&1 ||
    fail "apt-get update of the source lists of $(archive_words) failed (see $log)"
  updated=1
}

# upstream_of VERSION: the version without its epoch and Debian revision.
upstream_of() {
  v=${1#*:}
  echo "${v%-*}"
}

# get_source SOURCE VERSION INTO: apt-get source into a fresh INTO; its output
# goes to the log and stays in DIR/apt/source.out.
get_source() {
  rm -rf "$3"
  mkdir -p "$3"
  echo "=== apt-get source $1=$2" >>"$log"
  if (cd "$3" && apt-get -c "$conf" source --only-source "$1=$2") >"$dir/apt/source.out" 2>&1; then
    cat "$dir/apt/source.out" >>"$log"
    return 0
  fi
  cat "$dir/apt/source.out" >>"$log"
  rm -rf "$3"
  return 1
}

# fetch SOURCE VERSION: unpacks the source package with Debian's patches
# applied in DIR/src/SOURCE_VERSION/ once, and sets tree to its folder.
fetch() {
  into=$dir/src/${1}_${2#*:}
  if [ -f "$into/unpacked" ]; then
    tree=$(cat "$into/unpacked")
    fetched=
    return 0
  fi
  update_lists
  if ! get_source "$1" "$2" "$into"; then
    # The archive keeps only the newest Debian revision of a version, so the
    # one installed may be gone (or its source may not be served, as with
    # some security updates); the same upstream version with another Debian
    # revision is the same library with other patches. Newest first.
    cp "$dir/apt/source.out" "$dir/apt/exact.out"
    upstream=$(upstream_of "$2")
    fetched_other=
    for other in $(apt-cache -c "$conf" showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u -r -V); do
      [ "$other" != "$2" ] && [ "$(upstream_of "$other")" = "$upstream" ] || continue
      if get_source "$1" "$other" "$into"; then
        fetched_other=$other
        break
      fi
    done
    if [ -z "$fetched_other" ]; then
      echo "deps.sh: the source package $1 $2 (or another Debian revision of $upstream) cannot be fetched from $(archive_words); apt-get says:" >&2
      grep '^E:' "$dir/apt/exact.out" >&2
      exit 1
    fi
    echo "deps.sh: $1 $2 cannot be fetched; building $fetched_other, the same upstream version"
  fi
  tree=$(find "$into" -mindepth 1 -maxdepth 1 -type d)
  [ -d "$tree" ] || fail "apt-get source $1=$2 unpacked no single folder in $into"
  echo "$tree" >"$into/unpacked"
  fetched="fetched, "
}

# CMake with the release defaults of each project, installing into DIR/prefix;
# for Windows through the mingw-w64 toolchain, which finds the libraries
# built before in DIR/prefix.
configure() {
  if [ "$mode" = windows ]; then
    set -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DDEMO_WINDOWS_PREFIX="$prefix" "$@"
  fi
  rm -rf "$work"
  cmake -S "$tree" -B "$work" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib "$@"
}
compile() {
  cmake --build "$work" -j "$jobs" "$@"
}
# put FOLDER FILE...: installs files of a build that made only a part.
put() {
  mkdir -p "$1"
  folder=$1
  shift
  cp "$@" "$folder/"
}

# zlib's CMake build always makes its DLL and example programs too, so only the
# static library is built, and installed by hand under the name -lz finds.
build_zlib() {
  configure
  compile --target zlibstatic
  put "$prefix/include" "$tree/zlib.h" "$work/zconf.h"
  put "$prefix/lib/pkgconfig" "$work/zlib.pc"
  cp "$work/libzlibstatic.a" "$prefix/lib/libz.a"
}

build_png() {
  configure -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  compile
  cmake --install "$work"
}

# libjpeg-turbo has no switch for its programs, so only the library is built;
# its SIMD code (assembled with nasm) decodes about three times as fast.
build_jpeg() {
  configure -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
  compile --target jpeg-static
  put "$prefix/include" "$tree/jpeglib.h" "$tree/jerror.h" "$tree/jmorecfg.h" "$work/jconfig.h"
  put "$prefix/lib/pkgconfig" "$work/pkgscripts/libjpeg.pc"
  put "$prefix/lib" "$work/libjpeg.a"
}

build_ogg() {
  configure -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DINSTALL_DOCS=OFF
  compile
  cmake --install "$work"
}

build_vorbis() {
  configure -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
  compile
  cmake --install "$work"
}

# Windows: static, with its own video (OpenGL through WGL) and audio drivers.
# Linux: shared, with every back-end whose headers are here loaded with dlopen
# when it is used; the options name what SDL would otherwise choose itself.
build_sdl2() {
  if [ "$mode" = windows ]; then
    configure -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_CCACHE=OFF
  else
    configure -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_CCACHE=OFF -DSDL_RPATH=OFF \
      -DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON -DSDL_WAYLAND_LIBDECOR_SHARED=ON \
      -DSDL_KMSDRM_SHARED=ON -DSDL_PULSEAUDIO_SHARED=ON -DSDL_ALSA_SHARED=ON \
      -DSDL_PIPEWIRE_SHARED=ON -DSDL_JACK_SHARED=ON -DSDL_SNDIO_SHARED=ON \
      -DSDL_LIBSAMPLERATE_SHARED=ON -DSDL_HIDAPI_LIBUSB=OFF
  fi
  compile
  cmake --install "$work"
}

# SDL's configuration must have the drivers the demo runs on.
check_sdl2() {
  config=$prefix/include/SDL2/SDL_config.h
  if [ "$mode" = windows ]; then
    wanted="SDL_VIDEO_DRIVER_WINDOWS SDL_VIDEO_OPENGL_WGL SDL_AUDIO_DRIVER_WASAPI SDL_AUDIO_DRIVER_DSOUND SDL_AUDIO_DRIVER_WINMM"
  else
    wanted="SDL_VIDEO_DRIVER_X11_DYNAMIC SDL_VIDEO_OPENGL_GLX SDL_AUDIO_DRIVER_PULSEAUDIO_DYNAMIC SDL_AUDIO_DRIVER_ALSA_DYNAMIC"
  fi
  for macro in $wanted; do
    grep -q "^#define $macro " "$config" || fail "SDL2 was configured without $macro (see the summary in $log)"
  done
  [ "$mode" = linux ] || return 0
  shared=$prefix/lib/libSDL2-2.0.so.0
  extra=$(readelf -d "$shared" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
    grep -v -E '^(libc|libm|libdl|libpthread|librt)\.so\.[0-9]+$|^ld-linux' | tr '\n' ' ')
  [ -z "$extra" ] || fail "$shared needs ${extra% }, which a user's machine may lack"
}

# First every library's stamp as it should be, in DIR/stamps/NAME.want: its
# mode and source version, then those of the libraries it is built on.
mkdir -p "$dir/stamps"
todo=
for library in $libraries; do
  dev=$(dev_package "$library")
  dpkg-query -W -f '${Status}' "$dev" 2>/dev/null | grep -q 'install ok installed' ||
    fail "$dev is not installed: the version to build is the desktop build's, taken from it"
  {
    echo "$mode $(dpkg-query -W -f '${source:Package} ${source:Version}' "$dev")"
    for base in $(built_on "$library"); do
      cat "$dir/stamps/$base.want"
    done
  } >"$dir/stamps/$library.want"
  cmp -s "$dir/stamps/$library.want" "$dir/stamps/$library" || todo="$todo $library"
done

# The tools, before any work, for what is to be built.
if [ -n "$todo" ]; then
  need apt-get apt
  need dpkg-source dpkg-dev
  need cmake cmake
  need make make
  need pkg-config pkg-config
  if [ "$mode" = windows ]; then
    need $triple-gcc-posix gcc-mingw-w64-x86-64-posix "the cross-compiler "
    need $triple-g++-posix g++-mingw-w64-x86-64-posix "the cross-compiler "
    need $triple-windres binutils-mingw-w64-x86-64
    case " $todo " in *" jpeg "*) need nasm nasm ;; esac
  else
    need cc gcc
    need c++ g++
    need readelf binutils
  fi
  : >"$log"
fi

# Then each library: nothing, or a fetch and a build whose output goes to the log.
for library in $libraries; do
  version=$(sed -n '1s/^[a-z]* //p' "$dir/stamps/$library.want")
  case " $todo " in
    *" $library "*) ;;
    *)
      rm "$dir/stamps/$library.want"
      echo "$version: up to date"
      continue
      ;;
  esac
  rm -f "$dir/stamps/$library"
  fetch "${version% *}" "${version#* }"
  work=$dir/work/$library
  started=$(date +%s)
  echo "=== $mode $library: $version from $tree" >>"$log"
  set +e
  (set -e; "build_$library") >>"$log" 2>&1
  status=$?
  set -e
  if [ $status -ne 0 ]; then
    echo "deps.sh: building $version for $mode failed; the end of $log:" >&2
    tail -n 25 "$log" >&2
    exit 1
  fi
  [ "$library" != sdl2 ] || check_sdl2
  mv "$dir/stamps/$library.want" "$dir/stamps/$library"
  echo "$version: ${fetched}built in $(($(date +%s) - started)) s"
done
