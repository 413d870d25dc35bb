#!/usr/bin/env bash
# A cashless receipt whose close the register refuses, under Wine through real COM: both objects,
# created by ProgID from zorhost.exe, against a fresh zorsim on a pty mapped to a COM port for each
# run, on both registers the protocol allows (work mode 0 keeps an open receipt at its total, or
# drops it and reports state 1 while idle). The main object prints from its tables on a wide
# model (10), the second object line by line on a narrow one (8), so both cashless close commands
# are used. True means the register closed this receipt, False that it closed none:
#   - refused once: the run enters the receipt again and it closes; one receipt;
#   - refused on every attempt: False with the register's "not ready" (10; 331 for the second
#     object), nothing printed; the main object lets the port go, the second object keeps its
#     lines, and the receipt asked for again prints once;
#   - taken, its answer turned into a refusal on the way: True, one receipt.
# Each call's answer and error code and the printed receipts are checked for every run.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# A Russian system: code pages 1251 and 866, as the main object's tables need.
export LC_ALL=ru_RU.UTF-8
port=4

# case     first close   zorsim's fault
cases=(
  "once    closed        --receipt-fault closerefused:1"
  "always  refused       --receipt-fault closerefused:3"
  "taken   closed        --fault corrupt:1:19"
)
declare -A model=([main]=10 [second]=8) progid=([main]=AddIn.zor100 [second]=AddIn.VEZUR1O1V)

e2e_begin refused-close
work=$e2e_work
for f in "$product_dll" "$zorhost_exe" "$zorsim"; do
  [ -f "$f" ] || { fail "missing $f: build both presets first"; e2e_end; }
done
appdata=$(wine_run cmd /c echo %APPDATA% 2>/dev/null)
traces=$(wine winepath -u "$appdata" 2>/dev/null | tr -d '\r')/NQ/rovoru/TraceLog
# Each run's trace log is the folder's alone: it is emptied before the run.
if [ -z "$appdata" ] || [ ! -d "${traces%/NQ/rovoru/TraceLog}" ]; then
  fail "no application-data folder in the prefix"
  e2e_end
fi

e2e_on_exit unregister_dll "$product_dll"
check "regsvr32 dudo1zadaz.dll" register_dll "$product_dll"

sample_tables "$work/tables"

# The calls of each object for a first close that is closed or refused, OBJECT-OUTCOME.script,
# and next to them, OBJECT-OUTCOME.want, the answer each call must give (null: any, as long as
# the call itself succeeds); for the last-error calls the code and its text.
python3 - "$work" "$port" "$(win_path "$work/tables")" <<'PY'
import json, sys
work, port, tables = sys.argv[1:]
not_ready = "ККМ не готова к проведению операции."

def call(method, *args, **extra):
    return dict({"op": "call", "method": method, "args": list(args)}, **extra)

def main(refused):
    calls = [({"op": "set", "prop": p, "value": v}, None) for p, v in
             [("NomerPort", int(port)), ("PathDBF", tables), ("IsEnabled", 1), ("KkmNetNum", 0),
              ("Discount", 0), ("Credit", 1)]]
    calls += [(call("TakePort"), 1)]
    if refused:
        # The port is let go with the failure: the next receipt fails until it is taken again.
        calls += [(call("PrnCheck", 0), 0), (call("GetFrErr"), 10), (call("GetFrErrMsg"), not_ready),
                  (call("PrnCheck", 0), 0), (call("GetFrErr"), 7), (call("TakePort"), 1)]
    # A code stays until the next failure: the receipt printed at last records none.
    calls += [(call("PrnCheck", 0), 1), (call("GetFrErr"), 7 if refused else 0), (call("FreePort"), None)]
    return calls

def second(refused):
    device = {"saved": "id"}
    calls = [(call("Open", {"array": [int(port), 9600, 3, None, 30, "1234", "30", None, None]}, "",
                   save={"id": 1}), True),
             (call("OpenCheck", device, True, False, False, None, None), True),
             (call("PrintFiscalString", device, "Молоко", 3, 3.33, 9.99, 1, 0), True),
             (call("PrintFiscalString", device, "Хлеб", 1, 10.0, 10.0, 2, 0), True)]
    close = call("CloseCheck", device, 0, 19.99, 0)
    if refused:
        calls += [(close, False), (call("GetLastError", ""), [331, "(331) " + not_ready])]
    calls += [(close, True), (call("GetLastError", ""), [0, "(0) Нет ошибок"]), (call("Close", device), True)]
    return calls

for name, calls in [("main", main), ("second", second)]:
    for outcome in ("closed", "refused"):
        script = calls(outcome == "refused")
        with open(f"{work}/{name}-{outcome}.script", "w", encoding="utf-8") as f:
            f.write("".join(json.dumps(c, ensure_ascii=False) + "\n" for c, _ in script))
        with open(f"{work}/{name}-{outcome}.want", "w", encoding="utf-8") as f:
            json.dump([w for _, w in script], f, ensure_ascii=False)
PY

# run NAME OBJECT OUTCOME ZORSIM_ARGS...: a fresh register, the object's calls; NAME.out (and
# .out.err), NAME.printed, NAME.log (zorsim's frames), NAME.trace (the object's trace log).
run() {
  local name=$1 object=$2 outcome=$3
  shift 3
  rm -rf "$traces"
  if ! start_sim "${model[$object]}" 0 "$port" "$@"; then
    fail "$name: zorsim"
    return
  fi
  local status=0 start=$SECONDS
  zorhost_run "$work/$name.out" "${progid[$object]}" "$work/$object-$outcome.script" || status=$?
  # The server lets go of the pty before zorsim closes it, or the hang-up reaches the server.
  wineserver -w
  stop_sim
  [ "$status" -eq 0 ] || echo "zorhost exited $status" >>"$work/$name.out.err"
  mv "$work/sim.printed" "$work/$name.printed" 2>/dev/null || : >"$work/$name.printed"
  mv "$work/sim.log" "$work/$name.log"
  cat "$traces"/*.log 2>/dev/null | iconv -f cp1251 -t utf-8 >"$work/$name.trace" || true
  echo "$name $object $outcome $((SECONDS - start))" >>"$work/runs.list"
}

for row in "${cases[@]}"; do
  read -r case outcome fault <<<"$row"
  read -ra fault_args <<<"$fault"
  for mode in keeps drops; do
    for object in main second; do
      run "$case-$mode-$object" "$object" "$outcome" --work-mode-0 "$mode" "${fault_args[@]}"
    done
  done
done

# The checker's "ok ..." and "FAIL ..." lines are counted; its indented lines are their details.
while IFS= read -r line; do
  case $line in
    "ok "*) pass "${line#ok }" ;;
    "FAIL "*) fail "${line#FAIL }" ;;
    *) echo "$line" ;;
  esac
done < <(python3 - "$work" <<'PY' || echo "FAIL the checks could not run"
import json, sys
work = sys.argv[1]

# What each object's receipt prints, once.
receipts = {
    "main": ["МАГАЗИН", "Молоко", "12.50  ОТД 1", "Хлеб", "2.500 x 3.20 = 8.00  ОТД 2", "ИТОГ 20.50",
             "БЕЗНАЛИЧНЫМИ", "СПАСИБО", "ЧЕК N 43"],
    "second": ["Молоко", "3.000 x 3.33 = 9.99  ОТД 1", "Хлеб", "10.00  ОТД 2", "ИТОГ 19.99", "БЕЗНАЛИЧНЫМИ",
               "ЧЕК N 43"],
}

def value(v):
    return v.get("value") if isinstance(v, dict) else v

def json_lines(path):
    """The file's JSON lines; one that is not JSON stays as its text."""
    def one(text):
        try:
            return json.loads(text)
        except ValueError:
            return {"text": text}
    try:
        return [one(l) for l in open(path, encoding="utf-8", errors="replace") if l.strip()]
    except OSError:
        return []

def tail(path, n):
    try:
        lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
    except OSError:
        return ["<none>"]
    return lines[-n:] or ["<empty>"]

for run in open(f"{work}/runs.list", encoding="utf-8"):
    name, obj, outcome, seconds = run.split()
    script = [json.loads(l) for l in open(f"{work}/{obj}-{outcome}.script", encoding="utf-8") if l.strip()]
    want = json.load(open(f"{work}/{obj}-{outcome}.want", encoding="utf-8"))
    out = json_lines(f"{work}/{name}.out")
    bad = []
    if not out or out[0].get("op") != "init" or out[0].get("hr") != 0:
        bad.append(f"Init: {out[:1]}")
    lines = out[1:1 + len(script)]
    if len(lines) < len(script):
        bad.append(f"{len(lines)} answers to {len(script)} calls")
    for c, w, line in zip(script, want, lines):
        label = c.get("method") or f"set {c.get('prop')}"
        got = value(line.get("result"))
        if c.get("method") == "GetLastError":
            got = [got, value((line.get("params") or [None])[0])]
        if line.get("hr") != 0 or "error" in line:
            bad.append(f"{label}: {line}")
        elif w is not None and got != w:
            bad.append(f"{label}: {got!r}, want {w!r}")
    answers = "every call's answer" + (", False then True" if outcome == "refused" else ", True")
    printed = [l.strip() for l in open(f"{work}/{name}.printed", encoding="utf-8") if l.strip()]
    count = sum(l.startswith("ЧЕК N") for l in printed)
    problems = []
    if count != 1:
        problems.append(f"{count} receipts printed")
    if printed != receipts[obj]:
        problems.append("printed:\n        " + "\n        ".join(printed or ["<nothing>"]))
    print(f"{'FAIL' if bad else 'ok'} {name} ({seconds} s): {answers}" + "".join("\n      " + b for b in bad))
    print(f"{'FAIL' if problems else 'ok'} {name}: one cashless receipt printed, its lines once" +
          "".join("\n      " + p for p in problems))
    if bad or problems:
        print(f"    {name}, zorsim's frames (last 30) and the trace log (last 30):\n        " +
              "\n        ".join(tail(f"{work}/{name}.log", 30) + ["--"] + tail(f"{work}/{name}.trace", 30)))
PY
)

[ -n "${ZOR_E2E_KEEP:-}" ] && cp -r "$work" "$ZOR_E2E_KEEP"
e2e_end
