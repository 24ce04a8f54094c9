// The product screen: a new product (name, identification, user field labels, number of
// characteristics) or the one in memory, and the template for a new product made from it.
#include <string>

#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/rounding.h"
#include "manager/products/characteristics.h"
#include "manager/products/products.h"
#include "manager/state/current_records.h"
#include "platform/keys.h"
#include "platform/trap.h"
#include "store/coding.h"
#include "store/file_names.h"
#include "store/product_record.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

struct ProductField {
  int row;
  int col;
  int width;
  CharClass chars;
};

// Fields 1..6: name, identification, user field labels 1..3, number of characteristics.
constexpr ProductField kProductFields[] = {
    {4, 22, 16, CharClass::kText}, {5, 22, 8, CharClass::kText},   {8, 22, 10, CharClass::kText},
    {9, 22, 10, CharClass::kText}, {10, 22, 10, CharClass::kText}, {12, 27, 2, CharClass::kNumeric},
};
constexpr int kCountField = 6;

const Key kEnterKey(1, key::kEnter);

std::string& FormField(ManagerState& s, int field) {
  return s.product_form[static_cast<size_t>(field - 1)];
}

// The last field the cursor reaches: the number of characteristics is fixed once the
// product exists, and a template keeps the number of the product it was made from.
int LastEditableField(const ManagerState& s) {
  return s.product_in_memory || s.template_mode ? kCountField - 1 : kCountField;
}

void DrawProductForm(Pc& pc, ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  DrawFrame(pc, ctx, "ENTER/EDIT PRODUCT INFO.");
  SetNormalColours(pc, ctx);
  const char* labels[] = {"PRODUCT:",      "IDENTIFICATION:", "USER FIELD 1:",
                          "USER FIELD 2:", "USER FIELD 3:",   "NO. OF CHARACTERISTICS:"};
  for (int field = 1; field <= kCountField; ++field) {
    const ProductField& g = kProductFields[field - 1];
    d.PrintAt(g.row, 2, labels[field - 1]);
    std::string text = FormField(s, field);
    if (field < kCountField && static_cast<int>(text.size()) < g.width)
      text.append(static_cast<size_t>(g.width) - text.size(), kPadMark);
    d.PrintAt(g.row, g.col, text);
  }
  ShowProductHeader(pc, ctx, HeaderOf(s));
  d.PrintAt(15, 49, "<PgDn> Char. Entry/Edit");
  ShowFieldKeysLegend(pc);
  if (s.product_in_memory) {
    d.PrintAt(22, 49, "<F1> SAVE Product Information");
    d.PrintAt(23, 49, "<F3> Template for NEW Product");
  } else {
    d.PrintAt(12, 60, "NEW Product");
  }
  ShowExitLegend(pc);
}

// Copies the form into the product in memory; false (with the invalid-data message and the
// cursor sent to field 1) when the number of characteristics is not 1 to 10.
bool CheckProductForm(Pc& pc, ManagerState& s, int& field) {
  SharedBlock& b = s.shared;
  b.product_name = FitText(FormField(s, 1), kProductNameWidth);
  b.product_id = FitText(FormField(s, 2), kProductIdWidth);
  b.product_user_field1 = FitText(FormField(s, 3), kUserFieldLabelWidth);
  b.product_user_field2 = FitText(FormField(s, 4), kUserFieldLabelWidth);
  b.product_user_field3 = FitText(FormField(s, 5), kUserFieldLabelWidth);
  b.readings_per_sample = 1;
  const int count = RoundHalfEven(LeadingNumber(FormField(s, kCountField)));
  if (count < 1 || count > kMaxCharacteristics) {
    field = 1;
    ShowInvalidData(pc);
    return false;
  }
  b.characteristic_count = static_cast<int16_t>(count);
  return true;
}

void MakeTemplate(Pc& pc, ManagerState& s) {
  s.template_mode = true;
  s.product_in_memory = false;
  OpenCharacteristicFile(pc, s);
  const int count = std::min<int>(s.shared.characteristic_count, kMaxCharacteristics);
  for (int k = 1; k <= count; ++k) LoadCharacteristic(pc, s, k);
  // Without the PgDn and F3 legends.
  BlankPanelRow(pc, 15);
  BlankPanelRow(pc, 23);
  pc.display().PrintAt(12, 53, "Template for NEW Product");
}

void SaveNewProduct(Pc& pc, ManagerState& s) {
  bool created = false;
  try {
    created = CreateProduct(pc, s);
  } catch (const AbandonOperation&) {
    // The disk-full prompt gave the save up: a product that was not saved does not stay in
    // memory.
    pc.files().CloseAll();
    ClearProduct(pc, s);
    throw;
  }
  if (!created) {
    // Product numbers are 16-bit: one more would overwrite the start of the library.
    ShowPanelNotice(pc, "LIBRARY FULL: 32767 PRODUCTS.", "PRODUCT NOT SAVED.");
    return;
  }
  RefreshMenuHeaders(pc, ScreenOf(s), HeaderOf(s), s.page_drawn, s.last_refreshed_page);
}

}  // namespace

void EnterEditProduct(Pc& pc, ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  UseWorkPage(pc, ctx, 0);
  pc.display().SetCursorShape(0, 13);
  SharedBlock& b = s.shared;
  if (s.product_in_memory) {
    FormField(s, 1) = b.product_name;
    FormField(s, 2) = b.product_id;
    FormField(s, 3) = b.product_user_field1;
    FormField(s, 4) = b.product_user_field2;
    FormField(s, 5) = b.product_user_field3;
    FormField(s, kCountField) = NumText(static_cast<int>(b.characteristic_count));
  } else if (!s.template_mode) {
    FormField(s, kCountField) = NumText(1);  // a new product starts with one
  }
  DrawProductForm(pc, s);

  int field = 1;
  // How the form was left: saved with F1, abandoned with F2, or through the characteristics.
  enum class Left { kSaved, kAbandoned, kThroughCharacteristics } left;
  for (;;) {
    const ProductField& g = kProductFields[field - 1];
    const ExitKeys exit_keys =
        s.template_mode ? ExitKeys{key::kCtrlLeft, key::kCtrlRight, key::kF1, key::kF2}
        : !s.product_in_memory
            ? ExitKeys{key::kCtrlLeft, key::kCtrlRight, key::kF2, key::kPgDn}
            : ExitKeys{key::kCtrlLeft, key::kCtrlRight, key::kF1, key::kF2, key::kF3, key::kPgDn};
    Key k;
    k = EditField(pc, FieldSpec{g.row, g.col, g.width, g.chars, exit_keys, b.display()},
                  FormField(s, field));
    const uint8_t code = key::ExtendedCode(k);
    if (k == kEnterKey || code == key::kCtrlRight) {
      if (field < LastEditableField(s)) ++field;
    } else if (code == key::kCtrlLeft) {
      if (field > 1) --field;
    } else if (code == key::kF1) {
      if (!CheckProductForm(pc, s, field)) continue;
      if (s.template_mode) {
        SaveNewProduct(pc, s);
        s.template_mode = false;
      } else {
        OpenLibrary(pc, s);
        WriteProduct(pc, s);
        pc.files().CloseAll();
        RefreshMenuHeaders(pc, ctx, HeaderOf(s), s.page_drawn, s.last_refreshed_page);
      }
      left = Left::kSaved;
      break;
    } else if (code == key::kF2) {
      if (AskYesNo(pc, ctx, 17) != "Y") continue;
      if (s.template_mode) ClearProduct(pc, s);
      left = Left::kAbandoned;
      break;
    } else if (code == key::kF3) {
      MakeTemplate(pc, s);
      field = 1;
    } else if (code == key::kPgDn) {
      if (!CheckProductForm(pc, s, field)) continue;
      EditCharacteristics(pc, s);
      if (s.exit_flag == kCharacteristicsCompleted) {
        left = Left::kThroughCharacteristics;
        break;
      }
      s.exit_flag = kCharacteristicsCompleted;
      DrawProductForm(pc, s);
      field = 1;
    }
  }
  if (left != Left::kThroughCharacteristics) return;
  if (s.product_in_memory) {
    // Through PgDn the checked form stays in memory unwritten; the menu pages show it.
    RefreshMenuHeaders(pc, ctx, HeaderOf(s), s.page_drawn, s.last_refreshed_page);
  } else {
    SaveNewProduct(pc, s);
  }
}

}  // namespace spc
