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

receipt_runs_begin refused-close
work=$e2e_work

# The calls of each object for a first close that is closed or refused, OBJECT-OUTCOME.script,
# and next to them, OBJECT-OUTCOME.want, the answer each call must give (null: any, as long as
# the call itself succeeds); for the last-error calls the code and its text.
PYTHONPATH="$e2e_root/tests/e2e" python3 - "$work" "$port" "$(win_path "$work/tables")" <<'PY'
import sys
from receipt_runs import call, main_start, second_start, write_script
work, port, tables = sys.argv[1:]
not_ready = "ККМ не готова к проведению операции."

def main(refused):
    calls = main_start(port, tables, 1)
    if refused:
        # The port is let go with the failure: the next receipt fails until it is taken again.
        calls += [(call("PrnCheck", 0), 0), (call("GetFrErr"), 10), (call("GetFrErrMsg"), not_ready),
                  (call("PrnCheck", 0), 0), (call("GetFrErr"), 7), (call("TakePort"), 1)]
    # A code stays until the next failure: the receipt printed at last records none.
    calls += [(call("PrnCheck", 0), 1), (call("GetFrErr"), 7 if refused else 0), (call("FreePort"), None)]
    return calls

def second(refused):
    device = {"saved": "id"}
    calls = second_start(port, device)
    close = call("CloseCheck", device, 0, 19.99, 0)
    if refused:
        calls += [(close, False), (call("GetLastError", ""), [331, "(331) " + not_ready])]
    calls += [(close, True), (call("GetLastError", ""), [0, "(0) Нет ошибок"]), (call("Close", device), True)]
    return calls

for name, calls in [("main", main), ("second", second)]:
    for outcome in ("closed", "refused"):
        write_script(work, f"{name}-{outcome}", calls(outcome == "refused"))
PY

# The object's script through zorhost.exe.
scripted() { zorhost_run "$1" "$2" "$work/$3.script"; }

for row in "${cases[@]}"; do
  read -r case outcome fault <<<"$row"
  read -ra fault_args <<<"$fault"
  for mode in keeps drops; do
    for object in main second; do
      receipt_run "$case-$mode-$object" "$object" "${model[$object]}" "$port" "${progid[$object]}" \
        "$object-$outcome" scripted --work-mode-0 "$mode" "${fault_args[@]}"
    done
  done
done

receipt_checks <<'PY'
import sys
from receipt_runs import check_runs, printed_receipt

check_runs(sys.argv[1], {obj: printed_receipt(obj, True) for obj in ("main", "second")},
           lambda script: "every call's answer" + (", False then True" if script.endswith("refused") else ", True"),
           "one cashless receipt printed, its lines once")
PY

[ -n "${ZOR_E2E_KEEP:-}" ] && cp -r "$work" "$ZOR_E2E_KEEP"
e2e_end
