#!/usr/bin/env bash
# The demo: installs what it needs, builds the simulated register and the receipt printer, starts
# zorsim on a pseudo-terminal, prints a sample receipt through the driver and the real serial
# backend (ZOR100_COM1 names the pty), then shows the receipt as the register printed it and the
# driver's trace log. scripts/demo.sh [receipt.json] prints another receipt file instead.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

scripts/deps.sh
build=$root/build/demo
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${ZOR_JOBS:-$(nproc)}" --target zorsim zorprint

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

echo "== printing $( [ $# -eq 0 ] && echo "the sample receipt" || echo "$receipt" ) on COM1"
status=0
ZOR100_COM1=$work/tty timeout --kill-after=5 120 \
  "$build/tools/zorprint/zorprint" --port 1 --trace "$work/trace" "$receipt" || status=$?

# zorsim writes what it printed as it goes; give it its last loop round.
sleep 0.3
echo "== the receipt as the register printed it"
if [ -s "$work/printed.txt" ]; then sed 's/^/    /' "$work/printed.txt"; else echo "    (nothing printed)"; fi
echo "== the driver's trace log"
for f in "$work"/trace/*.log; do
  [ -f "$f" ] && iconv -f CP1251 -t UTF-8 "$f" | tr -d '\r' | sed 's/^/    /'
done
exit $status
