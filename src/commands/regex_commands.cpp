#include "commands/regex_commands.h"

#include <memory>
#include <string_view>

#include "core/descriptor/text_encoding.h"
#include "core/events/command_values.h"
#include "core/value/number_reading.h"
#include "core/value/value_description.h"

namespace quorvik::commands {

namespace {

enum class RegexOperation { IsMatched, MatchedList, Capture, Split, Replace };

struct OperationName {
    std::string_view name;
    RegexOperation operation;
};

constexpr OperationName kOperationNames[] = {
    {"ismatched", RegexOperation::IsMatched},
    {"ismatchedbyregex", RegexOperation::IsMatched},
    {"matchedlist", RegexOperation::MatchedList},
    {"componentsmatchedbyregex", RegexOperation::MatchedList},
    {"capture", RegexOperation::Capture},
    {"stringbymatching", RegexOperation::Capture},
    {"split", RegexOperation::Split},
    {"componentsseparatedbyregex", RegexOperation::Split},
    {"replace", RegexOperation::Replace},
    {"stringbyreplacingoccurrencesofregex", RegexOperation::Replace},
};

std::optional<RegexOperation> operationNamed(const ScriptValue& name) {
    const std::string lowered = text::toLowerCase(description(name));
    for (const OperationName& entry : kOperationNames) {
        if (entry.name == lowered) return entry.operation;
    }
    return std::nullopt;
}

ScriptValue textList(std::vector<std::string> texts) {
    ScriptList items;
    items.reserve(texts.size());
    for (std::string& text : texts)
        items.push_back(ScriptValue::ofText(std::move(text)));
    return ScriptValue::ofList(std::move(items));
}

ScriptValue textOrMissing(std::optional<std::string> text) {
    return text ? ScriptValue::ofText(std::move(*text)) : ScriptValue::missingValue();
}

// A group number as the script gives it: a number, or a text starting with one. Anything
// else names no group (-1 takes no part in any match).
int64_t groupNumberOf(const ScriptValue& value) {
    return integerValueOf(value).value_or(-1);
}

std::optional<ScriptValue> capture(RegexCache& cache, const std::string& subject,
                                   const std::string& pattern, const ScriptValue& extra) {
    if (const ScriptList* list = extra.list()) {
        std::vector<int64_t> groups;
        groups.reserve(list->size());
        for (const ScriptValue& item : *list)
            groups.push_back(groupNumberOf(item));
        auto captures = regexCaptures(cache, subject, pattern, groups);
        if (!captures) return std::nullopt;
        ScriptList entries;
        entries.reserve(captures->size());
        for (auto& captured : *captures)
            entries.push_back(textOrMissing(std::move(captured)));
        return ScriptValue::ofList(std::move(entries));
    }
    const std::string* extraText = extra.text();
    const int64_t group = extraText && extraText->empty() ? 1 : groupNumberOf(extra);
    auto captures = regexCaptures(cache, subject, pattern, std::span(&group, 1));
    if (!captures) return std::nullopt;
    return textOrMissing(std::move(captures->front()));
}

// The operation's answer; none when it gives no result (the command answers missing value).
std::optional<ScriptValue> apply(RegexOperation operation, RegexCache& cache,
                                 const std::string& subject, const std::string& pattern,
                                 const ScriptValue& extra) {
    switch (operation) {
        case RegexOperation::IsMatched:
            if (const auto matched = regexMatches(cache, subject, pattern))
                return ScriptValue::ofInteger(*matched ? 1 : 0);
            return std::nullopt;
        case RegexOperation::MatchedList:
            if (auto matches = regexMatchedTexts(cache, subject, pattern))
                return textList(std::move(*matches));
            return std::nullopt;
        case RegexOperation::Capture:
            return capture(cache, subject, pattern, extra);
        case RegexOperation::Split:
            if (auto pieces = regexSplit(cache, subject, pattern))
                return textList(std::move(*pieces));
            return std::nullopt;
        case RegexOperation::Replace: {
            const std::string* replacement = extra.text();
            if (!replacement) return std::nullopt;
            if (auto replaced = regexReplace(cache, subject, pattern, *replacement))
                return ScriptValue::ofText(std::move(*replaced));
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ScriptValue> regexCommand(const ScriptList& items, RegexArgumentOrder order,
                                        RegexCache& cache) {
    if (items.size() < 3) return std::nullopt;
    const auto operation = operationNamed(items[0]);
    const bool subjectFirst = order == RegexArgumentOrder::SubjectFirst;
    const std::string* subject = (subjectFirst ? items[1] : items[2]).text();
    const std::string* pattern = (subjectFirst ? items[2] : items[1]).text();
    if (!operation || !subject || !pattern) return ScriptValue::missingValue();
    const ScriptValue noExtra = ScriptValue::ofText("");
    const ScriptValue& extra = items.size() > 3 ? items[3] : noExtra;
    return apply(*operation, cache, *subject, *pattern, extra)
        .value_or(ScriptValue::missingValue());
}

void addRegexCommands(core::CommandOperations& operations) {
    auto cache = std::make_shared<RegexCache>();
    auto command = [cache](RegexArgumentOrder order) {
        return [cache, order](const AppleEvent& event, AppleEvent& reply) {
            if (const auto items = core::directItems(event))
                core::answer(reply, regexCommand(*items, order, *cache));
        };
    };
    operations["handleAppleEvent_regex"] = command(RegexArgumentOrder::PatternFirst);
    operations["handleAppleEvent_re"] = command(RegexArgumentOrder::SubjectFirst);
}

}  // namespace quorvik::commands
