#!/usr/bin/env bash
# Installs what the build, the tests and the demo need (Debian 12 packages). Idempotent: it asks the
# package lists (apt-get update) only when something is missing. As root it installs; otherwise it
# prints the commands and fails.
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev googletest
          libbenchmark-dev nlohmann-json3-dev g++-mingw-w64-i686 wine wine32:i386 python3 libshp-dev python3-dbfread
          locales coreutils util-linux xvfb x11-apps imagemagick)
# The Russian locale gives Wine the code pages 1251 and 866 and a decimal comma.
locale_name=ru_RU.UTF-8

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
has_locale() { locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; }

needs_i386=0
for p in "${missing[@]}"; do [[ $p == *:i386 ]] && needs_i386=1; done
if [ $needs_i386 -eq 1 ] && dpkg --print-foreign-architectures | grep -qx i386; then
  needs_i386=0
fi

if [ ${#missing[@]} -eq 0 ] && has_locale; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing: ${missing[*]:-} $(has_locale || echo "locale $locale_name")" >&2
  echo "Run as root:" >&2
  [ $needs_i386 -eq 1 ] && echo "  dpkg --add-architecture i386" >&2
  [ ${#missing[@]} -gt 0 ] && echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  has_locale || echo "  localedef -i ru_RU -c -f UTF-8 $locale_name" >&2
  exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
  [ $needs_i386 -eq 1 ] && dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi
has_locale || localedef -i ru_RU -c -f UTF-8 "$locale_name"
