#!/usr/bin/env bash
# Makes the private Wine prefix once (32-bit, no Mono or Gecko prompts, null display driver so
# windows and message boxes exist without an X display) and prints its path. Safe to call from
# several test runs at once: the first makes it, the others wait for it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${WINEPREFIX:=$here/../build/wine}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
# Wine names files on disk in the locale's character set: only UTF-8 holds the Russian names.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/.zor-ready" ]; then
  mkdir -p "$WINEPREFIX"
  [ -f "$WINEPREFIX/system.reg" ] || timeout --kill-after=10 300 wineboot -i
  timeout --kill-after=10 120 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
  timeout --kill-after=10 120 wineserver -w
  touch "$WINEPREFIX/.zor-ready"
fi
echo "$WINEPREFIX"
