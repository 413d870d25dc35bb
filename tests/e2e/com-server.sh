#!/usr/bin/env bash
# The COM server under Wine: regsvr32 on the product DLL stored in a folder with a blank, every
# registry key and value of its three classes, regsvr32 /u twice; then the test server
# (zortestaddin.dll) created by ProgID from zorhost.exe and called through every method of
# IInitDone and ILanguageExtender with each value type, DllCanUnloadNow before and after the
# release.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin com-server

test_dll_built=$e2e_win32/tests/host/zortestaddin.dll
for f in "$product_dll" "$test_dll_built" "$zorhost_exe"; do
  [ -f "$f" ] || { fail "missing $f: build the win32 preset first"; e2e_end; }
done

main='{E16917B5-106F-42D9-9CB0-40BC11893676}'
second='{0975617A-74E7-456C-9A56-7DCACD86150A}'
page='{77343A2C-7321-4CB5-9182-B5D33D86476A}'
all_keys=("AddIn.zor100" "AddIn.zor100\\Clsid" "AddIn.VEZUR1O1V" "AddIn.VEZUR1O1V\\Clsid")
for c in "$main" "$second" "$page"; do all_keys+=("CLSID\\$c" "CLSID\\$c\\InprocServer32" "CLSID\\$c\\ProgID"); done

# --- the product's registration, from a folder whose path holds a blank
folder="$e2e_work/Program Files/zor"
mkdir -p "$folder"
cp "$product_dll" "$folder/"
dll="$folder/dudo1zadaz.dll"
e2e_on_exit unregister_dll "'$dll'"

check "regsvr32 dudo1zadaz.dll" register_dll "$dll"
long=$(win_path "$dll")
short=$(short_path "$long")
check "the system gives a short form without a blank" test -n "$short" -a "${short// /}" = "$short"

check_eq "AddIn.zor100" "$(reg_default 'AddIn.zor100')" "zor100"
check_eq "AddIn.zor100\\Clsid" "$(reg_default 'AddIn.zor100\Clsid')" "$main"
check_eq "AddIn.VEZUR1O1V" "$(reg_default 'AddIn.VEZUR1O1V')" "ZOR"
check_eq "AddIn.VEZUR1O1V\\Clsid" "$(reg_default 'AddIn.VEZUR1O1V\Clsid')" "$second"
check_eq "CLSID\\main" "$(reg_default "CLSID\\$main")" "zor100"
check_eq "CLSID\\main\\ProgID" "$(reg_default "CLSID\\$main\\ProgID")" "AddIn.zor100"
check_eq "CLSID\\second" "$(reg_default "CLSID\\$second")" "ZOR"
check_eq "CLSID\\second\\ProgID" "$(reg_default "CLSID\\$second\\ProgID")" "AddIn.VEZUR1O1V"
check_eq "CLSID\\page" "$(reg_default "CLSID\\$page")" "TZork1cPropPage property page"
check_not "the page has no ProgID subkey" reg_has_key "CLSID\\$page\\ProgID"
check_not "the page has no ProgID key" reg_has_key "AddIn."
for c in "$main" "$second" "$page"; do
  check_eq "InprocServer32 of $c is the short path" "$(reg_default "CLSID\\$c\\InprocServer32")" "$short"
  check_not "no ThreadingModel for $c" reg_has_value "CLSID\\$c\\InprocServer32" ThreadingModel
done

for round in first second; do
  check "regsvr32 /u, $round time" unregister_dll "$dll"
  left=()
  for k in "${all_keys[@]}"; do reg_has_key "$k" && left+=("$k"); done
  check_eq "no key left after the $round unregistration" "${left[*]:-}" ""
done

# --- the test server, from a path without a blank: registered by its long path
mkdir -p "$e2e_work/plain"
cp "$test_dll_built" "$e2e_work/plain/"
test_dll=$e2e_work/plain/zortestaddin.dll
e2e_on_exit unregister_dll "'$test_dll'"
check "regsvr32 zortestaddin.dll" register_dll "$test_dll"
check_eq "a path without a blank is registered as it is" \
  "$(reg_default 'CLSID\{5A0E7E51-0001-4C6B-9E10-2D7A11000001}\InprocServer32')" "$(win_path "$test_dll")"

cat >"$e2e_work/calls.jsonl" <<'JSON'
{"op":"extension"}
{"op":"info"}
{"op":"props"}
{"op":"methods"}
{"op":"findProp","name":"Значение"}
{"op":"findProp","name":"значение"}
{"op":"propName","number":0,"alias":0}
{"op":"propName","number":0,"alias":1}
{"op":"propName","number":9,"alias":0}
{"op":"readable","prop":"ReadOnly"}
{"op":"writable","prop":"ReadOnly"}
{"op":"writable","prop":"Silent"}
{"op":"get","prop":"ReadOnly"}
{"op":"get","prop":"Silent"}
{"op":"get","prop":"Connection"}
{"op":"set","prop":"ReadOnly","value":1}
{"op":"set","prop":"Value","value":{"vt":"I1","value":-8}}
{"op":"get","prop":"Value"}
{"op":"set","prop":"Value","value":{"vt":"UI4","value":4000000000}}
{"op":"get","prop":"Value"}
{"op":"set","prop":"Value","value":{"vt":"CY","value":"-12.3456"}}
{"op":"get","prop":"Value"}
{"op":"set","prop":"Value","value":{"vt":"DATE","value":45000.25}}
{"op":"get","prop":"Value"}
{"op":"set","prop":"Value","value":{"array":["x"]}}
{"op":"get","prop":"Value"}
{"op":"set","prop":"Value","value":null}
{"op":"findMethod","name":"ИмяТипа"}
{"op":"methodName","number":3,"alias":1}
{"op":"nParams","method":"ArraySet"}
{"op":"hasRetVal","method":"Swap"}
{"op":"hasRetVal","method":"Echo"}
{"op":"defValue","method":"Echo","param":0}
{"op":"defValue","method":"Swap","param":0}
{"op":"call","method":"Echo","args":[null]}
{"op":"call","method":"Echo","args":[{"vt":"I2","value":-1600}]}
{"op":"call","method":"Echo","args":[-320000]}
{"op":"call","method":"Echo","args":[{"vt":"UI1","value":200}]}
{"op":"call","method":"Echo","args":[{"vt":"UI2","value":60000}]}
{"op":"call","method":"Echo","args":[{"vt":"R4","value":2.5}]}
{"op":"call","method":"Echo","args":[-1234.5678]}
{"op":"call","method":"Echo","args":["текст"]}
{"op":"call","method":"Echo","args":[true]}
{"op":"call","method":"TypeName","args":[{"vt":"CY","value":"1"}]}
{"op":"call","method":"Swap","args":[1,"two"]}
{"op":"call","method":"Raise"}
{"op":"func","method":"Silent"}
{"op":"call","method":"ArrayCount","args":[{"array":["a","b","c"]}]}
{"op":"call","method":"ArrayGet","args":[{"array":["a","b","c"]},1]}
{"op":"call","method":"ArrayGet","args":[{"array":["a"]},5]}
{"op":"call","method":"ArraySet","args":[{"array":["a","b"]},1,"zz"]}
{"op":"query","interface":"IAddInMarker"}
{"op":"query","interface":"ISpecifyPropertyPages"}
{"op":"query","interface":"ISupportErrorInfo"}
{"op":"query","interface":"{B196B28D-BAB4-101A-B69C-00AA00341D07}"}
{"op":"typeInfoCount"}
{"op":"pages"}
{"op":"done"}
{"op":"canUnload"}
{"op":"release"}
{"op":"canUnload"}
JSON
cat >"$e2e_work/expected.jsonl" <<'JSON'
{"op":"init","hr":0,"interfaces":["IErrorLog","IAsyncEvent","IExtWndsSupport"]}
{"op":"extension","hr":0,"name":"ZorTest"}
{"op":"info","hr":0,"info":{"vt":"BSTR","value":"2000"}}
{"op":"props","hr":0,"count":4}
{"op":"methods","hr":0,"count":8}
{"op":"findProp","hr":0,"number":0}
{"op":"findProp","hr":1,"number":-1}
{"op":"propName","hr":0,"name":"Value"}
{"op":"propName","hr":0,"name":"Значение"}
{"op":"propName","hr":1,"name":""}
{"op":"readable","number":1,"hr":0,"flag":1}
{"op":"writable","number":1,"hr":0,"flag":0}
{"op":"writable","number":2,"hr":0,"flag":-1}
{"op":"get","number":1,"hr":0,"value":{"vt":"I4","value":7}}
{"op":"get","number":2,"hr":0,"value":{"vt":"EMPTY"}}
{"op":"get","number":3,"hr":0,"value":{"vt":"BSTR","value":"ErrorLog,AsyncEvent,ExtWndsSupport:4660"}}
{"op":"set","number":1,"hr":1}
{"op":"set","number":0,"hr":0}
{"op":"get","number":0,"hr":0,"value":{"vt":"I1","value":-8}}
{"op":"set","number":0,"hr":0}
{"op":"get","number":0,"hr":0,"value":{"vt":"UI4","value":4000000000}}
{"op":"set","number":0,"hr":0}
{"op":"get","number":0,"hr":0,"value":{"vt":"CY","value":"-12.3456"}}
{"op":"set","number":0,"hr":0}
{"op":"get","number":0,"hr":0,"value":{"vt":"DATE","value":45000.25}}
{"op":"set","number":0,"hr":0}
{"op":"get","number":0,"hr":0,"value":{"vt":"DISPATCH"}}
{"op":"set","number":0,"hr":0}
{"op":"findMethod","hr":0,"number":3}
{"op":"methodName","hr":0,"name":"ИмяТипа"}
{"op":"nParams","number":7,"hr":0,"count":3}
{"op":"hasRetVal","number":1,"hr":0,"flag":0}
{"op":"hasRetVal","number":0,"hr":0,"flag":1}
{"op":"defValue","number":0,"hr":0,"value":{"vt":"BSTR","value":"default"}}
{"op":"defValue","number":1,"hr":1,"value":{"vt":"EMPTY"}}
{"op":"call","number":0,"hr":0,"result":{"vt":"EMPTY"},"params":[{"vt":"EMPTY"}]}
{"op":"call","number":0,"hr":0,"result":{"vt":"I2","value":-1600},"params":[{"vt":"I2","value":-1600}]}
{"op":"call","number":0,"hr":0,"result":{"vt":"I4","value":-320000},"params":[{"vt":"I4","value":-320000}]}
{"op":"call","number":0,"hr":0,"result":{"vt":"UI1","value":200},"params":[{"vt":"UI1","value":200}]}
{"op":"call","number":0,"hr":0,"result":{"vt":"UI2","value":60000},"params":[{"vt":"UI2","value":60000}]}
{"op":"call","number":0,"hr":0,"result":{"vt":"R4","value":2.5},"params":[{"vt":"R4","value":2.5}]}
{"op":"call","number":0,"hr":0,"result":{"vt":"R8","value":-1234.5678},"params":[{"vt":"R8","value":-1234.5678}]}
{"op":"call","number":0,"hr":0,"result":{"vt":"BSTR","value":"текст"},"params":[{"vt":"BSTR","value":"текст"}]}
{"op":"call","number":0,"hr":0,"result":{"vt":"BOOL","value":true},"params":[{"vt":"BOOL","value":true}]}
{"op":"call","number":3,"hr":0,"result":{"vt":"BSTR","value":"Currency"},"params":[{"vt":"CY","value":"1.0000"}]}
{"op":"call","number":1,"hr":0,"params":[{"vt":"BSTR","value":"two"},{"vt":"I4","value":1}]}
{"op":"call","number":2,"hr":1,"result":{"vt":"EMPTY"},"params":[]}
{"op":"func","number":4,"hr":0,"result":{"vt":"EMPTY"},"params":[]}
{"op":"call","number":5,"hr":0,"result":{"vt":"I4","value":3},"params":[{"vt":"DISPATCH","array":["a","b","c"]}],"arrays":[["a","b","c"]]}
{"op":"call","number":6,"hr":0,"result":{"vt":"BSTR","value":"b"},"params":[{"vt":"DISPATCH","array":["a","b","c"]},{"vt":"I4","value":1}],"arrays":[["a","b","c"]]}
{"op":"call","number":6,"hr":1,"result":{"vt":"EMPTY"},"params":[{"vt":"DISPATCH","array":["a"]},{"vt":"I4","value":5}],"arrays":[["a"]]}
{"op":"call","number":7,"hr":0,"params":[{"vt":"DISPATCH","array":["a","zz"]},{"vt":"I4","value":1},{"vt":"BSTR","value":"zz"}],"arrays":[["a","zz"]]}
{"op":"query","interface":"IAddInMarker","hr":0}
{"op":"query","interface":"ISpecifyPropertyPages","hr":0}
{"op":"query","interface":"ISupportErrorInfo","hr":0}
{"op":"query","interface":"{B196B28D-BAB4-101A-B69C-00AA00341D07}","hr":-2147467262}
{"op":"typeInfoCount","hr":-2147467263,"count":77}
{"op":"pages","hr":0,"pages":["{77343A2C-7321-4CB5-9182-B5D33D86476A}"]}
{"op":"done","hr":0}
{"op":"canUnload","hr":1}
{"op":"release"}
{"op":"canUnload","hr":0}
JSON
status=0
zorhost_run "$e2e_work/got.jsonl" AddIn.ZorTest "$e2e_work/calls.jsonl" --window 4660 || status=$?
check_eq "zorhost.exe ran every call" "$status" 0
expect_lines "the test object by ProgID through every method and value type" "$e2e_work/got.jsonl" \
  "$e2e_work/expected.jsonl"

check "regsvr32 /u zortestaddin.dll" unregister_dll "$test_dll"
status=0
zorhost_run "$e2e_work/gone.jsonl" AddIn.ZorTest "$e2e_work/calls.jsonl" || status=$?
check_eq "no object by ProgID after the unregistration" "$(cat "$e2e_work/gone.jsonl")" \
  '{"op":"create","progId":"AddIn.ZorTest","hr":-2147221005}'

e2e_end
