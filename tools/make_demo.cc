// Makes the demo data set: SP.DAT and a few products with characteristics of each
// tolerancing type and studies with samples (deleted and skipped ones among them, a study of
// 130 samples, corrective action codes, a deleted study and a characteristic whose values are
// all equal), written through the package's own store code.
// Usage: spc_demo DIRECTORY
#include <cmath>
#include <filesystem>
#include <iostream>

#include "manager/state/current_records.h"
#include "manager/state/manager_state.h"
#include "platform/dos_files.h"
#include "platform/headless.h"
#include "platform/trap.h"
#include "store/corrective_record.h"
#include "store/file_names.h"
#include "store/sample_file.h"
#include "tools/store_machine.h"
#include "tools/tool_options.h"

namespace spc {
namespace {

Characteristic Bilateral(const char* name, const char* units, float value, float tol, int left,
                         int right) {
  Characteristic c;
  c.name = name;
  c.units = units;
  c.specified_value = value;
  c.tolerance_plus = tol;
  c.tolerance_minus = tol;
  c.digits_left = static_cast<int16_t>(left);
  c.digits_right = static_cast<int16_t>(right);
  c.base_value = 0;
  c.multiplier = 1;
  return c;
}

// Passing kNotSpecified as the value is what marks a characteristic as one-sided for AddSamples.
// The limit is stored as it stands, not as a distance from a value: FLATNESS gets tolerance_plus
// 0.1 and an unspecified tolerance_minus.
Characteristic OneSided(const char* name, const char* units, float limit, bool upper, int left,
                        int right) {
  Characteristic c = Bilateral(name, units, kNotSpecified, 0, left, right);
  c.tolerance_plus = upper ? limit : kNotSpecified;
  c.tolerance_minus = upper ? kNotSpecified : limit;
  return c;
}

// The table in MakeDemo fills this by position, so a new field belongs at the end, with a default.
// MakeProduct looks at long_study and deleted_last only for studies from 2 up, so neither can
// apply to the first study, and a long_study of 0 matches none.
struct DemoProduct {
  const char* name;
  const char* id;
  const char* labels[3];
  std::vector<Characteristic> characteristics;
  int studies;
  int long_study = 0;         // this study holds more samples than one report takes
  bool constant = false;      // every value equal: no spread at all
  bool deleted_last = false;  // the last study is deleted
};

// Sample values around a centre with a slow drift and a repeating wobble.
float Reading(float centre, float spread, int sample, int characteristic) {
  // Nothing here is random, so each run gives the same readings. The wobble stays within one
  // spread either way, and the last term climbs from 0 to 0.08 of a spread, then starts over at
  // every fifth sample.
  float wobble = std::sin(static_cast<float>(sample * 7 + characteristic * 3)) * spread;
  return centre + wobble + spread * 0.02f * static_cast<float>(sample % 5);
}

// Fills the study that s currently names, so the study number must be set before the call. The
// sample file is opened and closed here.
void AddSamples(Pc& pc, ManagerState& s, const std::vector<Characteristic>& chars, int count,
                int month, bool constant) {
  OpenSampleFile(pc, s);
  for (int k = 1; k <= count; ++k) {
    SampleRecord r;
    char date[32];
    // One sample a day and 28 days to a month keep every date valid: with month 3, sample 30 falls
    // on 04-02-1994. The starting month must leave room for the count, as 130 samples from month 6
    // run to 10-17-1994.
    std::snprintf(date, sizeof date, "%02d-%02d-1994", month + (k - 1) / 28, (k - 1) % 28 + 1);
    r.date = date;
    char time[32];
    std::snprintf(time, sizeof time, "%02d:%02d", 7 + k % 9, (k * 13) % 60);
    r.time = time;
    r.comment = k == 7 ? "TOOL CHANGE" : "";
    for (size_t c = 0; c < chars.size(); ++c) {
      const Characteristic& ch = chars[c];
      // A one-sided characteristic has no value to centre on, so the centre is put on the good
      // side of its limit: an upper limit of 0.1 gives 0.06, a lower limit of 58 gives 60.9.
      float centre = ch.specified_value != kNotSpecified   ? ch.specified_value
                     : ch.tolerance_minus == kNotSpecified ? ch.tolerance_plus * 0.6f
                                                           : ch.tolerance_minus * 1.05f;
      // A third of the tolerance, or 3% of a one-sided centre, keeps the readings within the
      // limits: around 60.9 the spread is about 1.83, so they stay above 59.
      float spread = ch.specified_value != kNotSpecified ? ch.tolerance_plus / 3 : centre * 0.03f;
      SampleSlot slot;
      // The flag depends on the sample alone, so samples 12 and 15 are deleted or skipped for all
      // characteristics at once. Their slots still get a reading.
      slot.flag =
          k == 12 ? SampleFlag::kDeleted : (k == 15 ? SampleFlag::kSkipped : SampleFlag::kValid);
      slot.readings[0] = constant ? centre : Reading(centre, spread, k, static_cast<int>(c));
      r.slots.push_back(EncodeSlot(slot));
    }
    WriteSampleRecord(pc, s, k, r);
  }
  pc.files().Close(kSampleFile);
}

// Corrective action codes on every ninth sample: a code for the value of characteristic 1
// and one for the moving range of the last characteristic.
void AddCorrectiveActions(Pc& pc, ManagerState& s, int count, int characteristics) {
  const std::string name =
      CorrectiveActionFileName(VolumeOf(s.shared), s.shared.product_number, s.shared.study_number);
  pc.files().OpenRandom(4, name, kCorrectiveRecordLength);
  // Samples without codes get a blank record too, so that record k always belongs to sample k.
  for (int k = 1; k <= count; ++k) {
    std::string record(kCorrectiveRecordLength, ' ');
    if (k % 9 == 0) {
      record[0] = '*';
      // Odd samples get A1 and even ones A2: in a study of 30, samples 9 and 27 carry A1 and
      // sample 18 carries A2.
      EncodeCorrectiveCodes(record, 1, CorrectiveCodes{k % 2 ? "A1" : "A2", ""});
      EncodeCorrectiveCodes(record, characteristics, CorrectiveCodes{"", "R5"});
    }
    pc.files().Put(4, k, record);
  }
  pc.files().Close(4);
}

// Creates the product with its first study of 30 samples, then adds the other studies one at a
// time. The product fields must be in s before CreateProduct.
void MakeProduct(Pc& pc, ManagerState& s, const DemoProduct& p) {
  // The same s serves one product after another, so the status left by the last one is cleared
  // first.
  s.product_status.clear();
  s.shared.product_name = p.name;
  s.shared.product_id = p.id;
  s.shared.product_user_field1 = p.labels[0];
  s.shared.product_user_field2 = p.labels[1];
  s.shared.product_user_field3 = p.labels[2];
  s.shared.characteristic_count = static_cast<int16_t>(p.characteristics.size());
  // Characteristics count from 1 in s, so entry 0 of the demo table goes to element 1.
  for (size_t k = 0; k < p.characteristics.size(); ++k)
    s.characteristics[k + 1] = p.characteristics[k];
  CreateProduct(pc, s);
  s.shared.study_user_field1 = "SMITH";
  s.shared.study_user_field2 = "LINE 1";
  s.shared.study_user_field3 = "DAY";
  OpenSampleFile(pc, s);
  WriteStudyHeader(pc, s);
  AddSamples(pc, s, p.characteristics, 30, 3, p.constant);
  AddCorrectiveActions(pc, s, 30, static_cast<int>(p.characteristics.size()));
  for (int study = 2; study <= p.studies; ++study) {
    // Number and count rise together, since the study being added is the last one so far.
    s.shared.study_number = static_cast<int16_t>(study);
    s.shared.study_count = static_cast<int16_t>(study);
    CreateEmptyStudy(pc, s);
    s.shared.study_user_field1 = study % 2 ? "JONES" : "SMITH";
    s.shared.study_user_field2 = "LINE 2";
    s.shared.study_user_field3 = "NIGHT";
    WriteStudyHeader(pc, s);
    // Ordinary studies differ in length: study 2 has 22 samples and study 3 has 23, unless it is
    // the long one.
    const int count = study == p.long_study ? 130 : 20 + study;
    // Study 2 starts in month 5 and study 3 in month 6, after the first study's last sample on
    // 04-02.
    AddSamples(pc, s, p.characteristics, count, 3 + study, p.constant);
    if (study == p.long_study)
      AddCorrectiveActions(pc, s, count, static_cast<int>(p.characteristics.size()));
    if (p.deleted_last && study == p.studies) MarkStudyDeleted(pc, s);
    // The product is written again after each added study, since its study count has changed.
    OpenLibrary(pc, s);
    WriteProduct(pc, s);
  }
  pc.files().CloseAll();
}

int MakeDemo(const std::string& dir) {
  std::filesystem::create_directories(dir + "/SPC");
  StoreMachine m("spc_demo", dir);
  DosFiles& files = m.files;
  Pc& pc = m.pc;
  ManagerState& s = m.s;
  // The same root as the first line of SP.DAT below; its host directory was made above.
  s.shared.data_root = "C:\\SPC\\";
  try {
    files.WriteFile("SP.DAT", "C:\\SPC\\\r\nC\r\nC\r\nDEMO MANUFACTURING - PLANT 1\r\n");
    for (const std::string& d :
         {FamilyDirName(VolumeOf(s.shared)), VolumeDirName(VolumeOf(s.shared))}) {
      // Directories left by an earlier run are kept, so the tool can be run again on the same
      // DIRECTORY.
      if (!files.Exists(d)) files.MakeDir(d);
    }
    files.OpenRandom(kLibraryFile, VolumeLabelFileName(VolumeOf(s.shared)),
                     kVolumeLabelRecordLength);
    // The label is padded to 20 characters, like the nine blank records after it.
    files.Put(kLibraryFile, 1, "MACHINING CELL 4    ");
    for (int v = 2; v <= 10; ++v) files.Put(kLibraryFile, v, std::string(20, ' '));
    // Frees the library's file number, which was borrowed here for the label file.
    files.Close(kLibraryFile);

    const DemoProduct products[] = {
        {"BRACKET ASSY",
         "BR-1001",
         {"OPERATOR", "MACHINE", "SHIFT"},
         {Bilateral("HOLE DIAMETER", "MM", 12.5f, 0.05f, 2, 3),
          OneSided("FLATNESS", "MM", 0.1f, true, 1, 3),
          OneSided("HARDNESS", "HRC", 58.0f, false, 2, 1)},
         3,
         3},
        {"DRIVE SHAFT",
         "SH-220",
         {"INSPECTOR", "LATHE", "LOT"},
         {Bilateral("OUTER DIAMETER", "IN", 1.25f, 0.002f, 1, 4),
          Bilateral("LENGTH", "IN", 8.0f, 0.01f, 1, 3)},
         3,
         0,
         false,
         true},
        {"PUMP HOUSING",
         "PH-7",
         {"OPERATOR", "PRESS", "BATCH"},
         {OneSided("WALL THICKNESS", "MM", 4.0f, false, 1, 2)},
         1},
        {"GAUGE BLOCK",
         "GB-25",
         {"OPERATOR", "GAUGE", "ROOM"},
         {Bilateral("BLOCK LENGTH", "MM", 25.0f, 0.002f, 2, 3)},
         1,
         0,
         true},
    };
    for (const DemoProduct& p : products) MakeProduct(pc, s, p);
  } catch (const ProgramEnd&) {
    // ProgramEnd gives only the exit status, while a DosError is also reported on stderr.
    return 1;
  } catch (const DosError& e) {
    std::cerr << "spc_demo: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace spc

int main(int argc, char** argv) {
  static const char kUsage[] =
      "usage: spc_demo DIRECTORY\n       spc_demo --help | --version\n\n"
      "Makes a demo data set (SP.DAT and a few products with studies) in DIRECTORY.\n";
  if (auto status = spc::ToolOptions(argc, argv, "spc_demo", kUsage)) return *status;
  // Wrong usage returns 2, to tell it from a failure while writing, which returns 1.
  if (argc != 2) {
    std::cerr << kUsage;
    return 2;
  }
  return spc::MakeDemo(argv[1]);
}
