#include "database/runtime/message_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "database/runtime/message_format.h"
#include "platform/system/files.h"

namespace {

constexpr int kEmptyMessageNumber = -1;
constexpr std::size_t kReportSize = 256;
/// In the first byte of a loaded record: its body is in the clear.
constexpr char kUnscrambledMark = '\x80';

struct Report {
    int code;
    const char* format;
};

constexpr Report kCannotOpen{1, "Can't open compiled message file '%s'"};
constexpr Report kNotAMessageFile{4, "Not a regular compiled message file '%s'"};
constexpr Report kShortBlock{6, "Error loading message %d:%d from compiled message file."};
constexpr Report kBadNumber{7, "Invalid message number %d:%d"};
constexpr Report kNoToken{8, "Could not find first token in list. %d:%d"};
constexpr Report kBadTokenCount{
    9, "Token count (%d) does not match specified element count %d\nMessage %d:%d"};
constexpr Report kShortRecord{10,
                              "Error loading header of message %d:%d from compiled messge file."};
constexpr Report kShortHeader{11, "Error reading compiled message file header."};
constexpr Report kShortModuleTable{12, "Error reading file index table."};
constexpr Report kShortBlockTable{13, "Error reading message offset table."};
constexpr Report kNoMemory{14, "Error getting %ld bytes of memory."};
constexpr Report kBadVersion{15, "Incorrect XMX file binary format."};
constexpr Report kNotOpen{16, "Not able to retrieve message %d:%d. Initialization failure."};
constexpr Report kBadModule{18, "Invalid module id %d"};

void printAndExit(const char* text) {
    std::printf("%s\n\n", text);
    xmfClose();
    std::exit(EXIT_FAILURE);
}

XmfReportFunction g_report = printAndExit;

/// Answers false, for the caller to pass on.
bool xmfError(Report report, ...) {
    char detail[kReportSize];
    va_list arguments;
    va_start(arguments, report);
    std::vsnprintf(detail, sizeof detail, report.format, arguments);
    va_end(arguments);

    char text[2 * kReportSize];
    std::snprintf(text, sizeof text, "XMFLIB :%2d %s\n", report.code, detail);
    text[kReportSize - 1] = '\0';
    g_report(text);
    return false;
}

int bigEndian16(const char* bytes) {
    return static_cast<std::uint8_t>(bytes[0]) << 8 | static_cast<std::uint8_t>(bytes[1]);
}

/// Unscrambles a record the first time, and answers its body.
char* openRecord(std::span<char> record, int* length) {
    const std::span<char> body = record.subspan(Xmf::kRecordHeaderSize);
    const int type = record[Xmf::kRecordTypeOffset];
    const bool isScrambled = type != Xmf::kPlainBytes && type != Xmf::kWideText;
    if (isScrambled && !(record[0] & kUnscrambledMark)) {
        Xmf::scramble(body);
        record[0] |= kUnscrambledMark;
    }

    int units = std::ssize(body);
    if (type == Xmf::kWideText) {
        units /= 2;
    } else if (type != Xmf::kScrambledBytes && type != Xmf::kPlainBytes) {
        units = std::max(units - 1, 0);
    }
    if (length) *length = units;
    return body.data();
}

class MessageFile {
public:
    /// Both report what goes wrong.
    bool open(const char* path);
    char* find(int module, int number, int* length);

    /// Whether the last lookup found its block loaded.
    bool wasResident() const { return m_wasResident; }

private:
    struct Module {
        int highestNumber;
        std::int64_t firstBlock;
    };
    struct Block {
        int flags;
        std::size_t size;
        std::size_t offset;
        /// Empty until the block is loaded; then it has a terminator beyond its size.
        std::vector<char> bytes;
    };

    bool cutToData();
    bool readHeader(platform::ByteReader& reader);
    bool readIndex(platform::ByteReader& reader);
    Block* blockOf(int module, int number);
    bool load(Block& block, int module, int number);
    void releaseBlocks();
    std::span<char> recordOf(Block& block, int number) const;

    platform::Bytes m_data;
    std::int32_t m_fields[Xmf::kFieldCount] = {};
    std::vector<Module> m_modules;
    std::vector<Block> m_blocks;
    std::int64_t m_bytesLoaded = 0;
    bool m_wasResident = false;
};

bool MessageFile::open(const char* path) {
    std::optional<platform::Bytes> file = platform::readFile(path);
    if (!file) return xmfError(kCannotOpen, path);
    m_data = std::move(*file);
    if (!cutToData()) return xmfError(kNotAMessageFile, path);

    platform::ByteReader reader(m_data);
    return readHeader(reader) && readIndex(reader);
}

bool MessageFile::cutToData() {
    const std::int64_t end = std::ssize(m_data) - Xmf::kTrailerSize;
    if (end < 0) return false;

    platform::ByteReader trailer(platform::ByteView(m_data).subspan(end));
    const auto length = trailer.read<std::int32_t>();
    if (length <= 0 || length > end) return false;
    if (!std::ranges::equal(trailer.take(Xmf::kSignature.size()), Xmf::kSignature)) return false;
    m_data = {m_data.begin() + (end - length), m_data.begin() + end};
    return true;
}

bool MessageFile::readHeader(platform::ByteReader& reader) {
    reader.skip(Xmf::kVersionOffset);
    const auto version = reader.read<std::int16_t>();
    for (std::int32_t& field : m_fields) field = reader.read<std::int32_t>();
    if (reader.failed()) return xmfError(kShortHeader);
    if (version != Xmf::kVersion || m_fields[Xmf::kMessagesPerBlockField] < 1) {
        return xmfError(kBadVersion);
    }
    return true;
}

bool MessageFile::readIndex(platform::ByteReader& reader) {
    const long moduleCount = m_fields[Xmf::kModuleCountField];
    const long blockCount = m_fields[Xmf::kBlockCountField];
    if (moduleCount < 0 || blockCount < 0) {
        return xmfError(kNoMemory, (moduleCount + blockCount) * Xmf::kBlockEntrySize);
    }

    reader.seek(m_fields[Xmf::kIndexOffsetField]);
    while (std::ssize(m_modules) < moduleCount) {
        m_modules.push_back({reader.read<std::int16_t>(), reader.read<std::int32_t>()});
        if (reader.failed()) return xmfError(kShortModuleTable);
    }
    while (std::ssize(m_blocks) < blockCount) {
        m_blocks.push_back({reader.read<std::uint16_t>(),
                            reader.read<std::uint16_t>(),
                            reader.read<std::uint32_t>(),
                            {}});
        if (reader.failed()) return xmfError(kShortBlockTable);
    }
    return true;
}

char* MessageFile::find(int module, int number, int* length) {
    m_wasResident = false;
    if (module < 0 || module >= std::ssize(m_modules)) {
        xmfError(kBadModule, module);
        return nullptr;
    }
    std::span<char> record;
    if (Block* block = blockOf(module, number)) {
        m_wasResident = !block->bytes.empty();
        if (!m_wasResident && !load(*block, module, number)) return nullptr;
        record = recordOf(*block, number);
    }
    if (record.empty()) {
        xmfError(kBadNumber, module, number);
        return nullptr;
    }
    return openRecord(record, length);
}

MessageFile::Block* MessageFile::blockOf(int module, int number) {
    if (number < 1 || number > m_modules[module].highestNumber) return nullptr;
    const std::int64_t index =
        m_modules[module].firstBlock + (number - 1) / m_fields[Xmf::kMessagesPerBlockField];
    if (index < 0 || index >= std::ssize(m_blocks) || m_blocks[index].size == 0) return nullptr;
    return &m_blocks[index];
}

bool MessageFile::load(Block& block, int module, int number) {
    if (const int budget = m_fields[Xmf::kBudgetField]; budget != Xmf::kNoBudget) {
        m_bytesLoaded += block.size;
        if (m_bytesLoaded >= budget) releaseBlocks();
    }
    if (block.offset + Xmf::kRecordHeaderSize > m_data.size()) {
        return xmfError(kShortRecord, module, number);
    }
    if (block.offset + block.size > m_data.size()) return xmfError(kShortBlock, module, number);

    block.bytes.resize(block.size + 1);
    std::memcpy(block.bytes.data(), m_data.data() + block.offset, block.size);
    return true;
}

void MessageFile::releaseBlocks() {
    for (Block& block : m_blocks) {
        if (!(block.flags & Xmf::kBlockInUse)) return;
        if (!(block.flags & Xmf::kBlockPinned)) block.bytes = std::vector<char>();
    }
}

std::span<char> MessageFile::recordOf(Block& block, int number) const {
    std::size_t offset = 0;
    for (int i = 0; i < m_fields[Xmf::kMessagesPerBlockField]; ++i) {
        if (offset + Xmf::kRecordHeaderSize > block.size) break;
        char* record = block.bytes.data() + offset;
        const std::size_t length = bigEndian16(record + Xmf::kRecordLengthOffset);
        if (length < Xmf::kRecordHeaderSize || offset + length > block.size) break;
        if ((bigEndian16(record) & Xmf::kMaxMessageNumber) == number) return {record, length};
        offset += length + length % 2;
    }
    return {};
}

std::optional<MessageFile> g_file;

/// Null where the caller is to get the empty text.
char* findMessage(int module, int number, int* length) {
    if (length) *length = 0;
    if (!g_file) {
        xmfError(kNotOpen, module, number);
        return nullptr;
    }
    if (number == 0 || number == kEmptyMessageNumber) return nullptr;
    return g_file->find(module, number, length);
}

}  // namespace

int xmfOpen(const char* path, XmfReportFunction report) {
    xmfClose();
    g_report = report ? report : printAndExit;
    MessageFile file;
    if (!file.open(path)) return -1;
    g_file = std::move(file);
    return 0;
}

void xmfClose() {
    g_file.reset();
}

bool xmfIsOpen() {
    return g_file.has_value();
}

const char* xmfGetMessage(int module, int number, int* length) {
    const char* message = findMessage(module, number, length);
    return message || number == 0 ? message : "";
}

int xmfGetTokens(int module, int number, const char** destination, std::size_t stride, int count) {
    char* rest = findMessage(module, number, nullptr);
    if (rest && g_file->wasResident()) return 1;

    int stored = 0;
    while (rest && stored < std::max(count, 1)) {
        const char* token = strtok_r(rest, " ", &rest);
        if (!token) break;
        std::memcpy(reinterpret_cast<char*>(destination) + stored * stride, &token, sizeof token);
        ++stored;
    }
    if (stored == 0) xmfError(kNoToken, module, number);
    if (stored != count) xmfError(kBadTokenCount, stored, count, module, number);
    return 0;
}
