#!/usr/bin/env bash
# The 12 KB translation on a free-tier account against the least the tier allows (free_tier_bench),
# against the stand-in (--tier standard) on loopback: the Linux build, then the Windows x86_64 build
# under Wine (its client library linked here, as bench/http_bench.sh does).
# Usage: bench/free_tier_bench.sh [LINUX_BUILD_DIR] [WIN64_BUILD_DIR] [RUNS]
#   (defaults: build/linux build/win64 3; an empty WIN64_BUILD_DIR skips Windows)
set -euo pipefail
cd "$(dirname "$0")/.."
linux=${1:-build/linux}
win=${2-build/win64}
runs=${3:-3}

work=$(mktemp -d /tmp/free-tier-bench.XXXXXX)
python3 tools/standin.py --tier standard --port-file "$work/port" --log "$work/standin.log" --detach
trap 'python3 tools/standin.py --stop "$work/port"; rm -rf "$work"' EXIT
port=$(cut -d' ' -f1 "$work/port")

echo "== Linux, libcurl"
cmake --build "$linux" -j2 --target free_tier_bench >/dev/null
"$linux/free_tier_bench" "$port" "$work/standin.log" "$runs"

[ -n "$win" ] || exit 0
echo "== Windows x86_64, WinInet under Wine"
cmake --build "$win" -j2 --target quorvane_service quorvane_advice >/dev/null
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -I. -finput-charset=UTF-8 -fexec-charset=GB18030 -static \
  bench/free_tier_bench.cpp "$win/advice/libquorvane_advice.a" "$win/service/libquorvane_service.a" "$win/reply/libquorvane_reply.a" \
  "$win/usage/libquorvane_usage.a" "$win/account/libquorvane_account.a" \
  "$win/net/libquorvane_net.a" "$win/system/libquorvane_system.a" "$win/text/libquorvane_text.a" \
  -lwininet -ladvapi32 -luser32 -o "$work/free_tier_bench.exe"
WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 WINEPREFIX=${WINEPREFIX:-$HOME/.wine-quorvane} \
  /usr/lib/wine/wine64 "$work/free_tier_bench.exe" "$port" "Z:$work/standin.log" "$runs"
