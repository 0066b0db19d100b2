#!/usr/bin/env bash
# Prints the window inspector's report for the project's Wine prefix.
source "$(dirname "$0")/../../scripts/wine-env.sh"
wine "${MARROWKICK_BUILD_DIR:?}/tests/e2e/window_inspector.exe" </dev/null 2>/dev/null | tr -d '\r'
