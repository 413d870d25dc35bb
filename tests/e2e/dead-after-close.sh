#!/usr/bin/env bash
# A receipt whose close the register took before its line went dead, under Wine through real COM:
# both objects, created by ProgID from zorhost.exe, against a fresh zorsim on a pty mapped to a COM
# port, which answers nothing for SILENCE seconds once it has closed a receipt, longer than the
# run waits after the close (about 16 s for two lines). The main object prints a cash sale from
# its tables on a wide model (10), the second object a cashless one line by line on a narrow one
# (8):
#   - the first print answers failure ("Ошибка вывода чека.", 37; 331 for the second object) with
#     the receipt closed behind the dead line; the main object lets the port go;
#   - once the register answers again (zorhost is fed its next calls only then), the cashier's
#     retry (TakePort and PrnCheck; CloseCheck again) finds the receipt in the register's
#     journal, enters no other and answers success.
# Each call's answer and error code, the printed receipts and the trace line of the receipt found
# in the journal are checked for each object.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# A Russian system: code pages 1251 and 866, as the main object's tables need.
export LC_ALL=ru_RU.UTF-8
port=4
silence=20
# The failure comes some 16 s after the close: the retry, this long after it, comes once the
# register answers again.
pause=8

declare -A model=([main]=10 [second]=8) progid=([main]=AddIn.zor100 [second]=AddIn.VEZUR1O1V)

e2e_begin dead-after-close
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

# Each object's calls before the line comes back, OBJECT.first, and after it, OBJECT.retry; next to
# them, OBJECT.want, the answer each call must give (null: any, as long as the call itself
# succeeds); for the last-error calls the code and its text.
python3 - "$work" "$port" "$(win_path "$work/tables")" <<'PY'
import json, sys
work, port, tables = sys.argv[1:]
unseen = "Ошибка вывода чека."

def call(method, *args, **extra):
    return dict({"op": "call", "method": method, "args": list(args)}, **extra)

def main():
    first = [({"op": "set", "prop": p, "value": v}, None) for p, v in
             [("NomerPort", int(port)), ("PathDBF", tables), ("IsEnabled", 1), ("KkmNetNum", 0),
              ("Discount", 0), ("Credit", 0)]]
    first += [(call("TakePort"), 1), (call("PrnCheck", 20.5), 0), (call("GetFrErr"), 37),
              (call("GetFrErrMsg"), unseen)]
    # A code stays until the next failure: the receipt found at last records none.
    retry = [(call("TakePort"), 1), (call("PrnCheck", 20.5), 1), (call("GetFrErr"), 37),
             (call("FreePort"), None)]
    return first, retry

def second():
    device = {"saved": "id"}
    close = call("CloseCheck", device, 0, 19.99, 0)
    first = [(call("Open", {"array": [int(port), 9600, 3, None, 30, "1234", "30", None, None]}, "",
                   save={"id": 1}), True),
             (call("OpenCheck", device, True, False, False, None, None), True),
             (call("PrintFiscalString", device, "Молоко", 3, 3.33, 9.99, 1, 0), True),
             (call("PrintFiscalString", device, "Хлеб", 1, 10.0, 10.0, 2, 0), True),
             (close, False), (call("GetLastError", ""), [331, "(331) " + unseen])]
    retry = [(close, True), (call("GetLastError", ""), [0, "(0) Нет ошибок"]), (call("Close", device), True)]
    return first, retry

for name, calls in [("main", main), ("second", second)]:
    first, retry = calls()
    for part, script in [("first", first), ("retry", retry)]:
        with open(f"{work}/{name}.{part}", "w", encoding="utf-8") as f:
            f.write("".join(json.dumps(c, ensure_ascii=False) + "\n" for c, _ in script))
    with open(f"{work}/{name}.want", "w", encoding="utf-8") as f:
        json.dump([w for _, w in first + retry], f, ensure_ascii=False)
PY

# feed OUT FIRST RETRY: the calls of FIRST; once zorhost has answered them (after its line of
# Init), a pause past the register's silence; then the calls of RETRY.
feed() {
  local out=$1 first=$2 retry=$3 want n _
  cat "$first"
  want=$(($(grep -c . "$first") + 1))
  for _ in $(seq $((e2e_timeout * 10))); do
    n=$(grep -c . "$out" 2>/dev/null) || n=0
    [ "$n" -ge "$want" ] && break
    sleep 0.1
  done
  sleep "$pause"
  cat "$retry"
}

# run OBJECT: a fresh register, the object's calls fed as the line allows; OBJECT.out (and .out.err),
# OBJECT.printed, OBJECT.log (zorsim's frames), OBJECT.trace (the object's trace log).
run() {
  local object=$1 out=$work/$1.out
  rm -rf "$traces"
  if ! start_sim "${model[$object]}" 0 "$port" --silence-after-close $((silence * 1000)); then
    fail "$object: zorsim"
    return
  fi
  local status=0 start=$SECONDS
  # zorhost writes each answer as it comes, which the feeder waits for: not through a filter.
  ZOR_WINE_TIMEOUT=$e2e_timeout "$e2e_root/scripts/wine-run.sh" "$zorhost_exe" --progid "${progid[$object]}" \
    --script - < <(feed "$out.raw" "$work/$object.first" "$work/$object.retry") >"$out.raw" 2>"$out.err" ||
    status=$?
  tr -d '\r' <"$out.raw" >"$out"
  sed -i 's/\r$//' "$out.err"
  # The server lets go of the pty before zorsim closes it, or the hang-up reaches the server.
  wineserver -w
  stop_sim
  [ "$status" -eq 0 ] || echo "zorhost exited $status" >>"$out.err"
  mv "$work/sim.printed" "$work/$object.printed" 2>/dev/null || : >"$work/$object.printed"
  mv "$work/sim.log" "$work/$object.log"
  cat "$traces"/*.log 2>/dev/null | iconv -f cp1251 -t utf-8 >"$work/$object.trace" || true
  echo "$object $((SECONDS - start))" >>"$work/runs.list"
}

run main
run second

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
             "НАЛИЧНЫМИ", "СПАСИБО", "ЧЕК N 43"],
    "second": ["Молоко", "3.000 x 3.33 = 9.99  ОТД 1", "Хлеб", "10.00  ОТД 2", "ИТОГ 19.99", "БЕЗНАЛИЧНЫМИ",
               "ЧЕК N 43"],
}
found = "Чек уже закрыт на кассе (найден в электронном журнале), повторно не вводится"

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
    obj, seconds = run.split()
    script = [json.loads(l) for part in ("first", "retry")
              for l in open(f"{work}/{obj}.{part}", encoding="utf-8") if l.strip()]
    want = json.load(open(f"{work}/{obj}.want", encoding="utf-8"))
    out = json_lines(f"{work}/{obj}.out")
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
    printed = [l.strip() for l in open(f"{work}/{obj}.printed", encoding="utf-8") if l.strip()]
    count = sum(l.startswith("ЧЕК N") for l in printed)
    problems = []
    if count != 1:
        problems.append(f"{count} receipts printed")
    if printed != receipts[obj]:
        problems.append("printed:\n        " + "\n        ".join(printed or ["<nothing>"]))
    trace = open(f"{work}/{obj}.trace", encoding="utf-8", errors="replace").read()
    if found not in trace:
        problems.append("no trace line of the receipt found in the journal")
    print(f"{'FAIL' if bad else 'ok'} {obj} ({seconds} s): every call's answer, failure then success" +
          "".join("\n      " + b for b in bad))
    print(f"{'FAIL' if problems else 'ok'} {obj}: one receipt printed, found by the retry in the journal" +
          "".join("\n      " + p for p in problems))
    if bad or problems:
        print(f"    {obj}, zorsim's frames (last 30) and the trace log (last 30):\n        " +
              "\n        ".join(tail(f"{work}/{obj}.log", 30) + ["--"] + tail(f"{work}/{obj}.trace", 30)))
PY
)

[ -n "${ZOR_E2E_KEEP:-}" ] && cp -r "$work" "$ZOR_E2E_KEEP"
e2e_end
