#!/usr/bin/env bash
# The online screenshots of docs/multiplayer.md: the lobby's room list, and a room's drive with
# name tags, chat and an emoji. Games on this machine meet on a free port. Run from the
# repository root with a built tree: tools/shots/online.sh [BUILD_DIR]
set -u
build=${1:-build}
game="$build/src/apps/smokeline"
dir=tools/shots/online
out=docs/screenshots
log=$(mktemp -d)
port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '{ "roomServer": { "embedded": true, "port": %s } }\n' "$port" >"$log/settings.json"
headless() { "$game" --headless --store :memory: --settings "$log/settings.json" --script "$dir/$1.txt" >"$log/$1.out" 2>&1; }
shot() {
  xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --windowed --width 1280 --height 720 --store :memory: \
    --settings "$log/settings.json" --script "$dir/$1.txt" --screenshot "$out/$2" >"$log/$1.out" 2>&1
}
headless host & sleep 4
headless pair & sleep 5
headless third & sleep 4
shot lobby online-lobby.png || echo "lobby shot failed: $log"
wait
# The drive: a fresh server for a fresh room.
headless drive_host & sleep 4
(sleep 5; headless drive_far) &
shot drive online-drive.png || echo "drive shot failed: $log"
wait
echo "logs in $log"
