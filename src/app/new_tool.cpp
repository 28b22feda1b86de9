#include "app/new_tool.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "core/base/result.h"
#include "core/bundle/bundle.h"
#include "core/file/atomic_write.h"
#include "core/plist/property_list.h"

namespace quorvik::app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: quorvik new NAME [--identifier ID] [--folder DIR]\n"
    "\n"
    "Makes the program bundle DIR/NAME.app (DIR is the current folder unless given): an\n"
    "Info.plist with the name, the identifier ID (made from the name unless given), version\n"
    "1.0 and a URL scheme made from the name, and Contents/Resources/Scripts/main.scpt, an\n"
    "example script with a menu bar item to start from. Prints the bundle's path.\n";

// The example script, in two parts around the menu bar item's title (a string literal made
// from the name). It uses only handlers, result keys and command events the program has.
constexpr std::string_view kScriptBeforeTitle =
    R"(-- A tray program's script. The program calls the handlers below when its events happen.
-- Every handler gets the event's own arguments (if any), then two records: activeApp, the
-- application in front (with none in front, only the pointer, the screens and the keys
-- held), and currentApp, this program (log them with «event DebugLog» currentApp to see
-- what they hold). A handler may answer with a record of settings and commands for the
-- program, as doinit and dorun do.

-- The first event: settings for the rest of the run.
on doinit(activeApp, currentApp)
	-- savedict:1 keeps the named value store (the counts below) from one run to the
	-- next; debuglog:1 lets «event DebugLog» write to the log. Both are on unless a
	-- record turns them off with 0; they are written out here to show where settings go.
	return {savedict:1, debuglog:1}
end doinit

-- The program has started. eventlist names the events that call handlers from now on (a
-- missing handler of a listed event is reported in the log); the other keys set up the
-- item in the menu bar: its title and its menu. Each text of the menu is an item's title,
-- except those that start with "---": "---separatorItem" is a line between items, and
-- others give the item before a tag, a check mark, a submenu... The program itself adds
-- "Launch ... on Login", its version and "Quit" at the end of the menu (the autoadd...
-- keys turn them off). While the item has a menu, a click opens the menu; the event
-- clickmenubaritem comes only without one.
on dorun(activeApp, currentApp)
	return {eventlist:{"run", "quit", "selectmenuitem"}, ¬
		menubaritemtitle:)";

constexpr std::string_view kScriptAfterTitle = R"(, ¬
		menuitemlist:{"Say hello", "Say goodbye", "---separatorItem", "Reset counts"}}
end dorun

-- A menu item was chosen: title is its text, tag its number (0 unless the menu gave it
-- one with "---tag N"). "Reset counts" empties the named value store's table "counts"
-- and shows the program's name again. The other items count how often they were chosen
-- in that table (0 when not there yet), and the menu bar item shows the new count.
on doselectmenuitem(title, tag, activeApp, currentApp)
	if title is "Reset counts" then
		«event DictDelA» {"counts"}
		return {menubaritemtitle:localizedName of currentApp}
	end if
	set n to «event DictGetV» {"counts", title, 0}
	«event DictSetV» {"counts", title, n + 1}
	return {menubaritemtitle:title & ": " & (n + 1)}
end doselectmenuitem

-- The program is about to end. The script's properties and the store are saved after this.
on doquit(activeApp, currentApp)
	«event DebugLog» "bye from " & (localizedName of currentApp)
end doquit
)";

// An AppleScript string literal holding the text.
std::string scriptStringLiteral(std::string_view text) {
    std::string literal = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                literal += "\\\"";
                break;
            case '\\':
                literal += "\\\\";
                break;
            case '\n':
                literal += "\\n";
                break;
            case '\r':
                literal += "\\r";
                break;
            case '\t':
                literal += "\\t";
                break;
            default:
                literal += c;
        }
    }
    return literal + "\"";
}

std::string exampleScript(std::string_view name) {
    return std::string(kScriptBeforeTitle) + scriptStringLiteral(name) +
           std::string(kScriptAfterTitle);
}

// A URL scheme made from the name: its ASCII letters (lower-cased) and digits, beginning
// with a letter as schemes must ("app" goes before one that would not).
std::string urlSchemeForName(std::string_view name) {
    std::string scheme;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') {
            scheme += char(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            scheme += c;
        }
    }
    if (scheme.empty() || !(scheme[0] >= 'a' && scheme[0] <= 'z')) scheme.insert(0, "app");
    return scheme;
}

std::string infoPlist(const std::string& name, const std::string& identifier) {
    plist::Dictionary urlType;
    urlType.set("CFBundleURLName", plist::Value::ofString(identifier));
    urlType.set("CFBundleURLSchemes",
                plist::Value::ofArray({plist::Value::ofString(urlSchemeForName(name))}));
    plist::Dictionary info;
    info.set("CFBundleName", plist::Value::ofString(name));
    info.set("CFBundleIdentifier", plist::Value::ofString(identifier));
    info.set("CFBundleShortVersionString", plist::Value::ofString("1.0"));
    info.set("CFBundleVersion", plist::Value::ofString("1"));
    info.set("CFBundleURLTypes",
             plist::Value::ofArray({plist::Value::ofDictionary(std::move(urlType))}));
    return plist::writeXmlPropertyList(plist::Value::ofDictionary(std::move(info)));
}

// Why the name cannot name a bundle folder, if it cannot.
std::optional<std::string> nameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name == "." || name == "..") return "the name cannot be \".\" or \"..\"";
    if (name.find('/') != std::string_view::npos) return "the name cannot contain \"/\"";
    return std::nullopt;
}

// A bundle folder this run created: removed again unless the bundle was made whole, so a
// failure leaves nothing behind.
class NewFolder {
  public:
    explicit NewFolder(fs::path path) : path_(std::move(path)) {}
    NewFolder(const NewFolder&) = delete;
    NewFolder& operator=(const NewFolder&) = delete;
    ~NewFolder() {
        if (kept_) return;
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    void keep() { kept_ = true; }

  private:
    fs::path path_;
    bool kept_ = false;
};

Result<void> createFolders(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return fail("cannot create " + path.string() + ": " + error.message());
    return {};
}

struct NewOptions {
    std::string name;
    std::string identifier;  // empty: made from the name
    std::string folder = ".";
};

// Fails when the bundle exists or a file cannot be written; nothing stays behind then.
Result<fs::path> makeBundle(const NewOptions& options) {
    std::error_code error;
    const fs::path folder = fs::absolute(options.folder, error).lexically_normal();
    if (error) return fail("cannot find " + options.folder + ": " + error.message());
    const fs::path bundle = folder / (options.name + ".app");
    if (fs::symlink_status(bundle, error).type() != fs::file_type::not_found) {
        return fail(bundle.string() + " already exists");
    }
    TRY(createFolders(folder));
    // create_directory fails or answers false when the folder appeared in the meantime;
    // only a folder made here may be removed again.
    const bool created = fs::create_directory(bundle, error);
    if (error == std::errc::file_exists || (!error && !created)) {
        return fail(bundle.string() + " already exists");
    }
    if (error) return fail("cannot create " + bundle.string() + ": " + error.message());
    NewFolder made(bundle);

    const std::string identifier =
        options.identifier.empty() ? core::identifierForName(options.name) : options.identifier;
    const fs::path scripts = bundle / "Contents" / "Resources" / "Scripts";
    TRY(createFolders(scripts));
    TRY(file::writeAtomically((bundle / "Contents" / "Info.plist").string(),
                              infoPlist(options.name, identifier)));
    TRY(file::writeAtomically((scripts / "main.scpt").string(), exampleScript(options.name)));
    made.keep();
    return bundle;
}

bool isHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

// The options, or nothing after a usage error (already reported).
std::optional<NewOptions> parseArguments(std::span<const std::string_view> arguments) {
    NewOptions options;
    bool haveName = false, optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool takesValue = argument == "--identifier" || argument == "--folder";
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && takesValue) {
            if (++i == arguments.size()) {
                std::cerr << "quorvik new: " << argument << " needs a value\n" << kUsage;
                return std::nullopt;
            }
            (argument == "--identifier" ? options.identifier : options.folder) = arguments[i];
            if (arguments[i].empty()) {
                std::cerr << "quorvik new: " << argument << " cannot be empty\n" << kUsage;
                return std::nullopt;
            }
        } else if (!optionsEnded && argument.starts_with("-") && argument.size() > 1) {
            std::cerr << "quorvik new: unknown option '" << argument << "'\n" << kUsage;
            return std::nullopt;
        } else if (haveName) {
            std::cerr << "quorvik new: more than one name\n" << kUsage;
            return std::nullopt;
        } else {
            options.name = argument;
            haveName = true;
        }
    }
    if (!haveName) {
        std::cerr << kUsage;
        return std::nullopt;
    }
    return options;
}

}  // namespace

int runNewTool(std::span<const std::string_view> arguments) {
    if (arguments.size() == 1 && isHelp(arguments[0])) {
        std::cout << kUsage;
        return 0;
    }
    const std::optional<NewOptions> options = parseArguments(arguments);
    if (!options) return 2;
    if (const std::optional<std::string> problem = nameProblem(options->name)) {
        std::cerr << "quorvik new: " << *problem << "\n";
        return 1;
    }
    const Result<fs::path> bundle = makeBundle(*options);
    if (!bundle) {
        std::cerr << "quorvik new: " << bundle.error().message << "\n";
        return 1;
    }
    std::cout << bundle->string() << "\n";
    return 0;
}

}  // namespace quorvik::app
