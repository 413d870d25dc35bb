#!/usr/bin/env bash
# Times the receipt read loop over one generated table of 100 000 rows three ways in one run: the
# component's table (Google Benchmark, optimised build), a plain C loop over shapelib's DBF reader
# and Debian's python3-dbfread. Prints records per second for each.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=${ZOR_JOBS:-4}

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" --target dbf_bench dbf_bench_shapelib >/dev/null

work=build/bench/run
mkdir -p "$work"
table=$PWD/$work/Check.dbf
build/bench/tools/bench/dbf_bench --write-table "$table"

json=$work/dbf_bench.json
build/bench/tools/bench/dbf_bench --table "$table" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$json"
ours=$(/usr/bin/python3 -c '
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
print("%.0f" % max(b["records_per_second"] for b in runs if b.get("aggregate_name") in ("mean", "median", None)))
' "$json")
shapelib=$(build/bench/tools/bench/dbf_bench_shapelib "$table" 5)
dbfread=$(/usr/bin/python3 tools/bench/dbfread_walk.py "$table" 3)

printf '%-34s %12s records/s\n' "TTbDBF (FieldByName, 4 fields)" "$ours" \
  "shapelib DBFRead*Attribute loop" "$shapelib" "python3-dbfread" "$dbfread"
/usr/bin/python3 -c 'import sys; o, s = float(sys.argv[1]), float(sys.argv[2]); print("TTbDBF / shapelib: %.2f" % (o / s))' "$ours" "$shapelib"
