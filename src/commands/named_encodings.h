// The character encodings that scripts name for percent escapes, and conversion between
// text and their bytes through ICU converters. Conversion is strict: a character that the
// encoding lacks, or bytes that are not valid in it, give no result rather than a
// substitute.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct UConverter;

namespace quorvik::commands {

enum class NamedEncoding {
    utf8,
    utf16,  // big-endian without a byte-order mark; a mark is honoured when decoding
    eucJp,
    shiftJis,
    jisX0208,  // the bare two-byte set (each byte 0x21-0x7E), no escapes, no ASCII
};

// The encoding of a name, compared in lower case: "utf8", "utf-8"; "utf16", "utf-16",
// "unicode"; "euc-jp", "euc_jp", "eucjp"; "shiftjis", "sjis", "shift-jis", "shift_jis";
// "jis". Nothing for any other name.
std::optional<NamedEncoding> encodingNameToEncodingNumber(std::string_view name);

// Converts between UTF-8 text and the bytes of one encoding. Create one per operation and
// use it for every piece of its text.
class EncodingConverter {
  public:
    // Nothing when ICU cannot open a converter for the encoding.
    static std::optional<EncodingConverter> create(NamedEncoding encoding);

    // The bytes of the text in the encoding; nothing when a character has no bytes in it.
    // Malformed UTF-8 is read with U+FFFD in place of each bad sequence.
    std::optional<std::string> bytesOf(std::string_view utf8);

    // The text that the bytes stand for, as UTF-8; nothing when they are not valid in the
    // encoding, including a sequence cut off at the end.
    std::optional<std::string> textOf(std::string_view bytes);

  private:
    struct Close {
        void operator()(UConverter* converter) const;
    };

    EncodingConverter(NamedEncoding encoding, std::unique_ptr<UConverter, Close> encoder,
                      std::unique_ptr<UConverter, Close> decoder)
        : encoding_(encoding), encoder_(std::move(encoder)), decoder_(std::move(decoder)) {}

    NamedEncoding encoding_;
    std::unique_ptr<UConverter, Close> encoder_;
    std::unique_ptr<UConverter, Close> decoder_;
};

}  // namespace quorvik::commands
