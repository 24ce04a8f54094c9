// Store operations on the product library (file 1) and the characteristic file (file 2) of
// the current volume and product. Every file operation runs under the program's trap; a
// failure the trap lets go on leaves memory as it was.
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"
#include "store/product_record.h"
#include "store/records.h"

namespace spc {

// Closes file 1 and opens the product library of the current volume as file 1.
void OpenLibrary(Pc& pc, ManagerState& s);
// Closes file 2 and opens the characteristic file of the current product as file 2; a
// missing file is created empty.
void OpenCharacteristicFile(Pc& pc, ManagerState& s);

// Record p (the current product) of file 1 into the product in memory.
void ReadProduct(Pc& pc, ManagerState& s);
// Record p of file 1 read, its known fields replaced from the product in memory and written
// back, so that the bytes from offset 69 on survive. Record count + 1 appends.
void WriteProduct(Pc& pc, ManagerState& s);
// Record p of file 1 as it stands, without touching the product in memory (for lists);
// zero bytes past the end.
ProductRecord ReadProductRecord(Pc& pc, ManagerState& s, int product);
// Records in file 1: its length / 100, rounded to the nearest.
int CountProducts(Pc& pc, ManagerState& s);

// Record k (the current characteristic) of file 2 into the current characteristic.
void ReadCharacteristic(Pc& pc, ManagerState& s);
// Record k of file 2 read, every field replaced from the current characteristic, written.
void WriteCharacteristic(Pc& pc, ManagerState& s);

// Record k of file 2 as it stands, without touching the current characteristic (for lists).
Characteristic ReadCharacteristicRecord(Pc& pc, ManagerState& s, int characteristic);

// The current characteristic: its record fields in the shared block with the gauge settings.
Characteristic CurrentCharacteristic(const ManagerState& s);
void SetCurrentCharacteristic(ManagerState& s, const Characteristic& c);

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
