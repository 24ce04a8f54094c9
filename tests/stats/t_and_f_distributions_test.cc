// The t and F distributions against closed forms and against the percentage points of the
// standard tables (Student's t: any statistics textbook's table; F: the upper critical values
// of the NIST/SEMATECH e-Handbook of Statistical Methods, 1.3.6.7.2). Where a table gives
// three decimals, the exact share at the tabled point was worked out by integrating the
// beta density numerically (Simpson's rule in python3), an algorithm apart from the
// continued fraction here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "stats/gage_study.h"

namespace spc {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(RegularizedIncompleteBeta, MatchesClosedFormsAndIntegration) {
  struct Case {
    double x, a, b, expected;
  };
  const Case cases[] = {
      {0.3, 1, 4, 1 - std::pow(0.7, 4)},                     // I_x(1, b) = 1 - (1 - x)^b
      {0.3, 4, 1, std::pow(0.3, 4)},                         // I_x(a, 1) = x^a
      {0.5, 7.5, 7.5, 0.5},                                  // symmetric about one half
      {0.2, 0.5, 0.5, 2 / kPi * std::asin(std::sqrt(0.2))},  // the arcsine law
      // I_x(a, 2) = x^a (a + 1 - a x): a tail far below 1.
      {0.05, 30, 2, std::pow(0.05, 30) * (31 - 30 * 0.05)},
      {0.3, 2.5, 4.0, 0.352197585907},
      {0.9, 0.5, 7.0, 0.99999997807},
      {0.7, 100, 40, 0.34582801013},  // near the mean of a large a and b
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(RegularizedIncompleteBeta(c.x, c.a, c.b), c.expected, c.expected * 1e-9)
        << c.x << " " << c.a << " " << c.b;
  }
  EXPECT_EQ(RegularizedIncompleteBeta(0, 2, 3), 0);
  EXPECT_EQ(RegularizedIncompleteBeta(1, 2, 3), 1);
  EXPECT_TRUE(std::isnan(RegularizedIncompleteBeta(0.5, 0, 3)));
}

TEST(StudentQuantile, MatchesTheTTable) {
  struct Case {
    double p;
    int df;
    double t;
  };
  const Case cases[] = {
      {0.975, 1, std::tan(0.475 * kPi)},  // Cauchy: 12.7062047
      {0.9995, 1, std::tan(0.4995 * kPi)},
      {0.975, 2, 0.95 / std::sqrt(2 * 0.975 * 0.025)},  // df 2: (2p - 1) / sqrt(2p(1 - p))
      {0.975, 9, 2.262157},
      {0.975, 14, 2.144787},
      {0.995, 10, 3.169273},
      {0.95, 1000, 1.646379},
      {0.975, 58, 2.001717},
      {0.025, 9, -2.262157},  // the lower tail by symmetry
      {0.5, 7, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(StudentQuantile(c.p, c.df), c.t, 5e-7 * std::max(1.0, std::fabs(c.t)))
        << c.p << " " << c.df;
  }
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(StudentQuantile(0, 5), -inf);
  EXPECT_EQ(StudentQuantile(1, 5), inf);
  EXPECT_TRUE(std::isnan(StudentQuantile(0.975, 0)));
}

TEST(StudentTwoSidedP, MatchesClosedFormsAndTheTable) {
  struct Case {
    double t;
    int df;
    double p;
  };
  const Case cases[] = {
      {1.0, 1, 0.5},                                     // 1 - 2 atan(t) / pi
      {-1.0, 1, 0.5},                                    // either sign
      {2.0, 2, 1 - 2 / std::sqrt(6.0)},                  // df 2: 1 - t / sqrt(2 + t^2)
      {1e6, 1, 1 - 2 * std::atan(1e6) / kPi},            // far out in a heavy tail
      {2.262157, 9, 0.0500000133045},                    // a table point
      {0.5, 30, 0.620723004885},                         // near the middle
      {4.0, 5, 0.0103234154808},                         //
      {0, 12, 1},                                        //
      {std::numeric_limits<double>::infinity(), 12, 0},  //
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(StudentTwoSidedP(c.t, c.df), c.p, std::max(c.p * 1e-9, 1e-300))
        << c.t << " " << c.df;
  }
  EXPECT_TRUE(std::isnan(StudentTwoSidedP(1, 0)));
}

TEST(FisherUpperP, MatchesClosedFormsAndTheFTable) {
  struct Case {
    double f;
    int df1, df2;
    double p;
  };
  const Case cases[] = {
      {19, 2, 2, 0.05},                          // df1 = 2: (1 + 2f / df2)^(-df2 / 2)
      {3.5, 2, 7, std::pow(1 + 7.0 / 7, -3.5)},  //
      {4, 1, 1, 1 - 2 * std::atan(2.0) / kPi},   // F(1, 1) is the square of t(1)
      {161.448, 1, 1, 0.0499999443},             // 5 % points
      {3.326, 5, 10, 0.04999328474},             //
      {2.348, 10, 20, 0.04998983451},            //
      {2.758, 3, 60, 0.05000466334},             //
      {2.456, 9, 18, 0.05002114059},             //
      {5.636, 5, 10, 0.01000195801},             // 1 % points
      {3.368, 10, 20, 0.01000277581},            //
      {0, 3, 8, 1},                              //
      {std::numeric_limits<double>::infinity(), 3, 8, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(FisherUpperP(c.f, c.df1, c.df2), c.p, c.p * 1e-8)
        << c.f << " " << c.df1 << " " << c.df2;
  }
  EXPECT_TRUE(std::isnan(FisherUpperP(2, 3, 0)));
}

}  // namespace
}  // namespace spc
