#!/usr/bin/env bash
# The property page as a person sees it: the Windows build's DLL registered in a Wine prefix of its
# own with the X11 driver, on a virtual display (Xvfb), hosted by proppage_host.exe, which checks
# the controls, the clicks, the dirty mark and the settings file (see tests/proppage/host). A
# simulated register (zorsim) answers on COM5; COM42 has none. The screenshot is kept as
# build/e2e/prop-page.png, the host's lines as build/e2e/prop-page.log. Exits non-zero on failure.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$PWD

dll=$root/build/win32/src/addin/dudo1zadaz.dll
host_exe=$root/build/win32/tests/proppage/proppage_host.exe
zorsim=$root/build/linux/tools/zorsim/zorsim
out=$root/build/e2e
run_timeout=${ZOR_E2E_TIMEOUT:-180}
register_port=5
missing_port=42

for f in "$dll" "$host_exe" "$zorsim"; do
  [ -f "$f" ] || { echo "missing $f: build both presets first"; exit 1; }
done
for tool in Xvfb wine; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh"; exit 1; }
done

# A prefix of its own: the shared one uses the null display driver.
export WINEPREFIX=$root/build/wine-x11 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
# The ANSI code page 1251, as on the Russian systems the component runs on (message box texts).
export LC_ALL=ru_RU.UTF-8
unset ZOR_MESSAGEBOX
mkdir -p "$out"
work=$(mktemp -d /tmp/zor-proppage.XXXXXX)
xvfb_pid= sim_pid= host_pid=
stop() {
  for pid in "$@"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
cleanup() {
  stop $host_pid $sim_pid
  timeout 30 wineserver -w >/dev/null 2>&1 || wineserver -k >/dev/null 2>&1 || true
  stop $xvfb_pid
  rm -rf "$work"
}
trap cleanup EXIT

# The virtual display, on a number Xvfb picks itself.
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
echo "== virtual display $DISPLAY"

if [ ! -f "$WINEPREFIX/.zor-ready" ]; then
  echo "== making the X11 prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  timeout --kill-after=10 300 wineboot -i >/dev/null 2>&1
  timeout --kill-after=10 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f >/dev/null 2>&1
  timeout --kill-after=10 60 wineserver -w
  touch "$WINEPREFIX/.zor-ready"
fi

# The register on a pty, mapped to COM5; COM42 is left without a device.
"$zorsim" --model 7 --net 0 --link "$work/kkm.tty" --log "$work/zorsim.log" >"$work/zorsim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do [ -L "$work/kkm.tty" ] && break; sleep 0.1; done
[ -L "$work/kkm.tty" ] || { echo "zorsim did not start:"; cat "$work/zorsim.out"; exit 1; }
slave=$(readlink "$work/kkm.tty")
wine reg add 'HKLM\Software\Wine\Ports' /v "COM$register_port" /d "$slave" /f >/dev/null 2>&1
wine reg delete 'HKLM\Software\Wine\Ports' /v "COM$missing_port" /f >/dev/null 2>&1 || true
wineserver -w
ln -sfn "$slave" "$WINEPREFIX/dosdevices/com$register_port"
rm -f "$WINEPREFIX/dosdevices/com$missing_port"

# The server of this run's Wine programs, its own messages kept out of the run's output.
wineserver -p10 >"$work/wineserver.log" 2>&1

# A settings file of an earlier run would hide what this run's Apply writes.
find "$WINEPREFIX/drive_c/users" -path '*NQ/rovoru/rovoru.ini' -delete 2>/dev/null || true

echo "== registering $(basename "$dll")"
timeout --kill-after=10 60 wine regsvr32 /s "$(winepath -w "$dll")"

echo "== hosting the page"
markers=$(winepath -w "$work")
timeout --kill-after=10 "$run_timeout" wine "$host_exe" "$markers" "$register_port" "$missing_port" \
  >"$out/prop-page.log" 2>"$work/host.err" &
host_pid=$!
for _ in $(seq $((run_timeout * 10))); do
  [ -f "$work/shown" ] && break
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -f "$work/shown" ]; then
  sleep 1 # let the page paint
  if command -v import >/dev/null; then
    import -display "$DISPLAY" -window root "$out/prop-page.png"
  else
    xwd -display "$DISPLAY" -root -silent -out "$out/prop-page.xwd"
  fi
  echo "== screenshot $(ls "$out"/prop-page.png "$out"/prop-page.xwd 2>/dev/null | head -n1)"
fi
touch "$work/shot"
status=0
wait "$host_pid" || status=$?
host_pid=
tr -d '\r' <"$out/prop-page.log" >"$work/log" && cp "$work/log" "$out/prop-page.log"
sed 's/^/  /' "$out/prop-page.log"
if [ $status -ne 0 ]; then
  echo "proppage_host exited $status"
  sed 's/^/  /' "$work/host.err" | tail -20
  echo "  zorsim log:"; tail -20 "$work/zorsim.log" | sed 's/^/    /'
  exit 1
fi
echo "property page: all checks passed"
