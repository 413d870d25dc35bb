#!/usr/bin/env bash
# The value types a host may send, through the product DLL under Wine and real COM: every property
# of "AddIn.zor100" set with a decimal, a 64-bit integer, a null and an interface that is no
# automation object; a sale receipt paid with a decimal cash amount and one paid with a null,
# printed by zorsim; "AddIn.VEZUR1O1V" connected with a decimal port and given a null in place of
# its parameter array, a sale line of decimals and one with a null price; the parameter defaults
# written over the host's "missing argument" value.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

export LC_ALL=ru_RU.UTF-8
e2e_begin host-values
work=$e2e_work
appdata=$(wine_run cmd /c echo %APPDATA% 2>/dev/null)
data=$(wine winepath -u "$appdata" 2>/dev/null | tr -d '\r')/NQ/rovoru
rm -rf "$data"

for f in "$product_dll" "$zorhost_exe" "$zorsim"; do
  [ -f "$f" ] || { fail "missing $f: build both presets first"; e2e_end; }
done
e2e_on_exit unregister_dll "$product_dll"
check "regsvr32 dudo1zadaz.dll" register_dll "$product_dll"

sample_tables "$work/tables"

# The calls with what each must answer: the scripts and the expected lines come from one table.
python3 - "$work" "$(win_path "$work/tables")" <<'PY'
import json, sys
work, tables = sys.argv[1:]
props = ["IsEnabled", "NomerPort", "PathDBF", "LinesCount", "Discount", "Credit", "KkmNumber",
         "StrForPrint", "KkmNetNum", "KLNum", "CheckNum"]
texts = {"PathDBF", "StrForPrint"}
decimal = {"vt": "DECIMAL", "value": "5.00"}
wide = {"vt": "I8", "value": "6"}
null, unknown = {"vt": "NULL"}, {"vt": "UNKNOWN"}
missing = {"vt": "ERROR"}
main, want = [], []

def expect(call, line):
    main.append(call)
    want.append(line)

for n, p in enumerate(props):
    text = p in texts
    def got(v):
        return {"op": "get", "number": n, "hr": 0,
                "value": {"vt": "BSTR", "value": str(v)} if text else {"vt": "I4", "value": v}}
    expect({"op": "set", "prop": p, "value": "before" if text else 77}, {"op": "set", "number": n, "hr": 0})
    # A number of the host's other types is taken; a value without a number or text in it is refused.
    for value, hr, now in [(decimal, 0, 5), (null, 1, 5), (wide, 0, 6), (unknown, 1, 6)]:
        expect({"op": "set", "prop": p, "value": value}, {"op": "set", "number": n, "hr": hr})
        expect({"op": "get", "prop": p}, got(now))

for p, v in [("NomerPort", decimal), ("PathDBF", tables), ("KkmNetNum", 0), ("Discount", 0), ("Credit", 0)]:
    expect({"op": "set", "prop": p, "value": v}, {"op": "set", "number": props.index(p), "hr": 0})
expect({"op": "call", "method": "TakePort"},
       {"op": "call", "number": 2, "hr": 0, "result": {"vt": "I4", "value": 1}, "params": []})
cash = {"vt": "DECIMAL", "value": "100.00"}
expect({"op": "call", "method": "PrnCheck", "args": [cash]},
       {"op": "call", "number": 4, "hr": 0, "result": {"vt": "I4", "value": 1}, "params": [cash]})
expect({"op": "call", "method": "PrnCheck", "args": [null]},
       {"op": "call", "number": 4, "hr": 1, "result": {"vt": "EMPTY"}, "params": [null]})
expect({"op": "call", "method": "GetFrErr"},
       {"op": "call", "number": 10, "hr": 0, "result": {"vt": "I4", "value": 0}, "params": []})
expect({"op": "defValue", "method": 4, "param": 0, "value": missing},
       {"op": "defValue", "hr": 0, "value": {"vt": "EMPTY"}})
expect({"op": "call", "method": "FreePort"}, {"op": "call", "number": 3, "hr": 0, "params": []})

second, want2 = [], []
def expect2(call, line):
    second.append(call)
    want2.append(line)

def device():
    return {"vt": "BSTR", "value": "{DEVICE}"}

elements = [{"vt": "DECIMAL", "value": "3"}, 9600, 3, None, 30, "1234", "30", None, None]
shown = [{"vt": "DECIMAL", "value": "3"}, {"vt": "I4", "value": 9600}, {"vt": "I4", "value": 3},
         {"vt": "EMPTY"}, {"vt": "I4", "value": 30}, "1234", "30"]
expect2({"op": "call", "method": "Open", "args": [null, ""]},
        {"op": "call", "number": 2, "hr": 1, "result": {"vt": "EMPTY"},
         "params": [null, {"vt": "BSTR", "value": ""}]})
expect2({"op": "call", "method": "Open", "args": [{"array": elements}, ""], "save": {"id": 1}},
        {"op": "call", "number": 2, "hr": 0, "result": {"vt": "BOOL", "value": True},
         "params": [{"vt": "DISPATCH", "array": shown + ["НЕ УКАЗАН", "57"]}, device()],
         "arrays": [shown + ["НЕ УКАЗАН", "57"]]})
expect2({"op": "call", "method": "OpenCheck", "args": [{"saved": "id"}, True, False, False, None, None]},
        {"op": "call", "number": 7, "hr": 0, "result": {"vt": "BOOL", "value": True},
         "params": [device(), {"vt": "BOOL", "value": True}, {"vt": "BOOL", "value": False},
                    {"vt": "BOOL", "value": False}, {"vt": "I4", "value": 43}, {"vt": "I4", "value": 7}]})
line = [{"vt": "DECIMAL", "value": "3.000"}, {"vt": "DECIMAL", "value": "3.33"}, {"vt": "DECIMAL", "value": "9.99"}]
expect2({"op": "call", "method": "PrintFiscalString", "args": [{"saved": "id"}, "Молоко"] + line + [1, 0]},
        {"op": "call", "number": 8, "hr": 0, "result": {"vt": "BOOL", "value": True},
         "params": [device(), {"vt": "BSTR", "value": "Молоко"}] + line +
                   [{"vt": "I4", "value": 1}, {"vt": "I4", "value": 0}]})
expect2({"op": "call", "method": "PrintFiscalString", "args": [{"saved": "id"}, "Хлеб", 1, null, 5, 1, 0]},
        {"op": "call", "number": 8, "hr": 1, "result": {"vt": "EMPTY"},
         "params": [device(), {"vt": "BSTR", "value": "Хлеб"}, {"vt": "I4", "value": 1}, null,
                    {"vt": "I4", "value": 5}, {"vt": "I4", "value": 1}, {"vt": "I4", "value": 0}]})
paid = {"vt": "DECIMAL", "value": "9.99"}
expect2({"op": "call", "method": "CloseCheck", "args": [{"saved": "id"}, paid, 0, 0]},
        {"op": "call", "number": 9, "hr": 0, "result": {"vt": "BOOL", "value": True},
         "params": [device(), paid, {"vt": "I4", "value": 0}, {"vt": "I4", "value": 0}]})
expect2({"op": "defValue", "method": 8, "param": 2, "value": missing},
        {"op": "defValue", "hr": 0, "value": {"vt": "EMPTY"}})
expect2({"op": "call", "method": "Close", "args": [{"saved": "id"}]},
        {"op": "call", "number": 3, "hr": 0, "result": {"vt": "BOOL", "value": True}, "params": [device()]})

init = {"op": "init", "hr": 0, "interfaces": ["IErrorLog", "IAsyncEvent", "IExtWndsSupport"]}
end = [{"op": "done", "hr": 0}, {"op": "release"}]
for name, calls, lines in [("main", main, want), ("second", second, want2)]:
    with open(f"{work}/{name}.script", "w", encoding="utf-8") as f:
        f.write("".join(json.dumps(c, ensure_ascii=False) + "\n" for c in calls))
    with open(f"{work}/{name}.expected", "w", encoding="utf-8") as f:
        f.write("".join(json.dumps(l, ensure_ascii=False) + "\n" for l in [init] + lines + end))
PY

# run NAME PROGID MODEL PORT [ZORSIM ARGS]: the script against a register; NAME.out, NAME.printed.
run() {
  local name=$1 progid=$2 model=$3 port=$4
  shift 4
  start_sim "$model" 0 "$port" "$@" || { fail "$name: zorsim"; return; }
  local status=0
  zorhost_run "$work/$name.out" "$progid" "$work/$name.script" || status=$?
  check_eq "$name: zorhost ran every call" "$status" 0
  wineserver -w
  stop_sim
  mv "$work/sim.printed" "$work/$name.printed" 2>/dev/null || : >"$work/$name.printed"
}

run main AddIn.zor100 1 5
expect_lines "AddIn.zor100: every property, the receipts and the defaults" "$work/main.out" "$work/main.expected"
cat >"$work/main.printed.expected" <<'TEXT'
МАГАЗИН
Молоко
12.50  ОТД 1
Хлеб
2.500 x 3.20 = 8.00  ОТД 2
ИТОГ 20.50
НАЛИЧНЫМИ
СПАСИБО
ЧЕК N 43
TEXT
check "the sale paid with a decimal printed once, the null one not at all" \
  diff -u "$work/main.printed.expected" <(sed 's/^ *//; s/ *$//; /^$/d' "$work/main.printed")
check "rovoru.ini: the port set with a decimal" grep -q '^PortNumber=COM5' "$data/rovoru.ini"
trace=$(cat "$data"/TraceLog/*.log | iconv -f cp1251 -t utf-8 | tr -d '\r')
check "the null cash amount's trace line" \
  grep -q 'Could not convert variant of type (Null) into type (Double)' <<<"$trace"

run second AddIn.VEZUR1O1V 8 3 --kkm-number 57
device=$(python3 -c '
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    call = json.loads(line)
    if call.get("number") == 2 and call.get("result", {}).get("value") is True:
        print(call["params"][1]["value"])
' "$work/second.out")
check "a DeviceID of 38 characters" grep -Eqx '\{[0-9A-F-]{36}\}' <<<"$device"
sed "s/$device/{DEVICE}/g" "$work/second.out" >"$work/second.named"
expect_lines "AddIn.VEZUR1O1V: a decimal port, decimal sale lines, nulls refused" "$work/second.named" \
  "$work/second.expected"
cat >"$work/second.printed.expected" <<'TEXT'
Молоко
3.000 x 3.33 = 9.99  ОТД 1
ИТОГ 9.99
НАЛИЧНЫМИ
ЧЕК N 43
TEXT
check "the decimal sale line printed" \
  diff -u "$work/second.printed.expected" <(sed 's/^ *//; s/ *$//; /^$/d' "$work/second.printed")

[ -n "${ZOR_E2E_KEEP:-}" ] && cp -r "$work" "$ZOR_E2E_KEEP"
e2e_end
