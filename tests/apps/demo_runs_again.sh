#!/usr/bin/env bash
# The headless demo as `scripts/play` plays it with no display, three runs in a row: every run
# must pass, and none may touch the player's save (the one under the XDG data folder). Then three
# runs on one --store file, which the demo plays on as asked.
set -u
game=${1:?usage: demo_runs_again.sh SMOKELINE SCRIPTS_DIR}
dir=${2:?usage: demo_runs_again.sh SMOKELINE SCRIPTS_DIR}
home=$(mktemp -d)
logs=$(mktemp -d)
trap 'rm -rf "$home" "$logs"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
unset DISPLAY WAYLAND_DISPLAY

# Every file of the player's home with its checksum.
fingerprint() { (cd "$home" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum); }

run() {  # run NAME ARGS...: plays the game, shows what went wrong when it fails
  local name=$1
  shift
  if ! "$game" "$@" >"$logs/$name.out" 2>"$logs/$name.err"; then
    echo "$name failed:"
    grep -v '"ok":true,"verb"' "$logs/$name.out"
    tail -n 20 "$logs/$name.err"
    exit 1
  fi
}

run player-save --headless --script "$dir/player_left_in_drive.txt"
before=$(fingerprint)
[ -n "$before" ] || { echo "the player's save was not written under $home"; exit 1; }
for n in 1 2 3; do run "demo-$n"; done
after=$(fingerprint)
if [ "$before" != "$after" ]; then
  echo "the demo changed files in the player's home:"
  diff <(echo "$before") <(echo "$after")
  exit 1
fi
run player-save-after --headless --script "$dir/player_save_unchanged.txt"

for n in 1 2 3; do run "demo-store-$n" --headless --store "$logs/demo.db"; done
[ -f "$logs/demo.db" ] || { echo "the demo did not play on the --store file"; exit 1; }
echo "six demo runs passed; the player's save is untouched"
