#!/usr/bin/env bash
# `make dist`: the launcher as the game's packagers take it,
#   build/dist/Marrowkick-<version>.zip   Marrowkick-<version>/VeRadOvazezev.exe and README.txt
#   build/dist/SHA256SUMS                 the zip's and both files' SHA-256
# The build is reproducible (scripts/reproducible-build.sh) and so is the
# zip: its entries are in a fixed order with a fixed date, so a packager who
# builds the same commit gets the same sums.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

bash scripts/install-packages.sh
deps_prepare
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs" --target VeRadOvazezev

version="$(sed -n 's/^project(Marrowkick VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "no version in CMakeLists.txt"; exit 1; }
name="Marrowkick-$version"
dist=build/dist
rm -rf "$dist"
mkdir -p "$dist/$name"
cp build/win32/src/VeRadOvazezev.exe "$dist/$name/"
sed "s/@VERSION@/$version/g" scripts/dist-readme.txt >"$dist/$name/README.txt"

python3 - "$dist" "$name" <<'PYTHON'
import os, sys, zipfile
dist, name = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(os.path.join(dist, name + ".zip"), "w") as archive:
    for entry in ("VeRadOvazezev.exe", "README.txt"):
        info = zipfile.ZipInfo(name + "/" + entry, date_time=(1980, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        info.create_system = 3
        with open(os.path.join(dist, name, entry), "rb") as source:
            archive.writestr(info, source.read(), compresslevel=9)
PYTHON

(cd "$dist" && sha256sum "$name.zip" "$name/VeRadOvazezev.exe" "$name/README.txt" >SHA256SUMS)
rm -rf "${dist:?}/$name"
echo "wrote $dist/$name.zip and $dist/SHA256SUMS:"
cat "$dist/SHA256SUMS"
