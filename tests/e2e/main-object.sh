#!/usr/bin/env bash
# End-to-end run of the main object "AddIn.zor100" under Wine, through real COM: regsvr32, the
# object created by ProgID from zorhost.exe, every property and method found by both names,
# receipts from DOS 866 tables (a sale with a discount, a cashless sale, a return, a header-only
# receipt) printed by zorsim on a pty mapped to a COM port and checked line by line, the last error
# after a missing "Check.dbf", a "Check.dbf" cut in the middle of a row (nothing printed, the port
# still open) and a refused model (2), "rovoru.ini" and the trace log read back as CP1251 under a
# Russian locale, regsvr32 /u.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# A Russian system: code pages 1251 and 866, a decimal comma.
export LC_ALL=ru_RU.UTF-8
port=5
sim_args=(--clock "2009-03-17 09:05:00" --kkm-number 20230017 --slot 1:022185000004D2090500)

e2e_begin main-object
work=$e2e_work
appdata=$(wine_run cmd /c echo %APPDATA% 2>/dev/null)
data=$(wine winepath -u "$appdata" 2>/dev/null | tr -d '\r')/NQ/rovoru
rm -rf "$data"

e2e_on_exit unregister_dll "$product_dll"
check "regsvr32 dudo1zadaz.dll" register_dll "$product_dll"
check "AddIn.zor100 registered" reg_has_key 'AddIn.zor100\Clsid'

# The receipt tables, DOS 866, and a folder without them.
cat >"$work/receipt.json" <<'JSON'
{"header": ["МАГАЗИН", "ул. Садовая, 5"], "footer": ["СПАСИБО"],
 "lines": [{"name": "Молоко", "price": 12.5, "quantity": 1, "department": 1},
           {"name": "Хлеб", "price": 3.2, "quantity": 2.5, "department": 2},
           {"name": "удалено", "price": 1, "quantity": 1, "department": 1, "deleted": true}]}
JSON
python3 scripts/receipt-tables.py "$work/tables" "$work/receipt.json"
mkdir -p "$work/empty"
# The same tables with "Check.dbf" cut in the middle of its second row, as a copy interrupted
# leaves it.
cp -r "$work/tables" "$work/cut"
python3 - "$work/cut/Check.dbf" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
header_length, record_length = struct.unpack_from("<HH", data, 8)
open(sys.argv[1], "wb").write(data[:header_length + record_length + record_length // 2])
PY

python3 - "$work" "$port" "$(win_path "$work/tables")" "$(win_path "$work/empty")" "$(win_path "$work/cut")" <<'PY'
import json, sys
work, port, tables, empty, cut = sys.argv[1:]
props = ["IsEnabled,Включен", "NomerPort,НомерПорта", "PathDBF,ПутьБазыФР", "LinesCount,КоличествоСтрок",
         "Discount,Скидка", "Credit,БезНал", "KkmNumber,НомерККМ", "StrForPrint,СтрокаДляПечати",
         "KkmNetNum,СетевойНомерККМ", "KLNum,НомерКЛ", "CheckNum,НомерЧека"]
methods = ["Enable,Включить", "Disable,Выключить", "TakePort,ВыделитьПорт", "FreePort,ОсвободитьПорт",
           "PrnCheck,ПечатьЧека", "PrnVozv,ПечатьЧекаВозврата", "PrnP,ПечатьПустогоЧека", "LockKKM,БлокироватьККМ",
           "UnlockKKM,СнятьБлокировкуККМ", "FeedPaper,ПрогонБумаги", "GetFrErr,ПолучитьНомерОшибки",
           "GetFrErrMsg,ПолучитьТекстОшибки", "GetKkmNumber,ПолучитьНомерККМ", "PrintStr,ПечатьСтроки",
           "GetSlotEJ,ПолучитьСлотЭЖ", "GetTimeKKM,ПолучитьВремяККМ"]
calls = [{"op": "extension"}, {"op": "info"}, {"op": "props"}, {"op": "methods"}]
for n, text in enumerate(props):
    for alias, name in enumerate(text.split(",")):
        calls += [{"op": "findProp", "name": name}, {"op": "propName", "number": n, "alias": alias}]
for n, text in enumerate(methods):
    for alias, name in enumerate(text.split(",")):
        calls += [{"op": "findMethod", "name": name}, {"op": "methodName", "number": n, "alias": alias}]
# Every property read by both names; several set by the Russian one, then the receipts by the
# methods' Russian names.
for text in props:
    calls += [{"op": "get", "prop": name} for name in text.split(",")]
calls += [
    {"op": "set", "prop": "НомерПорта", "value": int(port)}, {"op": "get", "prop": "NomerPort"},
    {"op": "set", "prop": "ПутьБазыФР", "value": tables}, {"op": "get", "prop": "PathDBF"},
    {"op": "set", "prop": "Включен", "value": 1}, {"op": "get", "prop": "IsEnabled"},
    {"op": "set", "prop": "КоличествоСтрок", "value": 40}, {"op": "get", "prop": "LinesCount"},
    {"op": "set", "prop": "СетевойНомерККМ", "value": 0}, {"op": "get", "prop": "KkmNetNum"},
    {"op": "set", "prop": "СтрокаДляПечати", "value": "Проверка"}, {"op": "get", "prop": "StrForPrint"},
    {"op": "call", "method": "ВыделитьПорт"}, {"op": "get", "prop": "НомерКЛ"}, {"op": "get", "prop": "НомерЧека"},
    {"op": "set", "prop": "Скидка", "value": 5}, {"op": "set", "prop": "БезНал", "value": 0},
    {"op": "call", "method": "ПечатьЧека", "args": [100]},
    {"op": "set", "prop": "Discount", "value": 0}, {"op": "set", "prop": "Credit", "value": 1},
    {"op": "call", "method": "PrnCheck", "args": [0]}, {"op": "get", "prop": "CheckNum"},
    {"op": "set", "prop": "Credit", "value": 0},
    {"op": "call", "method": "ПечатьЧекаВозврата"}, {"op": "call", "method": "ПечатьПустогоЧека"},
    {"op": "call", "method": "БлокироватьККМ"}, {"op": "call", "method": "СнятьБлокировкуККМ"},
    {"op": "call", "method": "ПолучитьНомерККМ"}, {"op": "get", "prop": "НомерККМ"},
    {"op": "call", "method": "ПечатьСтроки"},
    {"op": "call", "method": "ПолучитьСлотЭЖ", "args": [1, None, None, None, None, None, None, None]},
    {"op": "call", "method": "ПолучитьВремяККМ", "args": [None] * 6},
    {"op": "call", "method": "ПрогонБумаги", "args": [1]},
    {"op": "call", "method": "GetFrErr"}, {"op": "call", "method": "ПолучитьТекстОшибки"},
    {"op": "set", "prop": "PathDBF", "value": empty}, {"op": "call", "method": "PrnCheck", "args": [1]},
    {"op": "call", "method": "ПолучитьНомерОшибки"}, {"op": "call", "method": "GetFrErrMsg"},
    {"op": "set", "prop": "PathDBF", "value": cut}, {"op": "call", "method": "PrnCheck", "args": [1]},
    {"op": "call", "method": "GetFrErr"}, {"op": "call", "method": "ПолучитьТекстОшибки"},
    {"op": "call", "method": "GetKkmNumber"},
    {"op": "set", "prop": "PathDBF", "value": tables},
    {"op": "call", "method": "Выключить"}, {"op": "call", "method": "Enable"},
    {"op": "call", "method": "ОсвободитьПорт"},
]
with open(f"{work}/names.json", "w", encoding="utf-8") as f:
    json.dump({"props": props, "methods": methods}, f, ensure_ascii=False)
with open(f"{work}/receipts.script", "w", encoding="utf-8") as f:
    f.write("".join(json.dumps(c, ensure_ascii=False) + "\n" for c in calls))
refused = [{"op": "call", "method": "TakePort"}, {"op": "call", "method": "GetFrErr"},
           {"op": "call", "method": "GetFrErrMsg"}]
with open(f"{work}/refused.script", "w", encoding="utf-8") as f:
    f.write("".join(json.dumps(c, ensure_ascii=False) + "\n" for c in refused))
PY

# run NAME MODEL: zorhost.exe with NAME.script against a register of the model; NAME.out, NAME.printed.
run() {
  local name=$1 model=$2
  start_sim "$model" 0 "$port" "${sim_args[@]}" || { fail "$name: zorsim"; return; }
  check "$name: zorhost.exe ran every call" zorhost_run "$work/$name.out" AddIn.zor100 "$work/$name.script"
  # The server lets go of the pty before zorsim closes it, or the hang-up reaches the server.
  wineserver -w
  stop_sim
  mv "$work/sim.printed" "$work/$name.printed" 2>/dev/null || : >"$work/$name.printed"
}
run receipts 1
run refused 2

while read -r verdict what; do
  if [ "$verdict" = ok ]; then pass "$what"; else fail "$what"; fi
done < <(python3 - "$work" "$data" "$port" <<'PY' || echo "FAIL checks could not run"
import glob, json, os, sys
work, data, port = sys.argv[1:]
failures = []

def lines(name):
    """The script's calls, each with the line zorhost printed for it (after its own "init")."""
    script = [json.loads(l) for l in open(f"{work}/{name}.script", encoding="utf-8") if l.strip()]
    out = [json.loads(l) for l in open(f"{work}/{name}.out", encoding="utf-8") if l.strip()]
    if not out or out[0].get("op") != "init" or out[0].get("hr") != 0:
        failures.append(f"{name}: Init did not answer 0: {out[:1]}")
    return list(zip(script, out[1:1 + len(script)]))

def value(v):
    return v.get("value") if isinstance(v, dict) else v

def expect(what, got, want):
    if got != want:
        failures.append(f"{what}: {got!r}, want {want!r}")
    else:
        print(f"ok {what}")

props = json.load(open(f"{work}/names.json", encoding="utf-8"))["props"]
calls = lines("receipts")
for call, line in calls:
    if line.get("hr", 0) != 0 or "error" in line:
        failures.append(f"{call} answered {line}")
by = {}
for call, line in calls:
    by.setdefault(json.dumps({k: call[k] for k in ("op", "method", "prop") if k in call}, ensure_ascii=False),
                  []).append(line)

def one(**key):
    found = by.get(json.dumps(key, ensure_ascii=False), [])
    if not found:
        failures.append(f"no line for {key}")
        return {}
    return found.pop(0)

expect("extension", one(op="extension").get("name"), "zor100")
expect("info", value(one(op="info").get("info")), "1000")
expect("props", one(op="props").get("count"), 11)
expect("methods", one(op="methods").get("count"), 16)
# Each name finds its number, and each number gives the name back by its alias.
names = [(call, line) for call, line in calls if call["op"] in ("findProp", "findMethod", "propName", "methodName")]
expect("names looked up", len(names), 4 * (11 + 16))
wrong = [(call, line) for (call, line), (nextcall, nextline) in zip(names[::2], names[1::2])
         if line.get("number") != nextcall["number"] or nextline.get("name") != call["name"]]
expect("every name by both aliases", wrong, [])
both = [(one(op="get", prop=text.split(",")[0]), one(op="get", prop=text.split(",")[1])) for text in props]
expect("every property read by both names", [a for a, b in both if a.get("hr") != 0 or a != b], [])

def result(method):
    return value(one(op="call", method=method).get("result"))

expect("TakePort", result("ВыделитьПорт"), 1)
expect("sale", result("ПечатьЧека"), 1)
expect("cashless", result("PrnCheck"), 1)
expect("return", result("ПечатьЧекаВозврата"), 1)
expect("header only", result("ПечатьПустогоЧека"), 1)
expect("lock", result("БлокироватьККМ"), 1)
expect("unlock", result("СнятьБлокировкуККМ"), 1)
expect("register number", result("ПолучитьНомерККМ"), 1)
expect("KkmNumber", value(one(op="get", prop="НомерККМ").get("value")), 20230017)
expect("print line", result("ПечатьСтроки"), 1)
slot = one(op="call", method="ПолучитьСлотЭЖ")
expect("slot", value(slot.get("result")), 1)
expect("slot params", [value(p) for p in slot.get("params", [])][1:], ["09:05", 2, 3, 0, 1, -5, 12.34])
clock = one(op="call", method="ПолучитьВремяККМ")
expect("clock", [value(p) for p in clock.get("params", [])], [2009, 3, 17, 9, 5, 0])
expect("feed paper", result("ПрогонБумаги"), 0)
expect("feed paper code", result("GetFrErr"), 2)
expect("feed paper text", result("ПолучитьТекстОшибки"), "Не поддерживается в данной версии ККМ")
expect("missing Check.dbf", result("PrnCheck"), 0)
expect("missing Check.dbf code", result("ПолучитьНомерОшибки"), 100)
expect("missing Check.dbf text", result("GetFrErrMsg"), "Ошибка открытия файла тела чека (Check.dbf)")
expect("cut Check.dbf", result("PrnCheck"), 0)
expect("cut Check.dbf code", result("GetFrErr"), 100)
expect("cut Check.dbf text", result("ПолучитьТекстОшибки"), "Ошибка открытия файла тела чека (Check.dbf)")
expect("the port still open after the cut Check.dbf", result("GetKkmNumber"), 1)
expect("port", value(one(op="get", prop="NomerPort").get("value")), int(port))
expect("LinesCount", value(one(op="get", prop="LinesCount").get("value")), 40)
expect("StrForPrint", value(one(op="get", prop="StrForPrint").get("value")), "Проверка")

refused = lines("refused")
get = {call["method"]: value(line.get("result")) for call, line in refused}
expect("refused model", get.get("TakePort"), 0)
expect("refused code", get.get("GetFrErr"), 3)
expect("refused text", get.get("GetFrErrMsg"), "Данная версия ПО ККМ не поддерживается.")

# What the register printed, line by line: the sale with 5 % off, the cashless sale, the return,
# the header-only receipt, then the PrintStr line. The deleted row is not there, and nothing of the
# cut "Check.dbf".
printed = [l.rstrip() for l in open(f"{work}/receipts.printed", encoding="utf-8")]
head = ["МАГАЗИН", "ул. Садовая, 5"]
body = ["Молоко", "12.50  ОТД 1", "Хлеб", "2.500 x 3.20 = 8.00  ОТД 2"]
want = (head + body + ["СКИДКА 5%  -1.03", "ИТОГ 19.47", "НАЛИЧНЫМИ", "СПАСИБО", "ЧЕК N 43", ""] +
        head + body + ["ИТОГ 20.50", "БЕЗНАЛИЧНЫМИ", "СПАСИБО", "ЧЕК N 44", ""] +
        head + ["ВОЗВРАТ"] + body + ["ИТОГ 20.50", "НАЛИЧНЫМИ", "СПАСИБО", "ЧЕК N 45", ""] +
        head + ["ИТОГ 0.00", "НАЛИЧНЫМИ", "СПАСИБО", "ЧЕК N 46", ""] + ["Проверка"])
expect("printed lines", [l.strip() for l in printed], want)

# The settings file and the trace log as CP1251 bytes.
ini = open(f"{data}/rovoru.ini", "rb").read()
missing = [p for p in ["[Общие]", "PortNumber=COM" + port, "IsEnabled=1", "LinesCount=40", "NetNum=0",
                       "PathToDBF=Z:\\"] if p.encode("cp1251") not in ini]
expect("rovoru.ini in CP1251 holds the settings written", missing, [])
traces = glob.glob(f"{data}/TraceLog/*.log")
trace = b"".join(open(t, "rb").read() for t in traces).decode("cp1251")
missing = [p for p in ["Создание объекта компоненты. Версия 1.", "Начало установки связи с ККМ",
                       "Начало формирования чека", "Данные из Check.dbf", " 1  1,000 x 12,50", " 2  2,500 x 3,20",
                       "Удаление объекта компоненты"] if p not in trace]
expect("the trace log in CP1251, sale lines with the decimal comma", missing, [])

for f in failures:
    print("FAIL " + f)
PY

)
check "regsvr32 /u dudo1zadaz.dll" unregister_dll "$product_dll"
check_not "AddIn.zor100 unregistered" reg_has_key 'AddIn.zor100'
echo "  printed:"
sed 's/^/    /' "$work/receipts.printed"
[ -n "${ZOR_E2E_KEEP:-}" ] && cp -r "$work" "$ZOR_E2E_KEEP"
e2e_end
