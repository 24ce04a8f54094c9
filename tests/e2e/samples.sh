#!/usr/bin/env bash
# The samples level in a real 80 x 25 terminal on the demo data set: the samples menu, a
# sample range, samples imported into PK-ENT from a CSV file, the report started with them,
# and the translation written by PK-BASE and read back by a DBF and a CSV reader.
source "$(dirname "$0")/tmux_helpers.sh"
e2e_init "$1"

"$E2E_BIN/spc_demo" "$E2E_DIR" || e2e_fail "the demo data set was not made"
printf 'DATE,TIME,COMMENT,LENGTH\r\n04-01-2000,08:00,"LOT 9, A",25.001\r\n4/2/00,9:15,,25.003\r\n' \
  >"$E2E_DIR/NEW.CSV"

e2e_start 80 25 tmux-256color '"$BIN/PK-MAN"; echo "EXITED-$?"'
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 1
e2e_wait_for "PRODUCT MENU"
# Product 4, the gauge block; its study 1 on the samples menu.
e2e_keys 2 Enter
e2e_wait_for "ALL PRODUCTS LISTED"
e2e_keys 4 Enter
e2e_wait_for "PRODUCT: GAUGE BLOCK"
e2e_keys PgDn
e2e_wait_for "STUDY MENU"
e2e_keys PgDn
e2e_wait_for "SAMPLES MENU"
e2e_wait_for "CHAR. MEAS. : BLOCK LENGTH"

# Two samples imported in the entry program, and back to the samples menu.
e2e_keys 1 Enter
e2e_wait_for "SAMPLE DATA ENTRY"
e2e_keys F3
e2e_wait_for "CSV FILE TO IMPORT:"
e2e_keys NEW.CSV Enter
e2e_wait_for "2 SAMPLES IMPORTED."
e2e_wait_for "   32 04-02-2000 09:15 T"
e2e_keys F2
e2e_wait_for "SAMPLES MENU"

# The last two samples as the range; the report program shows exactly those.
e2e_keys 3 Enter
e2e_wait_for "REPORT - SAMPLE SELECTION"
e2e_keys F3
e2e_wait_for "Start Date:"
e2e_keys "04-01-2000" Enter "04-02-2000" F4
e2e_wait_for "SAMPLES MENU"
e2e_keys PgDn
e2e_wait_for "REPORT SELECTION"
e2e_wait_for "SAMPLES    31 TO    32"
e2e_keys 1 Enter
e2e_wait_for "25.001"
e2e_wait_for "25.003"
[[ $(e2e_screen | sed -n 9p) == "    2     04-02-2000"*"25.003         0.002"* ]] ||
  e2e_fail "row 2 of the data table: $(e2e_screen | sed -n 9p)"
e2e_keys F2
e2e_wait_for "REPORT SELECTION"
e2e_keys F2
e2e_wait_for "SAMPLES MENU"

# The range chosen before the report is still in force after it: the translation writes it.
e2e_keys 7 Enter
e2e_wait_for "dBASE/Lotus TRANSLATION"
e2e_keys F1
e2e_wait_for "FILES WRITTEN INTO"
e2e_wait_file TRANSLAT/P4S1C1.DBF
rows=$(/usr/bin/python3 -c 'import sys
from dbfread import DBF
t = list(DBF(sys.argv[1]))
print(len(t), t[-1]["DATE"], t[-1]["VALUE"])' "$E2E_DIR/TRANSLAT/P4S1C1.DBF") ||
  e2e_fail "the dBASE file does not read"
[ "$rows" = "2 04-02-2000 25.003" ] || e2e_fail "dBASE rows: $rows"
# The CSV of the same range, every characteristic, as a spreadsheet reads it.
e2e_wait_file TRANSLAT/P4S1.CSV
csv=$(/usr/bin/python3 -c 'import csv, sys
rows = [r for r in csv.reader(open(sys.argv[1], newline="")) if not r[0].startswith("#")]
print("|".join(",".join(r[i] for i in (0, 1, 3, 4, 5, 6)) for r in rows))' \
  "$E2E_DIR/TRANSLAT/P4S1.CSV") || e2e_fail "the CSV file does not read"
[ "$csv" = "SAMPLE,DATE,COMMENT,C1 FLAG,C1 READING1,C1 MRANGE|31,04-01-2000,LOT 9, A,T,25.001,|32,04-02-2000,,T,25.003,0.002" ] ||
  e2e_fail "CSV lines: $csv"
e2e_keys F2
e2e_wait_for "SAMPLES MENU"
e2e_keys F10
e2e_wait_for "ARE YOU SURE? Y/N"
e2e_keys y
e2e_wait_for "SPC PACKAGE MENU"
e2e_keys 0
e2e_wait_for "EXITED-0"
echo "samples: ok"
