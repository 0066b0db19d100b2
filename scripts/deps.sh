# Sourced: builds (or finds in the cache) the Windows dependency prefixes and
# exports their paths for the win32 and win64 presets.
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
