/*
 * Edits a study's set-up on a form, leaving g.study alone until the user takes the form. FieldsOf
 * makes the fields the method asks for, and EditSetUp edits their texts in place and moves between
 * them. F1 runs Check over the fields, then Apply on a copy of the study, which replaces g.study
 * if a text differs; F2 leaves the study as it was. Check has to come before Apply, which uses the
 * parsed date and counts without testing them.
 */
#include "gage/set_up.h"

#include <optional>

#include "basic/dates.h"
#include "basic/number_text.h"
#include "basic/trim.h"
#include "store/coding.h"
#include "ui/edit_field.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr int kLabelColumn = 3;
constexpr int kFieldColumn = 22;
constexpr int kNumberWidth = 12;

// The order matters: IsText takes everything up to kDate as text, and Apply finds a count's place
// by its distance from kAppraisers. A new kind has to keep the text kinds first and the three
// counts together.
enum class Kind {
  kGageId,
  kDescription,
  kCharacteristic,
  kUnits,
  kDate,
  kTolerance,
  kProcessSigma,
  kReference,
  kAppraisers,
  kParts,
  kTrials,
};

bool IsText(Kind k) {
  return k <= Kind::kDate;
}

struct Field {
  int row;
  std::string label;
  int width;
  Kind kind;
  // The text as edited; it reaches the study through Apply alone.
  std::string text;
  std::string hint;  // at row 13 of the instruction area while the field is edited
};

// A value not set becomes an empty text, which OptionalNumber turns back into no value.
std::string NumberField(const std::optional<double>& v) {
  return v ? ValueText(*v, kNumberWidth) : "";
}

// Any kind but the first two gets the rule for trials, so it is to be asked for the count kinds
// only.
const CountRule& RuleOf(const MethodRules& rules, Kind kind) {
  return kind == Kind::kAppraisers ? rules.appraisers
         : kind == Kind::kParts    ? rules.parts
                                   : rules.trials;
}

std::vector<Field> FieldsOf(const GageStudy& s, const MethodRules& rules) {
  std::vector<Field> f{
      {4, "GAGE ID", static_cast<int>(kGageIdWidth), Kind::kGageId, s.gage_id, "THE GAGE'S ID"},
      {5, "DESCRIPTION", static_cast<int>(kDescriptionWidth), Kind::kDescription, s.description,
       "WHAT THE GAGE IS"},
      {6, "CHARACTERISTIC", static_cast<int>(kCharacteristicWidth), Kind::kCharacteristic,
       s.characteristic, "WHAT IS MEASURED"},
      {7, "UNITS", static_cast<int>(kUnitsWidth), Kind::kUnits, s.units, "UNITS OF THE READINGS"},
      {8, "STUDY DATE", static_cast<int>(kDateWidth), Kind::kDate, s.date, "MM-DD-YYYY"},
  };
  // These three have rows of their own, so one the method doesn't take leaves its row empty rather
  // than moving the others up.
  if (rules.tolerance)
    f.push_back({10, "TOLERANCE", kNumberWidth, Kind::kTolerance, NumberField(s.tolerance),
                 "USL - LSL; BLANK: NONE"});
  if (rules.process_sigma)
    f.push_back({11, "PROCESS SIGMA", kNumberWidth, Kind::kProcessSigma,
                 NumberField(s.process_sigma), "PROCESS STD. DEV.; BLANK: NONE"});
  if (rules.reference)
    f.push_back({12, "REFERENCE VALUE", kNumberWidth, Kind::kReference, NumberField(s.reference),
                 "THE PART'S TRUE VALUE"});
  int row = 14;
  for (auto [kind, n] : {std::pair{Kind::kAppraisers, s.appraisers},
                         std::pair{Kind::kParts, s.parts}, std::pair{Kind::kTrials, s.trials}}) {
    const CountRule& rule = RuleOf(rules, kind);
    // A count the method fixes gets no field, and Apply then keeps the study's own count. The rows
    // close up: with appraisers fixed, parts stands on row 14.
    if (rule.fixed()) continue;
    f.push_back({row++, rule.name, 3, kind, NumText(n),
                 NumText(rule.least) + " TO " + NumText(rule.most) + " " + rule.name});
  }
  return f;
}

// What is wrong with the field's text, "" when it can be taken.
std::string Check(const Field& f, const MethodRules& rules) {
  const std::string t = Trim(f.text);
  switch (f.kind) {
    case Kind::kGageId:
    case Kind::kDescription:
    case Kind::kCharacteristic:
    case Kind::kUnits:
      return "";
    case Kind::kDate:
      return NormaliseDate(t) ? "" : "THE DATE IS NOT MM-DD-YYYY";
    case Kind::kTolerance:
    case Kind::kProcessSigma:
    case Kind::kReference: {
      // A reference may be left blank while readings are entered; the results ask for it.
      if (t.empty()) return "";
      const auto v = ParseReading(t);
      if (!v) return f.label + " IS NOT A NUMBER";
      if (!ReadingInRange(*v)) return f.label + " IS OUT OF RANGE";
      // Tolerance and process sigma are what percentages are taken against, so zero and negative
      // values are refused. A reference may have any sign.
      if (f.kind != Kind::kReference && *v <= 0) return f.label + " IS NOT ABOVE 0";
      return "";
    }
    case Kind::kAppraisers:
    case Kind::kParts:
    case Kind::kTrials: {
      const CountRule& rule = RuleOf(rules, f.kind);
      const auto v = ParseReading(t);
      // Counts are parsed as readings, so fractions have to be caught here: 2.5 becomes 2 as an
      // int, differs from it and is refused. A blank text is refused too.
      if (v && *v == static_cast<int>(*v) && rule.Allows(static_cast<int>(*v))) return "";
      return std::string(rule.name) + ": " + NumText(rule.least) + " TO " + NumText(rule.most);
    }
  }
  return "";
}

std::optional<double> OptionalNumber(const std::string& text) {
  const std::string t = Trim(text);
  return t.empty() ? std::nullopt : ParseReading(t);
}

// Takes the fields into the study; every field has been checked.
void Apply(const std::vector<Field>& fields, GageStudy& s) {
  // Starts from the study's own counts, so one without a field stays as it is. The three are
  // gathered first and set together after the loop.
  int counts[3] = {s.appraisers, s.parts, s.trials};
  for (const Field& f : fields) {
    switch (f.kind) {
      case Kind::kGageId:
        s.gage_id = Trim(f.text);
        break;
      case Kind::kDescription:
        s.description = Trim(f.text);
        break;
      case Kind::kCharacteristic:
        s.characteristic = Trim(f.text);
        break;
      case Kind::kUnits:
        s.units = Trim(f.text);
        break;
      case Kind::kDate:
        s.date = *NormaliseDate(Trim(f.text));
        break;
      case Kind::kTolerance:
        s.tolerance = OptionalNumber(f.text);
        break;
      case Kind::kProcessSigma:
        s.process_sigma = OptionalNumber(f.text);
        break;
      case Kind::kReference:
        s.reference = OptionalNumber(f.text);
        break;
      case Kind::kAppraisers:
      case Kind::kParts:
      case Kind::kTrials:
        // kAppraisers gives 0, kParts 1 and kTrials 2, the order of `counts`.
        counts[static_cast<int>(f.kind) - static_cast<int>(Kind::kAppraisers)] =
            static_cast<int>(*ParseReading(f.text));
        break;
    }
  }
  // Skipped when no count changed, so that editing a description, say, doesn't touch the readings.
  if (counts[0] != s.appraisers || counts[1] != s.parts || counts[2] != s.trials)
    SetCounts(s, counts[0], counts[1], counts[2]);
}

void DrawSetUp(GageProgram& g, const std::vector<Field>& fields) {
  TextDisplay& d = g.pc.display();
  DrawGageFrame(g, "STUDY SET-UP");
  for (const Field& f : fields) {
    d.PrintAt(f.row, kLabelColumn, f.label);
    d.PrintAt(f.row, kFieldColumn, f.text);
  }
  // The counts a method keeps fixed are shown, not asked.
  int row = fields.back().row + 1;
  for (const CountRule* rule : {&g.rules.appraisers, &g.rules.parts, &g.rules.trials}) {
    if (!rule->fixed() || g.rules.method != Method::kRange) continue;
    d.PrintAt(row, kLabelColumn, rule->name);
    d.PrintAt(row++, kFieldColumn, NumText(rule->least));
  }
  ShowFieldKeysLegend(g.pc);
  d.PrintAt(22, 49, "<F1> TAKE THE SET-UP");
  ShowExitLegend(g.pc);
}

}  // namespace

// Looks for entered values outside the new counts. Going from three trials to two, a reading in
// any third trial gives true, while empty places there don't count. Larger counts drop nothing. In
// a linearity study the reference of a part that goes counts as well.
bool CountsDropValues(const GageStudy& s, int appraisers, int parts, int trials) {
  for (int a = 0; a < s.appraisers; ++a)
    for (int p = 0; p < s.parts; ++p)
      for (int t = 0; t < s.trials; ++t)
        if ((a >= appraisers || p >= parts || t >= trials) && s.reading(a, p, t)) return true;
  if (s.method == Method::kLinearity)
    for (int p = parts; p < s.parts; ++p)
      if (s.references[static_cast<size_t>(p)]) return true;
  return false;
}

void EditSetUp(GageProgram& g) {
  std::vector<Field> fields = FieldsOf(g.study, g.rules);
  // Kept to tell whether anything was edited. Texts are compared, not values, so 5 retyped as 5.0
  // is a change, while added spaces at the ends are not.
  const std::vector<Field> original = fields;
  DrawSetUp(g, fields);
  TextDisplay& d = g.pc.display();
  const int count = static_cast<int>(fields.size());
  bool invalid = false;  // the invalid-data message stands where the hint would
  // The loop has no step of its own: the key that ends the edit decides which field comes next.
  for (int i = 0;;) {
    Field& f = fields[static_cast<size_t>(i)];
    if (!invalid) {
      BlankPanelRow(g.pc, 13);
      BlankPanelRow(g.pc, 14);
      d.PrintAt(13, 49, f.hint.substr(0, 30));
    }
    // Holds the message for one edit; the next pass shows the hint again.
    invalid = false;
    const Key last = EditField(g.pc,
                               FieldSpec{f.row,
                                         kFieldColumn,
                                         f.width,
                                         IsText(f.kind) ? CharClass::kText : CharClass::kNumeric,
                                         {key::kCtrlLeft, key::kCtrlRight, key::kF1, key::kF2},
                                         g.ctx.display},
                               f.text);
    // Fitted to the field's width so that the rest of a longer earlier text is overwritten.
    d.PrintAt(f.row, kFieldColumn, FitText(f.text, static_cast<size_t>(f.width)));
    ClearMessageRows(g.pc);
    BlankPanelRow(g.pc, 13);
    BlankPanelRow(g.pc, 14);
    switch (key::ExtendedCode(last)) {
      case key::kF1: {
        int bad = -1;
        std::string why;
        // Stops at the first field that fails; its reason is shown and the editing goes on there.
        for (int k = 0; k < count && bad < 0; ++k) {
          why = Check(fields[static_cast<size_t>(k)], g.rules);
          if (!why.empty()) bad = k;
        }
        if (bad >= 0) {
          ShowInvalidData(g.pc);
          ShowMessage(g.pc, why);
          invalid = true;
          i = bad;
          continue;
        }
        // The changes go into a copy, so answering no to the question below leaves the study and
        // its readings whole.
        GageStudy changed = g.study;
        Apply(fields, changed);
        if (CountsDropValues(g.study, changed.appraisers, changed.parts, changed.trials)) {
          ShowMessages(g.pc, {"THE NEW COUNTS DROP VALUES", "ALREADY ENTERED."});
          if (AskYesNo(g.pc, g.ctx, 17) != "Y") {
            ClearMessageRows(g.pc);
            // Back to the same field, with the texts as typed.
            continue;
          }
        }
        bool differs = false;
        for (size_t k = 0; k < fields.size(); ++k)
          differs = differs || Trim(fields[k].text) != Trim(original[k].text);
        // Without a difference the study isn't replaced and isn't marked as changed.
        if (differs) {
          changed.changed = true;
          g.study = std::move(changed);
        }
        return;
      }
      case key::kF2: {
        bool differs = false;
        for (size_t k = 0; k < fields.size(); ++k)
          differs = differs || Trim(fields[k].text) != Trim(original[k].text);
        // Asks only when there are edits to lose. Any answer but Y returns to the field.
        if (!differs) return;
        ShowMessages(g.pc, {"THE CHANGES ARE NOT TAKEN."});
        if (AskYesNo(g.pc, g.ctx, 17) == "Y") return;
        ClearMessageRows(g.pc);
        break;
      }
      case key::kCtrlLeft:
        // Adding `count` first keeps the remainder from going negative: with eight fields, field 0
        // steps back to 7.
        i = (i + count - 1) % count;
        break;
      // Ctrl-Right has no case of its own, as it moves on like the other keys that end a field.
      // After the last field comes the first.
      default:
        // Esc stays on the field.
        if (last != Key(1, key::kEsc)) i = (i + 1) % count;
        break;
    }
  }
}

}  // namespace spc
