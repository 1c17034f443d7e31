#!/usr/bin/env bash
# Two game processes on one machine: one hosts a room and opens the online map, the other joins;
# each must see the other's car move and the other's name in the room.
set -u
game=${1:?usage: two_players.sh SMOKELINE SCRIPTS_DIR}
dir=${2:?usage: two_players.sh SMOKELINE SCRIPTS_DIR}
log=$(mktemp -d)
# A port of this run's own, so suites run side by side on one machine do not meet in one room.
port=$((20000 + $$ % 30000))
for who in host guest; do sed "s/27655/$port/" "$dir/$who.txt" >"$log/$who.txt"; done
"$game" --headless --store :memory: --script "$log/host.txt" >"$log/host.out" 2>"$log/host.err" &
host=$!
sleep 1
"$game" --headless --store :memory: --script "$log/guest.txt" >"$log/guest.out" 2>"$log/guest.err"
guest=$?
wait $host
hostCode=$?
for who in host guest; do echo "--- $who"; grep -v '"ok":true,"verb"' "$log/$who.out"; done
if [ $guest -ne 0 ] || [ $hostCode -ne 0 ]; then
  echo "host exited $hostCode, guest $guest"; tail -n 20 "$log/host.err" "$log/guest.err"; exit 1
fi
rm -rf "$log"
