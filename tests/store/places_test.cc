/*
 * Walks the table of error places, checks that no number occurs twice, and looks up each entry as
 * a table row in the published document.
 */
#include "store/places.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace spc {
namespace {

std::string ReadDoc() {
  std::ifstream in(std::string(SPC_SOURCE_DIR) + "/docs/error-places.md");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Places, NumbersAreUniqueAndPublished) {
  const std::string doc = ReadDoc();
  // An unreadable document gives an empty string, so stop here instead of reporting each row as
  // missing.
  ASSERT_FALSE(doc.empty());
  std::set<int> seen;
  for (const PlaceInfo& p : AllPlaces()) {
    int n = PlaceNumber(p.place);
    EXPECT_TRUE(seen.insert(n).second) << "place " << n << " listed twice";
    std::string row = "| " + std::to_string(n) + " | " + p.program + " | " + p.what + " |";
    EXPECT_NE(doc.find(row), std::string::npos) << "docs/error-places.md lacks: " << row;
  }
}

}  // namespace
}  // namespace spc
