// One-bit pictures as CCITT Group 4 facsimile data (ITU-T T.6): what a PDF image takes with
// the CCITTFaxDecode filter (K -1), so that the PDF writer embeds the picture as it is instead
// of deflating its pixels.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bitmap.h"

namespace spc {

// A code word of the facsimile code tables: its bits, sent highest first.
struct FaxCode {
  uint16_t bits = 0;
  uint8_t length = 0;
};

// The run-length code words of T.4: terminating codes for runs of 0 to 63 of each colour,
// make-up codes for 64 to 1728 in steps of 64 of each colour, and the make-up codes both
// colours share for 1792 to 2560.
extern const FaxCode kWhiteTerminatingCodes[64];
extern const FaxCode kBlackTerminatingCodes[64];
extern const FaxCode kWhiteMakeUpCodes[27];
extern const FaxCode kBlackMakeUpCodes[27];
extern const FaxCode kSharedMakeUpCodes[13];

// The picture (a nonzero pixel black) as Group 4 data: each row coded against the row above
// it (the first against a white row), without end-of-line codes or padding between rows,
// ended by the end-of-facsimile block and zero bits to a whole byte. Empty for an empty
// picture.
std::string EncodeGroup4(const Bitmap& picture);

// The decoding parameters of EncodeGroup4's data for the picture, as cairo takes them with
// the data (CAIRO_MIME_TYPE_CCITT_FAX_PARAMS): "Columns=640 Rows=480 K=-1 ...". BlackIs1 is
// 0: the decoder then gives a black pixel as 0, which a one-bit grey PDF image shows black.
std::string Group4Parameters(const Bitmap& picture);

}  // namespace spc
