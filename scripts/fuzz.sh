#!/usr/bin/env bash
# The fuzz targets (clang, libFuzzer, ASan + UBSan), each over the seed corpus of its own:
#   scripts/fuzz.sh                         every target for ZOR_FUZZ_SECONDS (30) s: the CI run
#   scripts/fuzz.sh TARGET SECONDS [N]      one target for SECONDS s with N parallel workers (1);
#                                           ZOR_FUZZ_KEEP_GOING=1 goes on past findings (fork mode)
# Targets: dbf_read_fuzz (the table reader, fast), dbf_fuzz (the table, every accessor and edits),
# driver_fuzz (the driver against a random line), receipt_fuzz (a sale on the simulated register
# with faults where the input says, the answers' promise as the oracle), variant_fuzz (the host
# value conversions), profile_fuzz (the settings file's reader and writer). Each run prints its
# executions and the coverage of its corpus; any crash, leak, hang or sanitizer report fails the
# run, and the input that caused it stays in build/fuzz/run/TARGET/artifacts.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

targets=(dbf_read_fuzz dbf_fuzz driver_fuzz receipt_fuzz variant_fuzz profile_fuzz)
jobs=${ZOR_JOBS:-4}
root=$PWD/build/fuzz/run

usage() {
  echo "usage: scripts/fuzz.sh [TARGET SECONDS [WORKERS]]; targets: ${targets[*]}" >&2
  exit 2
}

# Flags of a target's runs.
flags_of() {
  case $1 in
    dbf_read_fuzz | dbf_fuzz) echo "-max_len=16384" ;;
    receipt_fuzz) echo "-max_len=128" ;; # three header bytes and 32 events of three are 99; the target reads no further
    *) echo "-max_len=4096" ;;
  esac
}

build() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target "$@" dbf_tests dbf_read_fuzz_seeds receipt_fuzz_seeds
  # The driver's seed maker comes from the native build.
  if [[ " $* " == *" driver_fuzz "* ]]; then
    cmake --preset linux >/dev/null
    cmake --build --preset linux -j "$jobs" --target driver_fuzz_seeds
  fi
}

# The tables: the real ones of the shared corpus and those the dBase tests write.
tables() {
  local out=$1 corpus=../shared/dbf-corpus/real
  rm -rf "$out"
  mkdir -p "$out"
  if [ -d "$corpus" ]; then
    find "$corpus" -maxdepth 1 -type f \( -name '*.dbf' -o -name '*.DBF' \) -exec cp {} "$out/" \;
  else
    echo "fuzz: no corpus at $corpus; the tests' tables alone seed the tables" >&2
  fi
  ZOR_SOURCE_DIR=$PWD ZOR_DBF_SEED_DIR=$out build/fuzz/tests/dbf/dbf_tests --gtest_brief=1 >/dev/null
}

seeds() {
  local target=$1 out=$2
  mkdir -p "$out"
  case $target in
    dbf_fuzz)
      tables "$out"
      cp tools/fuzz/seeds/dbf/* "$out/"
      ;;
    dbf_read_fuzz)
      tables "$root/tables"
      build/fuzz/tools/fuzz/dbf_read_fuzz_seeds "$root/tables" "$out" >/dev/null
      ;;
    driver_fuzz)
      build/linux/tools/fuzz/driver_fuzz_seeds "$out" >/dev/null
      cp tools/fuzz/seeds/driver/* "$out/"
      ;;
    receipt_fuzz)
      build/fuzz/tools/fuzz/receipt_fuzz_seeds "$out" >/dev/null
      cp tools/fuzz/seeds/receipt/* "$out/"
      ;;
    variant_fuzz) cp tools/fuzz/seeds/variant/* "$out/" ;;
    profile_fuzz) cp tools/fuzz/seeds/profile/* "$out/" ;;
  esac
}

# run TARGET SECONDS WORKERS: fuzzes, then prints the executions and the corpus's coverage.
run() {
  local target=$1 seconds=$2 workers=$3
  local work=$root/$target bin=$PWD/build/fuzz/tools/fuzz/$target
  rm -rf "$work"
  mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts" "$work/tmp"
  seeds "$target" "$work/seeds"
  local parallel=() keep_going=${ZOR_FUZZ_KEEP_GOING:-0}
  if [ "$keep_going" = 1 ]; then
    parallel=(-fork="$workers" -ignore_crashes=1)
  elif ((workers > 1)); then
    parallel=(-jobs="$workers" -workers="$workers")
  fi
  echo "== fuzz $target: $(ls "$work/seeds" | wc -l) seeds, $seconds s, $workers worker(s)"
  local status=0
  # Scratch files of the targets stay inside the run folder, whatever happens to the process.
  (cd "$work" && TMPDIR=$work/tmp "$bin" "${parallel[@]}" -max_total_time="$seconds" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" $(flags_of "$target") corpus seeds \
    >"$work/fuzz.log" 2>&1) || status=$?
  local logs=("$work/fuzz.log")
  [ "$keep_going" != 1 ] && ((workers > 1)) && logs=("$work"/fuzz-*.log)
  local executions
  if [ "$keep_going" = 1 ]; then
    executions=$(grep -aoE '^#[0-9]+' "$work/fuzz.log" | tail -1 | tr -d '#')
  else
    executions=$(cat "${logs[@]}" | awk '/stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }')
  fi
  executions=${executions:-0}
  local coverage
  coverage=$(cd "$work" && TMPDIR=$work/tmp "$bin" -runs=0 $(flags_of "$target") corpus 2>&1 |
    grep -aoE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9a-zA-Z]+' | tail -1 || true)
  echo "fuzz $target: $executions executions, $((executions / seconds)) exec/s, $coverage"
  rm -rf "$work/tmp"
  if ((status != 0)) || [ -n "$(ls -A "$work/artifacts")" ]; then
    echo "fuzz $target: FINDING (status $status), see $work" >&2
    grep -ahE -A30 '==ERROR|runtime error|fuzz finding|deadly signal|SUMMARY' "${logs[@]}" | head -60 >&2 || true
    # The inputs themselves, so that a finding on a machine that is gone can be run again here.
    local input
    for input in "$work"/artifacts/*; do
      [ -f "$input" ] || continue
      echo "fuzz $target: input $(basename "$input") (hex): $(head -c 512 "$input" | od -An -tx1 -v | tr -d ' \n')" >&2
    done
    return 1
  fi
}

if (($# == 0)); then
  build "${targets[@]}"
  failed=0
  for target in "${targets[@]}"; do
    run "$target" "${ZOR_FUZZ_SECONDS:-30}" 1 || failed=1
  done
  exit $failed
fi
(($# >= 2 && $# <= 3)) || usage
[[ " ${targets[*]} " == *" $1 "* ]] || usage
build "$1"
run "$1" "$2" "${3:-1}"
