// The data manager's current product, characteristic and study between its program state and
// the data store: the store's calls take record numbers and records; these take them from the
// product, study and characteristic the shared block names, and put what they read back into
// the program state. A failure the trap lets go on leaves memory as it was.
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"
#include "store/data_store.h"
#include "store/product_record.h"
#include "store/purge_files.h"
#include "store/records.h"

namespace spc {

// A store handle on the volume the shared block names, reporting to the program's trap.
DataStore StoreOf(Pc& pc, ManagerState& s);

// The product in memory as a library record, and a record taken into memory.
ProductRecord ProductInMemory(const ManagerState& s);
void TakeProduct(ManagerState& s, const ProductRecord& p);
// The current characteristic: its record fields in the shared block with the gauge settings.
Characteristic CurrentCharacteristic(const ManagerState& s);
void SetCurrentCharacteristic(ManagerState& s, const Characteristic& c);
// The study user fields of the shared block as a study header.
StudyHeader StudyHeaderInMemory(const ManagerState& s);

// Closes file 1 and opens the product library of the current volume as file 1.
void OpenLibrary(Pc& pc, ManagerState& s);
// Closes file 2 and opens the characteristic file of the current product as file 2; a
// missing file is created empty.
void OpenCharacteristicFile(Pc& pc, ManagerState& s);
// Record p (the current product) of file 1 into the product in memory.
void ReadProduct(Pc& pc, ManagerState& s);
// The product in memory written as record p, keeping the bytes from offset 69 on. Record
// count + 1 appends.
void WriteProduct(Pc& pc, ManagerState& s);
// Record p of file 1 as it stands, without touching the product in memory (for lists).
ProductRecord ReadProductRecord(Pc& pc, ManagerState& s, int product);
// Records in file 1.
int CountProducts(Pc& pc, ManagerState& s);
// Record k (the current characteristic) of file 2 into the current characteristic.
void ReadCharacteristic(Pc& pc, ManagerState& s);
// The current characteristic written as record k of file 2.
void WriteCharacteristic(Pc& pc, ManagerState& s);
// Record k of file 2 as it stands, without touching the current characteristic (for lists).
Characteristic ReadCharacteristicRecord(Pc& pc, ManagerState& s, int characteristic);

// Closes file 3 and opens the sample file of the current study (or of `study`) as file 3,
// with the record length of the product's number of characteristics.
void OpenSampleFile(Pc& pc, ManagerState& s);
void OpenSampleFile(Pc& pc, ManagerState& s, int study);
// On the open sample file: record 1 into the study user fields of the shared block.
void ReadStudyHeader(Pc& pc, ManagerState& s);
// On the open sample file: record 1 with its user fields set from the shared block.
void WriteStudyHeader(Pc& pc, ManagerState& s);
// On the open sample file: NS.
int CountSamples(Pc& pc, ManagerState& s);
// On the open sample file: the fields of record 1, leaving memory alone (the study list).
StudyHeader ReadStudyHeaderRecord(Pc& pc, ManagerState& s);
// On the open sample file: sample k read, and record k + 1 written with its fields replaced.
SampleRecord ReadSampleRecord(Pc& pc, ManagerState& s, int sample);
void WriteSampleRecord(Pc& pc, ManagerState& s, int sample, const SampleRecord& record);
// On the open sample file: the sample date of record 2, and whether it is the "DLT" mark.
std::string ReadMarkerText(Pc& pc, ManagerState& s);
bool IsDeletedStudy(Pc& pc, ManagerState& s);
// Opens the sample file of `study` and tells whether record 2 carries the deleted-study
// mark; the file stays open as file 3.
bool IsDeletedStudy(Pc& pc, ManagerState& s, int study);
// Closes file 3 and deletes the sample file of the current study (or of `study`).
void RemoveSampleFile(Pc& pc, ManagerState& s);
void RemoveSampleFile(Pc& pc, ManagerState& s, int study);
// Empties the study user fields in memory, opens (creating) the sample file of the current
// study and writes its header. File 3 stays open.
void CreateEmptyStudy(Pc& pc, ManagerState& s);
// Replaces the current study's sample file by an empty, "DLT"-marked study; closes file 3.
void MarkStudyDeleted(Pc& pc, ManagerState& s);

// Deletes the current study's corrective action file with what an interrupted purge of it
// left, so that new samples under its number show no old codes.
void RemoveCorrectiveFiles(Pc& pc, ManagerState& s);

// The label of the current volume into s.volume_label, and s.volume_label saved as it.
void LoadVolumeLabel(Pc& pc, ManagerState& s);
void SaveVolumeLabel(Pc& pc, ManagerState& s);

// Saves the new product that the product screen put into memory (name, identification,
// user field labels, number of characteristics) with the characteristic table: a "DLT"
// record chosen in the selection is reused, else the record is appended. Writes the record,
// the empty sample file of study 1 and one characteristic record per characteristic, whose
// control limits start as calculated. Afterwards study 1 and characteristic 1 are current and
// all files are closed; the caller refreshes the headers. False, with nothing written or
// changed, when the library already holds the most records a product number can count.
bool CreateProduct(Pc& pc, ManagerState& s);

// The most products a library and the most studies a product can hold: their numbers are
// 16-bit.
inline constexpr int kMaxProducts = 32767;
inline constexpr int kMaxStudies = 32767;

// Deletes the current product: its characteristic file (a missing one is passed over), the
// sample files of studies 1 to its study count, and its record, which becomes "DLT" with a
// blank name and identification and no characteristics or studies. The user field labels,
// readings per sample and report settings in memory are written with it. Afterwards the
// current product number is 0 and the status empty; the caller clears the rest of the
// product from memory.
void DeleteProduct(Pc& pc, ManagerState& s);

}  // namespace spc
