/*
 * Checks that typed degrees, minutes and hemisphere become one signed variation, west negative,
 * with 777 when both numbers are blank: 3 degrees 30 minutes W gives -(3 + 30/60) = -3.5.
 */
#include "data/map_calibration.h"

#include <gtest/gtest.h>

namespace mapmaking {
namespace {

TEST(MapCalibration, ManualMagneticVariation) {
  const struct {
    data::TMagVariationText text;
    double expected;
  } cases[] = {
      {{"3", "30", "W"}, -3.5},
      {{"12", "15", "E"}, 12.25},
      {{"", "45", "E"}, 0.75},
      {{"", "", "W"}, 777},  // nothing entered
  };
  for (const auto& c : cases) {
    data::Calibration().MapMagVariationText = c.text;
    EXPECT_DOUBLE_EQ(data::ManualMagneticVariation(), c.expected) << c.text.degrees << " " << c.text.minutes;
  }
  // The calibration record is shared, so the texts are blanked again for later tests.
  data::Calibration().MapMagVariationText = {};
}

}  // namespace
}  // namespace mapmaking
