// The reader of the binary form ("bplist00"): a trailer, an offset table and objects that
// refer to each other by number.
#include <algorithm>
#include <bit>
#include <cstdio>

#include "core/descriptor/text_encoding.h"
#include "core/plist/plist_internal.h"

namespace quorvik::plist::detail {

namespace {

class BinaryReader {
  public:
    explicit BinaryReader(std::string_view bytes)
        : bytes_(bytes), budget_(kBudgetBase + kBudgetPerByte * bytes.size()) {}

    Result<Value> readDocument() {
        constexpr size_t kHeaderSize = 8, kTrailerSize = 32;
        if (bytes_.size() < kHeaderSize + kTrailerSize + 2) {
            return fail("binary property list: too short to hold a trailer");
        }
        const size_t trailer = bytes_.size() - kTrailerSize;
        offsetSize_ = uint8_t(bytes_[trailer + 6]);
        referenceSize_ = uint8_t(bytes_[trailer + 7]);
        const uint64_t objectCount = bigEndian(trailer + 8, 8);
        const uint64_t topObject = bigEndian(trailer + 16, 8);
        const uint64_t tableOffset = bigEndian(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8) {
            return fail("binary property list: offsets of " + std::to_string(offsetSize_) +
                            " and references of " + std::to_string(referenceSize_) +
                            " bytes are not possible",
                        trailer);
        }
        if (tableOffset <= kHeaderSize || tableOffset > trailer || objectCount == 0 ||
            objectCount > (trailer - tableOffset) / offsetSize_) {
            return fail("binary property list: the offset table (" + std::to_string(objectCount) +
                            " objects at offset " + std::to_string(tableOffset) +
                            ") lies outside the file",
                        trailer);
        }
        if (topObject >= objectCount) {
            return fail("binary property list: the top object " + std::to_string(topObject) +
                            " is not one of the " + std::to_string(objectCount) + " objects",
                        trailer);
        }
        objectCount_ = objectCount;
        tableOffset_ = size_t(tableOffset);
        onPath_.assign(size_t(objectCount), false);
        return readObject(topObject, 1);
    }

  private:
    // What the values read may cost, in bytes: a sharing of objects that would blow a small
    // file up into a huge value is refused instead.
    static constexpr size_t kBudgetBase = size_t(1) << 20;
    static constexpr size_t kBudgetPerByte = 64;

    // `width` bytes at `at` as a big-endian number; the caller has checked the bounds.
    uint64_t bigEndian(size_t at, size_t width) const {
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value = value << 8 | uint8_t(bytes_[at + i]);
        return value;
    }

    Failure<Error> failObject(uint64_t object, size_t offset, const std::string& message) const {
        return fail("binary property list: object " + std::to_string(object) + " at offset " +
                        std::to_string(offset) + ": " + message,
                    offset);
    }

    // Whether `length` bytes from `at` lie inside the object area.
    bool fits(size_t at, uint64_t length) const {
        return at <= tableOffset_ && length <= tableOffset_ - at;
    }

    Result<void> spend(uint64_t object, size_t offset, uint64_t cost) {
        if (cost > budget_) {
            return failObject(object, offset,
                              "the objects it refers to would make a value far larger than the "
                              "file");
        }
        budget_ -= size_t(cost);
        return {};
    }

    // The count of a data, string, array or dictionary object, and where its content starts.
    Result<std::pair<uint64_t, size_t>> countAndStart(uint64_t object, size_t offset,
                                                      uint8_t marker) {
        const uint8_t info = marker & 0x0F;
        if (info != 0x0F) return std::pair<uint64_t, size_t>{info, offset + 1};
        // A larger count follows as an integer object.
        if (!fits(offset + 1, 1)) return failObject(object, offset, "its count is cut off");
        const uint8_t countMarker = uint8_t(bytes_[offset + 1]);
        const size_t width = size_t(1) << (countMarker & 0x0F);
        if ((countMarker & 0xF0) != 0x10 || width > 8 || !fits(offset + 2, width)) {
            return failObject(object, offset, "its count is not a readable integer");
        }
        return std::pair<uint64_t, size_t>{bigEndian(offset + 2, width), offset + 2 + width};
    }

    Result<Value> readInteger(uint64_t object, size_t offset, uint8_t info) {
        if (info > 4) return failObject(object, offset, "an integer wider than 16 bytes");
        const size_t width = size_t(1) << info;
        if (!fits(offset + 1, width)) return failObject(object, offset, "the integer is cut off");
        if (width < 8) return Value::ofInteger(int64_t(bigEndian(offset + 1, width)));
        if (width == 8) return Value::ofInteger(int64_t(bigEndian(offset + 1, 8)));
        // 16 bytes: a 128-bit two's complement number, which must fit 64 bits.
        const uint64_t high = bigEndian(offset + 1, 8), low = bigEndian(offset + 9, 8);
        const bool fitsSigned = (high == 0 && low >> 63 == 0) || (~high == 0 && low >> 63 == 1);
        if (!fitsSigned) return failObject(object, offset, "the integer does not fit 64 bits");
        return Value::ofInteger(int64_t(low));
    }

    Result<Value> readReal(uint64_t object, size_t offset, uint8_t info) {
        if (info == 2 && fits(offset + 1, 4)) {
            return Value::ofReal(std::bit_cast<float>(uint32_t(bigEndian(offset + 1, 4))));
        }
        if (info == 3 && fits(offset + 1, 8)) {
            return Value::ofReal(std::bit_cast<double>(bigEndian(offset + 1, 8)));
        }
        return failObject(object, offset, "not a 4- or 8-byte real");
    }

    // The `count` references from `at`, checked to lie inside the object area.
    Result<std::vector<uint64_t>> references(uint64_t object, size_t offset, size_t at,
                                             uint64_t count) {
        if (count > (tableOffset_ - std::min(at, tableOffset_)) / referenceSize_ ||
            !fits(at, count * referenceSize_)) {
            return failObject(object, offset, "its references are cut off");
        }
        std::vector<uint64_t> found(static_cast<size_t>(count));
        for (size_t i = 0; i < found.size(); ++i)
            found[i] = bigEndian(at + i * referenceSize_, referenceSize_);
        return found;
    }

    Result<Value> readContainer(uint64_t object, size_t offset, uint8_t marker, size_t depth) {
        if (depth > kMaxDepth) {
            return failObject(
                object, offset,
                "arrays and dictionaries nest deeper than " + std::to_string(kMaxDepth));
        }
        const auto [count, start] = TRY(countAndStart(object, offset, marker));
        const bool isArray = (marker & 0xF0) == 0xA0;
        if (count > tableOffset_) return failObject(object, offset, "its references are cut off");
        // A dictionary holds its keys' references, then its values'.
        const uint64_t referenceCount = isArray ? count : count * 2;
        const std::vector<uint64_t> children =
            TRY(references(object, offset, start, referenceCount));
        onPath_[size_t(object)] = true;
        Value result;
        if (isArray) {
            Array items;
            items.reserve(children.size());
            for (const uint64_t child : children)
                items.push_back(TRY(readObject(child, depth + 1)));
            result = Value::ofArray(std::move(items));
        } else {
            Dictionary entries;
            for (size_t i = 0; i < count; ++i) {
                Value key = TRY(readObject(children[i], depth + 1));
                if (!key.asString()) return failObject(object, offset, "a key is not a string");
                entries.set(*key.asString(), TRY(readObject(children[count + i], depth + 1)));
            }
            result = Value::ofDictionary(std::move(entries));
        }
        onPath_[size_t(object)] = false;
        return result;
    }

    Result<Value> readObject(uint64_t object, size_t depth) {
        if (object >= objectCount_) {
            return fail("binary property list: a reference to object " + std::to_string(object) +
                        " of " + std::to_string(objectCount_));
        }
        const size_t offset =
            size_t(bigEndian(tableOffset_ + size_t(object) * offsetSize_, offsetSize_));
        if (offset < 8 || offset >= tableOffset_) {
            return fail("binary property list: object " + std::to_string(object) +
                            " has the offset " + std::to_string(offset) +
                            ", outside the object area",
                        tableOffset_ + size_t(object) * offsetSize_);
        }
        if (onPath_[size_t(object)]) {
            return failObject(object, offset, "it contains itself");
        }
        TRY(spend(object, offset, sizeof(Value)));
        const uint8_t marker = uint8_t(bytes_[offset]);
        const uint8_t info = marker & 0x0F;
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x08 || marker == 0x09) return Value::ofBoolean(marker == 0x09);
                break;
            case 0x1:
                return readInteger(object, offset, info);
            case 0x2:
                return readReal(object, offset, info);
            case 0x3:
                if (info != 3 || !fits(offset + 1, 8)) break;
                return Value::ofDate(std::bit_cast<double>(bigEndian(offset + 1, 8)));
            case 0x4:
            case 0x5:
            case 0x6: {
                const auto [count, start] = TRY(countAndStart(object, offset, marker));
                const uint64_t unitSize = (marker >> 4) == 0x6 ? 2 : 1;
                if (count > tableOffset_ || !fits(start, count * unitSize)) {
                    return failObject(object, offset, "its content is cut off");
                }
                TRY(spend(object, offset, count * unitSize));
                const std::string_view content = bytes_.substr(start, size_t(count * unitSize));
                if ((marker >> 4) == 0x4) return Value::ofData(std::string(content));
                if ((marker >> 4) == 0x5) return Value::ofString(text::sanitizeUtf8(content));
                return Value::ofString(text::utf16ToUtf8(content, text::ByteOrder::Big));
            }
            case 0x8: {
                // A UID, as the archives of objects hold: written as XML the same way.
                const size_t width = size_t(info) + 1;
                if (width > 8 || !fits(offset + 1, width)) break;
                Dictionary uid;
                uid.set("CF$UID", Value::ofInteger(int64_t(bigEndian(offset + 1, width))));
                return Value::ofDictionary(std::move(uid));
            }
            case 0xA:
            case 0xD:
                return readContainer(object, offset, marker, depth);
            default:
                break;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", marker);
        return failObject(object, offset, std::string("unknown or unsupported marker ") + hex);
    }

    std::string_view bytes_;
    size_t offsetSize_ = 0, referenceSize_ = 0;
    uint64_t objectCount_ = 0;
    size_t tableOffset_ = 0;
    std::vector<bool> onPath_;  // the containers being read, which no child may refer to
    size_t budget_;
};

}  // namespace

Result<Value> readBinaryPropertyList(std::string_view bytes) {
    return BinaryReader(bytes).readDocument();
}

}  // namespace quorvik::plist::detail
