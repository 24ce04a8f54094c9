#include "manager/studies/purge.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "manager/state/current_records.h"
#include "store/file_names.h"
#include "store/purge_files.h"
#include "store/sample_file.h"
#include "tests/manager/studies/study_fixture.h"

namespace spc::test {
namespace {

// Where two byte strings first differ, to keep failures short: "" when they are equal.
std::string Difference(const std::string& actual, const std::string& expected) {
  if (actual == expected) return "";
  size_t i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
  return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
         ", first difference at byte " + std::to_string(i);
}

class Purge : public StudyFixture {
 protected:
  Purge() {
    s.shared.study_number = 2;
    s.shared.product_name = "BRACKET         ";
  }

  // Study 2 of product 5: a header with bytes past its fields, and `samples` samples whose
  // every byte says which sample it is (offsets 35-49 too); `corrective` records beside it
  // (none: no file).
  void MakeStudy(int samples, int corrective) {
    std::string header(static_cast<size_t>(L()), 'h');
    EncodeStudyHeader(header, StudyHeader{{"OP", "DAY", "LOT"}});
    sample_records.assign(1, header);
    for (int k = 1; k <= samples; ++k) {
      std::string rec(static_cast<size_t>(L()), static_cast<char>('A' + k % 26));
      SampleRecord r;
      r.date = "01-" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "-1994";
      r.time = "08:00";
      r.comment = "SAMPLE " + std::to_string(k);
      for (int c = 1; c <= s.shared.characteristic_count; ++c)
        r.slots.push_back(EncodeSlot(SampleSlot{c == 2 ? SampleFlag::kDeleted : SampleFlag::kValid,
                                                {float(k), float(c), 0, 0, 0, 0}}));
      EncodeSampleRecord(rec, r);
      rec.replace(35, 15, "EXTRA-" + std::to_string(1000 + k) + "-XXXX");
      sample_records.push_back(rec);
    }
    files().WriteFile(SampleName(2), Join(sample_records));
    corrective_records.clear();
    for (int k = 1; k <= corrective; ++k)
      corrective_records.push_back("M" + std::string(40, static_cast<char>('a' + k % 26)) + "#" +
                                   std::to_string(100 + k));
    if (corrective > 0) files().WriteFile(CorrectiveName(), Join(corrective_records));
  }

  static std::string Join(const std::vector<std::string>& records) {
    std::string out;
    for (const std::string& r : records) out += r;
    return out;
  }
  // The sample file once samples from..to are purged.
  std::string Purged(int from, int to) const {
    std::string out = sample_records[0];
    for (size_t k = 1; k < sample_records.size(); ++k)
      if (static_cast<int>(k) < from || static_cast<int>(k) > to) out += sample_records[k];
    return out;
  }
  std::string PurgedCorrective(int from, int to) const {
    std::string out;
    for (int k = 1; k < from; ++k)
      out += k <= static_cast<int>(corrective_records.size())
                 ? corrective_records[static_cast<size_t>(k - 1)]
                 : std::string(45, ' ');
    for (int k = to + 1; k <= static_cast<int>(corrective_records.size()); ++k)
      out += corrective_records[static_cast<size_t>(k - 1)];
    return out;
  }

  std::string CorrectiveName() const { return CorrectiveActionFileName(VolumeOf(s.shared), 5, 2); }
  std::string Bytes(const std::string& name) {
    return files().Exists(name) ? files().ReadFile(name) : "<missing>";
  }
  std::string Volume(const std::string& name) { return VolumeFileName(VolumeOf(s.shared), name); }
  // No backup or new file is left in the volume directory.
  void ExpectNoLeftovers() {
    for (const char* name : {"TMP-DATA.1", "TMP-DATA.2", "Ixx-5.2", "IxxX-5.2"})
      EXPECT_FALSE(files().Exists(Volume(name))) << name;
  }

  bool Run(const std::string& keys) {
    tpc.Keys(keys);
    try {
      RunPurge(pc(), s);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }

  std::vector<std::string> sample_records;
  std::vector<std::string> corrective_records;
};

TEST_F(Purge, ScreenAsksForTheRange) {
  MakeStudy(10, 10);
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(Text(1, 8, 27), "PURGE SAMPLES FROM DATABASE");
  EXPECT_EQ(Text(4, 2, 35), "No. of Samples in Current Study: 10");
  EXPECT_EQ(Text(6, 2, 11), "Purge FROM:");
  EXPECT_EQ(Text(8, 2, 11), "      TO  :");
  EXPECT_EQ(Text(13, 49, 19), "SELECT SAMPLE RANGE");
  EXPECT_EQ(Text(14, 49, 9), "TO PURGE.");
  EXPECT_EQ(Text(16, 49, 19), "           WARNING!");
  EXPECT_EQ(Text(17, 49, 19), "           --------");
  EXPECT_EQ(Text(18, 49, 27), "ALL SAMPLES IN THE SELECTED");
  EXPECT_EQ(Text(19, 49, 27), "RANGE (ALL CHARACTERISTICS)");
  EXPECT_EQ(Text(20, 49, 28), "WILL BE PERMANENTLY REMOVED.");
  EXPECT_EQ(Text(6, 16, 5), std::string(5, '\xFE'));
}

TEST_F(Purge, MiddleRangeMovesSamplesAndCorrectiveRecordsByteForByte) {
  MakeStudy(10, 10);
  s.shared.range_chosen = 1;
  EXPECT_FALSE(Run("\"4\" Enter \"6\" Enter"));
  EXPECT_EQ(Text(17, 2, 21), "Backup Sample Data...");
  EXPECT_EQ(Text(18, 2, 24), "        1 File(s) copied");
  EXPECT_EQ(Text(20, 2, 38), "If above message OK then <F1> Continue");
  EXPECT_EQ(Text(21, 2, 23), "else <F2> Cancel Purge.");
  EXPECT_EQ(Difference(Bytes(Volume("TMP-DATA.1")), Join(sample_records)), "");

  EXPECT_FALSE(Run("\"4\" Enter \"6\" Enter F1"));
  EXPECT_EQ(Text(17, 2, 32), "Backup Corrective Action Data...");
  EXPECT_EQ(Difference(Bytes(Volume("TMP-DATA.2")), Join(corrective_records)), "");

  EXPECT_FALSE(Run("\"4\" Enter \"6\" Enter F1 F1"));
  EXPECT_EQ(Text(18, 4, 15), "Purge Complete.");
  EXPECT_EQ(Text(20, 4, 23), "Any key to Continue....");
  EXPECT_EQ(Text(4, 2, 40), "No. of Samples in Current Study: 7      ");
  EXPECT_EQ(Text(17, 2, 40), std::string(40, ' '));
  EXPECT_EQ(Difference(Bytes(SampleName(2)), Purged(4, 6)), "");
  EXPECT_EQ(Difference(Bytes(CorrectiveName()), PurgedCorrective(4, 6)), "");
  EXPECT_TRUE(s.shared.range_chosen);  // until the key

  MakeStudy(10, 10);
  ASSERT_TRUE(Run("\"4\" Enter \"6\" Enter F1 F1 Enter"));
  EXPECT_EQ(Difference(Bytes(SampleName(2)), Purged(4, 6)), "");
  EXPECT_EQ(Difference(Bytes(CorrectiveName()), PurgedCorrective(4, 6)), "");
  EXPECT_FALSE(s.shared.range_chosen);
  ExpectNoLeftovers();
}

TEST_F(Purge, RangesAndCorrectiveFilesOfEveryShape) {
  struct Case {
    int samples, corrective, from, to;
    const char* keys;  // two F1: a second backup is asked for
  };
  const Case cases[] = {
      {10, 10, 1, 10, "\"1\" Enter \"10\" Enter F1 F1 Enter"},  // the header alone stays
      {10, 10, 1, 1, "\"1\" Enter \"1\" Enter F1 F1 Enter"},
      {10, 10, 10, 10, "\"10\" Enter \"10\" Enter F1 F1 Enter"},
      {10, 0, 4, 6, "\"4\" Enter \"6\" Enter F1 Enter"},     // no file: three blank records
      {10, 0, 1, 3, "\"1\" Enter \"3\" Enter F1 Enter"},     // no file, nothing before: empty
      {10, 2, 4, 6, "\"4\" Enter \"6\" Enter F1 F1 Enter"},  // short file: blanks after 2
      {10, 8, 4, 6, "\"4\" Enter \"6\" Enter F1 F1 Enter"},  // records 7-8 become 4-5
      {10, 5, 4, 6, "\"4\" Enter \"6\" Enter F1 F1 Enter"},  // ends inside the range
      {1, 1, 1, 1, "\"1\" Enter \"1\" Enter F1 F1 Enter"},
      // Out-of-range numbers are asked again; 3.6 is sample 4.
      {10, 10, 4, 9, "\"0\" Enter \"11\" Enter \"3.6\" Enter \"3\" Enter \"9\" Enter F1 F1 Enter"},
  };
  for (const Case& c : cases) {
    MakeStudy(c.samples, c.corrective);
    ASSERT_TRUE(Run(c.keys)) << c.keys;
    EXPECT_EQ(Difference(Bytes(SampleName(2)), Purged(c.from, c.to)), "") << c.keys;
    EXPECT_EQ(Difference(Bytes(CorrectiveName()), PurgedCorrective(c.from, c.to)), "") << c.keys;
    ExpectNoLeftovers();
    files().Delete(CorrectiveName());
  }
}

TEST_F(Purge, F2AnywhereBeforeTheRebuildChangesNothing) {
  const char* keys[] = {
      "F2",
      "\"4\" Enter F2",
      "\"4\" Enter \"6\" Enter F2",
      "\"4\" Enter \"6\" Enter F1 F2",
  };
  for (const char* k : keys) {
    MakeStudy(10, 10);
    ASSERT_TRUE(Run(k)) << k;
    EXPECT_EQ(Difference(Bytes(SampleName(2)), Join(sample_records)), "") << k;
    EXPECT_EQ(Difference(Bytes(CorrectiveName()), Join(corrective_records)), "") << k;
    EXPECT_FALSE(files().Exists(Volume("Ixx-5.2"))) << k;
  }
  // A cancel at the second prompt leaves the first backup.
  EXPECT_TRUE(files().Exists(Volume("TMP-DATA.1")));
}

// A failed copy says so, leaves no part copy behind, and lets the user purge without a backup
// (F1: the purge is crash-safe on its own) or cancel (F2).
TEST_F(Purge, AFailedBackupIsReportedAndTheUserDecides) {
  MakeStudy(10, 10);
  tpc.faults().Fail(FaultyFs::Op::kWrite, "TMP-DATA.1", ENOSPC);
  EXPECT_FALSE(Run("\"4\" Enter \"6\" Enter \"x\" Enter"));
  EXPECT_EQ(Text(18, 2, 23), "Insufficient disk space");
  EXPECT_EQ(Text(20, 2, 35), "No backup exists: <F1> Purge Anyway");
  EXPECT_EQ(Text(21, 2, 23), "else <F2> Cancel Purge.");
  EXPECT_FALSE(files().Exists(Volume("TMP-DATA.1")));  // no part copy passes for a backup
  tpc.faults().Fail(FaultyFs::Op::kWrite, "TMP-DATA.1", ENOSPC);
  ASSERT_TRUE(Run("\"4\" Enter \"6\" Enter F2"));
  EXPECT_EQ(Difference(Bytes(SampleName(2)), Join(sample_records)), "");

  tpc.faults().Fail(FaultyFs::Op::kWrite, "TMP-DATA.1", ENOSPC);
  ASSERT_TRUE(Run("\"4\" Enter \"6\" Enter F1 F1 Enter"));
  EXPECT_EQ(Difference(Bytes(SampleName(2)), Purged(4, 6)), "");
  EXPECT_EQ(Difference(Bytes(CorrectiveName()), PurgedCorrective(4, 6)), "");
  ExpectNoLeftovers();

  MakeStudy(10, 10);
  tpc.faults().Fail(FaultyFs::Op::kOpen, "TMP-DATA.2", EACCES);
  EXPECT_FALSE(Run("\"4\" Enter \"6\" Enter F1 F5"));
  EXPECT_EQ(Text(17, 2, 32), "Backup Corrective Action Data...");
  EXPECT_EQ(Text(18, 2, 32), "Access denied - 0 File(s) copied");
  EXPECT_EQ(Text(20, 2, 35), "No backup exists: <F1> Purge Anyway");
  tpc.faults().Fail(FaultyFs::Op::kOpen, "TMP-DATA.2", EACCES);
  ASSERT_TRUE(Run("\"4\" Enter \"6\" Enter F1 F2"));
  EXPECT_EQ(Difference(Bytes(SampleName(2)), Join(sample_records)), "");
  EXPECT_EQ(Difference(Bytes(CorrectiveName()), Join(corrective_records)), "");
}

TEST_F(Purge, FilesLeftUnderTheNewNamesAreNotAppendedTo) {
  MakeStudy(10, 10);
  // A lone new corrective file reads as a purge to finish, so the earlier state here is a
  // pair: an interrupted rebuild, undone before the purge starts.
  files().WriteFile(Volume("Ixx-5.2"), std::string(20 * static_cast<size_t>(L()), 'z'));
  files().WriteFile(Volume("IxxX-5.2"), std::string(45 * 20, 'z'));
  files().WriteFile(Volume("TMP-DATA.1"), std::string(5000, 'z'));
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(Text(15, 49, 29), "LAST PURGE OR IMPORT STOPPED;");
  EXPECT_EQ(Text(16, 49, 28), "THE STUDY IS KEPT AS BEFORE.");
  files().WriteFile(Volume("Ixx-5.2"), std::string(20 * static_cast<size_t>(L()), 'z'));
  files().WriteFile(Volume("IxxX-5.2"), std::string(45 * 20, 'z'));
  ASSERT_TRUE(Run("Enter \"4\" Enter \"6\" Enter F1 F1 Enter"));
  EXPECT_EQ(Difference(Bytes(SampleName(2)), Purged(4, 6)), "");
  EXPECT_EQ(Difference(Bytes(CorrectiveName()), PurgedCorrective(4, 6)), "");
  ExpectNoLeftovers();
}

// What an interrupted purge leaves is settled the next time the study is opened: finished
// when only the new corrective file is left, undone otherwise.
TEST_F(Purge, RecoveryFinishesOrUndoes) {
  struct Case {
    bool new_samples, new_corrective, sample_file_purged;
    PurgeRecovery outcome;
    const char* line;
  };
  const Case cases[] = {
      {false, false, false, PurgeRecovery::kNothing, ""},
      {true, false, false, PurgeRecovery::kUndone, "THE STUDY IS KEPT AS BEFORE."},
      {true, true, false, PurgeRecovery::kUndone, "THE STUDY IS KEPT AS BEFORE."},
      {false, true, true, PurgeRecovery::kFinished, "IT HAS NOW BEEN COMPLETED."},
  };
  for (const Case& c : cases) {
    MakeStudy(10, 10);
    if (c.sample_file_purged) files().WriteFile(SampleName(2), Purged(4, 6));
    if (c.new_samples) files().WriteFile(Volume("Ixx-5.2"), Purged(4, 6).substr(0, 200));
    if (c.new_corrective) files().WriteFile(Volume("IxxX-5.2"), PurgedCorrective(4, 6));
    s.shared.range_chosen = 1;
    display().Cls();
    tpc.Keys("Enter");
    EXPECT_EQ(RecoverInterruptedPurge(pc(), s), c.outcome) << c.line;
    EXPECT_EQ(tpc.pending_keys(), c.outcome == PurgeRecovery::kNothing ? 1u : 0u);
    if (c.outcome == PurgeRecovery::kNothing) tpc.Keys("");
    const bool purged = c.outcome == PurgeRecovery::kFinished;
    EXPECT_EQ(Difference(Bytes(SampleName(2)), purged ? Purged(4, 6) : Join(sample_records)), "")
        << c.line;
    EXPECT_EQ(Difference(Bytes(CorrectiveName()),
                         purged ? PurgedCorrective(4, 6) : Join(corrective_records)),
              "")
        << c.line;
    EXPECT_EQ(s.shared.range_chosen, !purged);
    EXPECT_EQ(Text(15, 49, 30), std::string(30, ' '));  // the message is gone again
    ExpectNoLeftovers();
    while (tpc.pending_keys() > 0) pc().WaitKey();
  }
}

// Fails the n-th file operation of a purge, for every n until the purge goes through. The
// trap either ends the program there (a kill at that moment) or lets the failure go on.
// Either way, once the study is opened again, it is as it was or purged, with the two files
// agreeing, and no sample outside the range is lost.
TEST_F(Purge, AFailureAtAnyPointLosesNothing) {
  SetProduct(5, 10, 2);
  for (TrapAction action : {TrapAction::kEnd, TrapAction::kGoOn}) {
    bool completed = false;
    int undone = 0, finished_later = 0, purged_at_once = 0;
    for (int n = 0; !completed; ++n) {
      ASSERT_LT(n, 10000) << "the purge never completed";
      MakeStudy(30, 25);
      const std::string before = Join(sample_records);
      const std::string before_corrective = Join(corrective_records);
      trap.action = action;
      trap.asked.clear();
      tpc.faults().Clear();
      tpc.faults().Fail(FaultyFs::Op::kAny, "", EIO, 1, n);
      tpc.Keys("\"4\" Enter \"12\" Enter F1 F1 Enter F2 F2 F2 Enter");
      try {
        RunPurge(pc(), s);
      } catch (const ProgramEnd&) {
      } catch (const KeysExhausted&) {
      }
      completed = tpc.faults().hits(0) == 0;
      tpc.faults().Clear();
      while (tpc.pending_keys() > 0) pc().WaitKey();
      pc().files().CloseAll();

      // The study opened again, by a program started afresh.
      ManagerState again;
      again.trap = &trap;
      again.shared = s.shared;
      trap.action = TrapAction::kEnd;
      tpc.Keys("Enter");
      const PurgeRecovery r = RecoverInterruptedPurge(pc(), again);
      while (tpc.pending_keys() > 0) pc().WaitKey();

      const std::string after = Bytes(SampleName(2));
      const std::string after_corrective = Bytes(CorrectiveName());
      if (after == before) {
        EXPECT_EQ(Difference(after_corrective, before_corrective), "") << "n = " << n;
        ++undone;
      } else {
        EXPECT_EQ(Difference(after, Purged(4, 12)), "") << "n = " << n;
        EXPECT_EQ(Difference(after_corrective, PurgedCorrective(4, 12)), "") << "n = " << n;
        (r == PurgeRecovery::kFinished ? finished_later : purged_at_once)++;
      }
      for (const char* name : {"Ixx-5.2", "IxxX-5.2"})
        EXPECT_FALSE(files().Exists(Volume(name))) << name << ", n = " << n;
    }
    // Every kind of outcome was met on the way; a purge that ended half way is finished
    // when the study is opened again (one the trap let go on settles at once).
    EXPECT_GT(undone, 0);
    EXPECT_GT(purged_at_once, 0);
    if (action == TrapAction::kEnd) {
      EXPECT_GT(finished_later, 0);
    }
  }
}

// The process of a purge of a large study is killed at random moments, many times over:
// whatever the moment, even in the middle of a write, the study opens afterwards as it was
// or purged, with the two files agreeing.
TEST_F(Purge, AKilledProcessLosesNothing) {
  SetProduct(5, 10, 2);
  // Runs a purge of 20 to 60 in a child process; kills it after `delay` unless negative.
  auto purge_in_child = [&](std::chrono::microseconds delay) {
    const pid_t child = fork();
    if (child == 0) {
      tpc.Keys("\"20\" Enter \"60\" Enter F1 F1 Enter");
      try {
        RunPurge(pc(), s);
      } catch (...) {
        _exit(2);
      }
      _exit(0);
    }
    if (delay.count() >= 0) {
      std::this_thread::sleep_for(delay);
      kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  };

  MakeStudy(100, 90);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(purge_in_child(std::chrono::microseconds(-1)), 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  ASSERT_EQ(Difference(Bytes(SampleName(2)), Purged(20, 60)), "");

  std::mt19937 random(12);
  std::uniform_int_distribution<long> moment(0, whole.count() + whole.count() / 5);
  for (int run = 0; run < 40; ++run) {
    MakeStudy(100, 90);
    const std::string before = Join(sample_records);
    purge_in_child(std::chrono::microseconds(moment(random)));
    tpc.Keys("Enter");
    RecoverInterruptedPurge(pc(), s);
    while (tpc.pending_keys() > 0) pc().WaitKey();
    const std::string after = Bytes(SampleName(2));
    if (after == before) {
      EXPECT_EQ(Difference(Bytes(CorrectiveName()), Join(corrective_records)), "") << run;
    } else {
      EXPECT_EQ(Difference(after, Purged(20, 60)), "") << run;
      EXPECT_EQ(Difference(Bytes(CorrectiveName()), PurgedCorrective(20, 60)), "") << run;
    }
    for (const char* name : {"Ixx-5.2", "IxxX-5.2"})
      EXPECT_FALSE(files().Exists(Volume(name))) << name << ", run " << run;
  }
}

}  // namespace
}  // namespace spc::test
