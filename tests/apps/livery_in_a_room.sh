#!/usr/bin/env bash
# Three game processes in one room on a free port: the host, a guest with a saved livery, and a
# player who joins once both cars are styled. Each must see the others' cars in their owners' paint.
set -u
game=${1:?usage: livery_in_a_room.sh SMOKELINE SCRIPTS_DIR}
dir=${2:?usage: livery_in_a_room.sh SMOKELINE SCRIPTS_DIR}
log=$(mktemp -d)
trap 'kill $host $guest 2>/dev/null; rm -rf "$log"' EXIT
host=0
guest=0

# Waits up to 120 s for a line matching $2 in file $1 (a loaded or sanitized build is slow).
await() {
  for _ in $(seq 1200); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "gave up waiting for '$2' in $(basename "$1")"
  return 1
}

"$game" --headless --store :memory: --script "$dir/host.txt" >"$log/host.out" 2>"$log/host.err" &
host=$!
await "$log/host.out" '"verb":"room-port"' || { tail -n 20 "$log/host.err"; exit 1; }
port=$(grep '"verb":"room-port"' "$log/host.out" | sed 's/.*"value":\([0-9]*\).*/\1/')
for who in guest late; do sed "s/@PORT@/$port/" "$dir/$who.txt" >"$log/$who.txt"; done

"$game" --headless --store :memory: --script "$log/guest.txt" >"$log/guest.out" 2>"$log/guest.err" &
guest=$!
await "$log/guest.out" '"args":\["drive.otherCarPaints"\]' || { cat "$log/guest.out"; tail -n 20 "$log/guest.err"; exit 1; }
"$game" --headless --store :memory: --script "$log/late.txt" >"$log/late.out" 2>"$log/late.err"
late=$?
wait $guest
guestCode=$?
wait $host
hostCode=$?
for who in host guest late; do echo "--- $who"; grep -v '"ok":true,"verb"' "$log/$who.out"; done
if [ $late -ne 0 ] || [ $guestCode -ne 0 ] || [ $hostCode -ne 0 ]; then
  echo "host exited $hostCode, guest $guestCode, late joiner $late"
  tail -n 20 "$log/host.err" "$log/guest.err" "$log/late.err"
  exit 1
fi
