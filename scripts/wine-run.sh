#!/usr/bin/env bash
# Runs a 32-bit Windows program under Wine in the build's private prefix (CMake's cross-compiling
# emulator). The prefix is made once by scripts/wine-prefix.sh. Every run has a time-out
# (ZOR_WINE_TIMEOUT seconds), so a window that waits for a click cannot hang a test run.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${WINEPREFIX:=$here/../build/wine}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
# Wine names files on disk in the locale's character set: only UTF-8 holds the Russian names.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
[ -f "$WINEPREFIX/.zor-ready" ] || "$here/wine-prefix.sh" >/dev/null
# The prefix's services start with the first program of a new server and keep that program's output
# open until the server stops, and CTest waits for the end of a test's output: started here, apart
# from it, they hold none.
timeout --kill-after=10 120 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
run() { timeout --kill-after=10 "${ZOR_WINE_TIMEOUT:-600}" wine "$@"; }
# The list of test cases is read by CTest, which takes a line's carriage return as part of a name.
for arg in "$@"; do
  if [ "$arg" = --gtest_list_tests ]; then
    set -o pipefail
    run "$@" | tr -d '\r'
    exit
  fi
done
exec timeout --kill-after=10 "${ZOR_WINE_TIMEOUT:-600}" wine "$@"
