#!/bin/sh
# Renders the game's music from its MIDI files to Ogg Vorbis under assets/Musics/.
# Needs Debian's fluidsynth, fluid-soundfont-gm and vorbis-tools; players and CI use the committed files.
set -eu
cd "$(dirname "$0")/../.."
out=build/music
python3 tools/music/compose.py "$out"
mkdir -p assets/Musics
for mid in "$out"/Music*.mid; do
    name=$(basename "$mid" .mid)
    fluidsynth -ni -g 0.6 -r 44100 -F "$out/$name.wav" /usr/share/sounds/sf2/FluidR3_GM.sf2 "$mid" >/dev/null
    oggenc -Q -q 3 -o "assets/Musics/$name.ogg" "$out/$name.wav"
done
ls -l assets/Musics
