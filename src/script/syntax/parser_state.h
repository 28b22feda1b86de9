// The parser's cursor over the token list, with the matching helpers and the first error.
// Shared by the statement parser and the expression parser.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/syntax/token.h"

namespace quorvik::script {

// Syntax deeper than this (nested parentheses, lists, blocks) is refused rather than risking
// the stack: no real script comes near it.
inline constexpr int kMaxSyntaxDepth = 200;

class ParserState {
  public:
    explicit ParserState(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    const Token& peek(size_t ahead = 0) const {
        const size_t at = std::min(position_ + ahead, tokens_.size() - 1);
        return tokens_[at];
    }
    const Token& previous() const { return tokens_[position_ == 0 ? 0 : position_ - 1]; }
    const Token& advance() {
        const Token& token = tokens_[position_];
        if (position_ + 1 < tokens_.size()) ++position_;
        return token;
    }
    size_t position() const { return position_; }
    void rewind(size_t position) { position_ = position; }

    bool atEnd() const { return peek().kind == TokenKind::End; }
    bool atLineEnd() const {
        return peek().kind == TokenKind::Newline || peek().kind == TokenKind::End;
    }
    void skipNewlines() {
        while (peek().kind == TokenKind::Newline)
            advance();
    }

    bool atWord(std::string_view folded, size_t ahead = 0) const {
        return peek(ahead).isWord(folded);
    }
    // The words in order from the cursor.
    bool atWords(std::initializer_list<std::string_view> words) const {
        size_t i = 0;
        for (std::string_view word : words) {
            if (!peek(i++).isWord(word)) return false;
        }
        return true;
    }
    bool acceptWord(std::string_view folded) {
        if (!atWord(folded)) return false;
        advance();
        return true;
    }
    bool acceptWords(std::initializer_list<std::string_view> words) {
        if (!atWords(words)) return false;
        for (size_t i = 0; i < words.size(); ++i)
            advance();
        return true;
    }
    bool atPunct(Punct punct) const { return peek().is(punct); }
    bool acceptPunct(Punct punct) {
        if (!atPunct(punct)) return false;
        advance();
        return true;
    }

    bool failed() const { return error_.has_value(); }
    const ScriptError& error() const { return *error_; }

    // Records the first error: "Expected <expected> but found <what the token is>."
    void failExpected(std::string_view expected) {
        // The line end that closes the last line is the end of the script.
        const bool last = peek().kind == TokenKind::Newline && peek(1).kind == TokenKind::End;
        fail("Expected " + std::string(expected) + " but found " +
                 (last ? std::string("end of script") : describe(peek())) + ".",
             peek().range);
    }

    void fail(std::string message, SourceRange range, int32_t number = error_number::kSyntax) {
        if (error_) return;
        error_ = ScriptError{.number = number, .message = std::move(message), .range = range};
    }

    // Guards recursion: false (with an error) when the syntax nests too deeply.
    bool enter() {
        if (++depth_ <= kMaxSyntaxDepth) return true;
        fail("The script is nested too deeply.", peek().range);
        return false;
    }
    void leave() { --depth_; }

    static std::string describe(const Token& token);

  private:
    std::vector<Token> tokens_;
    size_t position_ = 0;
    std::optional<ScriptError> error_;
    int depth_ = 0;
};

// Enters a nesting level for the lifetime of a scope.
class DepthGuard {
  public:
    explicit DepthGuard(ParserState& state) : state_(state), ok_(state.enter()) {}
    ~DepthGuard() { state_.leave(); }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    bool ok() const { return ok_; }

  private:
    ParserState& state_;
    bool ok_;
};

}  // namespace quorvik::script
