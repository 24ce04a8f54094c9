// The reference report of the report program's tests and of spc_report_block: product 3
// "SHAFT", study 12, characteristic 1 "DIAMETER" of two, samples 1 to 8 of June 1994, limits
// calculated. The caller adds the samples and the display settings.
#pragma once

#include <string>

#include "store/coding.h"
#include "store/records.h"
#include "store/shared_block.h"

namespace spc {

inline SharedBlock ReferenceReportHeader() {
  SharedBlock b;
  b.volume_letter = "A";
  b.product_number = 3;
  b.study_number = 12;
  b.product_name = FitText("SHAFT", 16);
  b.product_id = FitText("SH-100", 8);
  b.product_user_field1 = FitText("OPERATOR", 10);
  b.study_user_field1 = FitText("JONES", 10);
  b.product_user_field2 = FitText("MACHINE", 10);
  b.study_user_field2 = FitText("LATHE 4", 10);
  b.product_user_field3 = FitText("", 10);
  b.study_user_field3 = FitText("", 10);
  b.characteristic_number = 1;
  b.characteristic_count = 2;
  b.study_count = 12;
  b.range_from = 1;
  b.range_to = 8;
  b.range_start_date = "06-01-1994";
  b.range_end_date = "06-08-1994";
  b.data_root = "";
  b.display_type = "C";
  b.colour_set = "C";
  b.report_heading = "ACME PLANT";
  b.handoff_code = handoff::kOrdinary;
  b.family_code = "IRX";
  b.characteristic_name = FitText("DIAMETER", 15);
  b.units = FitText("MM", 10);
  b.specified_value = 10.25f;
  b.tolerance_plus = 1.0f;
  b.tolerance_minus = kNotSpecified;
  b.digits_left = 2;
  b.digits_right = 2;
  b.lcl_x = kNotSpecified;
  b.sigma_basis = "A";
  b.readings_per_sample = 1;
  return b;
}

}  // namespace spc
