// Every program of the package: its name, its entry, what it is and its options of its own
// (as --help shows them). The build reads this list too (one executable per line), so a
// program is added here and nowhere else.
// SPC_PROGRAM(name, entry, summary, options), one line each.
// clang-format off
SPC_PROGRAM("IRX-MAN", IrxManMain, "the data manager: products, characteristics, studies, samples, control limits, batch reports", "")
SPC_PROGRAM("IRX-REPA", IrxRepaMain, "the report program: data table, control chart, printing (started by the data manager)", "")
SPC_PROGRAM("CALXFER", CalXferMain, "transfers gage-study results into a calibration data base (started by a gage study)", "")
SPC_PROGRAM("PK-MAN", PkManMain, "the package menu: starts the programs of the package, and sets up SP.DAT", "")
SPC_PROGRAM("PK-ENT", PkEntMain, "sample data entry and CSV import (started by the data manager)", "")
SPC_PROGRAM("PK-BASE", PkBaseMain, "dBASE and CSV translation of a study (started by the data manager)", "")
SPC_PROGRAM("ZONEMULT", ZoneMultMain, "zone analysis and multi charts (started by the data manager)", "")
SPC_PROGRAM("PK-STA", PkStaMain, "the status report of a volume", "")
SPC_PROGRAM("PK-CAP", PkCapMain, "histogram, capability report and normal probability plot (started by the report program)", "")
SPC_PROGRAM("CHARTPLT", ChartPltMain, "the moving range chart as PDF and SVG (started by the report program)", "")
SPC_PROGRAM("GR-QUICK", GrQuickMain, "gage study, short (range) method", "[--import FILE [--tolerance T] [--process-sigma S] --print]")
SPC_PROGRAM("GR-FULL", GrFullMain, "gage study, long method: average and range, and ANOVA", "[--import FILE [--tolerance T] --print]")
SPC_PROGRAM("GR-BIAS", GrBiasMain, "gage study, gage accuracy (bias)", "[--import FILE --reference R [--tolerance T] [--process-sigma S] --print]")
SPC_PROGRAM("GR-SLOPE", GrSlopeMain, "gage study, gage linearity", "[--import FILE [--tolerance T] [--process-sigma S] --print]")
SPC_PROGRAM("GAGE-LIB", GageLibMain, "the calibration gage library: the gages of CALGAGES and their transfers", "")
// clang-format on
