#!/usr/bin/env bash
# The project's test command: installs what it needs, builds both targets and runs every test,
# natively (ASan + UBSan) and under Wine (the build's own prefix, build/wine). Exits non-zero on
# any failure. ZOR_JOBS sets the build's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/deps.sh
jobs=${ZOR_JOBS:-$(nproc)}

cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"

# wineboot once, before the tests share the prefix.
scripts/wine-prefix.sh >/dev/null

status=0
echo "== native tests"
ctest --preset linux || status=1
echo "== Windows tests under Wine"
ctest --preset win32 || status=1

for extra in scripts/fuzz.sh scripts/e2e.sh scripts/demo.sh; do
  if [ -x "$extra" ]; then
    echo "== $extra"
    "$extra" || status=1
  fi
done

if [ $status -eq 0 ]; then echo "all test suites passed"; else echo "some test suites FAILED"; fi
exit $status
