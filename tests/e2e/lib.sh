# Shared helpers of the end-to-end scripts in tests/e2e (sourced, not run). Each script:
#
#   . "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#   e2e_begin "name"
#   ... register_dll, zorhost_run, expect_lines, check, ... (each failure is counted)
#   e2e_end                       # prints the summary, exits non-zero on any failure
#
# Expects both builds made (scripts/test.sh makes them). Every Wine run goes through
# scripts/wine-run.sh, in the build's prefix, under a time-out.
set -euo pipefail

e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$e2e_root/build/wine} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
e2e_win32=$e2e_root/build/win32
e2e_linux=$e2e_root/build/linux
zorhost_exe=$e2e_win32/tools/zorhost/zorhost.exe
zorsim=$e2e_linux/tools/zorsim/zorsim
product_dll=$e2e_win32/src/addin/dudo1zadaz.dll
e2e_timeout=${ZOR_E2E_TIMEOUT:-120}

e2e_name=
e2e_work=
e2e_passed=0
e2e_failed=0
e2e_sim_pid=
e2e_cleanups=()

# e2e_begin NAME: a fresh work folder (removed at exit), the prefix made once.
e2e_begin() {
  e2e_name=$1
  e2e_work=$(mktemp -d "/tmp/zor-e2e-$e2e_name.XXXXXX")
  trap e2e_cleanup EXIT
  "$e2e_root/scripts/wine-prefix.sh" >/dev/null
  echo "== $e2e_name"
}

# e2e_on_exit COMMAND...: run at exit, last registered first (unregistration and the like).
e2e_on_exit() {
  e2e_cleanups+=("$*")
}

e2e_cleanup() {
  local i
  for ((i = ${#e2e_cleanups[@]} - 1; i >= 0; i--)); do eval "${e2e_cleanups[i]}" >/dev/null 2>&1 || true; done
  stop_sim
  [ -n "$e2e_work" ] && rm -rf "$e2e_work"
}

# e2e_end: the summary; the exit status tells whether every check passed.
e2e_end() {
  echo "$e2e_name: $e2e_passed passed, $e2e_failed failed"
  [ "$e2e_failed" -eq 0 ]
}

pass() { e2e_passed=$((e2e_passed + 1)); echo "  ok   $*"; }
fail() { e2e_failed=$((e2e_failed + 1)); echo "  FAIL $*"; }

# check DESCRIPTION COMMAND...: passes when the command succeeds.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# check_not DESCRIPTION COMMAND...: passes when the command fails.
check_not() {
  local what=$1
  shift
  if "$@"; then fail "$what"; else pass "$what"; fi
}

# check_eq DESCRIPTION ACTUAL EXPECTED
check_eq() {
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: got '$2', want '$3'"; fi
}

# wine_run PROGRAM ARGS...: the program under Wine, output with Windows line ends made plain.
wine_run() {
  ZOR_WINE_TIMEOUT=$e2e_timeout "$e2e_root/scripts/wine-run.sh" "$@" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

# win_path UNIX_PATH: the path as Wine's Z: drive shows it.
win_path() {
  local p
  p=$(readlink -f "$1")
  echo "Z:${p//\//\\}"
}

# register_dll FILE / unregister_dll FILE: regsvr32 in the prefix; its exit status.
register_dll() { wine_run regsvr32 /s "$(win_path "$1")"; }
unregister_dll() { wine_run regsvr32 /s /u "$(win_path "$1")"; }

# reg_default KEY: the default value of HKEY_CLASSES_ROOT\KEY; fails when there is none.
reg_default() {
  local out
  out=$(wine_run reg query "HKCR\\$1" /ve 2>/dev/null) || return 1
  sed -n 's/^ *(Default) *REG_SZ    //p' <<<"$out" | head -1
}

# reg_has_key KEY / reg_has_value KEY NAME
reg_has_key() { wine_run reg query "HKCR\\$1" >/dev/null 2>&1; }
reg_has_value() { wine_run reg query "HKCR\\$1" /v "$2" >/dev/null 2>&1; }

# short_path WINDOWS_PATH: what GetShortPathNameA gives for it (Wine's short names are hashed).
# Empty when the system gives none.
short_path() {
  local line
  line=$(wine_run "$zorhost_exe" --short-path "$1") || true
  python3 -c 'import json,sys; print(json.loads(sys.argv[1] or "{}").get("short", ""))' "$line" || true
}

# zorhost_run OUT PROGID SCRIPT [ARGS...]: zorhost.exe with the script; its JSON lines in OUT, its
# standard error in OUT.err, where zorhost reports a message box of the library as
# "[caption] text" instead of waiting for a click.
zorhost_run() {
  local out=$1 progid=$2 script=$3
  shift 3
  local status=0
  wine_run "$zorhost_exe" --progid "$progid" \
    --script "$(win_path "$script")" "$@" >"$out" 2>"$out.err" || status=$?
  sed -i 's/\r$//' "$out.err"
  return $status
}

# expect_lines DESCRIPTION ACTUAL EXPECTED: the JSON lines of both files equal, line by line.
expect_lines() {
  local what=$1 report
  if report=$(python3 - "$2" "$3" <<'PY'
import json, sys
got = [l for l in open(sys.argv[1], encoding="utf-8").read().splitlines() if l.strip()]
want = [l for l in open(sys.argv[2], encoding="utf-8").read().splitlines() if l.strip()]
bad = []
for i in range(max(len(got), len(want))):
    g = got[i] if i < len(got) else "<none>"
    w = want[i] if i < len(want) else "<none>"
    try:
        same = json.loads(g) == json.loads(w)
    except ValueError:
        same = False
    if not same:
        bad.append(f"line {i + 1}:\n      got  {g}\n      want {w}")
if bad:
    print("\n    ".join(bad))
    sys.exit(1)
PY
  ); then pass "$what"; else fail "$what"; echo "    $report"; fi
}

# sample_tables DIR: the main object's receipt tables, DOS 866, of a sale of two lines (one with a
# quantity) with a header and a footer line.
sample_tables() {
  cat >"$e2e_work/sample-receipt.json" <<'JSON'
{"header": ["МАГАЗИН"], "footer": ["СПАСИБО"],
 "lines": [{"name": "Молоко", "price": 12.5, "quantity": 1, "department": 1},
           {"name": "Хлеб", "price": 3.2, "quantity": 2.5, "department": 2}]}
JSON
  python3 "$e2e_root/scripts/receipt-tables.py" "$1" "$e2e_work/sample-receipt.json"
}

# start_sim MODEL NET PORT [ZORSIM ARGS...]: zorsim on a pseudo-terminal, mapped to COM<PORT> of
# the prefix; stopped at exit.
start_sim() {
  local model=$1 net=$2 port=$3
  shift 3
  "$zorsim" --model "$model" --net "$net" --link "$e2e_work/sim.tty" --log "$e2e_work/sim.log" \
    --printed "$e2e_work/sim.printed" "$@" >"$e2e_work/sim.out" 2>&1 &
  e2e_sim_pid=$!
  local _
  for _ in $(seq 50); do
    [ -L "$e2e_work/sim.tty" ] && break
    sleep 0.1
  done
  [ -L "$e2e_work/sim.tty" ] || { echo "zorsim did not start:"; cat "$e2e_work/sim.out"; return 1; }
  local slave
  slave=$(readlink "$e2e_work/sim.tty")
  wine_run reg add 'HKLM\Software\Wine\Ports' /v "COM$port" /d "$slave" /f >/dev/null 2>&1
  ln -sfn "$slave" "$WINEPREFIX/dosdevices/com$port"
  wineserver -w
}

stop_sim() {
  if [ -n "$e2e_sim_pid" ]; then
    kill -TERM "$e2e_sim_pid" 2>/dev/null || true
    wait "$e2e_sim_pid" 2>/dev/null || true
    e2e_sim_pid=
  fi
}

# The receipt runs (refused-close.sh, dead-after-close.sh; their Python side is receipt_runs.py).

# receipt_runs_begin NAME: e2e_begin, the product registered (unregistered at exit), the trace
# folder found and the sample tables in the work folder's "tables".
receipt_runs_begin() {
  e2e_begin "$1"
  local f
  for f in "$product_dll" "$zorhost_exe" "$zorsim"; do
    [ -f "$f" ] || { fail "missing $f: build both presets first"; e2e_end; }
  done
  # Each run's trace log is the folder's alone: it is emptied before the run.
  trace_folder || { fail "no application-data folder in the prefix"; e2e_end; }
  e2e_on_exit unregister_dll "$product_dll"
  check "regsvr32 dudo1zadaz.dll" register_dll "$product_dll"
  sample_tables "$e2e_work/tables"
}

# trace_folder: e2e_traces := the folder of the objects' trace log in the prefix; fails when the
# prefix has no application-data folder.
trace_folder() {
  local appdata
  appdata=$(wine_run cmd /c echo %APPDATA% 2>/dev/null) || true
  e2e_traces=$(wine winepath -u "$appdata" 2>/dev/null | tr -d '\r')/NQ/rovoru/TraceLog
  [ -n "$appdata" ] && [ -d "${e2e_traces%/NQ/rovoru/TraceLog}" ]
}

# receipt_run NAME OBJECT MODEL PORT PROGID SCRIPT RUNNER [ZORSIM ARGS...]: a fresh register of the
# model on COM<PORT>, the trace log emptied, and RUNNER OUT PROGID SCRIPT running the object's
# calls. Leaves NAME.out (and .out.err), NAME.printed, NAME.log (zorsim's frames) and NAME.trace
# (the object's trace log) in the work folder, and the line "NAME OBJECT SCRIPT SECONDS" in its
# runs.list.
receipt_run() {
  local name=$1 object=$2 model=$3 port=$4 progid=$5 script=$6 runner=$7 work=$e2e_work
  shift 7
  rm -rf "$e2e_traces"
  if ! start_sim "$model" 0 "$port" "$@"; then
    fail "$name: zorsim"
    return
  fi
  local status=0 start=$SECONDS
  "$runner" "$work/$name.out" "$progid" "$script" || status=$?
  # The server lets go of the pty before zorsim closes it, or the hang-up reaches the server.
  wineserver -w
  stop_sim
  [ "$status" -eq 0 ] || echo "zorhost exited $status" >>"$work/$name.out.err"
  mv "$work/sim.printed" "$work/$name.printed" 2>/dev/null || : >"$work/$name.printed"
  mv "$work/sim.log" "$work/$name.log"
  cat "$e2e_traces"/*.log 2>/dev/null | iconv -f cp1251 -t utf-8 >"$work/$name.trace" || true
  echo "$name $object $script $((SECONDS - start))" >>"$work/runs.list"
}

# receipt_checks: the Python on standard input, run with the work folder as its argument and
# receipt_runs.py at hand; its "ok ..." and "FAIL ..." lines are counted, its indented lines are
# their details.
receipt_checks() {
  local line
  while IFS= read -r line; do
    case $line in
      "ok "*) pass "${line#ok }" ;;
      "FAIL "*) fail "${line#FAIL }" ;;
      *) echo "$line" ;;
    esac
  done < <(PYTHONPATH="$e2e_root/tests/e2e" python3 - "$e2e_work" || echo "FAIL the checks could not run")
}
