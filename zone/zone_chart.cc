/*
 * Scores a characteristic's samples by their distance from the centre line in sigmas and shows the
 * result as a chart or as a paged text table. ScoreChart supplies the centre, sigma and scored
 * points to both, so screen and printout agree. DrawZoneChart works from the back forward: axes,
 * zone lines, joined points, then signal boxes and scores, and last the side panel. The row of a
 * ZonePoint is a zero-based index shared with the flags, the values and the samples, which must
 * stay parallel.
 */
#include "zone/zone_chart.h"

#include <algorithm>
#include <cmath>

#include "basic/number_text.h"
#include "basic/print_using.h"
#include "basic/trim.h"
#include "basic/value_masks.h"
#include "stats/control_chart_values.h"
#include "zone/chart_screen.h"

namespace spc {
namespace {

constexpr uint16_t kDashed = 0xF0F0;
constexpr uint16_t kDotted = 0x8888;
constexpr int kLeftCol = 9;
constexpr int kRightCol = 59;
constexpr int kTopRow = 4;
constexpr int kBottomRow = 21;
constexpr int kBandCol = 61;
constexpr int kPanelCol = 64;
constexpr int kListedSignals = 7;
// Scores are written beside the points while each sample has a column of its own.
constexpr float kMostScoredSamples = 50;

std::string Value(float v, const Characteristic& c) {
  return Trim(
      PrintUsing(ValueMask(c.digits_left, c.digits_right), {RoundForLabel(v, c.digits_right)}));
}
// One decimal more than Value, for the mean and for sigma, which would lose too much at the
// precision of single readings.
std::string Centre(float v, const Characteristic& c) {
  return Trim(PrintUsing(CentreValueMask(c.digits_left, c.digits_right),
                         {RoundForLabel(v, c.digits_right + 1)}));
}

// Each text is five characters long, which keeps the score and sum columns of the printout
// aligned.
std::string SideText(ZoneSide side) {
  switch (side) {
    case ZoneSide::kAbove:
      return "ABOVE";
    case ZoneSide::kBelow:
      return "BELOW";
    case ZoneSide::kOnCentre:
      return "ON CL";
  }
  return "";
}

void Heading(ChartScreen& s, const StudyCharts& c, const ChartData& d) {
  s.Text(1, 2, "ZONE CHART");
  s.Text(1, 14,
         Trim(c.product.name) + "  STUDY " + NumText(c.study) + "  CHAR. " + NumText(d.number) +
             " " + Trim(d.record.name) + "  " + Trim(d.record.units));
  s.Text(2, 14,
         "SAMPLES " + NumText(c.range.range.from) + " TO " + NumText(c.range.range.to) + "  " +
             Trim(c.range.start_date) + " TO " + Trim(c.range.end_date) +
             "  VALID: " + NumText(d.figures.valid));
}

}  // namespace

ZoneChart ScoreChart(const ChartData& d) {
  ZoneChart z;
  // Centre and sigma come from the samples themselves, not from the limits in force, so a
  // characteristic's stored limits do not move its zones.
  z.centre = d.figures.individuals.mean;
  z.sigma = ZoneSigma(d.figures.individuals.average_moving_range);
  z.points = ScoreZones(d.figures.flags, d.figures.values, z.centre, z.sigma);
  return z;
}

void DrawZoneChart(Pc& pc, const SharedBlock& b, const StudyCharts& c, const ChartData& d) {
  ChartScreen s(pc, b.display());
  // Legend and heading come before the tests below, so a screen with only a message still names
  // the characteristic and the keys.
  s.Legend("<P> PRINT   <PgDn> NEXT CHARACTERISTIC   <PgUp> PREVIOUS   <F2> MENU");
  Heading(s, c, d);
  if (!d.has_record) {
    s.Text(12, 20, "THE CHARACTERISTIC FILE HOLDS NO RECORD OF IT.");
    return;
  }
  if (!d.figures.enough()) {
    s.Text(12, 20, "2 OR MORE NON-DELETED SAMPLES REQUIRED.");
    return;
  }
  const Characteristic& ch = d.record;
  const ZoneChart z = ScoreChart(d);
  const CharacteristicFigures& f = d.figures;
  const int n = static_cast<int>(f.values.size());

  ChartAxes a;
  // Four sigmas leave a band of one sigma beyond the outer zone lines. A centre of 10 and a sigma
  // of 2 give 2 to 18, and a point at 21 stretches the top to 21, so points are not clamped as in
  // the multi charts.
  a.vmin = z.centre - 4 * z.sigma;
  a.vmax = z.centre + 4 * z.sigma;
  for (const ZonePoint& p : z.points) {
    a.vmin = std::min(a.vmin, p.value);
    a.vmax = std::max(a.vmax, p.value);
  }
  WidenIndividualsAxis(a, ch.digits_right);
  a.xmax = SampleAxisEnd(n);
  a.x1 = ColumnCentre(s.cw, kLeftCol);
  a.x2 = ColumnCentre(s.cw, kRightCol);
  a.yt = RowCentre(s.ch, kTopRow);
  a.yb = RowCentre(s.ch, kBottomRow);
  Graphics& g = s.g;
  // The axis runs one cell below the plot area, in row 22; its numbers take row 23, just above the
  // legend.
  const int axis_y = a.yb + s.ch;
  g.Line(a.x1, a.yt - s.ch, a.x1, axis_y);
  g.Line(a.x1, axis_y, a.x2 + s.cw, axis_y);
  for (int j = 1; j <= 5; ++j) {
    // Five ticks at equal steps: an axis end of 50 gives 10, 20, 30, 40 and 50. The label drops
    // any fraction.
    const float sample = a.xmax * static_cast<float>(j) / 5.0f;
    const int q = PointX(a, sample);
    g.Line(q, axis_y - 3, q, axis_y + 3);
    s.Text(kBottomRow + 2, TextColumn(s.cw, q) - 1, PrintNumber(static_cast<int>(sample)));
  }

  // The zone lines, their values at the left and each band's score at the right.
  if (z.sigma > 0) {
    int last_label_row = 0;
    for (int k = 3; k >= -3; --k) {
      const float v = z.centre + static_cast<float>(k) * z.sigma;
      const int p = PointY(a, v);
      // Solid for the centre, dashed at 3 sigmas, dotted at 1 and 2.
      g.Line(a.x1, p, a.x2, p, 1, k == 0 ? 0xFFFF : (std::abs(k) == 3 ? kDashed : kDotted));
      const int row = TextRow(s.ch, p);
      // Lines are visited from the top down; when two fall in one text row, the lower one goes
      // unlabelled rather than overwriting the first.
      if (row != last_label_row) s.Text(row, 1, k == 0 ? Centre(v, ch) : Value(v, ch));
      last_label_row = row;
    }
    const struct {
      float middle;  // in sigmas from the centre
      const char* score;
    } bands[] = {{0.5f, "1"}, {1.5f, "2"}, {2.5f, "4"}, {3.5f, "8"}};
    for (const auto& band : bands) {
      for (float sign : {1.0f, -1.0f}) {
        // Each score stands at the middle of its band on both sides. For a centre of 10 and a
        // sigma of 2, the "1" is placed at 11 and 9 and the "8" at 17 and 3.
        const float v = z.centre + sign * band.middle * z.sigma;
        if (v > a.vmax || v < a.vmin) continue;
        s.Text(TextRow(s.ch, PointY(a, v)), kBandCol, band.score);
      }
    }
  } else {
    const int p = PointY(a, z.centre);
    g.Line(a.x1, p, a.x2, p);
    s.Text(TextRow(s.ch, p), 1, Centre(z.centre, ch));
  }

  // The valid samples, joined; a signal boxed; each score beside its point, on the side away
  // from the centre line, while the samples are far enough apart.
  const bool scored = a.xmax <= kMostScoredSamples && z.sigma > 0;
  bool joined = false;
  int last_q = 0, last_p = 0;
  for (int i = 0; i < n; ++i) {
    if (f.flags[static_cast<size_t>(i)] != SampleFlag::kValid) continue;
    const int q = PointX(a, static_cast<float>(i + 1));
    const int p = PointY(a, f.values[static_cast<size_t>(i)]);
    if (joined) g.Line(last_q, last_p, q, p);
    g.FillBox(q - 1, p - 1, q + 1, p + 1);
    joined = true;
    last_q = q;
    last_p = p;
  }
  // A second pass, so that no joining line is drawn over a score or a signal box.
  for (const ZonePoint& zp : z.points) {
    const int q = PointX(a, static_cast<float>(zp.row + 1));
    const int p = PointY(a, zp.value);
    if (zp.signal) g.Box(q - 3, p - 3, q + 3, p + 3);
    if (!scored) continue;
    // A point on the centre line is treated like one above it.
    int row = TextRow(s.ch, p) + (zp.side == ZoneSide::kBelow ? 1 : -1);
    // Rows 3 to 22 keep the scores off the two heading lines and the axis numbers.
    row = std::clamp(row, kTopRow - 1, kBottomRow + 1);
    s.Text(row, TextColumn(s.cw, q), std::to_string(zp.score));
  }

  // The panel: the scores, the centre and sigma, the signals.
  int row = 4;
  s.Text(row++, kPanelCol, "SCORE OF A POINT:");
  s.Text(row++, kPanelCol, " 1 WITHIN 1 SIGMA");
  s.Text(row++, kPanelCol, " 2 WITHIN 2 SIGMA");
  s.Text(row++, kPanelCol, " 4 WITHIN 3 SIGMA");
  s.Text(row++, kPanelCol, " 8 BEYOND");
  ++row;
  s.Text(row++, kPanelCol, "CL    = " + Centre(z.centre, ch));
  s.Text(row++, kPanelCol, "SIGMA = " + Centre(z.sigma, ch));
  s.Text(row++, kPanelCol, "  (MRB / 1.128)");
  ++row;
  // With no spread there are no bands, so the panel ends here, before the list of signals.
  if (z.sigma <= 0) {
    s.Text(row++, kPanelCol, "NO SPREAD: NO");
    s.Text(row++, kPanelCol, "ZONES TO SCORE.");
    return;
  }
  // Pointers into z.points are enough, because z is const and outlives the list.
  std::vector<const ZonePoint*> signals;
  for (const ZonePoint& zp : z.points)
    if (zp.signal) signals.push_back(&zp);
  s.Text(row++, kPanelCol, signals.empty() ? "NO SIGNAL" : "SIGNALS (SUM 8+):");
  for (size_t k = 0; k < signals.size(); ++k) {
    // An eighth signal that is also the last is listed itself, since it needs no more room than
    // the "AND" line. Nine signals give seven entries and "AND 2 MORE".
    if (static_cast<int>(k) == kListedSignals && signals.size() > k + 1) {
      s.Text(row++, kPanelCol, "AND " + std::to_string(signals.size() - k) + " MORE");
      break;
    }
    const ZonePoint& zp = *signals[k];
    // Shows the sample's own number, which can differ from its position on the axis.
    s.Text(row++, kPanelCol,
           "SAMPLE " + std::to_string(d.samples[static_cast<size_t>(zp.row)].sample) + " " +
               SideText(zp.side));
  }
  if (!scored) s.Text(kBottomRow + 1, kPanelCol, "SCORES: P PRINTS");
}

std::string ZoneTablePrintout(const StudyCharts& c, const ChartData& d) {
  constexpr int kLinesPerPage = 58;
  std::string out;
  int line_count = 0;
  // Text must pass through here once per printed line, or the page count goes wrong; form feeds
  // are appended directly and not counted.
  const auto line = [&](const std::string& text) {
    out += text + "\r\n";
    ++line_count;
  };
  const Characteristic& ch = d.record;
  const ZoneChart z = ScoreChart(d);
  const auto heading = [&] {
    line("ZONE CHART  " + Trim(c.product.name) + "  " + Trim(c.product.id) + "  STUDY " +
         NumText(c.study) + "  CHARACTERISTIC " + NumText(d.number) + " " + Trim(ch.name));
    line("SAMPLES " + NumText(c.range.range.from) + " TO " + NumText(c.range.range.to) + "  " +
         Trim(c.range.start_date) + " TO " + Trim(c.range.end_date));
    line("CENTRE LINE " + Centre(z.centre, ch) + "   SIGMA (MRB / 1.128) " + Centre(z.sigma, ch) +
         "   A SIGNAL: A SUM OF 8 OR MORE");
    line("");
    line("SAMPLE  DATE             VALUE  SIDE   SCORE  SUM  SIGNAL");
  };
  heading();
  // Counts as a line of the first page, like the five lines of the heading.
  if (z.sigma <= 0) line("NO SPREAD: THE VALUES ARE ALL EQUAL, SO THERE ARE NO ZONES TO SCORE.");
  for (const ZonePoint& zp : z.points) {
    // Tested before a row is written, so a page that is exactly full does not start another
    // without need. The heading takes 5 of the 58 lines: 53 samples fit on the first page and the
    // 54th opens the second.
    if (line_count == kLinesPerPage) {
      out += "\f";
      line_count = 0;
      heading();
    }
    const RetrievedSample& s = d.samples[static_cast<size_t>(zp.row)];
    std::string value = Value(zp.value, ch);
    // Right-aligns the value in 12 columns. The length test matters because the subtraction is
    // unsigned and would wrap for a longer value, which is printed whole instead.
    value = std::string(value.size() < 12 ? 12 - value.size() : 0, ' ') + value;
    line(PrintUsing("#####   \\        \\", {s.sample, Trim(s.date)}) + value + "  " +
         SideText(zp.side) + PrintUsing("  #####  ###", {zp.score, zp.sum}) +
         (zp.signal ? "  SIGNAL" : ""));
  }
  // Ejects the last page, whether or not it is full.
  out += "\f";
  return out;
}

}  // namespace spc
