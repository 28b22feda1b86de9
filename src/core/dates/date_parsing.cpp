#include "core/dates/date_parsing.h"

#include <vector>

#include "core/dates/calendar_names.h"
#include "core/dates/civil_calendar.h"
#include "core/dates/date_tokens.h"

namespace quorvik::core::dates {

namespace {

// What a date literal names; each part may be left out.
struct DateTextParts {
    std::optional<CivilDay> day;  // year already resolved
    std::optional<int64_t> secondsIntoDay;
};

// Reads the grammar described in date_parsing.h over the tokens of one text. readDate()
// leaves the position where it was when it finds no date, so a time may be read instead;
// any other read that finds nothing means the whole text is no date.
class DateTextReader {
  public:
    DateTextReader(const std::vector<DateToken>& tokens, int64_t referenceYear)
        : tokens_(tokens), referenceYear_(referenceYear) {}

    // text := [weekday [.] [,]] date [[,] [at] time] | time
    std::optional<DateTextParts> read() {
        const bool hadWeekday = skipWeekday();
        if (std::optional<CivilDay> day = readDate()) {
            DateTextParts parts{.day = day, .secondsIntoDay = std::nullopt};
            if (atEnd()) return parts;
            skipPunctuation(',');
            if (!skipWord("at")) skipAdjacentWord("t");
            parts.secondsIntoDay = readTime();
            if (!parts.secondsIntoDay || !atEnd()) return std::nullopt;
            return parts;
        }
        if (hadWeekday) return std::nullopt;
        std::optional<int64_t> time = readTime();
        if (!time || !atEnd()) return std::nullopt;
        return DateTextParts{.day = std::nullopt, .secondsIntoDay = time};
    }

  private:
    bool atEnd() const { return position_ >= tokens_.size(); }

    const DateToken* peek(size_t ahead = 0) const {
        return position_ + ahead < tokens_.size() ? &tokens_[position_ + ahead] : nullptr;
    }

    bool skipPunctuation(char c) {
        const DateToken* token = peek();
        if (!token || !token->isPunctuation(c)) return false;
        ++position_;
        return true;
    }

    // Punctuation written right after the previous token, as in "11/13" or "3:02".
    bool skipAdjacentPunctuation(char c) {
        const DateToken* token = peek();
        if (!token || token->spaceBefore || !token->isPunctuation(c)) return false;
        ++position_;
        return true;
    }

    bool skipWord(std::string_view word) {
        const DateToken* token = peek();
        if (!token || !token->isWord(word)) return false;
        ++position_;
        return true;
    }

    // A word joined to the tokens on both sides, as the T of "2007-11-13T15:02".
    bool skipAdjacentWord(std::string_view word) {
        const DateToken* token = peek();
        const DateToken* next = peek(1);
        if (!token || token->spaceBefore || !token->isWord(word) || !next || next->spaceBefore)
            return false;
        ++position_;
        return true;
    }

    // A number of at most `maxDigits` digits; `adjacent` asks for no space before it.
    const DateToken* readNumber(size_t maxDigits, bool adjacent) {
        const DateToken* token = peek();
        if (!token || token->kind != DateToken::Kind::Number || token->digits > maxDigits ||
            (adjacent && token->spaceBefore))
            return nullptr;
        ++position_;
        return token;
    }

    bool skipWeekday() {
        const DateToken* token = peek();
        if (!token || token->kind != DateToken::Kind::Word || !weekdayNamed(token->word))
            return false;
        ++position_;
        skipAdjacentPunctuation('.');
        skipPunctuation(',');
        return true;
    }

    std::optional<int> readMonthName() {
        const DateToken* token = peek();
        if (!token || token->kind != DateToken::Kind::Word) return std::nullopt;
        const std::optional<int> month = monthNamed(token->word);
        if (!month) return std::nullopt;
        ++position_;
        skipAdjacentPunctuation('.');
        return month;
    }

    // A written year: four digits within the literal range, or two digits placed by
    // expandTwoDigitYear.
    std::optional<int64_t> yearOf(const DateToken& token) const {
        if (token.digits == 4 && token.number >= kMinLiteralYear && token.number <= kMaxLiteralYear)
            return token.number;
        if (token.digits == 2)
            return expandTwoDigitYear(static_cast<int>(token.number), referenceYear_);
        return std::nullopt;
    }

    // Whether the tokens from here start a time ("3:02", "3 PM") rather than a year.
    bool timeStartsHere() const {
        const DateToken* number = peek();
        const DateToken* next = peek(1);
        if (!number || number->kind != DateToken::Kind::Number || !next) return false;
        return (next->isPunctuation(':') && !next->spaceBefore) || next->isWord("am") ||
               next->isWord("pm");
    }

    // The optional [,] year after "November 13" or "13 November". Nothing read means the
    // reference year; a number that is no valid year makes the whole date invalid.
    std::optional<int64_t> readTrailingYear(bool& invalid) {
        const size_t start = position_;
        skipPunctuation(',');
        if (timeStartsHere()) {
            position_ = start;
            return referenceYear_;
        }
        const DateToken* token = readNumber(kMaxDateNumberDigits, false);
        if (!token) {
            position_ = start;
            return referenceYear_;
        }
        const std::optional<int64_t> year = yearOf(*token);
        invalid = !year;
        return year;
    }

    // date := monthName [.] day [[,] year] | day monthName [.] [[,] year]
    //       | month/day[/year] | month-day-year | year-month-day | year/month/day
    std::optional<CivilDay> readDate() {
        const size_t start = position_;
        if (std::optional<CivilDay> day = readNamedMonthDate()) return day;
        position_ = start;
        if (std::optional<CivilDay> day = readNumericDate()) return day;
        position_ = start;
        return std::nullopt;
    }

    std::optional<CivilDay> readNamedMonthDate() {
        std::optional<int> month = readMonthName();
        const DateToken* day = nullptr;
        if (month) {
            day = readNumber(2, false);
        } else {
            day = readNumber(2, false);
            if (day) month = readMonthName();
        }
        if (!month || !day) return std::nullopt;
        bool invalid = false;
        const std::optional<int64_t> year = readTrailingYear(invalid);
        if (invalid || !year) return std::nullopt;
        return CivilDay{*year, *month, static_cast<int>(day->number)};
    }

    std::optional<CivilDay> readNumericDate() {
        const DateToken* first = readNumber(4, false);
        if (!first) return std::nullopt;
        const DateToken* separator = peek();
        if (!separator || separator->spaceBefore ||
            !(separator->isPunctuation('/') || separator->isPunctuation('-')))
            return std::nullopt;
        const char mark = separator->punctuation;
        ++position_;
        if (first->digits == 4) {
            // year-month-day
            const DateToken* month = readNumber(2, true);
            if (!month || !skipAdjacentPunctuation(mark)) return std::nullopt;
            const DateToken* day = readNumber(2, true);
            const std::optional<int64_t> year = yearOf(*first);
            if (!day || !year) return std::nullopt;
            return CivilDay{*year, static_cast<int>(month->number), static_cast<int>(day->number)};
        }
        // month/day[/year]
        if (first->digits > 2) return std::nullopt;
        const DateToken* day = readNumber(2, true);
        if (!day) return std::nullopt;
        std::optional<int64_t> year = referenceYear_;
        if (skipAdjacentPunctuation(mark)) {
            const DateToken* yearToken = readNumber(4, true);
            if (!yearToken) return std::nullopt;
            year = yearOf(*yearToken);
        } else if (mark == '-') {
            return std::nullopt;  // "11-13" reads as no date; only "11/13" leaves the year out
        }
        if (!year) return std::nullopt;
        return CivilDay{*year, static_cast<int>(first->number), static_cast<int>(day->number)};
    }

    // time := hour [: minutes [: seconds]] [AM|PM], the hour alone only with AM or PM.
    std::optional<int64_t> readTime() {
        const size_t start = position_;
        const DateToken* hour = readNumber(2, false);
        const DateToken* minute = nullptr;
        const DateToken* second = nullptr;
        if (hour && skipAdjacentPunctuation(':')) {
            minute = readNumber(2, true);
            if (minute && minute->digits == 2 && skipAdjacentPunctuation(':')) {
                second = readNumber(2, true);
                if (!second || second->digits != 2) minute = nullptr;
            }
            if (!minute || minute->digits != 2) hour = nullptr;
        }
        const bool morning = hour && skipWord("am");
        const bool afternoon = hour && !morning && skipWord("pm");
        if (!hour || (!minute && !morning && !afternoon)) {
            position_ = start;
            return std::nullopt;
        }
        int64_t hours = hour->number;
        if (morning || afternoon) {
            if (hours < 1 || hours > 12) return std::nullopt;
            hours = hours % 12 + (afternoon ? 12 : 0);
        }
        const int64_t minutes = minute ? minute->number : 0;
        const int64_t seconds = second ? second->number : 0;
        if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
        return hours * kSecondsPerHour + minutes * kSecondsPerMinute + seconds;
    }

    const std::vector<DateToken>& tokens_;
    const int64_t referenceYear_;
    size_t position_ = 0;
};

std::optional<DateTextParts> readDateText(std::string_view text, int64_t referenceYear) {
    const std::optional<std::vector<DateToken>> tokens = tokenizeDateText(text);
    if (!tokens) return std::nullopt;
    return DateTextReader(*tokens, referenceYear).read();
}

std::optional<ScriptDate> resolve(std::string_view text, ScriptDate reference,
                                  bool keepReferenceTime) {
    const DateFields fields = fieldsOf(reference);
    const std::optional<DateTextParts> parts = readDateText(text, fields.year);
    if (!parts) return std::nullopt;
    const CivilDay day = parts->day.value_or(CivilDay{fields.year, fields.month, fields.day});
    const int64_t seconds =
        parts->secondsIntoDay.value_or(keepReferenceTime ? fields.secondsSinceMidnight() : 0);
    return dateFromFields(day.year, day.month, day.day, seconds);
}

}  // namespace

std::optional<ScriptDate> parseDate(std::string_view text, ScriptDate now) {
    return resolve(text, now, false);
}

std::optional<ScriptDate> parseDateRelativeTo(std::string_view text, ScriptDate base) {
    return resolve(text, base, true);
}

int64_t expandTwoDigitYear(int twoDigitYear, int64_t referenceYear) {
    const int64_t yearInCentury = floorMod(referenceYear, 100);
    int64_t century = referenceYear - yearInCentury;
    if (yearInCentury <= 10 && twoDigitYear >= 90) century -= 100;
    if (yearInCentury >= 90 && twoDigitYear <= 10) century += 100;
    return century + twoDigitYear;
}

}  // namespace quorvik::core::dates
