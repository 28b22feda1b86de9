#include "core/runner/run_naming.h"

#include <gtest/gtest.h>

namespace quorvik::core {
namespace {

TEST(RunNaming, HandlerNamesKeepOnlyAsciiLettersDigitsAndUnderscores) {
    const std::pair<const char*, const char*> cases[] = {
        {"doSelectMenuItem", "doSelectMenuItem"},
        {"Open Recent-File 2", "Open_Recent_File_2"},  // blanks and hyphens, case kept
        {"a_b", "a_b"},
        {"Café", "Caf_"},       // one "_" for a two-byte character
        {"🙂go", "_go"},      // and for a four-byte one
        {"é\xC3\xA9x", "__x"},  // each character on its own
        {"", ""},
    };
    for (const auto& [name, cleaned] : cases) {
        EXPECT_EQ(cleanHandlerName(name), cleaned) << name;
    }
}

TEST(RunNaming, AMissingHandlerIsMinus1708WithTheMessageInAnyCase) {
    const struct {
        int32_t number;
        const char* message;
        bool missing;
    } cases[] = {
        {-1708, "The AppleEvent was not handled by any handler.", true},
        {-1708,
         "«script» doesn’t understand the “x” message. THE APPLEEVENT WAS NOT HANDLED BY "
         "ANY HANDLER",
         true},
        {-1708, "«script» doesn’t understand the “x” message.", false},
        {-1728, "The AppleEvent was not handled by any handler.", false},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(isMissingHandlerError(example.number, example.message), example.missing)
            << example.number << " " << example.message;
    }
}

TEST(RunNaming, TheErrorLogLineIsSpelledAsLogReadersExpect) {
    EXPECT_EQ(scriptErrorLogLine(-2753, "Demo", "doClick_Me", "The variable x is not defined."),
              "AppleScript Error No.-2753 : AppName 'Demo' : Hanlder 'doClick_Me' : The "
              "variable x is not defined.");
}

}  // namespace
}  // namespace quorvik::core
