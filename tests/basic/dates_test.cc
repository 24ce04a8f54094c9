#include "basic/dates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace spc {
namespace {

TEST(NormaliseIsoDate, Cases) {
  struct Case {
    const char* text;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"1994-10-19", "10-19-1994"},
      {" 2000-02-29 ", "02-29-2000"},
      {"1994-1-5", "01-05-1994"},
      {"2099-12-31", "12-31-2099"},
      {"1999-02-29", std::nullopt},  // no such day
      {"1979-12-31", std::nullopt},  // before the package's years
      {"2100-01-01", std::nullopt},
      {"1994-13-01", std::nullopt},
      {"94-10-19", std::nullopt},  // a two-digit year first is no ISO date
      {"19940-10-19", std::nullopt},
      {"1994/10/19", std::nullopt},
      {"1994-10/19", std::nullopt},
      {"1994-10-19-1", std::nullopt},
      {"1994-10", std::nullopt},
      {"1994--19", std::nullopt},
      {"10-19-1994", std::nullopt},  // month first is NormaliseDate's
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseIsoDate(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace spc
