#include "commands/application_records.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "../core/value/value_test_support.h"
#include "commands/path_strings.h"
#include "core/value/value_description.h"
#include "platform/headless/headless_platform.h"

namespace quorvik::commands {
namespace {

using quorvik::testing::integer;
using quorvik::testing::labelled;
using quorvik::testing::list;
using quorvik::testing::text;

const ScriptValue kMissing = ScriptValue::missingValue();

std::vector<std::string> keysOf(const ScriptRecord& record) {
    std::vector<std::string> keys;
    for (const auto& entry : record)
        keys.push_back(entry.key.labelText() ? *entry.key.labelText() : "(code)");
    return keys;
}

// The value under the label, or Null when there is none (records here never hold Null).
ScriptValue at(const ScriptRecord& record, std::string_view label) {
    const ScriptValue* value = record.find(label);
    return value ? *value : ScriptValue::null();
}

NumberKind kindAt(const ScriptRecord& record, std::string_view label) {
    const ScriptValue* value = record.find(label);
    return value && value->number() ? value->number()->kind() : NumberKind::Float64;
}

platform::RunningApplication app(std::optional<std::string> name,
                                 std::optional<std::string> identifier, int64_t pid,
                                 std::optional<std::string> path, bool active = false) {
    return {std::move(name), std::move(identifier), pid, std::move(path), active};
}

class ApplicationRecords : public ::testing::Test {
  protected:
    ApplicationRecords() {
        input.setPointerLocation({100.7, -20.3});
        platform::ModifierState modifiers;
        modifiers.shift = true;
        modifiers.mouseButtons[0] = true;
        input.setModifierState(modifiers);
    }

    const ScriptList screens = {ScriptValue::ofRecord(labelled({{"width", integer(1440)}}))};
    platform::headless::HeadlessInputState input;
    platform::headless::HeadlessWorkspace workspace;
};

TEST_F(ApplicationRecords, TheActiveApplicationWithTheStateOfTheMoment) {
    workspace.setRunningApplications({
        app("Files", "org.example.Files", 10, "/usr/share/applications/org.example.Files.desktop"),
        app("Mail", "com.example.Mail", 4242, "/Applications/Mail.app", true),
        app("Later", "com.example.Later", 11, "/Applications/Later.app", true),
    });
    const auto active = activeApplication(workspace);
    ASSERT_TRUE(active);
    EXPECT_EQ(active->processIdentifier, 4242) << "the first active application";

    const ScriptRecord record = applicationRecord(active, screens, input);
    EXPECT_EQ(keysOf(record), (std::vector<std::string>{
                                  "localizedName", "bundleIdentifier", "processIdentifier", "path",
                                  "url", "fileName", "fileNameWithoutExtention", "name", "cursorX",
                                  "cursorY", "mouseX", "mouseY", "screenList", "modifierKeyList"}));
    EXPECT_EQ(record, labelled({
                          {"localizedName", text("Mail")},
                          {"bundleIdentifier", text("com.example.Mail")},
                          {"processIdentifier", integer(4242)},
                          {"path", text("/Applications/Mail.app")},
                          {"url", text("file:///Applications/Mail.app")},
                          {"fileName", text("Mail.app")},
                          {"fileNameWithoutExtention", text("Mail")},
                          {"name", text("Mail")},
                          {"cursorX", integer(100)},
                          {"cursorY", integer(-20)},
                          {"mouseX", integer(100)},
                          {"mouseY", integer(-20)},
                          {"screenList", ScriptValue::ofList(screens)},
                          {"modifierKeyList", list({text("shift"), text("mouseButtonLeft")})},
                      }));
    // Equal numbers compare equal whatever their kinds; scripts must get integers.
    for (const char* key : {"processIdentifier", "cursorX", "cursorY", "mouseX", "mouseY"})
        EXPECT_EQ(kindAt(record, key), NumberKind::Int32) << key;
}

TEST_F(ApplicationRecords, WithoutAnActiveApplicationOnlyTheMomentIsDescribed) {
    workspace.setRunningApplications({app("Mail", "com.example.Mail", 4242, "/A/Mail.app")});
    const auto active = activeApplication(workspace);
    EXPECT_FALSE(active);
    const ScriptRecord record = applicationRecord(active, screens, input);
    EXPECT_EQ(keysOf(record), (std::vector<std::string>{"cursorX", "cursorY", "mouseX", "mouseY",
                                                        "screenList", "modifierKeyList"}));
    EXPECT_EQ(at(record, "cursorX"), at(record, "mouseX"));
    EXPECT_EQ(at(record, "cursorY"), at(record, "mouseY"));
    EXPECT_EQ(at(record, "cursorY"), integer(-20));
}

TEST_F(ApplicationRecords, NamesComeFromTheBundlePathWhenTheApplicationHasNoDisplayName) {
    const struct {
        const char* row;
        platform::RunningApplication application;
        ScriptValue localizedName, fileName, name, url;
    } cases[] = {
        {"desktop file",
         app(std::nullopt, "org.gnome.TextEdit.desktop", 1,
             "/usr/share/applications/org.gnome.TextEdit.desktop"),
         text("org.gnome.TextEdit"), text("org.gnome.TextEdit.desktop"), text("org.gnome.TextEdit"),
         text("file:///usr/share/applications/org.gnome.TextEdit.desktop")},
        {"bundle folder", app(std::nullopt, std::nullopt, 2, "/Applications/TextEdit.app"),
         text("TextEdit"), text("TextEdit.app"), text("TextEdit"),
         text("file:///Applications/TextEdit.app")},
        {"empty display name", app("", std::nullopt, 3, "/opt/Tool.app"), text("Tool"),
         text("Tool.app"), text("Tool"), text("file:///opt/Tool.app")},
        {"display name and path differ", app("Text Editor", std::nullopt, 4, "/opt/gedit.app"),
         text("Text Editor"), text("gedit.app"), text("gedit"), text("file:///opt/gedit.app")},
        {"neither name nor path", app(std::nullopt, std::nullopt, 5, std::nullopt), kMissing,
         kMissing, kMissing, kMissing},
        {"empty path", app("Shell", std::nullopt, 6, ""), text("Shell"), kMissing, kMissing,
         kMissing},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.row);
        const ScriptRecord record = applicationRecord(example.application, screens, input);
        EXPECT_EQ(at(record, "localizedName"), example.localizedName);
        EXPECT_EQ(at(record, "fileName"), example.fileName);
        EXPECT_EQ(at(record, "fileNameWithoutExtention"), example.name);
        EXPECT_EQ(at(record, "name"), example.name);
        EXPECT_EQ(at(record, "url"), example.url);
        if (!example.application.bundleIdentifier) {
            EXPECT_EQ(at(record, "bundleIdentifier"), kMissing);
        }
        if (example.fileName == kMissing) {
            EXPECT_EQ(at(record, "path"), kMissing);
        }
    }
}

TEST(PathParts, LastComponentAndExtension) {
    const struct {
        const char* path;
        const char* lastComponent;
        const char* withoutExtension;
    } cases[] = {
        {"/Applications/Mail.app", "Mail.app", "Mail"},
        {"/Applications/Mail.app/", "Mail.app", "Mail"},
        {"/usr/share/applications/org.gnome.TextEdit.desktop", "org.gnome.TextEdit.desktop",
         "org.gnome.TextEdit"},
        {"/usr/bin/tool", "tool", "tool"},
        {"/home/me/.profile", ".profile", ".profile"},
        {"/home/me/notes.", "notes.", "notes."},
        {"relative.app", "relative.app", "relative"},
        {"/", "/", "/"},
        {"//", "/", "/"},
        {"", "", ""},
    };
    for (const auto& example : cases) {
        const std::string last = paths::lastPathComponent(example.path);
        EXPECT_EQ(last, example.lastComponent) << example.path;
        EXPECT_EQ(deletingPathExtension(last), example.withoutExtension) << example.path;
    }
}

TEST(FileURLs, BytesOutsideTheUnreservedSetArePercentEncoded) {
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        {"/no/such/Mail.app", "file:///no/such/Mail.app"},
        {"/no/such/My App.app", "file:///no/such/My%20App.app"},
        {"/no/such/caf\xC3\xA9-1_2~3", "file:///no/such/caf%C3%A9-1_2~3"},
        {"/no/such/100%#?&+=:", "file:///no/such/100%25%23%3F%26%2B%3D%3A"},
        {"/no/such/folder/", "file:///no/such/folder/"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(fileURLText(example.path), example.url) << example.path;
}

TEST(FileURLs, AnExistingFolderEndsInASlashAndARelativePathIsMadeAbsolute) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quorvik app records " + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    EXPECT_EQ(fileURLText(folder.string()),
              "file://" + std::filesystem::temp_directory_path().string() +
                  "/quorvik%20app%20records%20" + std::to_string(::getpid()) + "/");
    std::filesystem::remove(folder);

    const std::string relative = fileURLText("no-such-file.desktop");
    EXPECT_TRUE(relative.starts_with("file:///")) << relative;
    EXPECT_TRUE(relative.ends_with("/no-such-file.desktop")) << relative;
}

TEST(ApplicationLookup, BundleIdentifiersComeBeforeNames) {
    platform::headless::HeadlessWorkspace workspace;
    workspace.setRunningApplications({
        // Its display name is the other application's identifier.
        app("org.example.Viewer", "org.example.Imposter", 1, "/apps/Imposter.app"),
        app("Viewer", "org.example.Viewer", 2, "/usr/share/applications/viewer.desktop"),
        app("Notes", "org.example.Notes", 3, "/usr/share/applications/org.example.Notes.desktop"),
        app(std::nullopt, "org.example.Notes.second", 4, "/opt/Notes.app"),
        app("Other", "org.example.Other", 5, std::nullopt),
    });
    const auto pids = [&](std::string_view textToFind) {
        std::vector<int64_t> found;
        for (const auto& application :
             runningApplicationsWithNameOrBundleIdentifier(workspace, textToFind))
            found.push_back(application.processIdentifier);
        return found;
    };
    const struct {
        const char* text;
        std::vector<int64_t> pids;
    } cases[] = {
        {"org.example.Viewer", {2}},
        {"Viewer", {2}},
        {"viewer", {2}},  // the desktop file's name
        {"VIEWER", {}},
        {"Notes", {3, 4}},  // a display name, and a bundle name without its extension
        {"org.example.Notes", {3}},
        {"Notes.app", {}},
        {"Imposter", {1}},
        {"", {}},
        {"Nothing", {}},
    };
    for (const auto& example : cases)
        EXPECT_EQ(pids(example.text), example.pids) << '"' << example.text << '"';
    EXPECT_EQ(runningApplicationsWithName(workspace, "org.example.Viewer").size(), 1u);
    EXPECT_EQ(runningApplicationsWithName(workspace, "org.example.Viewer")[0].processIdentifier, 1);
}

class CurrentApplicationRecord : public ::testing::Test {
  protected:
    ScriptRecord ownRecord() {
        platform::headless::HeadlessInputState input;
        return applicationRecord(app("Quorvik", "org.example.Quorvik", 77, "/opt/Quorvik.app"), {},
                                 input);
    }

    const ProgramFacts facts{
        "/home/me/main.scpt", "/opt/Quorvik.app/Resources", "/home/me/Scripts", {"quorvik", "qvk"}};
};

TEST_F(CurrentApplicationRecord, TheFirstRefreshSetsTheFactsOnce) {
    CurrentAppInfo info(ownRecord());
    info.refresh({}, facts);
    const ScriptRecord& record = info.record();
    EXPECT_EQ(at(record, "localizedName"), text("Quorvik")) << "starts from the own record";
    EXPECT_EQ(at(record, "scriptPath"), text("/home/me/main.scpt"));
    EXPECT_EQ(at(record, "resourcesFolderPath"), text("/opt/Quorvik.app/Resources"));
    EXPECT_EQ(at(record, "scriptsFolderPath"), text("/home/me/Scripts"));
    EXPECT_EQ(at(record, "URLSchemeList"), list({text("quorvik"), text("qvk")}));
    EXPECT_EQ(at(record, "processorCount"), integer(int32_t(::sysconf(_SC_NPROCESSORS_ONLN))));
    EXPECT_EQ(at(record, "physicalMemory"),
              ScriptValue::ofInt64(int64_t(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGE_SIZE)));
    EXPECT_EQ(kindAt(record, "physicalMemory"), NumberKind::Int64);
    EXPECT_EQ(kindAt(record, "processorCount"), NumberKind::Int32);

    const ProgramFacts moved{"/elsewhere/other.scpt", "/elsewhere", "/elsewhere", {}};
    info.refresh({}, moved);
    EXPECT_EQ(at(info.record(), "scriptPath"), text("/home/me/main.scpt"));
    EXPECT_EQ(at(info.record(), "scriptsFolderPath"), text("/home/me/Scripts"));
    EXPECT_EQ(at(info.record(), "URLSchemeList"), list({text("quorvik"), text("qvk")}));
}

TEST_F(CurrentApplicationRecord, EachRefreshDescribesTheWindowsAsTheyAreNow) {
    CurrentAppInfo info(ownRecord());
    ProgramWindows windows;
    windows.mainWindowName = "main";
    windows.windows = {{"main", {10.9, 20.5, 640.2, 480.99}, true},
                       {"palette", {-5.5, 0, 200, 100}, false}};
    windows.menuBarItemVisible = true;
    info.refresh(windows, facts);

    const ScriptRecord& record = info.record();
    EXPECT_EQ(at(record, "mainWindowName"), text("main"));
    EXPECT_EQ(at(record, "keyWindowName"), kMissing);
    EXPECT_EQ(at(record, "menuBarItemVisible"), integer(1));
    EXPECT_EQ(at(record, "allWebViewWindowNameList"), list({text("main"), text("palette")}));
    const ScriptValue byName = at(record, "allWebViewWindowRecord");
    ASSERT_TRUE(byName.record());
    EXPECT_EQ(keysOf(*byName.record()), (std::vector<std::string>{"main", "palette"}));
    const ScriptValue* main = byName.record()->find("main");
    ASSERT_TRUE(main && main->record());
    EXPECT_EQ(keysOf(*main->record()),
              (std::vector<std::string>{"x", "y", "width", "height", "visible", "name"}));
    EXPECT_EQ(*main, ScriptValue::ofRecord(labelled({{"x", integer(10)},
                                                     {"y", integer(20)},
                                                     {"width", integer(640)},
                                                     {"height", integer(480)},
                                                     {"visible", integer(1)},
                                                     {"name", text("main")}})));
    EXPECT_EQ(*byName.record()->find("palette"),
              ScriptValue::ofRecord(labelled({{"x", integer(-5)},
                                              {"y", integer(0)},
                                              {"width", integer(200)},
                                              {"height", integer(100)},
                                              {"visible", integer(0)},
                                              {"name", text("palette")}})));
    EXPECT_EQ(kindAt(*main->record(), "visible"), NumberKind::Int32);

    // The palette closed, the key window came up, the status item went away.
    windows.windows.pop_back();
    windows.keyWindowName = "main";
    windows.menuBarItemVisible = false;
    info.refresh(windows, facts);
    EXPECT_EQ(at(info.record(), "keyWindowName"), text("main"));
    EXPECT_EQ(at(info.record(), "menuBarItemVisible"), integer(0));
    EXPECT_EQ(at(info.record(), "allWebViewWindowNameList"), list({text("main")}));
    EXPECT_EQ(at(info.record(), "allWebViewWindowRecord").record()->size(), 1u);
}

}  // namespace
}  // namespace quorvik::commands
