#!/usr/bin/env bash
# screenshot_of_the_drive.sh SMOKELINE PICTURE_CHECK OUT.png XVFB_RUN [XVFB_ARGS...]
# Opens the single-player drive in a window under the virtual X server, draws frames until the
# scene's fade-in has lifted, saves the last one and checks that it shows a drawn frame.
set -u
game=${1:?usage: screenshot_of_the_drive.sh SMOKELINE PICTURE_CHECK OUT.png XVFB_RUN [ARGS...]}
check=${2:?}
out=${3:?}
shift 3
# 3 s of game time at the fixed 60 frames a second: the drive's fade-in takes two and a half.
frames=180
rm -f "$out"
"$@" "$game" --scene FreeRoam --frames "$frames" --screenshot "$out" --store :memory: --windowed \
  --width 1280 --height 720 || { echo "the game exited $?"; exit 1; }
[ -s "$out" ] || { echo "no picture was saved at $out"; exit 1; }
"$check" "$out"
