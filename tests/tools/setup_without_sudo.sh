#!/usr/bin/env bash
# scripts/setup as a user who is not root, on a machine where packages are missing:
#   without sudo it says what to do (run it as root, or install sudo), exits non-zero and never
#   calls apt-get; with sudo it says it is installing before apt-get runs, through sudo.
# The machine is played by stand-ins on PATH for id, dpkg-query, sudo and apt-get.
set -u
setup=${1:?usage: setup_without_sudo.sh SCRIPTS_SETUP}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin"
for tool in bash env grep mktemp tail rm cat; do ln -s "$(command -v "$tool")" "$dir/bin/$tool"; done
printf '#!/bin/sh\necho 1000\n' >"$dir/bin/id"
printf '#!/bin/sh\necho "unknown ok not-installed"\n' >"$dir/bin/dpkg-query"
printf '#!/bin/sh\necho "apt-get $*" >>"%s/calls"\n' "$dir" >"$dir/bin/apt-get"
chmod +x "$dir/bin/"*

fail() { echo "FAIL: $*"; echo "--- output"; cat "$dir/out"; exit 1; }

# No sudo on the machine.
PATH="$dir/bin" bash "$setup" >"$dir/out" 2>&1 && fail "setup passed without root and without sudo"
grep -q "run this script as root" "$dir/out" || fail "it does not say to run it as root"
grep -q "install sudo" "$dir/out" || fail "it does not say to install sudo"
grep -q "sudo: command not found" "$dir/out" && fail "it tried to call sudo"
[ -e "$dir/calls" ] && fail "apt-get ran: $(cat "$dir/calls")"

# With sudo: it says it installs first, then apt-get runs through sudo.
printf '#!/bin/sh\necho "sudo $1" >>"%s/calls"\n"$@"\n' "$dir" >"$dir/bin/sudo"
chmod +x "$dir/bin/sudo"
PATH="$dir/bin" bash "$setup" >"$dir/out" 2>&1 || fail "setup failed with sudo"
head -n 1 "$dir/out" | grep -q "setup: installing" || fail "the first line does not say it is installing"
grep -q "sudo apt-get" "$dir/calls" || fail "apt-get did not run through sudo"
grep -q "apt-get install -y -qq --no-install-recommends build-essential" "$dir/calls" || fail "no install call"
echo "setup says what to do without sudo, and installs through sudo with it"
