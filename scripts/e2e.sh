#!/usr/bin/env bash
# End-to-end runs of the driver through the real serial backends against zorsim on a
# pseudo-terminal: the native zorprobe through the termios backend (port chosen with
# ZOR100_COM<n>), then the Windows build's zorprobe.exe under Wine with its COM port mapped to the
# pty. Each run connects a register, reads its number, clock and a journal slot, and is checked
# field by field. Prints which way zorsim told address bytes from frame bytes in each run.
# Then every script of tests/e2e (the COM server and the objects under Wine; lib.sh is their
# shared part). Expects both builds made (scripts/test.sh makes them). Exits non-zero on any
# failure.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

zorsim=$root/build/linux/tools/zorsim/zorsim
probe=$root/build/linux/tools/zorprobe/zorprobe
probe_exe=$root/build/win32/tools/zorprobe/zorprobe.exe
run_timeout=${ZOR_E2E_TIMEOUT:-120}

export WINEPREFIX=${WINEPREFIX:-$root/build/wine} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32

work=$(mktemp -d /tmp/zor-e2e.XXXXXX)
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
summary=()

# start_sim NAME MODEL NET: zorsim in the background, its slave linked at $work/NAME.tty.
start_sim() {
  local name=$1 model=$2 net=$3
  "$zorsim" --model "$model" --net "$net" --link "$work/$name.tty" --log "$work/$name.log" \
    --printed "$work/$name.printed" --clock "2023-12-24 09:15:30" --kkm-number 20230017 \
    --slot 1:022185000004D2143000 >"$work/$name.out" 2>&1 &
  sim_pid=$!
  for _ in $(seq 50); do
    [ -L "$work/$name.tty" ] && return 0
    sleep 0.1
  done
  echo "zorsim did not start:"; cat "$work/$name.out"
  return 1
}

# stop_sim NAME: SIGTERM, then the parity way from zorsim's closing summary.
stop_sim() {
  local name=$1
  kill -TERM "$sim_pid"
  wait "$sim_pid" || true
  sim_pid=
  local line
  line=$(grep 'zorsim summary' "$work/$name.log" || true)
  local ml sl ms ss
  ml=$(sed -n 's/.*mark(line)=\([0-9]*\).*/\1/p' <<<"$line")
  sl=$(sed -n 's/.*space(line)=\([0-9]*\).*/\1/p' <<<"$line")
  ms=$(sed -n 's/.*mark(state)=\([0-9]*\).*/\1/p' <<<"$line")
  ss=$(sed -n 's/.*space(state)=\([0-9]*\).*/\1/p' <<<"$line")
  if [ -z "$ml" ]; then
    parity="unknown (no summary)"
  elif [ $((ms + ss)) -eq 0 ]; then
    parity="termios mark/space ($ml address bytes, $sl frames)"
  elif [ $((ml + sl)) -eq 0 ]; then
    parity="protocol-state fallback ($ms address bytes, $ss frames)"
  else
    parity="mixed: termios $ml+$sl, protocol state $ms+$ss"
  fi
}

# check NAME JSON MODEL VERSION MAXSUM NET: the fields zorprobe printed.
check() {
  python3 - "$@" <<'PY'
import json, sys
name, path, model, version, maxsum, net = sys.argv[1:7]
text = open(path, encoding="utf-8").read().strip()
try:
    got = json.loads(text)
except ValueError:
    sys.exit(f"not one JSON object: {text!r}")
want = {"ok": True, "modelType": int(model), "firmwareVersion": version, "firmwareDate": "2009-03-17",
        "checksum": "5469", "maxSum": int(maxsum), "netNumber": int(net), "discountsAllowed": True,
        "round5": False, "kkmNumber": 20230017, "klNumber": 7, "checkNumber": 42, "drawerCash": 1234.5,
        "clock": "2023-12-24 09:15:30",
        "slot": {"number": 1, "free": False, "oper": 2, "section": 1, "cashier": 3, "disc": -5, "hour": 14,
                 "minute": 30, "credit": 0, "sum": 12.34, "flag": False}}
bad = [f"{k}: {got.get(k)!r} (want {v!r})" for k, v in want.items() if got.get(k) != v]
if bad:
    sys.exit("; ".join(bad) + f"\n{text}")
print(f"  {got['modelName']} {got['firmwareVersion']}, register {got['kkmNumber']}, clock {got['clock']}")
PY
}

# run NAME native|wine MODEL NET PORT VERSION MAXSUM
run() {
  local name=$1 how=$2 model=$3 net=$4 port=$5 version=$6 maxsum=$7
  echo "== $name: model $model, network number $net, $how, COM$port"
  local ok=1 status=0
  start_sim "$name" "$model" "$net" || ok=0
  if [ $ok -eq 1 ]; then
    local slave
    slave=$(readlink "$work/$name.tty")
    if [ "$how" = native ]; then
      env "ZOR100_COM$port=$work/$name.tty" timeout --kill-after=5 "$run_timeout" \
        "$probe" --port "$port" --slot 1 >"$work/$name.json" 2>"$work/$name.err" || status=$?
    else
      scripts/wine-prefix.sh >/dev/null
      wine reg add 'HKLM\Software\Wine\Ports' /v "COM$port" /d "$slave" /f >/dev/null 2>&1
      ln -sfn "$slave" "$WINEPREFIX/dosdevices/com$port"
      wineserver -w
      ZOR_WINE_TIMEOUT=$run_timeout scripts/wine-run.sh "$probe_exe" --port "$port" --slot 1 \
        >"$work/$name.json" 2>"$work/$name.err" || status=$?
      tr -d '\r' <"$work/$name.json" >"$work/$name.json.unix" && mv "$work/$name.json.unix" "$work/$name.json"
    fi
    stop_sim "$name"
    if [ $status -ne 0 ]; then
      echo "  zorprobe exited $status:"; cat "$work/$name.json" "$work/$name.err"; ok=0
    elif ! check "$name" "$work/$name.json" "$model" "$version" "$maxsum" "$net"; then
      ok=0
    fi
  fi
  echo "  parity: $parity"
  if [ $ok -eq 1 ]; then
    passed=$((passed + 1)); summary+=("PASS $name: $parity")
  else
    failed=$((failed + 1)); summary+=("FAIL $name: $parity")
    echo "  zorsim log:"; sed 's/^/    /' "$work/$name.log" | tail -40
  fi
}

parity="not run"
for f in "$zorsim" "$probe"; do
  [ -x "$f" ] || { echo "missing $f: build the linux preset first"; exit 1; }
done
run native-model7 native 7 5 7 1005 10000
run native-model10 native 10 3 7 1007 10000
if [ -f "$probe_exe" ]; then
  run wine-model7 wine 7 5 8 1005 10000
  run wine-model10 wine 10 3 8 1007 10000
else
  echo "missing $probe_exe: build the win32 preset first"
  failed=$((failed + 1)); summary+=("FAIL wine runs: no zorprobe.exe")
fi

for script in tests/e2e/*.sh; do
  [ "$(basename "$script")" = lib.sh ] && continue
  if bash "$script"; then
    passed=$((passed + 1)); summary+=("PASS $script")
  else
    failed=$((failed + 1)); summary+=("FAIL $script")
  fi
done

echo "== end-to-end summary"
printf '  %s\n' "${summary[@]}"
echo "e2e: $passed passed, $failed failed"
[ $failed -eq 0 ]
