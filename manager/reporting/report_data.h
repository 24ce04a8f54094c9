// The data of one characteristic for a report: the sample range, the two-sample rule, the
// retrieval of the range's samples into the shared block and their mean and moving ranges.
//
// The routines work on the current product, study and characteristic of the shared block and
// on file number 3 (the sample file), under the program's trap. The batch walk uses them one
// by one: DefaultSampleRange, then CountNonDeleted, then RetrieveSamples and
// ComputeMeanAndMovingRanges; the menus use PrepareReportData, which does all of it.
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"
#include "store/shared_block.h"

namespace spc {

// DefaultSampleRange: opens the sample file (it stays open as file 3), reads the study header
// into the study user fields and counts NS into s.sample_count. With no sample the range is
// 0 to 0 with empty dates and no non-deleted sample; otherwise it is the last R samples
// (R = the rollover point, the first sample at least 1) with the dates of its first and last
// sample.
void DefaultSampleRange(Pc& pc, ManagerState& s);

// The last sample a retrieval reads: the range's end, but never more than 100 samples from
// its start, as the arrays of the shared block hold no more.
int RetrievalEnd(const SharedBlock& b);

// CountNonDeleted: on the open sample file, the samples of the range (up to RetrievalEnd)
// whose flag for the current characteristic is "T"; also stored as the count of non-deleted
// samples of the shared block.
int CountNonDeleted(Pc& pc, ManagerState& s);

// RetrieveSamples: on the open sample file, the samples of the range (up to RetrievalEnd)
// into rows 1..n of the shared block: texts, flag ("F" for a flag that is neither "T" nor
// "S") and readings 1..R of the current characteristic. Deleted samples leave no row while
// the deleted samples display (first display flag) is "F". Counts the "T" flags again.
void RetrieveSamples(Pc& pc, ManagerState& s);

// ComputeMeanAndMovingRanges on rows 1..n (the count of retrieved samples) with g = the count
// of non-deleted samples: individual values = reading 1; mean of the "T" values; moving
// ranges of "F" rows against the row before and of "T" rows against the previous "T" row,
// every other moving range 0; average moving range = their sum / (g - 1). Sums in double,
// results single. Needs g >= 2 for a meaningful result; with fewer the mean (g = 0) and the
// average moving range (g < 2) are 0.
void ComputeMeanAndMovingRanges(SharedBlock& b);

// No rows, no mean, no average moving range, no moving range: what a report gets when there
// is nothing to retrieve, so that nothing of an earlier characteristic travels on.
void ClearReportData(SharedBlock& b);

// ShowTwoSamplesMessage: "2 OR MORE NON-DELETED" / "SAMPLES REQUIRED." / "ANY KEY TO
// CONTINUE." at rows 16, 17 and 19 of the panel, a key, and the rows blanked again.
void ShowTwoSamplesMessage(Pc& pc);

// PrepareReportData: the range (the default one unless a range was chosen), the count of
// non-deleted samples and, with at least two of them, the retrieval and the calculations,
// after which every file is closed. True when the samples were retrieved. With no sample
// (silently for hand-off code 3) or fewer than two non-deleted ones it sets message code 3,
// shows the two-sample message and clears the report data; for hand-off codes 200 and 220 it
// stops after the count.
bool PrepareReportData(Pc& pc, ManagerState& s);

}  // namespace spc
