#!/usr/bin/env bash
# 12,000 characters as the free tier and as the advanced tier send them (tier_bench), each against
# a stand-in of that tier on loopback: requests and time. The Linux build.
# Usage: bench/tier_bench.sh [LINUX_BUILD_DIR]   (default: build/linux)
set -euo pipefail
cd "$(dirname "$0")/.."
linux=${1:-build/linux}

work=$(mktemp -d /tmp/tier-bench.XXXXXX)
for tier in standard advanced; do
  python3 tools/standin.py --tier "$tier" --port-file "$work/$tier.port" --log "$work/$tier.log" --detach
done
trap 'for tier in standard advanced; do python3 tools/standin.py --stop "$work/$tier.port"; done; rm -rf "$work"' EXIT

cmake --build "$linux" -j2 --target tier_bench >/dev/null
"$linux/tier_bench" "$(cut -d' ' -f1 "$work/standard.port")" "$(cut -d' ' -f1 "$work/advanced.port")" \
  "$work/standard.log" "$work/advanced.log"
