// A study's figures: what the arithmetic makes of the readings, and the texts every screen,
// printout and transfer writes them with.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gage/study.h"
#include "stats/gage_study.h"

namespace spc {

// The methods a study was computed with; each holds its own `error` when its figures
// cannot be formed.
struct StudyResults {
  // Why nothing was computed: values not entered, or a bias study without its reference.
  std::string missing;
  std::optional<RangeMethodStudy> range;
  std::optional<AverageRangeStudy> average_range;
  std::optional<AnovaStudy> anova;
  std::optional<BiasStudy> bias;
  std::optional<LinearityStudy> linearity;

  // The first reason a figure cannot be shown (missing values, or a method's error); empty
  // when every method of the study has its figures.
  std::string Problem() const;
};

StudyResults ComputeStudy(const GageStudy& study);

// What the percentages are taken against.
GageReference ReferenceOf(const GageStudy& study);
// The readings of a crossed study; every reading must be entered.
CrossedReadings CrossedOf(const GageStudy& study);
// The (reference, reading) pairs of a linearity study; every value must be entered.
std::vector<LinearityPoint> PointsOf(const GageStudy& study);

// A figure with five significant digits (.0012346, 12.346, 1.2346E-05).
std::string Figure(double value);
// A percentage as a figure, "N/A" where it cannot be formed (nothing to take it against).
std::string Percent(const std::optional<double>& value);

// A page of the results screen: its heading and lines of at most 46 characters.
struct ResultPage {
  std::string heading;
  std::vector<std::string> lines;
};

// Result texts B to E of the transfer block; A (the gage and characteristic) and F (the
// study's date) are the same for every study.
struct ResultTexts {
  std::string b, c, d, e;
};

// A column of `width` characters: `text` left-aligned, or right-aligned when `right`.
std::string Column(const std::string& text, size_t width, bool right = false);

}  // namespace spc
