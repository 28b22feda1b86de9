#include "monitor/log/name_filter.h"

#include <gtest/gtest.h>

namespace quorvik::vorlane {
namespace {

TEST(NameFilter, SubstringInAnyCase) {
    const struct {
        const char* name;
        const char* filter;
        bool matches;
    } cases[] = {
        {"org.example.Test.Ping", "", true},
        {"", "", true},
        {"org.example.Test.Ping", "Test.Ping", true},
        {"org.example.Test.Ping", "test.ping", true},
        {"org.example.Test.Ping", "ORG.EXAMPLE", true},
        {"org.example.Test.Ping", "org.example.Test.Ping", true},
        {"org.example.Test.Ping", "Pong", false},
        {"org.example.Test.Ping", "org.example.Test.Ping.", false},
        {"org.example.Test.Ping", "test ping", false},
        {"", "x", false},
    };
    for (const auto& [name, filter, matches] : cases) {
        EXPECT_EQ(nameMatchesFilter(name, filter), matches) << name << " / " << filter;
    }
}

}  // namespace
}  // namespace quorvik::vorlane
