#!/usr/bin/env bash
# Builds the fuzz target (clang, libFuzzer, ASan + UBSan) and runs it for a bounded time over a
# seed corpus of the real tables in ../shared/dbf-corpus/real and the tables the dBase tests
# write. Fails on any crash, leak or sanitizer report.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${ZOR_FUZZ_SECONDS:-60}
jobs=${ZOR_JOBS:-4}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target dbf_fuzz dbf_tests

work=build/fuzz/run
rm -rf "$work"
mkdir -p "$work/seeds" "$work/found" "$work/artifacts" "$work/tmp"
# The target's scratch table stays inside the run folder, whatever happens to the process.
export TMPDIR=$PWD/$work/tmp

corpus=../shared/dbf-corpus/real
if [ -d "$corpus" ]; then
  find "$corpus" -maxdepth 1 -type f \( -name '*.dbf' -o -name '*.DBF' \) -exec cp {} "$work/seeds/" \;
else
  echo "fuzz: no corpus at $corpus; the tests' tables alone seed the run" >&2
fi
ZOR_SOURCE_DIR=$PWD ZOR_DBF_SEED_DIR=$PWD/$work/seeds build/fuzz/tests/dbf/dbf_tests --gtest_brief=1 >/dev/null
echo "fuzz: $(ls "$work/seeds" | wc -l) seeds, ${seconds} s"

build/fuzz/tools/fuzz/dbf_fuzz -max_total_time="$seconds" -max_len=16384 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/found" "$work/seeds"
rm -rf "$work/tmp"
