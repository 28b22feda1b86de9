#include "menubar/screen_records.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/value/value_description.h"

namespace quorvik::menubar {
namespace {

// Source text alone would not tell 900 from 900.0 apart from formatting, so each value's
// kind is checked too: scripts must get 32-bit integers.
void expectIntegerRecord(const ScriptValue& value, const std::string& expected,
                         const std::string& row) {
    SCOPED_TRACE(row);
    ASSERT_NE(value.record(), nullptr);
    for (const auto& entry : *value.record()) {
        ASSERT_NE(entry.value.number(), nullptr) << *entry.key.labelText();
        EXPECT_EQ(entry.value.number()->kind(), NumberKind::Int32) << *entry.key.labelText();
    }
    EXPECT_EQ(sourceText(value), expected);
}

TEST(ScreenRecords, OneRecordPerScreenInOrderWithTruncatedCoordinates) {
    const platform::Screen main{{0, 0, 1440, 900}, {0, 24, 1440, 876}};
    // To the right of the main screen and a little above it, at fractional positions:
    // truncation goes toward zero, so -100.9 gives -100, not -101.
    const platform::Screen side{{1440.75, -100.9, 1920.5, 1080.99},
                                {1440.75, -76.2, 1920.5, 1040.6}};
    const ScriptList records = allScreenDicArray({main, side});
    ASSERT_EQ(records.size(), 2u);
    expectIntegerRecord(records[0],
                        "{width:1440, height:900, x:0, y:0, visibleWidth:1440, "
                        "visibleHeight:876, visibleX:0, visibleY:24}",
                        "main screen");
    expectIntegerRecord(records[1],
                        "{width:1920, height:1080, x:1440, y:-100, visibleWidth:1920, "
                        "visibleHeight:1040, visibleX:1440, visibleY:-76}",
                        "screen to the right");
}

TEST(ScreenRecords, NoScreensGiveAnEmptyList) {
    EXPECT_TRUE(allScreenDicArray({}).empty());
}

TEST(ScreenRecords, CoordinatesOutsideTheIntegerRangeAreClampedAndNaNIsZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const platform::Screen odd{{1e12, -1e12, nan, 10}, {0, 0, 0, 0}};
    const ScriptList records = allScreenDicArray({odd});
    ASSERT_EQ(records.size(), 1u);
    expectIntegerRecord(records[0],
                        "{width:0, height:10, x:2147483647, y:-2147483648, visibleWidth:0, "
                        "visibleHeight:0, visibleX:0, visibleY:0}",
                        "out of range");
}

}  // namespace
}  // namespace quorvik::menubar
