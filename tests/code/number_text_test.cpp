/*
 * Checks numberText, which formats a double as source text: exact expected strings for typical,
 * extreme and special values, and a randomized check that every finite value parses back to the
 * same double.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <random>

#include "code/number_text.h"
#include "base/string.h"

namespace orvex {
namespace {

// numberText's result is read through its view and converted to UTF-8 for comparison.
std::string text(double v) { return String(numberText(v).view()).toUtf8(); }

// Covers signed zero, exponent form with a sign and at least two digits, the largest double and
// the smallest subnormal, and the spellings of NaN and the infinities.
TEST(NumberText, KeepsThePlainLookAndTheValue) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {0.5, "0.5"},
      {24, "24"},
      {-7, "-7"},
      {0, "0"},
      {-0.0, "-0"},
      {1e20, "1e+20"},
      {1.5e-7, "1.5e-07"},
      {123456789, "123456789"},
      {1.0 / 3, "0.3333333333333333"},
      {0.1 + 0.2, "0.30000000000000004"},
      {9007199254740991.0, "9007199254740991"},  // 2^53 - 1
      {123456789012.0, "123456789012"},
      {4294967295.0, "4294967295"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "4.9406564584e-324"},
      {NAN, "NaN"},
      {INFINITY, "Infinity"},
      {-INFINITY, "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.value), c.expected) << c.expected;
}

TEST(NumberText, EveryFiniteValueReadsBack) {
  // A fixed seed makes the 20000 samples the same on every run.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns reach every exponent range, subnormals included. NaN and the infinities
    // have word spellings, checked in the table above, so they are skipped.
    uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    const std::string s = text(v);
    double back = 0;
    std::from_chars(s.data(), s.data() + s.size(), back);
    // ASSERT stops at the first mismatch and shows the printed text.
    ASSERT_EQ(back, v) << s;
  }
}

}  // namespace
}  // namespace orvex
