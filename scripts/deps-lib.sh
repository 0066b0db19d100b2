# Sourced by the scripts that build dependencies from Debian's source
# packages into the shared cache (build-win-deps.sh, build-fuzz-deps.sh): the
# source index, the versions, the fetch, the prefix key, the lock, the staged
# build and its log. The caller sets SCRIPT_REVISION, SOURCE_PACKAGES (the
# first one also tells whether the source index is there), deps_script (its
# name, for messages) and target (the prefix's name stem), defines
# require_tools, describe_inputs (which sets `inputs`, one "name version" a
# line) and build_all (which installs under $installed, working in $work with
# $jobs jobs, with the helpers below), sets cmake_target_flags for
# cmake_component, and then calls deps_main, which prints the prefix as the
# last line of stdout.

# fd 3 stays the caller's stderr, also while the build writes into the log.
exec 3>&2

readonly DEB_SRC_LIST=/etc/apt/sources.list.d/debian-src.sources
readonly DEB_LIST=/etc/apt/sources.list.d/debian.sources

die() {
  echo "$deps_script: $*" >&2
  exit 1
}

progress() {
  echo "$deps_script: $*" >&2
}

cache_root=${MARROWKICK_DEPS_CACHE:-${HOME:?HOME is not set}/.cache/marrowkick/deps}

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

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

# Starts `inputs` (what the prefix key is made of, one "name version" a
# line) with the source packages, the given installed packages and CMake.
# Plain assignments, so that a failing lookup stops the script under set -e.
package_inputs() {
  local p v
  inputs=""
  for p in "${SOURCE_PACKAGES[@]}"; do
    v=$(source_version "$p")
    inputs+="$p $v"$'\n'
  done
  for p in "$@"; do
    v=$(installed_version "$p")
    inputs+="$p $v"$'\n'
  done
  v=$(cmake --version | sed -n '1s/^cmake version //p')
  inputs+="cmake $v"$'\n'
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

# Configures, builds and installs (under $destdir) one CMake project as a
# static library, with the caller's cmake_target_flags (compilers, toolchain,
# flags) before the project's own options.
cmake_component() {
  local name=$1 source_dir=$2
  shift 2
  cmake -S "$source_dir" -B "$work/build/$name" -G Ninja \
    "${cmake_target_flags[@]}" \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib \
    "$@"
  cmake --build "$work/build/$name" --parallel "$jobs"
  DESTDIR="$destdir" cmake --install "$work/build/$name"
}

fetch_sources() {
  begin "fetching Debian sources"
  local p
  for p in "${SOURCE_PACKAGES[@]}"; do
    fetch_source "$p"
  done
}

# The three parsers both builds make: pugixml, libpng and giflib, with the
# given make variables (compiler, flags) for giflib. giflib's Makefile also
# builds the shared library and the documentation on its default and install
# targets; only the static library is wanted.
build_parsers() {
  local src
  begin "building pugixml"
  src=$(unpacked_dir pugixml)
  cmake_component pugixml "$src" -DPUGIXML_BUILD_TESTS=OFF

  begin "building libpng"
  src=$(unpacked_dir libpng1.6)
  cmake_component libpng "$src" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF

  begin "building giflib"
  src=$(unpacked_dir giflib)
  mkdir -p "$work/build"
  cp -a "$src" "$work/build/giflib"
  make -C "$work/build/giflib" -j"$jobs" libgif.a "$@"
  install -D -m 644 "$work/build/giflib/gif_lib.h" "$installed/include/gif_lib.h"
  install -D -m 644 "$work/build/giflib/libgif.a" "$installed/lib/libgif.a"
}

# The installed tree into the staging folder, with what it was built from.
stage_tree() {
  begin "moving the staged tree into $staging"
  cp -a "$installed/." "$staging/"
  {
    echo "# built from these Debian source packages"
    cat "$work/built-versions.txt"
    echo "# inputs of the prefix key"
    printf '%s\n' "$inputs"
  } >"$staging/versions.txt"
}

deps_main() {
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
  jobs=$(nproc)
  step="setting up"
  build_started=$SECONDS

  on_exit() {
    local status=$?
    rm -rf "$work"
    if [ $status -ne 0 ]; then
      echo "$deps_script: failed while $step for $target (exit $status); end of $log:" >&3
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

  progress "building $target dependencies into $prefix (log: $prefix/build.log)"
  { build_all; stage_tree; } >>"$log" 2>&1
  step="finishing"
  printf '\n===== done in %ss =====\n' "$((SECONDS - build_started))" >>"$log"
  date -u +%Y-%m-%dT%H:%M:%SZ >"$staging/$stamp_name"
  mv "$staging" "$prefix"
  progress "$target dependencies built in $((SECONDS - build_started))s"
  echo "$prefix"
}
