#include "commands/path_commands.h"

#include <string>
#include <string_view>
#include <vector>

#include "commands/file_operations.h"
#include "commands/path_resolution.h"
#include "commands/path_strings.h"
#include "core/descriptor/text_encoding.h"
#include "core/events/command_values.h"
#include "core/file/user_folders.h"
#include "core/value/value_description.h"

namespace quorvik::commands {

namespace {

using Answer = std::optional<ScriptValue>;

struct Arguments {
    const ScriptValue& path;
    const ScriptValue& argument;  // empty text when the script gave none
    platform::FileManager& fileManager;
};

ScriptValue yesNo(bool value) {
    return ScriptValue::ofInteger(value ? 1 : 0);
}

ScriptValue textValue(std::string text) {
    return ScriptValue::ofText(std::move(text));
}

// A path or text argument: a Text as it is, a Number as its text, nothing for the other
// kinds.
std::optional<std::string> textOf(const ScriptValue& value) {
    if (const std::string* text = value.text()) return *text;
    if (value.number()) return description(value);
    return std::nullopt;
}

// Where a file operation looks: the path with a leading "~" on the home folder.
std::string onDisk(const std::string& path) {
    return file::expandTildeInPath(path);
}

// A picture's path or URL as pictures are named elsewhere: only "~/" is the home folder.
std::string picturePathOrURL(const std::string& text) {
    const std::string home = file::homeFolder();
    if (home.empty() || !text.starts_with("~/")) return text;
    return paths::appendingPathComponent(home, text.substr(2));
}

// The paths the trash and duplicate operations take: one text, or a list whose texts count
// (other items are passed over).
std::vector<std::string> pathsOf(const ScriptValue& value) {
    std::vector<std::string> paths;
    if (const ScriptList* list = value.list()) {
        for (const ScriptValue& item : *list) {
            if (const auto path = textOf(item)) paths.push_back(onDisk(*path));
        }
    } else if (const auto path = textOf(value)) {
        paths.push_back(onDisk(*path));
    }
    return paths;
}

template <typename Work>
Answer withPath(const Arguments& arguments, Work work) {
    const auto path = textOf(arguments.path);
    if (!path) return ScriptValue::missingValue();
    return work(*path);
}

template <typename Work>
Answer withPathAndText(const Arguments& arguments, Work work) {
    const auto path = textOf(arguments.path);
    const auto argument = textOf(arguments.argument);
    if (!path || !argument) return ScriptValue::missingValue();
    return work(*path, *argument);
}

Answer stringsByAppendingPaths(const Arguments& arguments) {
    const auto path = textOf(arguments.path);
    const ScriptList* elements = arguments.argument.list();
    if (!path || !elements) return ScriptValue::missingValue();
    ScriptList joined;
    for (const ScriptValue& item : *elements) {
        const auto element = textOf(item);
        if (!element) return ScriptValue::missingValue();
        joined.push_back(textValue(paths::appendingPathComponent(*path, *element)));
    }
    return ScriptValue::ofList(std::move(joined));
}

ScriptValue textList(const std::vector<std::string>& texts) {
    ScriptList list;
    list.reserve(texts.size());
    for (const std::string& text : texts)
        list.push_back(textValue(text));
    return ScriptValue::ofList(std::move(list));
}

// Without options the entries' names (missing value for a folder that cannot be read);
// with any options text their full paths (an empty list for such a folder).
Answer contentsOfDirectory(const Arguments& arguments) {
    return withPathAndText(arguments, [](const std::string& folder, const std::string& options) {
        if (options.empty()) {
            const auto names = directoryEntryNames(onDisk(folder));
            return names ? textList(*names) : ScriptValue::missingValue();
        }
        return textList(directoryEntryPaths(onDisk(folder), listingOptionsIn(options)));
    });
}

// Path arithmetic: the path's text in, text out.
template <std::string (*transform)(std::string_view)>
Answer pathToText(const Arguments& arguments) {
    return withPath(arguments, [](const std::string& path) { return textValue(transform(path)); });
}

// A test or an operation on what is at the path: 1 or 0.
template <bool (*operation)(const std::string&)>
Answer onFile(const Arguments& arguments) {
    return withPath(arguments,
                    [](const std::string& path) { return yesNo(operation(onDisk(path))); });
}

// An operation from the path to the destination in the argument: 1 or 0.
template <bool (*operation)(const std::string&, const std::string&)>
Answer fromFileTo(const Arguments& arguments) {
    return withPathAndText(arguments, [](const std::string& path, const std::string& to) {
        return yesNo(operation(onDisk(path), onDisk(to)));
    });
}

Answer abbreviatingWithTilde(const Arguments& arguments) {
    return withPath(arguments, [](const std::string& path) {
        return textValue(paths::abbreviatingWithTildeInPath(path, file::homeFolder()));
    });
}

Answer appendingComponent(const Arguments& arguments) {
    return withPathAndText(arguments, [](const std::string& path, const std::string& element) {
        return textValue(paths::appendingPathComponent(path, element));
    });
}

Answer appendingExtension(const Arguments& arguments) {
    return withPathAndText(arguments, [](const std::string& path, const std::string& extension) {
        const auto extended = paths::appendingPathExtension(path, extension);
        return extended ? textValue(*extended) : ScriptValue::missingValue();
    });
}

Answer isAbsolute(const Arguments& arguments) {
    return withPath(arguments,
                    [](const std::string& path) { return yesNo(paths::isAbsolutePath(path)); });
}

Answer moveToTrash(const Arguments& arguments) {
    if (auto paths = pathsOf(arguments.path); !paths.empty())
        arguments.fileManager.moveToTrash(std::move(paths));
    return ScriptValue::missingValue();
}

Answer duplicate(const Arguments& arguments) {
    if (auto paths = pathsOf(arguments.path); !paths.empty())
        arguments.fileManager.duplicate(std::move(paths));
    return ScriptValue::missingValue();
}

Answer setIcon(const Arguments& arguments) {
    return withPathAndText(arguments, [&](const std::string& path, const std::string& picture) {
        if (picture.empty()) return yesNo(false);
        return yesNo(arguments.fileManager.setCustomIcon(onDisk(path), picturePathOrURL(picture)));
    });
}

struct PathOperation {
    std::string_view name;
    Answer (*run)(const Arguments&);
};

// In the order the operations are tested.
constexpr PathOperation kOperations[] = {
    {"exists", onFile<fileExists>},
    {"isdirectory", onFile<isDirectory>},
    {"stringbyexpandingtildeinpath", pathToText<paths::expandingTildeInPath>},
    {"lastpathcomponent", pathToText<paths::lastPathComponent>},
    {"pathextension", pathToText<paths::pathExtension>},
    {"stringbydeletinglastpathcomponent", pathToText<paths::deletingLastPathComponent>},
    {"stringbydeletingpathextension", pathToText<paths::deletingPathExtension>},
    {"stringbyabbreviatingwithtildeinpath", abbreviatingWithTilde},
    {"stringbyappendingpathcomponent", appendingComponent},
    {"stringbyappendingpathextension", appendingExtension},
    {"stringsbyappendingpaths", stringsByAppendingPaths},
    {"isabsolutepath", isAbsolute},
    {"stringbyresolvingsymlinksinpath", pathToText<paths::resolvingSymlinksInPath>},
    {"stringbystandardizingpath", pathToText<paths::standardizingPath>},
    {"move", fromFileTo<moveItem>},
    {"copy", fromFileTo<copyItem>},
    {"remove", onFile<removeItem>},
    {"createdirectory", onFile<createDirectory>},
    {"contentsofdirectory", contentsOfDirectory},
    {"movetotrash", moveToTrash},
    {"duplicate", duplicate},
    {"seticon", setIcon},
};

}  // namespace

std::optional<ScriptValue> textPath(const ScriptList& items, platform::FileManager& fileManager) {
    if (items.size() < 2) return std::nullopt;
    const std::string operation = text::toLowerCase(description(items[0]));
    const ScriptValue noArgument = textValue("");
    const Arguments arguments{items[1], items.size() > 2 ? items[2] : noArgument, fileManager};
    for (const PathOperation& candidate : kOperations) {
        if (candidate.name == operation) return candidate.run(arguments);
    }
    return ScriptValue::missingValue();
}

bool pathOperationChangesFiles(std::string_view operation) {
    const std::string name = text::toLowerCase(operation);
    for (std::string_view changing :
         {"move", "copy", "remove", "createdirectory", "movetotrash", "duplicate", "seticon"}) {
        if (name == changing) return true;
    }
    return false;
}

void addPathCommands(core::CommandOperations& operations, platform::FileManager& fileManager) {
    operations["handleAppleEvent_textPath"] = [&fileManager](const AppleEvent& event,
                                                             AppleEvent& reply) {
        if (const auto items = core::directItems(event))
            core::answer(reply, textPath(*items, fileManager));
    };
}

}  // namespace quorvik::commands
