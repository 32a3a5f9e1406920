/*
 * Builds a drawing as a string, from single fields up to the whole file. The small helpers encode
 * values, the record helpers add lengths and checksums around them, and Drawing collects finished
 * records until content() joins them. Since the header comes first but holds the addresses of what
 * follows, content() lays out the sections first and patches their positions into the header, and
 * only then computes its checksum. The result can be given to opened() to be read as a file.
 */
#pragma once

// Lays out release-12 drawing files byte by byte, with none of the library's own tables.

#include <map>
#include <string>
#include <vector>

#include "database/fileio/legacy/r12/sentinels.h"
#include "database/runtime/buffered_file.h"
#include "database/runtime/crc16.h"

namespace r12 {

/// The values in a row, each at its own width.
template <class... Values>
std::string bytes(Values... values) {
    // The argument's type decides the width, and the bytes keep the machine's memory order, so
    // callers cast first, as word() and address() do.
    std::string result;
    (result.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
    return result;
}

inline std::string byte(int value) {
    return bytes(static_cast<uint8_t>(value));
}

// Keeps the low 16 bits only: 0x10005 is written as 5.
inline std::string word(size_t value) {
    return bytes(static_cast<uint16_t>(value));
}

inline std::string address(size_t value) {
    return bytes(static_cast<uint32_t>(value));
}

inline std::string text(const std::string& value) {
    return word(value.size()) + value;
}

// Fills with zero bytes up to the width, and cuts off a value that is longer.
inline std::string padded(std::string value, size_t width) {
    value.resize(width);
    return value;
}

inline std::string withCrc(const std::string& covered) {
    return covered + word(kxdbCrc16(0xC0C1, covered.data(), covered.size()));
}

// A complement of 0xFF inverts each byte, which turns the opening mark of a section into its
// closing one.
inline std::string sentinel(int section, int complement = 0) {
    std::string result;
    for (const uint8_t value : KxR12::kSentinels[section]) result += byte(value ^ complement);
    return result;
}

inline std::string entity(int type, const std::string& body, int flags = 0, int options = 0,
                          int layer = 0) {
    // The length counts the whole record: 8 bytes of type, flags, length, layer and options, the
    // body, and 2 of checksum. A 24-byte body gives 34.
    return withCrc(byte(type) + byte(flags) + word(body.size() + 10) + word(layer) + word(options) +
                   body);
}

inline std::string jump(uint32_t target) {
    return withCrc(byte(18) + byte(0) + word(10) + address(target));
}

inline std::string tableRecord(const std::string& name, const std::string& fields = {},
                               int flags = 0) {
    return withCrc(byte(flags) + padded(name, 32) + word(0xFFFF) + fields);
}

/// A file in memory that holds those bytes.
inline KxAfFilePtr opened(const std::string& content, int version = 16) {
    KxAfFilePtr file(afopentemp("drawing", true));
    afwrite(content.data(), 1, content.size(), file.get());
    afrewind(file.get());
    afsetdwgversion(file.get(), version);
    afsetcodepage(file.get(), 30);
    return file;
}

/// The parts of a "KX1009" drawing.
struct Drawing {
    // The 1725 header bytes, their 2-byte checksum and a 16-byte sentinel come before the
    // entities.
    static constexpr size_t kEntitiesStart = 1743;
    enum Table {
        kBlocks,
        kLayers,
        kStyles,
        kLinetypes,
        kViews,
        kUcss,
        kViewports,
        kApps,
        kDimStyles,
        kVx
    };

    void addBlock(const std::string& name, const std::string& definition, int flags = 0) {
        // The record stores where its definition will begin, so it must be made before blocks
        // grows. After a first definition of 100 bytes, the second block gets 0x40000064.
        tables[kBlocks].push_back(
            tableRecord(name, address(blocks.size() | 0x40000000) + address(0), flags));
        blocks += definition;
    }

    std::string content() const;

    /// Header values by their offset.
    std::map<size_t, std::string> variables = {{797, word(0x7FFF)}};
    std::vector<std::string> tables[10];
    std::string entities;
    std::string blocks;
    std::string extra;
};

inline std::string Drawing::content() const {
    constexpr size_t kDescriptorOffsets[] = {44, 54, 64, 74, 84, 1007, 1280, 1298, 1314, 1695};
    std::string header =
        padded(padded("KX1009", 12) + byte(1) + word(3) + word(5) + word(205), 1725);
    // Overwrites in place, so the header keeps its length as long as the value ends within it.
    const auto put = [&](size_t offset, const std::string& value) {
        header.replace(offset, value.size(), value);
    };
    // Applied before the descriptors and addresses, which win where the offsets overlap.
    for (const auto& [offset, value] : variables) put(offset, value);

    std::string body = entities + sentinel(0, 0xFF);
    const auto addSection = [&](int section, const std::string& inside) {
        body += sentinel(section) + inside + sentinel(section, 0xFF);
        // The address of the first byte inside, past the opening sentinel; the 16 takes off the
        // closing one.
        return kEntitiesStart + body.size() - 16 - inside.size();
    };
    std::string directory;
    for (int table = 0; table < 10; ++table) {
        std::string records;
        for (const std::string& record : tables[table]) records += record;
        const size_t count = tables[table].size();
        // One size serves the whole table, so its records should be equally long. An empty table
        // writes zero and avoids the division.
        const std::string sizes = word(count ? records.size() / count : 0) + word(count);
        const std::string start = address(addSection(1 + table, records));
        put(kDescriptorOffsets[table], sizes + word(0) + start);
        // The numbers run 1, 2, 3, 5 and on to 11, leaving out 4.
        directory += word(table < 3 ? table + 1 : table + 2) + sizes + start;
    }

    const std::string blocksStart = address(addSection(11, blocks));
    const std::string extraStart = address(addSection(12, extra));
    const std::string section = address(kEntitiesStart) + address(kEntitiesStart + entities.size());
    put(20, section + blocksStart + address(blocks.size() | 0x40000000) + extraStart +
                address(extra.size() | 0x80000000));
    // Taken before the last section is added, so this one points at the opening sentinel itself,
    // not past it.
    const std::string trailerStart = address(kEntitiesStart + body.size());
    addSection(13, withCrc(word(16) + word(138) + section + blocksStart + extraStart +
                           header.substr(1260, 10) + word(10) + directory + trailerStart));
    return withCrc(header) + sentinel(0) + body;
}

}  // namespace r12
