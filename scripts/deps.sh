# Sourced: builds (or finds in the cache) the dependency prefixes and exports
# their paths for the presets: the Windows ones for win32 and win64, the
# instrumented parsers for fuzz.
deps_prepare() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  MARROWKICK_DEPS_WIN32="$(bash "$here/build-win-deps.sh" i686-w64-mingw32 | tail -n 1)" || return 1
  export MARROWKICK_DEPS_WIN32
  if [ "${1:-}" = all ]; then
    MARROWKICK_DEPS_WIN64="$(bash "$here/build-win-deps.sh" x86_64-w64-mingw32 | tail -n 1)" || return 1
    export MARROWKICK_DEPS_WIN64
  fi
}

deps_prepare_fuzz() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  MARROWKICK_DEPS_FUZZ="$(bash "$here/build-fuzz-deps.sh" | tail -n 1)" || return 1
  export MARROWKICK_DEPS_FUZZ
}
