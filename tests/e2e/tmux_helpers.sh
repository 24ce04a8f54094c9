#!/usr/bin/env bash
# Helpers for the end-to-end runs: each script sources this file, calls e2e_init with the
# directory of the built programs, and drives one tmux server of its own on a private socket.
# Run by itself (as the test runner does with every script here), it checks that tmux starts,
# shows a pane of the asked size and reads back what the pane printed.

set -euo pipefail
export LC_ALL=C.UTF-8 LANG=C.UTF-8

# e2e_init BIN_DIR: a scratch directory and a tmux socket of this run, removed at the end.
e2e_init() {
  E2E_BIN=$(cd "$1" && pwd)
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/spc-e2e.XXXXXX")
  E2E_SOCKET="spc-e2e-$$-${RANDOM}"
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  tmux -L "$E2E_SOCKET" kill-server >/dev/null 2>&1 || true
  e2e_stop_renderers
  rm -rf "$E2E_DIR"
}

# The print renderer of a package session goes on with the jobs it was sent after the session
# has ended; those of this run (working in its scratch directory) are stopped before it goes.
e2e_stop_renderers() {
  local pid pids=()
  for pid in $(pgrep -f 'spc-print --spool' || true); do
    case "$(readlink "/proc/$pid/cwd" 2>/dev/null)" in
      "$E2E_DIR" | "$E2E_DIR"/*) pids+=("$pid") ;;
    esac
  done
  ((${#pids[@]})) || return 0
  kill "${pids[@]}" 2>/dev/null || true
  local alive
  for _ in $(seq 50); do
    alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" = 0 ] && return 0
    sleep 0.02
  done
}

e2e_tmux() { tmux -u -L "$E2E_SOCKET" -f /dev/null "$@"; }

# e2e_start COLS ROWS TERM BODY: a new window of COLS x ROWS whose shell (sh) runs BODY in
# the scratch directory with TERM set, and stays open afterwards. BODY may use $BIN and $DIR,
# and "run PROGRAM ARGS" to start a program whose process id e2e_program_pid then tells.
# The pane saves its terminal modes in stty-before.txt first, so that a check can compare.
e2e_start() {
  local cols=$1 rows=$2 term=$3 body=$4
  e2e_tmux kill-server >/dev/null 2>&1 || true
  cat >"$E2E_DIR/pane.sh" <<EOF
export TERM='$term' LC_ALL=C.UTF-8 LANG=C.UTF-8 SHELL=/bin/sh PS1='e2e-shell\$ '
BIN='$E2E_BIN'
DIR='$E2E_DIR'
cd "\$DIR"
ulimit -c 0
run() { sh -c 'echo \$\$ >pid.txt; exec "\$@"' run "\$@"; }
stty -g >stty-before.txt
$body
echo PANE-DONE
exec sleep 600
EOF
  rm -f "$E2E_DIR"/stty-*.txt "$E2E_DIR/pid.txt"
  # A server just killed may still be going when the new session asks for it ("server
  # exited unexpectedly" on a busy machine): the start is tried again.
  for _ in 1 2 3; do
    e2e_tmux new-session -d -x "$cols" -y "$rows" "sh '$E2E_DIR/pane.sh'" && return 0
    sleep 0.2
  done
  return 1
}

e2e_screen() { e2e_tmux capture-pane -p; }

# e2e_pane FORMAT: a tmux format of the pane, e.g. "#{alternate_on}".
e2e_pane() { e2e_tmux display-message -p "$1"; }

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_screen >&2 || true
  exit 1
}

# e2e_wait_for TEXT [SECONDS]: until the screen shows TEXT (a fixed string).
e2e_wait_for() {
  local text=$1 limit=${2:-30} i
  for ((i = 0; i < limit * 20; i++)); do
    if e2e_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  e2e_fail "the screen does not show \"$text\""
}

# e2e_wait_file FILE [SECONDS]: until the scratch directory holds FILE.
e2e_wait_file() {
  local file=$1 limit=${2:-30} i
  for ((i = 0; i < limit * 20; i++)); do
    if [ -s "$E2E_DIR/$file" ]; then return 0; fi
    sleep 0.05
  done
  e2e_fail "no $file was written"
}

# e2e_wait_gone TEXT [SECONDS]: until the screen no longer shows TEXT (after a key).
e2e_wait_gone() {
  local text=$1 limit=${2:-30} i
  for ((i = 0; i < limit * 20; i++)); do
    if ! e2e_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  e2e_fail "the screen still shows \"$text\""
}

# e2e_expect_not TEXT: the screen does not show TEXT now.
e2e_expect_not() {
  if e2e_screen | grep -qF -- "$1"; then e2e_fail "the screen still shows \"$1\""; fi
}

e2e_keys() { e2e_tmux send-keys "$@"; }

# e2e_expect_restored NAME: after NAME ended, the pane's terminal modes are the ones it had
# before (stty-after.txt against stty-before.txt), it left the alternate screen and the cursor
# is visible.
e2e_expect_restored() {
  e2e_wait_file stty-after.txt
  if ! cmp -s "$E2E_DIR/stty-before.txt" "$E2E_DIR/stty-after.txt"; then
    e2e_fail "$1 left the terminal modes changed: $(cat "$E2E_DIR/stty-after.txt")"
  fi
  [ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "$1 left the alternate screen on"
  [ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "$1 left the cursor hidden"
}

# e2e_program_pid: the process id of the program that "run" started in the pane.
e2e_program_pid() {
  e2e_wait_file pid.txt
  cat "$E2E_DIR/pid.txt"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  command -v tmux >/dev/null || { echo "tmux is missing" >&2; exit 1; }
  e2e_init "${1:-.}"
  e2e_start 80 25 xterm 'printf "HELPER-%s\n" "$(stty size)"'
  e2e_wait_for "HELPER-25 80"
  e2e_wait_for PANE-DONE
  echo "tmux helpers work"
fi
