#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/dates/script_date.h"
#include "date_test_support.h"

namespace quorvik::core::dates {
namespace {

// Runs a test in a chosen local time zone and restores the process's own afterwards. The
// zones are POSIX rules, which need no time zone database.
class LocalTimeZone : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
    }

    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    static void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(LocalTimeZone, LocalDateShowsTheWallClockOfTheZone) {
    const std::time_t unixEpoch = 0;
    const std::time_t july2007 = 1184500800;     // 2007-07-15 12:00:00 UTC
    const std::time_t january2007 = 1168862400;  // 2007-01-15 12:00:00 UTC
    const struct {
        const char* zone;
        std::time_t instant;
        ScriptDate expected;
    } cases[] = {
        {"UTC0", unixEpoch, ScriptDate{kUnixEpochSince1904}},
        {"UTC0", july2007, dateAt(2007, 7, 15, 12)},
        {"EST5", unixEpoch, dateAt(1969, 12, 31, 19)},
        {"IST-5:30", july2007, dateAt(2007, 7, 15, 17, 30)},
        {"EST5EDT,M3.2.0,M11.1.0", july2007, dateAt(2007, 7, 15, 8)},     // daylight time
        {"EST5EDT,M3.2.0,M11.1.0", january2007, dateAt(2007, 1, 15, 7)},  // standard time
        {"UTC0", -2208988800, dateAt(1900, 1, 1)},                        // before 1904
    };
    for (const auto& [zone, instant, expected] : cases) {
        useZone(zone);
        EXPECT_EQ(localDateAt(instant), expected) << zone << " at " << instant;
    }
}

TEST_F(LocalTimeZone, CurrentDateIsNowInLocalTime) {
    useZone("EST5");
    const std::time_t before = std::time(nullptr);
    const ScriptDate now = currentDate();
    const std::time_t after = std::time(nullptr);
    const int64_t eastern = -5 * kSecondsPerHour;
    EXPECT_GE(now.secondsSince1904, before + kUnixEpochSince1904 + eastern);
    EXPECT_LE(now.secondsSince1904, after + kUnixEpochSince1904 + eastern);
}

TEST_F(LocalTimeZone, InstantsTheCLibraryCannotShowStayInRange) {
    useZone("UTC0");
    EXPECT_EQ(localDateAt(std::time_t{1} << 55), ScriptDate{kMaxSecondsFrom1904});
    EXPECT_EQ(localDateAt(-(std::time_t{1} << 55)), ScriptDate{-kMaxSecondsFrom1904});
    EXPECT_TRUE(isInRange(localDateAt(std::numeric_limits<std::time_t>::max())));
    EXPECT_TRUE(isInRange(localDateAt(std::numeric_limits<std::time_t>::min())));
}

}  // namespace
}  // namespace quorvik::core::dates
