/*
 * Holds a fixed table that turns a place number from an error message into words: which program of
 * the package was running and what it was doing. Code that fails knows just its Place and passes
 * PlaceNumber of it to the trap; the texts here serve for explaining that number afterwards. The
 * table is built at compile time and handed out read-only through AllPlaces, so it needs no set-up
 * call and keeps no changing state. A product library that cannot be opened, for example, reports
 * 300, and the row of kOpenLibrary gives IRX-MAN and the opening of IRX-LIB.
 */
#include "store/places.h"

namespace spc {
namespace {

// A row carries the enumerator and not a typed number, so its number comes from the header and
// cannot drift from what the trap receives. Find a row by comparing its place field, never by
// using the number as an index: the numbers have gaps, so row 0 is 100, row 1 is 110 and row 3 is
// 120. Similar operations keep separate rows per program: opening the characteristic file is 310
// in IRX-MAN but 420 in PK-ENT. Give a new row its three values, since a text left out would still
// compile and be a null pointer.
constexpr PlaceInfo kPlaces[] = {
    {Place::kReadSystemParameters, "IRX-MAN", "reading SP.DAT at start-up"},
    {Place::kMakeFamilyDir, "IRX-MAN", "creating the family data directory at start-up"},
    {Place::kMakeVolumeDir, "IRX-MAN", "creating the volume directory at start-up"},
    {Place::kVolumeLabelFile, "IRX-MAN", "reading or writing the volume label file VOL-LBL"},
    {Place::kCreateVolumeLabels, "IRX-MAN", "writing the ten blank labels of a new VOL-LBL"},
    {Place::kReadVolumeLabel, "IRX-MAN", "reading the label of the current volume from VOL-LBL"},
    {Place::kSaveVolumeLabel, "IRX-MAN", "writing the label of the current volume to VOL-LBL"},
    {Place::kStartPackageMenu, "IRX-MAN", "starting the package menu PK-MAN"},
    {Place::kStartProgram, "IRX-MAN", "starting another program of the package"},
    {Place::kWriteStatusHandoff, "IRX-MAN", "writing PK-TMP for the status report"},
    {Place::kDosShell, "IRX-MAN", "running the DOS shell"},
    {Place::kChangeVolumeFamilyDir, "IRX-MAN",
     "creating the family data directory on a change of volume"},
    {Place::kChangeVolumeDir, "IRX-MAN", "creating the volume directory on a change of volume"},
    {Place::kOpenLibrary, "IRX-MAN", "opening the product library IRX-LIB of the volume"},
    {Place::kReadProduct, "IRX-MAN", "reading a product record of the product library"},
    {Place::kWriteProduct, "IRX-MAN", "writing a product record of the product library"},
    {Place::kCountProducts, "IRX-MAN",
     "finding the length of the product library to count its products"},
    {Place::kOpenCharacteristicFile, "IRX-MAN", "opening the characteristic file of a product"},
    {Place::kReadCharacteristic, "IRX-MAN", "reading a characteristic record"},
    {Place::kWriteCharacteristic, "IRX-MAN", "writing a characteristic record"},
    {Place::kDeleteCharacteristicFile, "IRX-MAN", "deleting the characteristic file of a product"},
    {Place::kOpenSampleFile, "IRX-MAN", "opening the sample file of a study"},
    {Place::kReadStudyHeader, "IRX-MAN", "reading the study header (record 1 of the sample file)"},
    {Place::kWriteStudyHeader, "IRX-MAN", "writing the study header (record 1 of the sample file)"},
    {Place::kReadSampleRecord, "IRX-MAN", "reading a sample record of the sample file"},
    {Place::kWriteSampleRecord, "IRX-MAN", "writing a sample record (or the deleted-study marker)"},
    {Place::kCountSamples, "IRX-MAN", "finding the length of the sample file to count its samples"},
    {Place::kReadDeletedMarker, "IRX-MAN",
     "reading record 2 of the sample file for the deleted-study marker"},
    {Place::kDeleteSampleFile, "IRX-MAN", "deleting the sample file of a study"},
    {Place::kEntryOpenCharacteristicFile, "PK-ENT", "opening the characteristic file of the product"},
    {Place::kEntryReadCharacteristic, "PK-ENT", "reading a characteristic record"},
    {Place::kEntryOpenSampleFile, "PK-ENT", "opening the sample file of the study"},
    {Place::kEntryReadSample, "PK-ENT", "reading a sample record"},
    {Place::kEntryWriteSample, "PK-ENT", "writing a sample record"},
    {Place::kEntryCountSamples, "PK-ENT", "finding the length of the sample file to count its samples"},
    {Place::kEntryOpenCorrectiveFile, "PK-ENT", "opening the corrective action file of the study"},
    {Place::kEntryReadCorrective, "PK-ENT", "reading a corrective action record"},
    {Place::kEntryWriteCorrective, "PK-ENT", "writing a corrective action record"},
    {Place::kEntryReadImportFile, "PK-ENT", "reading the CSV file of an import"},
    {Place::kEntryHandBack, "PK-ENT", "starting the data manager again"},
    {Place::kTranslationMakeFolder, "PK-BASE", "creating the folder the translation writes into"},
    {Place::kTranslationWriteDbf, "PK-BASE", "writing the dBASE file of the translation"},
    {Place::kTranslationWriteCsv, "PK-BASE", "writing the CSV file of the translation"},
    {Place::kTranslationHandBack, "PK-BASE", "starting the data manager again"},
    {Place::kTestTranslationProgram, "IRX-MAN", "testing that PK-BASE.EXE exists before the translation"},
    {Place::kCapPrint, "PK-CAP", "printing the capability report"},
    {Place::kCapPrintScreen, "PK-CAP", "printing the graphics screen (histogram or plot)"},
    {Place::kCapStartProgram, "PK-CAP", "starting the data manager or the report program again"},
    {Place::kTransferMakeDir, "CALXFER", "creating the directory to test that it exists"},
    {Place::kTransferRemoveDir, "CALXFER", "removing the directory the existence test created"},
    {Place::kTransferTestGageLibrary, "CALXFER", "testing that the gage library CALGAGES exists"},
    {Place::kTransferOpenGageLibrary, "CALXFER", "opening the gage library CALGAGES"},
    {Place::kTransferReadGage, "CALXFER", "reading a gage record of CALGAGES"},
    {Place::kTransferRewriteGage, "CALXFER", "rewriting a gage record to enable transfers"},
    {Place::kTransferOpenTransferFile, "CALXFER", "opening the transfer file CALX-n of a gage"},
    {Place::kTransferWriteTransfer, "CALXFER", "writing the records of a transfer to CALX-n"},
    {Place::kTransferStartStudy, "CALXFER", "starting the gage-study program again"},
};

}  // namespace

// The span is a view and owns nothing. It may be kept for as long as the program runs, because the
// table and its string literals have static storage. Callers cannot alter the rows through it, and
// repeated calls return the same rows in the same order without copying them.
std::span<const PlaceInfo> AllPlaces() {
  // The array converts to a span that takes its length from the array type, so a row added above
  // is included without a count to update.
  return kPlaces;
}

}  // namespace spc
