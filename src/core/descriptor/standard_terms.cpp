#include "core/descriptor/standard_terms.h"

#include <array>
#include <cstdio>

#include "core/descriptor/text_encoding.h"
#include "core/descriptor/unit_types.h"

namespace quorvik::terms {

namespace {

#define QUORVIK_CLASS(name, code) \
    StandardTerm{name, FourCharCode::fromChars(code), TermKind::Class},
#define QUORVIK_CONSTANT(name, code) \
    StandardTerm{name, FourCharCode::fromChars(code), TermKind::Constant},
#define QUORVIK_PROPERTY(name, code) \
    StandardTerm{name, FourCharCode::fromChars(code), TermKind::Property},
#define QUORVIK_UNIT_CLASS(name, code, category, numerator, denominator, shift) \
    QUORVIK_CLASS(name, code)

// clang-format off
constexpr std::array kTerms = {
    // Classes
    QUORVIK_CLASS("boolean", "bool")
    QUORVIK_CLASS("integer", "long")
    QUORVIK_CLASS("real", "doub")
    QUORVIK_CLASS("number", "nmbr")
    QUORVIK_CLASS("text", "ctxt")
    QUORVIK_CLASS("string", "TEXT")
    QUORVIK_CLASS("Unicode text", "utxt")
    QUORVIK_CLASS("list", "list")
    QUORVIK_CLASS("record", "reco")
    QUORVIK_CLASS("date", "ldt ")
    QUORVIK_CLASS("class", "type")
    QUORVIK_CLASS("constant", "enum")
    QUORVIK_CLASS("missing value", "msng")
    QUORVIK_CLASS("script", "scpt")
    QUORVIK_CLASS("reference", "obj ")
    QUORVIK_CLASS("handler", "hand")
    QUORVIK_CLASS("data", "rdat")
    QUORVIK_CLASS("anything", "****")
    QUORVIK_CLASS("item", "cobj")
    QUORVIK_CLASS("character", "cha ")
    QUORVIK_CLASS("word", "cwor")
    QUORVIK_CLASS("paragraph", "cpar")
    QUORVIK_CLASS("text item", "citm")
    QUORVIK_CLASS("application", "capp")
    QUORVIK_CLASS("alias", "alis")
    QUORVIK_CLASS("file", "file")
    QUORVIK_CLASS("POSIX file", "furl")
    QUORVIK_UNIT_TYPES(QUORVIK_UNIT_CLASS)
    // Constants
    QUORVIK_CONSTANT("current application", "cura")
    QUORVIK_CONSTANT("yes", "yes ")
    QUORVIK_CONSTANT("no", "no  ")
    QUORVIK_CONSTANT("ask", "ask ")
    QUORVIK_CONSTANT("case", "case")
    QUORVIK_CONSTANT("diacriticals", "diac")
    QUORVIK_CONSTANT("white space", "whit")
    QUORVIK_CONSTANT("hyphens", "hyph")
    QUORVIK_CONSTANT("punctuation", "punc")
    QUORVIK_CONSTANT("numeric strings", "nume")
    QUORVIK_CONSTANT("application responses", "rmte")
    QUORVIK_CONSTANT("January", "jan ")
    QUORVIK_CONSTANT("February", "feb ")
    QUORVIK_CONSTANT("March", "mar ")
    QUORVIK_CONSTANT("April", "apr ")
    QUORVIK_CONSTANT("May", "may ")
    QUORVIK_CONSTANT("June", "jun ")
    QUORVIK_CONSTANT("July", "jul ")
    QUORVIK_CONSTANT("August", "aug ")
    QUORVIK_CONSTANT("September", "sep ")
    QUORVIK_CONSTANT("October", "oct ")
    QUORVIK_CONSTANT("November", "nov ")
    QUORVIK_CONSTANT("December", "dec ")
    QUORVIK_CONSTANT("Sunday", "sun ")
    QUORVIK_CONSTANT("Monday", "mon ")
    QUORVIK_CONSTANT("Tuesday", "tue ")
    QUORVIK_CONSTANT("Wednesday", "wed ")
    QUORVIK_CONSTANT("Thursday", "thu ")
    QUORVIK_CONSTANT("Friday", "fri ")
    QUORVIK_CONSTANT("Saturday", "sat ")
    // Properties
    QUORVIK_PROPERTY("name", "pnam")
    QUORVIK_PROPERTY("id", "ID  ")
    QUORVIK_PROPERTY("class", "pcls")
    QUORVIK_PROPERTY("index", "pidx")
    QUORVIK_PROPERTY("contents", "pcnt")
    QUORVIK_PROPERTY("version", "vers")
    QUORVIK_PROPERTY("bounds", "pbnd")
    QUORVIK_PROPERTY("size", "ptsz")
    QUORVIK_PROPERTY("length", "leng")
    QUORVIK_PROPERTY("rest", "rest")
    QUORVIK_PROPERTY("reverse", "rvse")
    QUORVIK_PROPERTY("properties", "pALL")
    QUORVIK_PROPERTY("text item delimiters", "txdl")
    QUORVIK_PROPERTY("parent", "pare")
    QUORVIK_PROPERTY("result", "rslt")
    QUORVIK_PROPERTY("visible", "pvis")
    QUORVIK_PROPERTY("selection", "sele")
    QUORVIK_PROPERTY("font", "font")
    QUORVIK_PROPERTY("color", "colr")
    QUORVIK_PROPERTY("weekday", "wkdy")
    QUORVIK_PROPERTY("month", "mnth")
    QUORVIK_PROPERTY("day", "day ")
    QUORVIK_PROPERTY("year", "year")
    QUORVIK_PROPERTY("time", "time")
    QUORVIK_PROPERTY("date string", "dstr")
    QUORVIK_PROPERTY("time string", "tstr")
    QUORVIK_PROPERTY("quoted form", "strq")
    QUORVIK_PROPERTY("POSIX path", "psxp")
};
// clang-format on

constexpr std::string_view kReservedWords[] = {
    "about",   "above",     "after",       "against", "and",       "apart",     "around",
    "as",      "aside",     "at",          "back",    "before",    "beginning", "behind",
    "below",   "beneath",   "beside",      "between", "but",       "by",        "considering",
    "contain", "contains",  "continue",    "copy",    "div",       "does",      "eighth",
    "else",    "end",       "equal",       "equals",  "error",     "every",     "exit",
    "false",   "fifth",     "first",       "for",     "fourth",    "from",      "front",
    "get",     "given",     "global",      "if",      "ignoring",  "in",        "instead",
    "into",    "is",        "it",          "its",     "last",      "local",     "me",
    "middle",  "mod",       "my",          "ninth",   "not",       "of",        "on",
    "onto",    "or",        "out",         "over",    "prop",      "property",  "put",
    "ref",     "reference", "repeat",      "return",  "returning", "script",    "second",
    "set",     "seventh",   "since",       "sixth",   "some",      "tell",      "tenth",
    "that",    "the",       "then",        "third",   "through",   "thru",      "timeout",
    "times",   "to",        "transaction", "true",    "try",       "until",     "where",
    "while",   "whose",     "with",        "without",
};

#undef QUORVIK_CLASS
#undef QUORVIK_CONSTANT
#undef QUORVIK_PROPERTY
#undef QUORVIK_UNIT_CLASS

std::string rawForm(FourCharCode code) {
    if (code.isPrintable()) return "«class " + code.chars() + "»";
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", unsigned(code.value()));
    return std::string("«class ") + hex + "»";
}

}  // namespace

std::span<const StandardTerm> all() {
    return kTerms;
}

const StandardTerm* findByCode(FourCharCode code, TermKind kind) {
    for (const StandardTerm& term : kTerms) {
        if (term.code == code && term.kind == kind) return &term;
    }
    return nullptr;
}

const StandardTerm* findByName(std::string_view name, TermKind kind) {
    for (const StandardTerm& term : kTerms) {
        if (term.kind == kind && text::equalsIgnoringAsciiCase(term.name, name)) return &term;
    }
    return nullptr;
}

bool isReservedWord(std::string_view word) {
    for (std::string_view reserved : kReservedWords) {
        if (text::equalsIgnoringAsciiCase(reserved, word)) return true;
    }
    return false;
}

bool isTermName(std::string_view name) {
    for (const StandardTerm& term : kTerms) {
        if (text::equalsIgnoringAsciiCase(term.name, name)) return true;
    }
    return false;
}

std::string constantSourceText(FourCharCode code) {
    if (const auto* term = findByCode(code, TermKind::Class)) return std::string(term->name);
    if (const auto* term = findByCode(code, TermKind::Constant)) return std::string(term->name);
    return rawForm(code);
}

std::string propertySourceText(FourCharCode code) {
    if (const auto* term = findByCode(code, TermKind::Property)) return std::string(term->name);
    return rawForm(code);
}

}  // namespace quorvik::terms
