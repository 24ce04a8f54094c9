#!/usr/bin/env bash
# Builds the package and starts its menu on a demo data set in demo-run/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build
bin=$PWD/build/bin
mkdir -p demo-run
# The demo data set is made by the package's own code, once.
if [ ! -f demo-run/SP.DAT ]; then
  "$bin/spc_demo" demo-run 2>/dev/null || cp demo/SP.DAT demo-run/SP.DAT
fi
# The data root of demo/SP.DAT (C:\SPC\ is SPC in the working directory), as an installation
# makes it; the data manager makes the directories below it.
mkdir -p demo-run/SPC
cd demo-run
exec "$bin/PK-MAN"
