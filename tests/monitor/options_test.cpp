#include "monitor/app/options.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace quorvik::vorlane {
namespace {

// The options a command line sets: "help print system all" as letters h, p, s, a.
Options expect(const char* flags, const char* filter = "") {
    const std::string_view set = flags;
    return Options{.help = set.find('h') != set.npos,
                   .print = set.find('p') != set.npos,
                   .system = set.find('s') != set.npos,
                   .all = set.find('a') != set.npos,
                   .filter = filter};
}

TEST(Options, CommandLines) {
    const struct {
        std::vector<const char*> arguments;
        Options expected;
    } cases[] = {
        {{}, expect("")},
        {{"--print"}, expect("p")},
        {{"--system", "--all"}, expect("sa")},
        {{"--help"}, expect("h")},
        {{"-h", "--print"}, expect("hp")},
        {{"--filter", "Test.Ping"}, expect("", "Test.Ping")},
        {{"--filter=Test.Ping", "--print"}, expect("p", "Test.Ping")},
        {{"--filter", "--print"}, expect("", "--print")},
        {{"--filter=a", "--filter", "b"}, expect("", "b")},
        {{"--filter="}, expect("")},
        {{"--print", "--print"}, expect("p")},
    };
    for (const auto& [arguments, expected] : cases) {
        const Result<Options> parsed = parseOptions(arguments);
        ASSERT_TRUE(parsed) << ::testing::PrintToString(arguments) << ": "
                            << parsed.error().message;
        EXPECT_EQ(*parsed, expected) << ::testing::PrintToString(arguments);
    }
}

TEST(Options, Mistakes) {
    const struct {
        std::vector<const char*> arguments;
        const char* message;
    } cases[] = {
        {{"--filter"}, "--filter needs a text"},
        {{"--print", "--filter"}, "--filter needs a text"},
        {{"--stdout"}, "unknown option --stdout"},
        {{"-p"}, "unknown option -p"},
        {{"Ping"}, "unexpected argument Ping"},
    };
    for (const auto& [arguments, message] : cases) {
        const Result<Options> parsed = parseOptions(arguments);
        ASSERT_FALSE(parsed) << ::testing::PrintToString(arguments);
        EXPECT_EQ(parsed.error().message, message);
    }
}

}  // namespace
}  // namespace quorvik::vorlane
