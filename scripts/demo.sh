#!/usr/bin/env bash
# Builds the package and starts its menu on a demo data set in demo-run/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build
bin=$PWD/build/bin
mkdir -p demo-run
# The demo data set (SP.DAT with the data root C:\SPC\, that is SPC/ in demo-run/, and a few
# products with studies) is made once, by the package's own store code.
if [ ! -f demo-run/SP.DAT ]; then
  "$bin/spc_demo" demo-run
fi
cd demo-run
exec "$bin/PK-MAN"
