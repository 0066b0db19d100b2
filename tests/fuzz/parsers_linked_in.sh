#!/bin/bash
# The fuzz targets carry their own instrumented pugixml, libpng and giflib:
# none of them loads the system's shared copy, which the fuzzers could not
# see into.
#   parsers_linked_in.sh <fuzz target>...
set -uo pipefail
status=0
for target in "$@"; do
  shared=$(ldd "$target" | grep -E 'lib(pugixml|png[0-9]*|gif)\.so') && {
    echo "$(basename "$target") loads the system's parsers:"
    echo "$shared"
    status=1
  }
done
[ $status -eq 0 ] && echo "$# fuzz targets, none loads a system copy of pugixml, libpng or giflib"
exit $status
