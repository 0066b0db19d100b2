#!/usr/bin/env bash
# Cross-builds the static Windows libraries the launcher links against
# (pugixml, libpng, giflib, OpenSSL, libcurl over OpenSSL, GoogleTest and
# GoogleMock) from Debian's own source packages into one prefix, and prints
# that prefix as the last line of stdout (nothing else goes there):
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
# configurations for CURL, pugixml and GTest; OpenSSL is found by CMake's
# FindOpenSSL in the same prefix), include-boost/boost -> the
# system's Boost headers (Boost.Format is header-only), versions.txt.
set -euo pipefail

# Raise when the build steps or flags change: it invalidates every cached prefix.
readonly SCRIPT_REVISION=5
readonly SOURCE_PACKAGES=(pugixml libpng1.6 giflib openssl curl)
readonly deps_script=build-win-deps
script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$script_dir/deps-lib.sh"

target=${1:-}
case "$target" in
  i686-w64-mingw32) debian_arch=i686 openssl_target=mingw ;;
  x86_64-w64-mingw32) debian_arch=x86-64 openssl_target=mingw64 ;;
  *) die "usage: $0 i686-w64-mingw32|x86_64-w64-mingw32" ;;
esac

toolchain_file=$(cd "$script_dir/../cmake" && pwd)/toolchain-mingw.cmake
[ -f "$toolchain_file" ] || die "missing $toolchain_file"

require_tools() {
  local tool missing=()
  for tool in apt-get apt-cache dpkg-source dpkg-parsechangelog cmake ninja make flock sha256sum \
      "$target-gcc-posix" "$target-g++-posix" "$target-ar" "$target-ranlib" "$target-windres" perl; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ -f "/usr/$target/lib/libz.a" ] || missing+=("libz-mingw-w64-dev")
  [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=("googletest")
  [ -f /usr/include/boost/format.hpp ] || missing+=("libboost-dev")
  [ ${#missing[@]} -eq 0 ] ||
    die "missing ${missing[*]}; run scripts/install-packages.sh first"
}

# Everything whose change must give a fresh prefix.
describe_inputs() {
  local v
  package_inputs googletest libz-mingw-w64-dev "gcc-mingw-w64-$debian_arch-posix" \
    "g++-mingw-w64-$debian_arch-posix" "mingw-w64-$debian_arch-dev"
  v=$(sha256sum <"$toolchain_file" | cut -c1-16)
  inputs+="toolchain-file $v"$'\n'
  inputs+="script-revision $SCRIPT_REVISION"
}

readonly cmake_target_flags=(
  -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DMINGW_TARGET="$target" -DCMAKE_BUILD_TYPE=Release)

build_all() {
  local src
  # The libraries' objects name no path of this build (its folder is random):
  # a launcher linked against them is the same from any cache. CMake adds
  # these to the toolchain file's flags; giflib takes them on its make line.
  local prefix_map="-ffile-prefix-map=$work/="
  export CFLAGS="$prefix_map" CXXFLAGS="$prefix_map"
  fetch_sources
  build_parsers CC="$target-gcc-posix" AR="$target-ar" CFLAGS="-std=gnu99 -O2 -Wall $prefix_map"

  begin "building GoogleTest"
  cmake_component googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

  # OpenSSL's two static libraries and headers only: no programs, tests,
  # documentation, engines or loadable modules, and no configuration file
  # loaded on its own. Debian's pic.patch makes the 32-bit assembler ELF-only
  # (GOT-relative code a COFF object cannot hold), so it is taken back for
  # this target. The folders OpenSSL names for its configuration, engines and
  # modules are Windows folders that only an administrator can write, not the
  # build machine's (which on Windows would name a folder under C:\ that any
  # user can create).
  begin "building OpenSSL"
  src=$(unpacked_dir openssl)
  cp -a "$src" "$work/build/openssl"
  patch -R -p1 -s -d "$work/build/openssl" <"$src/debian/patches/pic.patch"
  # OpenSSL builds from its own folder with relative names, and takes CFLAGS
  # from the environment in place of its own optimisation: it gets none.
  (cd "$work/build/openssl" && unset CFLAGS CXXFLAGS &&
    CC="$target-gcc-posix" AR="$target-ar" RANLIB="$target-ranlib" RC="$target-windres" \
    perl Configure "$openssl_target" no-shared no-tests no-module no-legacy no-engine no-dso \
      no-comp no-ssl3 no-autoload-config --prefix="$prefix" --libdir=lib)
  local ssl_dir="C:/Program Files/Common Files/SSL"
  local ssl_dirs=(OPENSSLDIR="$ssl_dir" ENGINESDIR="$ssl_dir/engines-3" MODULESDIR="$ssl_dir/ossl-modules")
  # OpenSSL_version() reports a "built on:" date, the build's clock unless
  # SOURCE_DATE_EPOCH is set: the source package's own date keeps two caches
  # built at two times the same, and so the launcher that links them.
  local source_date
  source_date=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
  SOURCE_DATE_EPOCH="$source_date" make -C "$work/build/openssl" -j"$jobs" build_libs "${ssl_dirs[@]}"
  SOURCE_DATE_EPOCH="$source_date" make -C "$work/build/openssl" install_dev DESTDIR="$destdir" "${ssl_dirs[@]}"

  # TLS in the process, whatever the system's TLS does; the launcher takes
  # its roots from the Windows certificate store (CURLSSLOPT_NATIVE_CA), so
  # no CA bundle or path is built in, and no OpenSSL configuration file is
  # read (its name can come from the environment).
  begin "building libcurl"
  src=$(unpacked_dir curl)
  cmake_component curl "$src" \
    -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
    -DCURL_USE_OPENSSL=ON -DCURL_USE_SCHANNEL=OFF -DHTTP_ONLY=ON \
    -DCMAKE_PREFIX_PATH="$installed" -DOPENSSL_USE_STATIC_LIBS=ON \
    -DCURL_DISABLE_OPENSSL_AUTO_LOAD_CONFIG=ON \
    -DENABLE_THREADED_RESOLVER=ON -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none

  begin "linking Boost headers"
  mkdir -p "$installed/include-boost"
  ln -s /usr/include/boost "$installed/include-boost/boost"
}

deps_main
