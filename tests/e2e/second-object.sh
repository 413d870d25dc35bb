#!/usr/bin/env bash
# The second object "AddIn.VEZUR1O1V" under Wine through real COM: the product DLL registered,
# zorhost.exe creating the object by ProgID and passing its host array, against zorsim on a
# pseudo-terminal mapped to COM3 (a register of model 8 numbered 57). It connects, builds and
# closes receipts in cash, cashless and both, drops one, prints a line, tests the device, reads
# the last error after each kind of failure (an array of 8 elements, whose "Set" of element 8
# fails, among them) and disconnects twice; the JSON lines of every call
# and the receipts as the register printed them are compared whole.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin second-object

for f in "$product_dll" "$zorhost_exe" "$zorsim"; do
  [ -f "$f" ] || { fail "missing $f: build both presets first"; e2e_end; }
done

mkdir -p "$e2e_work/lib"
cp "$product_dll" "$e2e_work/lib/"
dll=$e2e_work/lib/dudo1zadaz.dll
e2e_on_exit unregister_dll "'$dll'"
check "regsvr32 dudo1zadaz.dll" register_dll "$dll"

# The first sale line of the first receipt is not taken, so that one print fails.
start_sim 8 0 3 --kkm-number 57 --receipt-fault linenottaken:1
# The prefix's server took the pty as its terminal when it opened the port: let it end before
# zorsim closes the pty, or the hang-up makes it dump its objects.
e2e_on_exit wineserver -w

array='[3,9600,3,null,30,"1234","30",null,null]'
cat >"$e2e_work/calls.jsonl" <<JSON
{"op":"call","method":"GetLastError","args":[""]}
{"op":"call","method":"Open","args":[{"array":[3,9600,3,null,30,"1234","30"]},""]}
{"op":"call","method":"GetLastError","args":[""]}
{"op":"call","method":"Open","args":[{"array":[9,9600,3,null,30,"1234","30",null,null]},""]}
{"op":"call","method":"GetLastError","args":[""]}
{"op":"call","method":"Open","args":[{"array":[3,9600,3,null,30,"1234","30",null]},""]}
{"op":"call","method":"GetLastError","args":[""]}
{"op":"call","method":"DeviceTest","args":[{"array":[3,9600,3,null,30,"1234","30",null]},""]}
{"op":"call","method":"Open","args":[{"array":$array},""],"save":{"id":1}}
{"op":"call","method":"GetVersion"}
{"op":"call","method":"OpenCheck","args":[{"saved":"id"},true,false,false,null,null]}
{"op":"call","method":"PrintFiscalString","args":[{"saved":"id"},"Молоко",3,3.33,9.99,1,0]}
{"op":"call","method":"PrintFiscalString","args":[{"saved":"id"},"Хлеб",3,3.33,10.0,2,0]}
{"op":"call","method":"PrintFiscalString","args":[{"saved":"id"},"Сок",1,5.0,5.0,9,0]}
{"op":"call","method":"GetLastError","args":[""]}
{"op":"call","method":"CloseCheck","args":[{"saved":"id"},19.99,0,0]}
{"op":"call","method":"GetLastError","args":[""]}
{"op":"call","method":"CloseCheck","args":[{"saved":"id"},19.99,0,0]}
{"op":"call","method":"OpenCheck","args":[{"saved":"id"},true,false,false,null,null]}
{"op":"call","method":"PrintFiscalString","args":[{"saved":"id"},"Сыр",1,25.0,25.0,3,0]}
{"op":"call","method":"CloseCheck","args":[{"saved":"id"},0,15.0,10.0]}
{"op":"call","method":"OpenCheck","args":[{"saved":"id"},true,false,false,null,null]}
{"op":"call","method":"PrintFiscalString","args":[{"saved":"id"},"Масло",1,80.0,80.0,2,0]}
{"op":"call","method":"CloseCheck","args":[{"saved":"id"},50.0,30.0,0]}
{"op":"call","method":"GetLastError","args":[""]}
{"op":"call","method":"OpenCheck","args":[{"saved":"id"},true,false,false,null,null]}
{"op":"call","method":"PrintFiscalString","args":[{"saved":"id"},"Чай",1,7.0,7.0,1,0]}
{"op":"call","method":"CloseCheck","args":[{"saved":"id"},99999999.0,30.0,0]}
{"op":"call","method":"GetLastError","args":[""]}
{"op":"call","method":"CancelCheck","args":[{"saved":"id"}]}
{"op":"call","method":"CloseCheck","args":[{"saved":"id"},-1,0,0]}
{"op":"call","method":"GetLastError","args":[""]}
{"op":"call","method":"OpenMoneyBox","args":[{"saved":"id"}]}
{"op":"call","method":"GetLastError","args":[""]}
{"op":"call","method":"PrintXReport","args":[{"saved":"id"}]}
{"op":"call","method":"CashInOutcome","args":[{"saved":"id"},100]}
{"op":"call","method":"PrintNonFiscalString","args":[{"saved":"id"},"Спасибо!"]}
{"op":"call","method":"DeviceTest","args":[{"array":$array},""]}
{"op":"call","method":"OpenCheck","args":[{"saved":"id"},true,false,false,null,null]}
{"op":"call","method":"GetLastError","args":[""]}
{"op":"call","method":"Close","args":[{"saved":"id"}]}
{"op":"call","method":"Close","args":[{"saved":"id"}]}
{"op":"call","method":"GetLastError","args":[""]}
JSON

status=0
zorhost_run "$e2e_work/got.jsonl" AddIn.VEZUR1O1V "$e2e_work/calls.jsonl" || status=$?
check_eq "zorhost ran every call" "$status" 0

# The DeviceID is new with every Open: checked for its form, then named in the lines.
device=$(python3 -c '
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    call = json.loads(line)
    if call.get("number") == 2 and call.get("result", {}).get("value") is True:
        print(call["params"][1]["value"])
        break
' "$e2e_work/got.jsonl")
check "a DeviceID of 38 characters in registry form" \
  grep -Eqx '\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}' <<<"$device"
sed "s/$device/{DEVICE}/g" "$e2e_work/got.jsonl" >"$e2e_work/named.jsonl"

version=$(sed -n 's/^project(zor100 VERSION \([0-9.]*\).*/\1/p' "$e2e_root/CMakeLists.txt")
sed "s/\"VERSION\"/\"$version\"/" >"$e2e_work/expected.jsonl" <<'JSON'
{"op":"init","hr":0,"interfaces":["IErrorLog","IAsyncEvent","IExtWndsSupport"]}
{"op":"call","number":1,"hr":0,"result":{"vt":"I4","value":0},"params":[{"vt":"BSTR","value":"(0) Нет ошибок"}]}
{"op":"call","number":2,"hr":0,"result":{"vt":"BOOL","value":false},"params":[{"vt":"DISPATCH","array":[{"vt":"I4","value":3},{"vt":"I4","value":9600},{"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30"]},{"vt":"BSTR","value":""}],"arrays":[[{"vt":"I4","value":3},{"vt":"I4","value":9600},{"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30"]]}
{"op":"call","number":1,"hr":0,"result":{"vt":"I4","value":304},"params":[{"vt":"BSTR","value":"(304) Недостаточное количество параметров"}]}
{"op":"call","number":2,"hr":0,"result":{"vt":"BOOL","value":false},"params":[{"vt":"DISPATCH","array":[{"vt":"I4","value":9},{"vt":"I4","value":9600},{"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30",{"vt":"EMPTY"},{"vt":"EMPTY"}]},{"vt":"BSTR","value":""}],"arrays":[[{"vt":"I4","value":9},{"vt":"I4","value":9600},{"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30",{"vt":"EMPTY"},{"vt":"EMPTY"}]]}
{"op":"call","number":1,"hr":0,"result":{"vt":"I4","value":1},"params":[{"vt":"BSTR","value":"(1) Ошибка инициализации порта"}]}
{"op":"call","number":2,"hr":0,"result":{"vt":"BOOL","value":false},"params":[{"vt":"DISPATCH","array":[{"vt":"I4","value":3},{"vt":"I4","value":9600},{"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30","НЕ УКАЗАН"]},{"vt":"BSTR","value":""}],"arrays":[[{"vt":"I4","value":3},{"vt":"I4","value":9600},{"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30","НЕ УКАЗАН"]]}
{"op":"call","number":1,"hr":0,"result":{"vt":"I4","value":313},"params":[{"vt":"BSTR","value":"(313) Ошибка подключения устройства"}]}
{"op":"call","number":12,"hr":0,"result":{"vt":"BOOL","value":false},"params":[{"vt":"DISPATCH","array":[{"vt":"I4","value":3},{"vt":"I4","value":9600},{"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30","НЕ УКАЗАН"]},{"vt":"BSTR","value":"(312) Ошибка при тесте устройства"}],"arrays":[[{"vt":"I4","value":3},{"vt":"I4","value":9600},{"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30","НЕ УКАЗАН"]]}
{"op":"call","number":2,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"DISPATCH","array":[{"vt":"I4","value":3},{"vt":"I4","value":9600},{"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30","НЕ УКАЗАН","57"]},{"vt":"BSTR","value":"{DEVICE}"}],"arrays":[[{"vt":"I4","value":3},{"vt":"I4","value":9600},{"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30","НЕ УКАЗАН","57"]]}
{"op":"call","number":0,"hr":0,"result":{"vt":"BSTR","value":"VERSION"},"params":[]}
{"op":"call","number":7,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"BOOL","value":true},{"vt":"BOOL","value":false},{"vt":"BOOL","value":false},{"vt":"I4","value":43},{"vt":"I4","value":7}]}
{"op":"call","number":8,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"BSTR","value":"Молоко"},{"vt":"I4","value":3},{"vt":"R8","value":3.33},{"vt":"R8","value":9.99},{"vt":"I4","value":1},{"vt":"I4","value":0}]}
{"op":"call","number":8,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"BSTR","value":"Хлеб"},{"vt":"I4","value":3},{"vt":"R8","value":3.33},{"vt":"R8","value":10.0},{"vt":"I4","value":2},{"vt":"I4","value":0}]}
{"op":"call","number":8,"hr":0,"result":{"vt":"BOOL","value":false},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"BSTR","value":"Сок"},{"vt":"I4","value":1},{"vt":"R8","value":5.0},{"vt":"R8","value":5.0},{"vt":"I4","value":9},{"vt":"I4","value":0}]}
{"op":"call","number":1,"hr":0,"result":{"vt":"I4","value":12},"params":[{"vt":"BSTR","value":"(12) Недопустимый номер отдела."}]}
{"op":"call","number":9,"hr":0,"result":{"vt":"BOOL","value":false},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"R8","value":19.99},{"vt":"I4","value":0},{"vt":"I4","value":0}]}
{"op":"call","number":1,"hr":0,"result":{"vt":"I4","value":331},"params":[{"vt":"BSTR","value":"(331) Ошибка интерфейса с ККМ."}]}
{"op":"call","number":9,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"R8","value":19.99},{"vt":"I4","value":0},{"vt":"I4","value":0}]}
{"op":"call","number":7,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"BOOL","value":true},{"vt":"BOOL","value":false},{"vt":"BOOL","value":false},{"vt":"I4","value":44},{"vt":"I4","value":7}]}
{"op":"call","number":8,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"BSTR","value":"Сыр"},{"vt":"I4","value":1},{"vt":"R8","value":25.0},{"vt":"R8","value":25.0},{"vt":"I4","value":3},{"vt":"I4","value":0}]}
{"op":"call","number":9,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"I4","value":0},{"vt":"R8","value":15.0},{"vt":"R8","value":10.0}]}
{"op":"call","number":7,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"BOOL","value":true},{"vt":"BOOL","value":false},{"vt":"BOOL","value":false},{"vt":"I4","value":45},{"vt":"I4","value":7}]}
{"op":"call","number":8,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"BSTR","value":"Масло"},{"vt":"I4","value":1},{"vt":"R8","value":80.0},{"vt":"R8","value":80.0},{"vt":"I4","value":2},{"vt":"I4","value":0}]}
{"op":"call","number":9,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"R8","value":50.0},{"vt":"R8","value":30.0},{"vt":"I4","value":0}]}
{"op":"call","number":1,"hr":0,"result":{"vt":"I4","value":0},"params":[{"vt":"BSTR","value":"(0) Нет ошибок"}]}
{"op":"call","number":7,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"BOOL","value":true},{"vt":"BOOL","value":false},{"vt":"BOOL","value":false},{"vt":"I4","value":47},{"vt":"I4","value":7}]}
{"op":"call","number":8,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"BSTR","value":"Чай"},{"vt":"I4","value":1},{"vt":"R8","value":7.0},{"vt":"R8","value":7.0},{"vt":"I4","value":1},{"vt":"I4","value":0}]}
{"op":"call","number":9,"hr":0,"result":{"vt":"BOOL","value":false},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"R8","value":99999999.0},{"vt":"R8","value":30.0},{"vt":"I4","value":0}]}
{"op":"call","number":1,"hr":0,"result":{"vt":"I4","value":331},"params":[{"vt":"BSTR","value":"(331) Недопустимое значение стоимости покупки."}]}
{"op":"call","number":10,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"}]}
{"op":"call","number":9,"hr":0,"result":{"vt":"BOOL","value":false},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"I4","value":-1},{"vt":"I4","value":0},{"vt":"I4","value":0}]}
{"op":"call","number":1,"hr":0,"result":{"vt":"I4","value":319},"params":[{"vt":"BSTR","value":"(319) Для данной кассы не возможен безналичный возврат"}]}
{"op":"call","number":13,"hr":0,"result":{"vt":"BOOL","value":false},"params":[{"vt":"BSTR","value":"{DEVICE}"}]}
{"op":"call","number":1,"hr":0,"result":{"vt":"I4","value":327},"params":[{"vt":"BSTR","value":"(327) Операция не поддерживается устройством"}]}
{"op":"call","number":4,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"}]}
{"op":"call","number":6,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"I4","value":100}]}
{"op":"call","number":11,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"BSTR","value":"Спасибо!"}]}
{"op":"call","number":12,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"DISPATCH","array":[{"vt":"I4","value":3},{"vt":"I4","value":9600},{"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30","НЕ УКАЗАН","57"]},{"vt":"BSTR","value":"КМ ЗОР-МИНИ-100М (НМ 57). Номер смены 7."}],"arrays":[[{"vt":"I4","value":3},{"vt":"I4","value":9600},{"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30","НЕ УКАЗАН","57"]]}
{"op":"call","number":7,"hr":0,"result":{"vt":"BOOL","value":false},"params":[{"vt":"BSTR","value":"{DEVICE}"},{"vt":"BOOL","value":true},{"vt":"BOOL","value":false},{"vt":"BOOL","value":false},{"vt":"EMPTY"},{"vt":"EMPTY"}]}
{"op":"call","number":1,"hr":0,"result":{"vt":"I4","value":2},"params":[{"vt":"BSTR","value":"(2) Ошибка интерфейса с ККМ"}]}
{"op":"call","number":3,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BSTR","value":"{DEVICE}"}]}
{"op":"call","number":3,"hr":0,"result":{"vt":"BOOL","value":false},"params":[{"vt":"BSTR","value":"{DEVICE}"}]}
{"op":"call","number":1,"hr":0,"result":{"vt":"I4","value":314},"params":[{"vt":"BSTR","value":"(314) Неверный идентификатор устройства"}]}
{"op":"done","hr":0}
{"op":"release"}
JSON
expect_lines "every call's result and out-parameters, the host array as the object left it" \
  "$e2e_work/named.jsonl" "$e2e_work/expected.jsonl"

# What the register printed: the receipt whose first print failed, a cashless one, the two
# one-line receipts of the mixed payment, and the line (zorsim writes each line as it prints).
cat >"$e2e_work/printed.expected" <<'TEXT'
Молоко
  3.000 x 3.33 = 9.99  ОТД 1
Хлеб
  10.00  ОТД 2
ИТОГ 19.99
НАЛИЧНЫМИ
ЧЕК N 43

Сыр
  25.00  ОТД 3
ИТОГ 25.00
БЕЗНАЛИЧНЫМИ
ЧЕК N 44


  50.00  ОТД 2
ИТОГ 50.00
НАЛИЧНЫМИ
ЧЕК N 45


  30.00  ОТД 1
ИТОГ 30.00
БЕЗНАЛИЧНЫМИ
ЧЕК N 46

Спасибо!         
TEXT
if diff -u "$e2e_work/printed.expected" "$e2e_work/sim.printed" >"$e2e_work/printed.diff"; then
  pass "the receipts and the line as the register printed them"
else
  fail "the receipts and the line as the register printed them"
  sed 's/^/    /' "$e2e_work/printed.diff"
fi
e2e_end
