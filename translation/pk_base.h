// PK-BASE, the translation program of the package: started by the data manager with the
// shared block (hand-off code 3), it writes the retrieved samples of the block's
// characteristic as a dBASE III file, and the samples of the block's range with every
// characteristic of the product as a CSV file that PK-ENT imports, into a folder the user
// names; then it hands the block back with code 3.
#pragma once

#include <string>
#include <vector>

#include "platform/pc.h"
#include "store/data_store.h"
#include "store/records.h"
#include "store/sample_file.h"
#include "store/shared_block.h"

namespace spc {

void PkBaseMain(Pc& pc);

// The name of the dBASE file: "P" product "S" study "C" characteristic (P12S3C1).
std::string TranslationFileBase(const SharedBlock& b);
// The name of the CSV file, which holds every characteristic: "P" product "S" study (P12S3).
std::string TranslationCsvBase(const SharedBlock& b);

// The samples a CSV covers: the product's characteristics and the sample records of the range.
struct StudySamples {
  std::vector<Characteristic> characteristics;  // characteristic c at [c - 1]
  int first = 1;                                // the sample number of records[0]
  std::vector<SampleRecord> records;
};

// The characteristics of the block's product and its study's samples from the range's first
// to the retrieval's end (store/retrieval.h), no further than the sample file holds, read
// through the store. Leaves the files closed.
StudySamples ReadStudySamples(DataStore& store, const SharedBlock& b);

// The CSV of the samples (store/sample_export.h, docs/translation.md): notes on the product,
// the study, the range and each characteristic (name, units, tolerance, control limits); the
// heading; then one line per sample that gives any characteristic a row by the retrieval's
// rules (the block's deleted samples display): its number, date, time and comment, and per
// characteristic its flag, readings 1..R and moving range (empty where it has none; readings
// and moving range empty where the sample gives that characteristic no row). Numbers with
// each characteristic's digits right of the point; lines ended by CR LF.
std::string TranslationCsv(const SharedBlock& b, const StudySamples& study);

// Writes the dBASE III file of the block's retrieved rows at a host path ending in ".dbf" (the name
// the library gives its files), through shapelib: fields ROW, DATE, TIME, COMMENT, FLAG,
// READING1..READINGR, VALUE, MRANGE, texts in code page 437. False when the library could not
// create or write it.
// `date` (mm-dd-yyyy) is the day the header records as the file's last update.
bool WriteTranslationDbf(const std::string& host_path, const SharedBlock& b,
                         const std::string& date);

}  // namespace spc
