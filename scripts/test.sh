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

# Each suite's output also goes to build/test-logs; a failure's gist is repeated at the very end,
# where a log cut to its tail still shows it.
logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
failed=()
results=()

# suite NAME LOG COMMAND...: runs one suite, noting it when it fails.
suite() {
  local name=$1 log=$logs/$2
  shift 2
  local start=$SECONDS
  echo "== $name"
  local verdict=passed
  "$@" 2>&1 | tee "$log" || verdict=FAILED
  [ "$verdict" = passed ] || failed+=("$name|$log")
  results+=("$verdict in $((SECONDS - start)) s: $name")
}

suite "native tests" native.log ctest --preset linux
suite "Windows tests under Wine" wine.log ctest --preset win32
for extra in scripts/fuzz.sh scripts/e2e.sh scripts/demo.sh; do
  if [ -x "$extra" ]; then
    suite "$extra" "$(basename "$extra" .sh).log" "$extra"
  fi
done

# The gist of a failed suite: ctest's list of failed tests and the failures' own lines, else the
# suite's findings, or its last lines when it names none.
gist() {
  local log=$1
  if grep -q 'The following tests FAILED' "$log"; then
    grep -aE -A4 ': Failure$|runtime error|ERROR:|\*\*\*(Timeout|Exception|Failed)' "$log" | head -60
    sed -n '/The following tests FAILED/,$p' "$log" | head -40
  else
    grep -aE 'FAIL|FINDING|finding|ERROR|runtime error|did not|exited|\(hex\)' "$log" | head -60 || tail -n 25 "$log"
  fi
}

echo "== the suites"
printf '  %s\n' "${results[@]}"
if ((${#failed[@]} == 0)); then
  echo "all test suites passed"
  exit 0
fi
echo "== what failed"
for entry in "${failed[@]}"; do
  echo "-- ${entry%%|*}"
  gist "${entry#*|}"
done
echo "some test suites FAILED"
exit 1
