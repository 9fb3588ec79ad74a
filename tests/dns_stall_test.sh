#!/usr/bin/env bash
# Runs the program given inside a network namespace whose resolver swallows every query: a UDP
# port 53 where a script reads each query, marks that one came, and never answers; the hosts file
# names localhost alone. Needs root. Usage: tests/dns_stall_test.sh PROGRAM [ARGUMENT...]
set -euo pipefail
ns=quorvane-dns-$$
work=$(mktemp -d /tmp/quorvane-dns-XXXXXX)
cleanup() {
  [ -n "${sink:-}" ] && kill "$sink" 2>/dev/null || true
  ip netns del "$ns" 2>/dev/null || true
  rm -rf "/etc/netns/$ns" "$work"
}
trap cleanup EXIT
mkdir -p "/etc/netns/$ns"
echo "127.0.0.1 localhost" > "/etc/netns/$ns/hosts"
printf 'nameserver 127.0.0.1\noptions timeout:30 attempts:1\n' > "/etc/netns/$ns/resolv.conf"
ip netns add "$ns"
ip -n "$ns" link set lo up
ip netns exec "$ns" python3 -c '
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 53))
open(sys.argv[1] + ".ready", "w").close()
while True:
    s.recv(4096)
    open(sys.argv[1], "w").close()
' "$work/asked" & sink=$!
for _ in {1..100}; do [ -e "$work/asked.ready" ] && break; sleep 0.05; done
QUORVANE_DNS_ASKED=$work/asked ip netns exec "$ns" "$@"
