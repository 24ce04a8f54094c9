// Writes the seed inputs of the fuzz targets from the package's own encoders.
// Usage: make_seeds CORPUS_DIR (one folder per target below it).
#include <filesystem>
#include <fstream>
#include <string>

#include "manager/state/current_records.h"
#include "store/characteristic_record.h"
#include "store/file_names.h"
#include "store/product_record.h"
#include "store/sample_file.h"
#include "store/shared_block.h"
#include "store/transfer_block.h"

namespace {

// Makes the folder when it is absent and replaces a seed of the same name. Binary mode keeps the
// CR LF pairs and zero bytes as given.
void Put(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

}  // namespace

// A call without exactly one folder ends with 2 before anything is written.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::filesystem::path root = argv[1];

  spc::ProductRecord product;
  product.name = "SHAFT";
  std::string record(100, ' ');
  spc::EncodeProductRecord(record, product);
  Put(root / "fuzz_records", "product", std::string(1, '\x03') + record);
  spc::Characteristic c;
  c.name = "DIAMETER";
  c.digits_left = 3;
  c.digits_right = 2;
  // Blanks the string again, so that nothing of the product record can stay in this one.
  record.assign(100, ' ');
  spc::EncodeCharacteristicRecord(record, c);
  Put(root / "fuzz_records", "characteristic", std::string(1, '\x01') + record);
  record.assign(static_cast<size_t>(spc::SampleRecordLength(2)), ' ');
  spc::SampleRecord sample;
  spc::EncodeSampleRecord(record, sample);
  Put(root / "fuzz_records", "sample", std::string(1, '\x02') + record);

  spc::SharedBlock block;
  block.volume_letter = "A";
  block.family_code = "IRX";
  block.product_number = 1;
  block.retrieved_count = 3;
  Put(root / "fuzz_blocks", "shared", "\x01" + spc::EncodeSharedBlock(block));
  spc::TransferBlock transfer;
  transfer.default_directory = "C:\\CAL";
  transfer.result_a = "EV 0.0123";
  Put(root / "fuzz_blocks", "transfer",
      std::string(1, '\x00') + spc::EncodeTransferBlock(transfer));

  Put(root / "fuzz_texts", "spdat",
      "\x00"
      "C:\\SPC\\\r\nC\r\nM\r\n\"ACME, INC.\"\r\n");
  // The literal is split after its first byte because a hex escape takes every hex digit that
  // follows: joined, \x01 and the C of the path would become the single byte 0x1C.
  Put(root / "fuzz_texts", "results",
      "\x01"
      "C:\\CAL\n\n\nN\n1\n\nEV 1\nAV 2\nRR 3\nPV 4\nTV 5\n12.5\n");
  Put(root / "fuzz_texts", "number",
      "\x02"
      "-12.5E+03abc");
  Put(root / "fuzz_texts", "mask",
      "\x03"
      "###.## \\  \\ &12.345");
  Put(root / "fuzz_texts", "keys",
      "\x04"
      "\"abc\" F1 Ctrl+Right \"1.5\" Enter PgDn");

  // The length is given because a C string would stop at the leading zero, which is even and so
  // chooses the key decoder. The \xff ends a piece right after a lone escape, so the decoder is
  // asked to take that escape as it stands.
  Put(root / "fuzz_terminal_keys", "csi",
      std::string("\x00\x1b[1;5Ca\xc3\xa9\x1b\xff\x1bOP\x1b[?1;2c", 22));
  Put(root / "fuzz_dos_paths", "path", "C:\\SPC\\IRXA\\..\\..\\..\\IRX-LIB.A");
  Put(root / "fuzz_dos_paths", "relative", "irxa\\irx1-1.dat");
  return 0;
}
