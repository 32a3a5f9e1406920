/*
 * Reads a compiled message file into memory and answers texts by module and number. Opening checks
 * the trailer and header, keeps the raw container and unpacks its index into module and block
 * tables. A lookup goes from module to block, then walks the records of that block. Texts once
 * found are cached, so open must succeed before text gives anything, and closing drops the cache
 * with the data.
 */
#include "modeler/message_file.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "database/runtime/message_format.h"

namespace modeler {

namespace {

constexpr char kFileName[] = "modeler.xmx";
// The version takes two bytes; the 32-bit header fields follow it directly.
constexpr int kFieldsOffset = Xmf::kVersionOffset + 2;
constexpr int kModuleEntrySize = 6;

// Each byte is widened as unsigned, so a byte of 0x80 or more can't spread its sign into the
// higher bytes.
int32_t little32(const char* bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
    return static_cast<int32_t>(value);
}

// The result is signed: the bytes FF FF give -1. A caller that needs 0 to 65535 must cast it back.
int little16(const char* bytes) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1])
                                                                     << 8);
}

int big16(const char* bytes) {
    return static_cast<uint8_t>(bytes[0]) << 8 | static_cast<uint8_t>(bytes[1]);
}

}  // namespace

bool MessageFile::open(const std::string& path) {
    close();
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    // The trailer is found from the end of the file and tells how far back the container starts,
    // so other bytes may come before it.
    const int64_t end = static_cast<int64_t>(bytes.size()) - Xmf::kTrailerSize;
    if (end < Xmf::kHeaderSize) return false;
    const int32_t length = little32(bytes.data() + end);
    if (length < Xmf::kHeaderSize || length > end) return false;
    if (std::memcmp(bytes.data() + end + 4, Xmf::kSignature.data(), Xmf::kSignature.size()) != 0)
        return false;
    // Only the container is kept, because the offsets in the index count from its start.
    m_data.assign(bytes.begin() + (end - length), bytes.begin() + end);

    const auto field = [&](int index) {
        return little32(m_data.data() + kFieldsOffset + 4 * index);
    };
    if (little16(m_data.data() + Xmf::kVersionOffset) != Xmf::kVersion) return false;
    m_messagesPerBlock = field(Xmf::kMessagesPerBlockField);
    const int moduleCount = field(Xmf::kModuleCountField);
    const int blockCount = field(Xmf::kBlockCountField);
    const int64_t index = field(Xmf::kIndexOffsetField);
    // Worked out in 64 bits, so large counts in a damaged header can't overflow and slip past the
    // bounds check below.
    const int64_t indexSize =
        int64_t{moduleCount} * kModuleEntrySize + int64_t{blockCount} * Xmf::kBlockEntrySize;
    if (m_messagesPerBlock < 1 || moduleCount < 0 || blockCount < 0 || index < 0 ||
        index + indexSize > static_cast<int64_t>(m_data.size()))
        return false;
    const char* at = m_data.data() + index;
    for (int i = 0; i < moduleCount; ++i, at += kModuleEntrySize)
        m_modules.push_back({little16(at), little32(at + 2)});
    // The cast undoes the sign of little16: a block of 40000 bytes would otherwise read as -25536.
    for (int i = 0; i < blockCount; ++i, at += Xmf::kBlockEntrySize)
        m_blocks.push_back({static_cast<uint16_t>(little16(at + 2)), little32(at + 4)});
    m_isOpen = true;
    return true;
}

void MessageFile::close() {
    m_data.clear();
    m_modules.clear();
    m_blocks.clear();
    m_texts.clear();
    m_isOpen = false;
}

std::optional<std::string> MessageFile::find(int module, int number) const {
    if (module < 0 || module >= static_cast<int>(m_modules.size())) return std::nullopt;
    const Module& entry = m_modules[module];
    if (number < 1 || number > entry.highestNumber) return std::nullopt;
    // Message numbers start at 1. With 16 messages per block, number 16 is in the module's first
    // block and number 17 in the next.
    const int64_t blockIndex = int64_t{entry.firstBlock} + (number - 1) / m_messagesPerBlock;
    if (blockIndex < 0 || blockIndex >= static_cast<int64_t>(m_blocks.size())) return std::nullopt;
    const Block& block = m_blocks[blockIndex];
    if (block.size <= 0 || block.offset < 0 ||
        int64_t{block.offset} + block.size > static_cast<int64_t>(m_data.size()))
        return std::nullopt;
    const char* start = m_data.data() + block.offset;
    for (int offset = 0; offset + Xmf::kRecordHeaderSize <= block.size;) {
        const char* record = start + offset;
        const int recordLength = big16(record + Xmf::kRecordLengthOffset);
        // A record shorter than its own header would stall the walk, and one that runs past the
        // block would read beyond it, so either ends the search.
        if (recordLength < Xmf::kRecordHeaderSize || offset + recordLength > block.size) break;
        if ((big16(record) & Xmf::kMaxMessageNumber) == number) {
            std::string body(record + Xmf::kRecordHeaderSize,
                             recordLength - Xmf::kRecordHeaderSize);
            const int type = static_cast<uint8_t>(record[Xmf::kRecordTypeOffset]);
            if (type != Xmf::kPlainBytes && type != Xmf::kWideText) Xmf::scramble(body);
            // The text ends at the first null byte; without one the whole body is taken.
            return body.substr(0, body.find('\0'));
        }
        // Records start at even offsets: one of 7 bytes advances the walk by 8.
        offset += recordLength + recordLength % 2;
    }
    return std::nullopt;
}

// The pointer stays valid until close or the next open, since map entries don't move when others
// are added. Misses are not cached and are searched again.
const char* MessageFile::text(int module, int number) {
    if (!m_isOpen) return nullptr;
    const auto key = std::pair(module, number);
    auto found = m_texts.find(key);
    if (found == m_texts.end()) {
        std::optional<std::string> text = find(module, number);
        if (!text) return nullptr;
        found = m_texts.emplace(key, std::move(*text)).first;
    }
    return found->second.c_str();
}

MessageFile& messageFile() {
    static MessageFile instance;
    return instance;
}

// Looks up the address of this very function to learn which file it was loaded from. When that
// fails, the bare name is left to the current directory.
std::string messageFilePath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&messageFilePath), &info) || !info.dli_fname)
        return kFileName;
    return (std::filesystem::path(info.dli_fname).parent_path() / kFileName).string();
}

}  // namespace modeler
