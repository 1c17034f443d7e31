#!/usr/bin/env bash
# Three game processes meet through the lobby on this machine: the first hosts the room server in
# its own process on a free port, the others find it through the same settings. They chat, throw
# an emoji a late player still sees, try a kick from the wrong player and the right one, and the
# first sees the second's car go when that game is killed.
set -u
game=${1:?usage: three_players.sh SMOKELINE SCRIPTS_DIR}
dir=${2:?usage: three_players.sh SMOKELINE SCRIPTS_DIR}
log=$(mktemp -d)
# A port of this run's own, so suites run side by side on one machine do not meet in one room.
port=$((20000 + ($$ + 7919) % 30000))
printf '{ "roomServer": { "embedded": true, "port": %s } }\n' "$port" >"$log/settings.json"
run() { exec "$game" --headless --store :memory: --settings "$log/settings.json" --script "$dir/$1.txt" >"$log/$1.out" 2>"$log/$1.err"; }
# Waits up to 120 s for a line with $2 in player $1's output (a loaded or sanitized build is slow).
await() { for _ in $(seq 1200); do grep -q "$2" "$log/$1.out" 2>/dev/null && return 0; sleep 0.1; done; return 1; }

run alice & alice=$!
await alice lobby-ready || { echo "alice's lobby never opened"; cat "$log/alice.out"; tail -n 20 "$log/alice.err"; exit 1; }
run bob & bob=$!
run_late() { await alice cleo-can-come && run cleo; }
run_late & cleo=$!
await alice bob-can-go && kill -9 $bob 2>/dev/null
wait $alice; a=$?
wait $cleo; c=$?
wait $bob 2>/dev/null
for who in alice bob cleo; do echo "--- $who"; grep -v '"ok":true,"verb"' "$log/$who.out"; done
if [ $a -ne 0 ] || [ $c -ne 0 ]; then
  echo "alice exited $a, cleo $c"; tail -n 30 "$log/alice.err" "$log/bob.err" "$log/cleo.err"; echo "logs in $log"; exit 1
fi
rm -rf "$log"
