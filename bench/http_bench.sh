#!/usr/bin/env bash
# Figures of the HTTP fetch on both builds, against the stand-in service: one exchange on loopback
# (median of 200), the same over TLS against plain HTTP, then how live the real program stays while a reply is awaited: round trips into
# the window idle and during a 2 s slow reply, and its CPU time during a 3 s wait (Linux: AT-SPI;
# Windows under Wine: WM_NULL). Needs root (network namespaces).
# Usage: bench/http_bench.sh [LINUX_BUILD_DIR] [WIN64_BUILD_DIR]   (defaults: build/linux build/win64,
# both configured from their presets).
set -euo pipefail
cd "$(dirname "$0")/.."
linux=${1:-build/linux}
win=${2:-build/win64}

port_file=$(mktemp -u /tmp/standin-bench.XXXXXX)
python3 tools/standin.py --port-file "$port_file" --log /dev/null --detach
trap 'python3 tools/standin.py --stop "$port_file"' EXIT
port=$(cut -d' ' -f1 "$port_file")

echo "== Linux, libcurl"
cmake --build "$linux" -j2 --target http_bench quorvane >/dev/null
"$linux/http_bench" "$port"
bench/responsiveness.py "$linux/quorvane" 2>/dev/null

# The Windows builds leave bench/ out; link the programs against the win64 libraries here.
echo "== Windows x86_64, WinInet under Wine"
cmake --build "$win" -j2 --target quorvane quorvane_service >/dev/null
cxx=(x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -I. -static)
"${cxx[@]}" bench/http_bench.cpp tests/resident_memory_win32.cpp "$win/service/libquorvane_service.a" "$win/reply/libquorvane_reply.a" \
  "$win/usage/libquorvane_usage.a" "$win/account/libquorvane_account.a" \
  "$win/net/libquorvane_net.a" "$win/system/libquorvane_system.a" "$win/text/libquorvane_text.a" -lwininet -ladvapi32 -luser32 -lpsapi -o "$win/http_bench.exe"
"${cxx[@]}" bench/responsiveness_win32.cpp -luser32 -o "$win/responsiveness_win32.exe"
export WINEDEBUG=-all LANG=zh_CN.UTF-8
WINEPREFIX=${WINEPREFIX:-$HOME/.wine-quorvane} /usr/lib/wine/wine64 "$win/http_bench.exe" "$port"

ns=quorvane-bench-$$ dir=$(mktemp -d /tmp/quorvane-bench.XXXXXX)
Xvfb :88 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
trap 'tools/standin-ns-wine down $ns $dir; kill $xvfb; python3 tools/standin.py --stop "$port_file"' EXIT
export DISPLAY=:88
tools/standin-ns-wine up "$ns" "$dir"
echo "== One exchange over TLS against plain HTTP, in the stand-in's namespace (its test CA trusted there)"
for base in http://api.fanyi.baidu.com https://fanyi-api.baidu.com; do
  ip netns exec "$ns" "$linux/http_bench" "$base" | tail -1 | sed 's/^/Linux: /'
  WINEPREFIX=$dir/prefix ip netns exec "$ns" /usr/lib/wine/wine64 "$win/http_bench.exe" "$base" | tail -1 |
    sed 's/^/Windows: /'
done
# The program's CPU time as Linux counts it, every thread of the Wine process.
cpu_ms() {
  local pid total=0 task
  pid=$(pgrep -f 'quorvane\.exe' | head -1)
  for task in /proc/"$pid"/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$task"))); done
  echo "$total"
}
WINEPREFIX=$dir/prefix ip netns exec "$ns" /usr/lib/wine/wine64 "$win/responsiveness_win32.exe" |
  while IFS= read -r line; do
    echo "$line"
    case $line in
    "waiting starts"*) before=$(cpu_ms) ;;
    "waiting ends"*) awk -v ns=$(($(cpu_ms) - before)) \
      'BEGIN { printf "CPU time of the program during 2.5 s of a 3 s wait, as Linux counts it: %.2f ms\n", ns / 1e6 }' ;;
    esac
  done
