#include "triggers/open_requests.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::triggers {
namespace {

namespace fs = std::filesystem;

class OpenRequestsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("quorvik-open-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "Plain");
        fs::create_directories(folder_ / "Tool.app");
        fs::create_directories(folder_ / "Bundle" / "Contents");
        std::ofstream(folder_ / "Bundle" / "Contents" / "Info.plist") << "<plist/>";
        std::ofstream(folder_ / "notes.txt") << "text";
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string at(std::string_view name) const { return (folder_ / name).string(); }

    // The handler runs that requests make, as "name(arguments)".
    OpenRequests requests() {
        return OpenRequests(
            [this](std::string_view name, ScriptList arguments) {
                runs_.push_back(std::string(name) + sourceText(ScriptValue::ofList(arguments)));
            },
            runServiceCount_, replacement_);
    }

    fs::path folder_;
    std::vector<std::string> runs_;
    int64_t runServiceCount_ = 0;
    std::optional<std::string> replacement_;
};

TEST_F(OpenRequestsTest, FoldersGetASlashPackagesDoNotAndMissingPathsAreDropped) {
    const ScriptList corrected = correctPath(
        {at("Plain"), at("Tool.app"), at("Bundle"), at("notes.txt"), at("absent"), at("Plain/")});
    EXPECT_EQ(sourceText(ScriptValue::ofList(corrected)),
              "{\"" + at("Plain/") + "\", \"" + at("Tool.app") + "\", \"" + at("Bundle") +
                  "\", \"" + at("notes.txt") + "\", \"" + at("Plain/") + "\"}");
    EXPECT_TRUE(isPackage(at("Tool.app/")));
    EXPECT_FALSE(isPackage(at("notes.txt")));
}

TEST_F(OpenRequestsTest, OpenedFilesAndURLsRunTheirHandlersAndCountAsRequests) {
    OpenRequests open = requests();
    open.application_openFiles({at("absent")});
    AppleEvent withURL("GURL"_4cc, "GURL"_4cc);
    withURL.setDirectParameter(Descriptor::ofText("myscheme://open?x=1"));
    AppleEvent reply = AppleEvent::reply();
    open.handleAppleEvent_getURL(withURL, reply);
    open.handleAppleEvent_getURL(AppleEvent("GURL"_4cc, "GURL"_4cc), reply);  // no URL
    EXPECT_EQ(runs_,
              (std::vector<std::string>{"doOpenFile{{}}", "doOpenURL{\"myscheme://open?x=1\"}"}));
    EXPECT_EQ(runServiceCount_, 3);
    EXPECT_EQ(reply.directParameter(), nullptr);
}

TEST_F(OpenRequestsTest, AServiceUsesFileNamesThenTextThenURLAndAnswersTheReplacement) {
    const struct {
        ServicePasteboard pasteboard;
        std::string run;
    } cases[] = {
        {{.fileNames = std::vector<std::string>{at("Plain")}, .text = "also text"},
         "doFileService{{\"" + at("Plain/") + "\"}}"},
        {{.text = "selected", .url = "https://example.org/"}, "doTextService{\"selected\"}"},
        {{.url = "https://example.org/"}, "doOpenURL{\"https://example.org/\"}"},
        {{}, "doService{}"},
    };
    OpenRequests open = requests();
    for (const auto& example : cases) {
        runs_.clear();
        EXPECT_EQ(open.doService(example.pasteboard), std::nullopt);
        EXPECT_EQ(runs_, std::vector<std::string>{example.run});
    }
    // Once set, the replacement answers every later service until the script changes it.
    replacement_ = "REPLACED";
    EXPECT_EQ(open.doService({.text = "a"}), "REPLACED");
    EXPECT_EQ(open.doService({.text = "b"}), "REPLACED");
    EXPECT_EQ(runServiceCount_, 6);
}

}  // namespace
}  // namespace quorvik::triggers
