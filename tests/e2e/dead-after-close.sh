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
# The failure comes some 16 s after the close, well inside the silence even on a loaded machine;
# the retry, this long after the failure, comes once the register answers again.
silence=28
pause=16

declare -A model=([main]=10 [second]=8) progid=([main]=AddIn.zor100 [second]=AddIn.VEZUR1O1V)

receipt_runs_begin dead-after-close
work=$e2e_work

# Each object's calls before the line comes back, OBJECT.first, and after it, OBJECT.retry; all of
# them in OBJECT.script, and next to them, OBJECT.want, the answer each call must give (null: any,
# as long as the call itself succeeds); for the last-error calls the code and its text.
PYTHONPATH="$e2e_root/tests/e2e" python3 - "$work" "$port" "$(win_path "$work/tables")" <<'PY'
import sys
from receipt_runs import call, main_start, second_start, write_calls, write_script
work, port, tables = sys.argv[1:]
unseen = "Ошибка вывода чека."

def main():
    first = main_start(port, tables, 0) + [
        (call("PrnCheck", 20.5), 0), (call("GetFrErr"), 37), (call("GetFrErrMsg"), unseen)]
    # A code stays until the next failure: the receipt found at last records none.
    retry = [(call("TakePort"), 1), (call("PrnCheck", 20.5), 1), (call("GetFrErr"), 37),
             (call("FreePort"), None)]
    return first, retry

def second():
    device = {"saved": "id"}
    close = call("CloseCheck", device, 0, 19.99, 0)
    first = second_start(port, device) + [
        (close, False), (call("GetLastError", ""), [331, "(331) " + unseen])]
    retry = [(close, True), (call("GetLastError", ""), [0, "(0) Нет ошибок"]), (call("Close", device), True)]
    return first, retry

for name, calls in [("main", main), ("second", second)]:
    first, retry = calls()
    write_calls(f"{work}/{name}.first", first)
    write_calls(f"{work}/{name}.retry", retry)
    write_script(work, name, first + retry)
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

# The object's calls through zorhost.exe as the line allows. zorhost writes each answer as it
# comes, which the feeder waits for: its output goes to the file unfiltered.
fed() {
  local out=$1 status=0
  ZOR_WINE_TIMEOUT=$e2e_timeout "$e2e_root/scripts/wine-run.sh" "$zorhost_exe" --progid "$2" --script - \
    < <(feed "$out.raw" "$work/$3.first" "$work/$3.retry") >"$out.raw" 2>"$out.err" || status=$?
  tr -d '\r' <"$out.raw" >"$out"
  sed -i 's/\r$//' "$out.err"
  return $status
}

for object in main second; do
  receipt_run "$object" "$object" "${model[$object]}" "$port" "${progid[$object]}" "$object" fed \
    --silence-after-close $((silence * 1000))
done

receipt_checks <<'PY'
import sys
from receipt_runs import check_runs, printed_receipt

check_runs(sys.argv[1], {"main": printed_receipt("main", False), "second": printed_receipt("second", True)},
           lambda script: "every call's answer, failure then success",
           "one receipt printed, found by the retry in the journal",
           "Чек уже закрыт на кассе (найден в электронном журнале), повторно не вводится")
PY

[ -n "${ZOR_E2E_KEEP:-}" ] && cp -r "$work" "$ZOR_E2E_KEEP"
e2e_end
