#!/usr/bin/env bash
# Writes programs/start-order.txt: the functions that the starts of a hand-off round trip run
# (data manager -> zone program -> data manager -> package menu), in a tmux pane and without a
# terminal. The build links these first and side by side (lld's --symbol-ordering-file), so a
# start faults in fewer pages of code. A name the code no longer has is passed over; re-run
# this after the start path has changed much.
#   scripts/start-order.sh [BIN_DIR]      (default: build/bin; needs valgrind and tmux)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-$root/build/bin}" && pwd)
for tool in valgrind tmux; do
  command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/spc-order.XXXXXX")
socket="spc-order-$$"
trap 'tmux -L "$socket" kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# Each program runs under callgrind from a folder where its name is a wrapper and the programs'
# executable sits beside it as spc-programs.bin (run as "spc-programs.bin NAME"), so that the
# program it starts is the next wrapper, a process of its own. The profile of a start is
# written when it execs the next program, or when it ends.
mkdir -p "$work/bin" "$work/out"
echo 0 >"$work/count"
cp "$BIN/spc-programs" "$work/bin/spc-programs.bin"
for p in IRX-MAN ZONEMULT PK-MAN; do
  cat >"$work/bin/$p" <<EOF
#!/bin/sh
n=\$(cat '$work/count'); echo \$((n + 1)) >'$work/count'
exec valgrind -q --tool=callgrind --demangle=no --dump-before=execv \\
  --callgrind-out-file='$work/out/$p.'\$n'.%p' '$work/bin/spc-programs.bin' $p "\$@"
EOF
  chmod +x "$work/bin/$p"
done
"$BIN/spc_demo" "$work/data" >/dev/null

# Without a terminal: a key script.
(cd "$work/data" && "$work/bin/IRX-MAN" --keys "2 Enter 1 Enter 9 Enter F2 F10 y 0" \
  </dev/null >/dev/null 2>&1) || true

# In a tmux pane, the keys typed one step at a time (each start under callgrind is slow).
tmux -u -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "cd '$work/data'; export TERM=tmux-256color LC_ALL=C.UTF-8; '$work/bin/IRX-MAN'; touch '$work/done'; exec sleep 600"
step() {
  local want=$1 i
  shift
  for ((i = 0; i < 300; i++)); do
    tmux -L "$socket" capture-pane -p | grep -qF "$want" && break
    sleep 0.1
  done
  tmux -L "$socket" send-keys "$@"
}
step "PRODUCT MENU" 2 Enter
step "PRODUCT SELECTION" 1 Enter
step "IDENTIFICATION: BR-" 9 Enter
step "ZONE ANALYSIS / MULTI CHARTS" F2
sleep 2
step "PRODUCT MENU" F10
step "ARE YOU SURE" y
for ((i = 0; i < 300; i++)); do
  [ -e "$work/done" ] || [ "$(ls "$work/out" | grep -c PK-MAN)" -ge 2 ] && break
  sleep 0.1
done
tmux -L "$socket" send-keys 0
sleep 2

# The names of every function run, the programs' own (C++) names first.
cat "$work/out"/* | sed -n -E 's/^c?fn=\([0-9]+\) (.*)$/\1/p' | sed -E "s/'[0-9]+$//" |
  grep -v -E '^(0x[0-9a-f]+|\(below main\))$' | sort -u >"$work/names"
{
  grep '^_ZN3spc' "$work/names" || true
  grep -v '^_ZN3spc' "$work/names" || true
} >"$root/programs/start-order.txt"
echo "$(wc -l <"$root/programs/start-order.txt") functions in programs/start-order.txt" \
  "from $(ls "$work/out" | wc -l) profiles"
