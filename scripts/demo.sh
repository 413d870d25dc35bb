#!/usr/bin/env bash
# The demo: installs what it needs, builds the simulated register and the main object's runner,
# writes the sample receipt into the three receipt tables (DOS 866), starts zorsim on a
# pseudo-terminal and prints the receipt through the main object "AddIn.zor100" as 1C would call it
# (TakePort, PrnCheck or PrnVozv, FreePort), over the real serial backend (ZOR100_COM1 names the
# pty); then shows the receipt as the register printed it and the trace log. The settings file and
# the trace log live in a data folder of the demo's own. scripts/demo.sh [receipt.json] prints
# another receipt file instead (zorprint's format, see tools/zorprint/Main.cpp).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

scripts/deps.sh
build=$root/build/demo
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${ZOR_JOBS:-$(nproc)}" --target zorsim zor100run

work=$(mktemp -d /tmp/zor-demo.XXXXXX)
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

receipt=${1:-$work/receipt.json}
if [ $# -eq 0 ]; then
  cat >"$receipt" <<'JSON'
{
  "header": ["МАГАЗИН У ДОМА", "ул. Садовая, 5"],
  "footer": ["СПАСИБО ЗА ПОКУПКУ"],
  "lines": [
    {"name": "Молоко 3,2%", "price": 12.34, "quantity": 1, "department": 1},
    {"name": "Хлеб ржаной", "price": 2.50, "quantity": 2, "department": 2},
    {"name": "Сыр", "price": 100.00, "quantity": 0.125, "department": 3}
  ],
  "discount": -5,
  "cash": 50.00,
  "cashless": false,
  "return": false
}
JSON
fi

"$build/tools/zorsim/zorsim" --model 7 --link "$work/tty" --log "$work/zorsim.log" \
  --printed "$work/printed.txt" >"$work/zorsim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do
  [ -L "$work/tty" ] && break
  sleep 0.1
done
[ -L "$work/tty" ] || { echo "zorsim did not start:"; cat "$work/zorsim.out"; exit 1; }
echo "== zorsim (model 7) on $(readlink "$work/tty")"

echo "== the receipt tables in $work/tables"
python3 scripts/receipt-tables.py "$work/tables" "$receipt"
ls -l "$work/tables" | sed 1d | sed 's/^/    /'

# The receipt's discount is the register's (negative a discount); the object's Discount property
# counts a discount positive.
read -r discount cash credit method < <(python3 - "$receipt" <<'PY'
import json, sys
r = json.load(open(sys.argv[1], encoding="utf-8"))
print(-int(r.get("discount", 0)), r.get("cash", 0), 1 if r.get("cashless") else 0,
      "PrnVozv" if r.get("return") else "PrnCheck")
PY
)
print_call="call:$method"
[ "$method" = PrnCheck ] && print_call="call:PrnCheck=$cash"

echo "== printing $( [ $# -eq 0 ] && echo "the sample receipt" || echo "$receipt" ) through AddIn.zor100 on COM1"
status=0
XDG_CONFIG_HOME=$work/appdata ZOR100_COM1=$work/tty timeout --kill-after=5 120 \
  "$build/tools/zor100run/zor100run" "set:PathDBF=$work/tables" set:NomerPort=1 "set:Discount=$discount" \
  "set:Credit=$credit" call:TakePort "$print_call" get:KLNum get:CheckNum call:GetFrErr call:GetFrErrMsg \
  call:FreePort | sed 's/^/    /' || status=$?

# zorsim writes what it printed as it goes; give it its last loop round.
sleep 0.3
echo "== the receipt as the register printed it"
if [ -s "$work/printed.txt" ]; then sed 's/^/    /' "$work/printed.txt"; else echo "    (nothing printed)"; fi
echo "== the trace log"
for f in "$work"/appdata/NQ/rovoru/TraceLog/*.log; do
  [ -f "$f" ] && iconv -f CP1251 -t UTF-8 "$f" | tr -d '\r' | sed 's/^/    /'
done
exit $status
