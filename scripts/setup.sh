#!/usr/bin/env bash
# Installs what the build needs on a Debian machine; does nothing when it is all there.
set -euo pipefail
packages=(cmake ninja-build g++ libncurses-dev libgtest-dev tmux locales
  libcairo2-dev libpng-dev libshp-dev libsixel-dev console-setup-linux
  poppler-utils fonts-dejavu-core cups-client python3-dbfread clang-14 libclang-rt-14-dev)
# scripts/check-layers.sh reads the tracked files and the allowed edges with these.
packages+=(git python3)
# scripts/check-format.sh: the clang-format of the clang above.
packages+=(clang-format-14)
# lld links the programs in the start order; valgrind finds it (scripts/start-order.sh).
packages+=(lld valgrind)
# strace counts the processes a chain of programs starts (tests/e2e/in_process_chain.sh).
packages+=(strace)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
