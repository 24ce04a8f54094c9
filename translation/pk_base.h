// PK-BASE, the translation program of the package: started by the data manager with the
// shared block (hand-off code 3), it writes the retrieved samples of the block as a dBASE III
// file and as a CSV file into a folder the user names, then hands the block back with code 3.
#pragma once

#include <string>

#include "platform/pc.h"
#include "store/shared_block.h"

namespace spc {

void PkBaseMain(Pc& pc);

// The name both files share: "P" product "S" study "C" characteristic (P12S3C1).
std::string TranslationFileBase(const SharedBlock& b);

// The CSV form of the retrieved rows: a heading line, then per row its number, date, time,
// comment, flag, readings 1..R, individual value and moving range, each line ended by CR LF;
// numbers with the characteristic's digits right of the point.
std::string TranslationCsv(const SharedBlock& b);

// Writes the dBASE III file of the retrieved rows at a host path ending in ".dbf" (the name
// the library gives its files), through shapelib: fields ROW, DATE, TIME, COMMENT, FLAG,
// READING1..READINGR, VALUE, MRANGE, texts in code page 437. False when the library could not
// create or write it.
// `date` (mm-dd-yyyy) is the day the header records as the file's last update.
bool WriteTranslationDbf(const std::string& host_path, const SharedBlock& b,
                         const std::string& date);

}  // namespace spc
