#!/usr/bin/env bash
# Cross-builds the static Windows libraries the launcher links against
# (pugixml, libpng, giflib, libcurl, GoogleTest/GoogleMock) from Debian's own
# source packages into one prefix, and prints that prefix as the last line of
# stdout (nothing else goes there):
#
#   deps=$(scripts/build-win-deps.sh i686-w64-mingw32 | tail -n1)
#
# The prefix name carries a key made of the source and toolchain package
# versions, the toolchain file and SCRIPT_REVISION, so a newer package or a
# changed build gets a fresh prefix; a complete prefix is reused at once. All
# build output goes to build.log inside the prefix; on failure its tail goes
# to stderr and the exit status is non-zero.
#
# Layout of the prefix: include/, lib/ (static libraries), lib/cmake/ (package
# configurations for CURL, pugixml and GTest), include-boost/boost -> the
# system's Boost headers (Boost.Format is header-only), versions.txt.
set -euo pipefail

# fd 3 stays the caller's stderr, also while the build writes into the log.
exec 3>&2

# Raise when the build steps or flags change: it invalidates every cached prefix.
readonly SCRIPT_REVISION=2
readonly SOURCE_PACKAGES=(pugixml libpng1.6 giflib curl)
readonly DEB_SRC_LIST=/etc/apt/sources.list.d/debian-src.sources
readonly DEB_LIST=/etc/apt/sources.list.d/debian.sources

die() {
  echo "build-win-deps: $*" >&2
  exit 1
}

progress() {
  echo "build-win-deps: $*" >&2
}

target=${1:-}
case "$target" in
  i686-w64-mingw32) debian_arch=i686 ;;
  x86_64-w64-mingw32) debian_arch=x86-64 ;;
  *) die "usage: $0 i686-w64-mingw32|x86_64-w64-mingw32" ;;
esac

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
toolchain_file=$(cd "$script_dir/../cmake" && pwd)/toolchain-mingw.cmake
[ -f "$toolchain_file" ] || die "missing $toolchain_file"
cache_root=${MARROWKICK_DEPS_CACHE:-${HOME:?HOME is not set}/.cache/marrowkick/deps}

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

require_tools() {
  local tool missing=()
  for tool in apt-get apt-cache dpkg-source cmake ninja make flock sha256sum \
      "$target-gcc-posix" "$target-g++-posix" "$target-ar" "$target-windres"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ -f "/usr/$target/lib/libz.a" ] || missing+=("libz-mingw-w64-dev")
  [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=("googletest")
  [ -f /usr/include/boost/format.hpp ] || missing+=("libboost-dev")
  [ ${#missing[@]} -eq 0 ] ||
    die "missing ${missing[*]}; run scripts/install-packages.sh first"
}

has_source_index() {
  apt-cache showsrc --only-source "${SOURCE_PACKAGES[0]}" 2>/dev/null | grep -q '^Package:'
}

# Writes a deb-src twin of every binary stanza in debian.sources (same URIs,
# suites, components and key) and refreshes the package lists.
add_deb_src_entry() {
  [ -f "$DEB_LIST" ] || die "no deb-src entry and no $DEB_LIST to derive one from"
  local entry
  entry=$(awk '
    function flush() {
      if (is_deb && uris != "") {
        printf "%sTypes: deb-src\n%s\n%s\n%s\n", sep, uris, suites, comps
        if (key != "") print key
        sep = "\n"
      }
      is_deb = 0; uris = suites = comps = key = ""
    }
    /^[[:space:]]*#/ { next }
    /^[[:space:]]*$/ { flush(); next }
    /^Types:/        { for (i = 2; i <= NF; i++) if ($i == "deb") is_deb = 1 }
    /^URIs:/         { uris = $0 }
    /^Suites:/       { suites = $0 }
    /^Components:/   { comps = $0 }
    /^Signed-By:/    { key = $0 }
    END { flush() }
  ' "$DEB_LIST")
  [ -n "$entry" ] || die "found no 'Types: deb' entry in $DEB_LIST"
  progress "adding $DEB_SRC_LIST"
  printf '%s\n' "$entry" | "${as_root[@]}" tee "$DEB_SRC_LIST" >/dev/null
  "${as_root[@]}" apt-get update -qq >&2
}

ensure_source_index() {
  has_source_index && return 0
  if [ -f "$DEB_SRC_LIST" ]; then
    "${as_root[@]}" apt-get update -qq >&2
  else
    add_deb_src_entry
  fi
  has_source_index || die "apt-cache still knows no source package ${SOURCE_PACKAGES[0]}"
}

# The versions of a source package in the apt index, highest first.
source_versions() {
  local sorted=() v i
  for v in $(apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p'); do
    i=${#sorted[@]}
    sorted+=("$v")
    while [ "$i" -gt 0 ] && dpkg --compare-versions "${sorted[i]}" gt "${sorted[i-1]}"; do
      sorted[i]=${sorted[i-1]}
      sorted[i-1]=$v
      i=$((i - 1))
    done
  done
  [ ${#sorted[@]} -gt 0 ] || die "no source package $1 in the apt index"
  printf '%s\n' "${sorted[@]}"
}

# The version `apt-get source` would pick: the highest one in the index.
source_version() {
  local versions
  versions=$(source_versions "$1")
  echo "${versions%%$'\n'*}"
}

installed_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null ||
    die "package $1 is not installed; run scripts/install-packages.sh first"
}

# Everything whose change must give a fresh prefix, one "name version" a line.
# Plain assignments, so that a failing lookup stops the script under set -e.
describe_inputs() {
  local p v
  inputs=""
  for p in "${SOURCE_PACKAGES[@]}"; do
    v=$(source_version "$p")
    inputs+="$p $v"$'\n'
  done
  for p in googletest libz-mingw-w64-dev "gcc-mingw-w64-$debian_arch-posix" \
      "g++-mingw-w64-$debian_arch-posix" "mingw-w64-$debian_arch-dev"; do
    v=$(installed_version "$p")
    inputs+="$p $v"$'\n'
  done
  v=$(cmake --version | sed -n '1s/^cmake version //p')
  inputs+="cmake $v"$'\n'
  v=$(sha256sum <"$toolchain_file" | cut -c1-16)
  inputs+="toolchain-file $v"$'\n'
  inputs+="script-revision $SCRIPT_REVISION"
}

require_tools
ensure_source_index
describe_inputs
key="r$SCRIPT_REVISION-$(printf '%s\n' "$inputs" | sha256sum | cut -c1-12)"
prefix="$cache_root/$target-$key"
readonly stamp_name=.complete

if [ -f "$prefix/$stamp_name" ]; then
  echo "$prefix"
  exit 0
fi

# One build per prefix at a time; a second caller waits and then reuses it.
mkdir -p "$cache_root"
exec 9>"$prefix.lock"
flock -n 9 || {
  progress "waiting for another build of $prefix"
  flock 9
}
if [ -f "$prefix/$stamp_name" ]; then
  echo "$prefix"
  exit 0
fi

staging="$prefix.tmp"
rm -rf "$staging" "$prefix"
mkdir -p "$staging"
log="$staging/build.log"
work=$(mktemp -d "${TMPDIR:-/tmp}/marrowkick-deps.XXXXXX")
# The libraries' objects name no path of this build (its folder is random):
# a launcher linked against them is the same from any cache. CMake adds
# these to the toolchain file's flags.
export CFLAGS="-ffile-prefix-map=$work/=" CXXFLAGS="-ffile-prefix-map=$work/="
jobs=$(nproc)
step="setting up"
build_started=$SECONDS

on_exit() {
  local status=$?
  rm -rf "$work"
  if [ $status -ne 0 ]; then
    echo "build-win-deps: failed while $step for $target (exit $status); end of $log:" >&3
    tail -n 40 "$log" >&3 2>/dev/null || true
  fi
}
trap on_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The libraries are configured with the final prefix and installed under
# DESTDIR, so paths written into .pc files and curl-config stay right after
# the staged tree moves to its place.
destdir="$work/stage"
installed="$destdir$prefix"

cmake_component() {
  local name=$1 source_dir=$2
  shift 2
  cmake -S "$source_dir" -B "$work/build/$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
    -DMINGW_TARGET="$target" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib \
    "$@"
  cmake --build "$work/build/$name" --parallel "$jobs"
  DESTDIR="$destdir" cmake --install "$work/build/$name"
}

begin() {
  step=$1
  progress "$target: $step" 2>&3
  printf '\n===== %s (%ss) =====\n' "$step" "$((SECONDS - build_started))"
}

# Fetches and unpacks the highest version of a source package that the mirror
# actually serves (a mirror may list a security update whose files it lacks),
# and records the version that was built.
fetch_source() {
  local package=$1 version
  for version in $(source_versions "$package"); do
    rm -rf "$work/src/$package"
    mkdir -p "$work/src/$package"
    if (cd "$work/src/$package" &&
        apt-get source -q -o APT::Sandbox::User=root --only-source "$package=$version"); then
      echo "$package $version" >>"$work/built-versions.txt"
      return 0
    fi
    progress "$target: could not fetch $package $version, trying an older version" 2>&3
  done
  echo "no version of $package could be fetched"
  return 1
}

unpacked_dir() {
  local dirs=("$work/src/$1/$1"-*/)
  [ ${#dirs[@]} -eq 1 ] && [ -d "${dirs[0]}" ] || {
    echo "expected one unpacked tree for $1, found: ${dirs[*]}"
    return 1
  }
  echo "${dirs[0]%/}"
}

build_all() {
  begin "fetching Debian sources"
  local p src
  for p in "${SOURCE_PACKAGES[@]}"; do
    fetch_source "$p"
  done

  begin "building pugixml"
  src=$(unpacked_dir pugixml)
  cmake_component pugixml "$src" -DPUGIXML_BUILD_TESTS=OFF

  begin "building libpng"
  src=$(unpacked_dir libpng1.6)
  cmake_component libpng "$src" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF

  # giflib's Makefile also builds the DLL and the documentation on its default
  # and install targets; only the static library is wanted.
  begin "building giflib"
  src=$(unpacked_dir giflib)
  mkdir -p "$work/build"
  cp -a "$src" "$work/build/giflib"
  make -C "$work/build/giflib" -j"$jobs" libgif.a \
    CC="$target-gcc-posix" AR="$target-ar" CFLAGS="-std=gnu99 -O2 -Wall $CFLAGS"
  install -D -m 644 "$work/build/giflib/gif_lib.h" "$installed/include/gif_lib.h"
  install -D -m 644 "$work/build/giflib/libgif.a" "$installed/lib/libgif.a"

  begin "building GoogleTest"
  cmake_component googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

  # Schannel uses the Windows certificate store, hence no CA bundle or path.
  begin "building libcurl"
  src=$(unpacked_dir curl)
  cmake_component curl "$src" \
    -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DHTTP_ONLY=ON \
    -DENABLE_THREADED_RESOLVER=ON -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none

  begin "linking Boost headers"
  mkdir -p "$installed/include-boost"
  ln -s /usr/include/boost "$installed/include-boost/boost"

  begin "moving the staged tree into $staging"
  cp -a "$installed/." "$staging/"
  {
    echo "# built from these Debian source packages"
    cat "$work/built-versions.txt"
    echo "# inputs of the prefix key"
    printf '%s\n' "$inputs"
  } >"$staging/versions.txt"
}

progress "building $target dependencies into $prefix (log: $prefix/build.log)"
build_all >>"$log" 2>&1
step="finishing"
printf '\n===== done in %ss =====\n' "$((SECONDS - build_started))" >>"$log"
date -u +%Y-%m-%dT%H:%M:%SZ >"$staging/$stamp_name"
mv "$staging" "$prefix"
progress "$target dependencies built in $((SECONDS - build_started))s"
echo "$prefix"
