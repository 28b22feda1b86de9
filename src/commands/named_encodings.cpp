#include "commands/named_encodings.h"

#include <utility>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unistr.h>

#include "core/descriptor/text_encoding.h"

namespace quorvik::commands {

namespace {

struct EncodingName {
    std::string_view name;
    NamedEncoding encoding;
};

constexpr EncodingName kEncodingNames[] = {
    {"utf8", NamedEncoding::utf8},          {"utf-8", NamedEncoding::utf8},
    {"utf16", NamedEncoding::utf16},        {"utf-16", NamedEncoding::utf16},
    {"unicode", NamedEncoding::utf16},      {"euc-jp", NamedEncoding::eucJp},
    {"euc_jp", NamedEncoding::eucJp},       {"eucjp", NamedEncoding::eucJp},
    {"shiftjis", NamedEncoding::shiftJis},  {"sjis", NamedEncoding::shiftJis},
    {"shift-jis", NamedEncoding::shiftJis}, {"shift_jis", NamedEncoding::shiftJis},
    {"jis", NamedEncoding::jisX0208},
};

// ICU's converters for writing and for reading each encoding. ICU has no converter for the
// bare JIS X 0208 set; its codes are EUC-JP's two-byte codes with the high bits cleared.
// Shift_JIS is named by its canonical table, since the alias is ambiguous in ICU.
std::pair<const char*, const char*> converterNamesOf(NamedEncoding encoding) {
    switch (encoding) {
        case NamedEncoding::utf8:
            return {"UTF-8", "UTF-8"};
        case NamedEncoding::utf16:
            return {"UTF-16BE", "UTF-16"};
        case NamedEncoding::eucJp:
        case NamedEncoding::jisX0208:
            return {"EUC-JP", "EUC-JP"};
        case NamedEncoding::shiftJis:
            return {"ibm-943_P15A-2003", "ibm-943_P15A-2003"};
    }
    return {"", ""};
}

constexpr uint8_t kEucHighBits = 0x80;

bool isJisByte(uint8_t byte) {
    return byte >= 0x21 && byte <= 0x7e;
}

// EUC-JP bytes as JIS X 0208 codes: only two-byte codes of that set (both bytes
// 0xA1-0xFE) have a JIS form; ASCII, half-width katakana and JIS X 0212 have none.
std::optional<std::string> jisFromEuc(std::string bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    for (char& byte : bytes) {
        const auto jis = uint8_t(uint8_t(byte) - kEucHighBits);
        if (!isJisByte(jis)) return std::nullopt;
        byte = char(jis);
    }
    return bytes;
}

std::optional<std::string> eucFromJis(std::string_view bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string euc(bytes);
    for (char& byte : euc) {
        if (!isJisByte(uint8_t(byte))) return std::nullopt;
        byte = char(uint8_t(byte) | kEucHighBits);
    }
    return euc;
}

UConverter* openStrict(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (U_FAILURE(status)) return nullptr;
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
        ucnv_close(converter);
        return nullptr;
    }
    return converter;
}

}  // namespace

std::optional<NamedEncoding> encodingNameToEncodingNumber(std::string_view name) {
    const std::string lowered = text::toLowerCase(name);
    for (const EncodingName& entry : kEncodingNames) {
        if (entry.name == lowered) return entry.encoding;
    }
    return std::nullopt;
}

void EncodingConverter::Close::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

std::optional<EncodingConverter> EncodingConverter::create(NamedEncoding encoding) {
    const auto [encoderName, decoderName] = converterNamesOf(encoding);
    std::unique_ptr<UConverter, Close> encoder(openStrict(encoderName));
    std::unique_ptr<UConverter, Close> decoder(openStrict(decoderName));
    if (!encoder || !decoder) return std::nullopt;
    return EncodingConverter(encoding, std::move(encoder), std::move(decoder));
}

std::optional<std::string> EncodingConverter::bytesOf(std::string_view utf8) {
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
    std::string bytes(
        size_t(UCNV_GET_MAX_BYTES_FOR_STRING(text.length(), ucnv_getMaxCharSize(encoder_.get()))),
        '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(encoder_.get(), bytes.data(), int32_t(bytes.size()),
                                           text.getBuffer(), text.length(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    bytes.resize(size_t(length));
    if (encoding_ == NamedEncoding::jisX0208) return jisFromEuc(std::move(bytes));
    return bytes;
}

std::optional<std::string> EncodingConverter::textOf(std::string_view bytes) {
    std::optional<std::string> euc;
    if (encoding_ == NamedEncoding::jisX0208) {
        euc = eucFromJis(bytes);
        if (!euc) return std::nullopt;
        bytes = *euc;
    }
    if (bytes.empty()) return std::string();
    // No encoding here gives more UTF-16 units than it has bytes.
    icu::UnicodeString text;
    const auto capacity = int32_t(bytes.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(decoder_.get(), text.getBuffer(capacity), capacity,
                                         bytes.data(), int32_t(bytes.size()), &status);
    text.releaseBuffer(U_SUCCESS(status) ? length : 0);
    if (U_FAILURE(status)) return std::nullopt;
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace quorvik::commands
