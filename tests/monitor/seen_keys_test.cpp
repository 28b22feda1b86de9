#include "monitor/log/seen_keys.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvik::vorlane {
namespace {

// One signal: its key, the option at that moment, whether it is shown and whether the
// option was asked for.
struct Sighting {
    const char* key;
    bool dontPrintSame;
    bool shown;
    bool asked;
};

TEST(SeenKeys, ShowsEachKeyOnceWhileTheOptionIsOn) {
    const struct {
        const char* name;
        std::vector<Sighting> sightings;
    } cases[] = {
        {"a repeat is shown once",
         {{"Ping/a", true, true, false},
          {"Ping/a", true, false, true},
          {"Ping/a", true, false, true}}},
        {"another object is another key",
         {{"Ping/a", true, true, false},
          {"Ping/b", true, true, false},
          {"Ping/a", true, false, true}}},
        {"with the option off every sighting shows",
         {{"Ping/a", false, true, false},
          {"Ping/a", false, true, true},
          {"Ping/a", false, true, true}}},
        // The key is recorded on first sight even while the option is off, so turning it
        // on hides the signals already shown.
        {"the option is read at each sighting",
         {{"Ping/a", false, true, false},
          {"Ping/a", false, true, true},
          {"Ping/a", true, false, true},
          {"Ping/b", true, true, false},
          {"Ping/b", false, true, true}}},
    };
    for (const auto& [name, sightings] : cases) {
        SeenKeys seen;
        for (size_t i = 0; i < sightings.size(); ++i) {
            const Sighting& sighting = sightings[i];
            bool asked = false;
            const bool shown = seen.shouldShow(sighting.key, [&] {
                asked = true;
                return sighting.dontPrintSame;
            });
            EXPECT_EQ(shown, sighting.shown) << name << ", sighting " << i;
            EXPECT_EQ(asked, sighting.asked) << name << ", sighting " << i;
        }
    }
}

}  // namespace
}  // namespace quorvik::vorlane
