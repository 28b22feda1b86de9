#include "script/engine/script_file.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/base64.h"
#include "core/base/file_descriptor.h"
#include "core/descriptor/flatten.h"
#include "core/file/atomic_write.h"

namespace quorvik::script {

namespace {

// The block starts on a line of its own; its first line names the format's version and
// the checksum of the flattened state.
constexpr std::string_view kBlockStart = "\n(*@quorvik-state ";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kChecksumLabel = "fnv1a64=";
constexpr std::string_view kBlockEnd = "*)";
constexpr size_t kBase64LineLength = 76;

uint64_t fnv1a64(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string hex16(uint64_t value) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The whole contents of a regular file; none when it cannot be opened or read.
std::optional<std::string> readFile(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0) return contents;
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        contents.append(buffer, size_t(count));
    }
}

}  // namespace

ScriptFileText splitScriptFile(std::string_view text) {
    const size_t start = text.rfind(kBlockStart);
    if (start == std::string_view::npos) return {text, std::nullopt};
    // The block runs to the end of the file; text after its closing is not the program's.
    const std::string_view block = text.substr(start + 1);
    const size_t end = block.rfind(kBlockEnd);
    if (end == std::string_view::npos || !isBlank(block.substr(end + kBlockEnd.size()))) {
        return {text, std::nullopt};
    }
    return {text.substr(0, start), block.substr(0, end + kBlockEnd.size())};
}

Result<std::string> composeScriptFile(std::string_view source, const Descriptor& state) {
    auto bytes = TRY(flatten(state));
    const std::string encoded = base64::encode(bytes);
    std::string text(source);
    text += kBlockStart;
    text += kVersion;
    text += ' ';
    text += kChecksumLabel;
    text += hex16(fnv1a64(bytes));
    text += '\n';
    for (size_t offset = 0; offset < encoded.size(); offset += kBase64LineLength) {
        text += encoded.substr(offset, kBase64LineLength);
        text += '\n';
    }
    text += kBlockEnd;
    text += '\n';
    return text;
}

Result<Descriptor> readStateBlock(std::string_view block) {
    const std::string_view header = kBlockStart.substr(1);
    const size_t lineEnd = block.find('\n');
    if (block.substr(0, header.size()) != header || lineEnd == std::string_view::npos) {
        return fail("the state block has no header line");
    }
    const std::string_view headerLine = block.substr(0, lineEnd);
    const std::string expected =
        std::string(header) + std::string(kVersion) + " " + std::string(kChecksumLabel);
    if (headerLine.substr(0, expected.size()) != expected) {
        return fail("the state block is of an unknown version");
    }
    const std::string_view checksum = headerLine.substr(expected.size());
    const std::string_view body =
        block.substr(lineEnd + 1, block.size() - kBlockEnd.size() - lineEnd - 1);
    const auto bytes = base64::decode(body);
    if (!bytes) return fail("the state block is not base64");
    if (hex16(fnv1a64(*bytes)) != checksum)
        return fail("the state block's checksum does not match");
    return unflatten(*bytes);
}

std::optional<ScriptResult<std::shared_ptr<Script>>> loadScriptFile(const std::string& path,
                                                                    ScriptHost& host) {
    const std::optional<std::string> text = readFile(path);
    if (!text) return std::nullopt;
    const ScriptFileText parts = splitScriptFile(*text);
    auto compiled = Script::compile(std::string(parts.source), host);
    if (!compiled) return ScriptResult<std::shared_ptr<Script>>(std::move(compiled).error());
    std::shared_ptr<Script> script = std::move(*compiled);
    if (parts.stateBlock) {
        auto state = readStateBlock(*parts.stateBlock);
        std::string problem = state ? std::string() : state.error().message;
        if (state) {
            if (auto restored = script->restoreState(*state); !restored)
                problem = restored.error().message;
        }
        if (!problem.empty()) {
            host.log(path + ": the stored state is damaged (" + problem +
                     "); the script starts with its initial values");
        }
    }
    return ScriptResult<std::shared_ptr<Script>>(std::move(script));
}

Result<void> storeScriptFile(const Script& script, const std::string& path) {
    auto state = script.state();
    if (!state) return fail("the script's state cannot be stored: " + state.error().message);
    auto text = TRY(composeScriptFile(script.source(), *state));
    return file::writeAtomically(path, text);
}

}  // namespace quorvik::script
