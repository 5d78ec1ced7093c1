#include "CFxInputAnswer.h"

#include <gtest/gtest.h>

#include <limits>

// A number or point answer is written as QString::number(value, 'g', 15) writes each number,
// whole numbers (written without the general conversion) included, at the edges where the
// general form turns to an exponent or a sign.
TEST(CFxInputAnswerTest, NumbersAreWrittenAsTheGeneralFormWithFifteenDigits)
{
  const double values[] = {
    0.0, -0.0, 1.0, -3.0, 42.0, 0.1, -2.5, 1e-7, 123456.789, 999999999999999.0, -999999999999999.0,
    1e15, -1e15, 1e16, 9007199254740992.0, 1e300, std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
  };
  const auto general = [](double v) { return QString::number(v, 'g', 15); };
  for (const double v : values) {
    EXPECT_EQ(CFxInputAnswer::Real(v).ToText(), general(v)) << v;
    const OdGePoint3d p(v, -v, 7.0);
    EXPECT_EQ(CFxInputAnswer::Point(p).ToText(), general(v) + ',' + general(-v) + ",7") << v;
  }
}
