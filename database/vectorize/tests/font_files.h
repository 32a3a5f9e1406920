/*
 * Builds three kinds of font file as byte strings and writes them into a temporary folder. The
 * builders take the same glyphs and differ in how a glyph is found: by a table ahead of all
 * definitions, by a hash table with offsets, or by a number and size right before each definition.
 * A test makes a FontFolder first and then adds the built files to it.
 */
#pragma once

// Makes small compiled shape files for tests.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/include/search_path.h"
#include "database/runtime/tests/support/own_folders.h"
#include "database/vectorize/fonts/font_map.h"
#include "platform/system/bytes.h"

namespace test {

struct Glyph {
    uint16_t number;
    /// With the closing 0. For shape 0: above, below, modes and, in a unifont, the encoding.
    std::vector<int> commands;
    std::string name = {};

    // The name, its closing zero and one byte for each command. The sizes in the files count all
    // three.
    std::string bytes() const {
        return name + '\0' + std::string(commands.begin(), commands.end());
    }
};

using Glyphs = std::vector<Glyph>;

inline std::string words(std::initializer_list<size_t> values) {
    platform::Bytes bytes;
    // Keeps the low 16 bits, low byte first: 0x1234 becomes 34 12.
    for (const size_t value : values) platform::appendLittle(bytes, static_cast<uint16_t>(value));
    return std::string(platform::asText(bytes));
}

inline std::string shapeFile(const Glyphs& glyphs, const std::string& version = "1.1") {
    // Needs at least one glyph, as an empty range has no smallest or largest.
    const auto [first, last] = std::ranges::minmax(glyphs, {}, &Glyph::number);
    std::string file = "Tessary-86 shapes " + version + "\r\n\x1A";
    file += words({first.number, last.number, glyphs.size()});
    for (const Glyph& glyph : glyphs) file += words({glyph.number, glyph.bytes().size()});
    for (const Glyph& glyph : glyphs) file += glyph.bytes();
    return file + "EOF";
}

/// Its characters of two bytes begin with 0x81 to 0x9F.
inline std::string bigFont(const Glyphs& glyphs) {
    constexpr size_t kSlotSize = 8;
    // More slots than glyphs, so the search for a free one below comes to an end.
    std::vector<std::string> slots(2 * glyphs.size() + 1);
    std::string file = "Tessary-86 bigfont 1.0\r\n\x1A" + words({0, slots.size(), 1, 0x81, 0x9F});
    std::string definitions;
    for (const Glyph& glyph : glyphs) {
        // The two bytes change places before the division: 0x8141 is placed by 0x4181.
        size_t slot = uint16_t(glyph.number << 8 | glyph.number >> 8) % slots.size();
        while (!slots[slot].empty()) slot = (slot + 1) % slots.size();
        // The file holds just the header until the loop is done, so the whole table and the
        // definitions so far are added. The offset must stay below 65536 to fit a word.
        const size_t offset = file.size() + slots.size() * kSlotSize + definitions.size();
        slots[slot] = words({glyph.number, glyph.bytes().size(), offset, 0});
        definitions += glyph.bytes();
    }
    for (const std::string& slot : slots)
        file += slot.empty() ? std::string(kSlotSize, '\0') : slot;
    return file + definitions;
}

inline std::string unifont(const Glyphs& glyphs) {
    std::string file = "Tessary-86 unifont 1.0\r\n\x1A" + words({glyphs.size()});
    for (const Glyph& glyph : glyphs)
        file += words({glyph.number, glyph.bytes().size()}) + glyph.bytes();
    return file;
}

/// Every printable character is the diagonal of a square of its height, and advances by that
/// height.
inline Glyphs squareGlyphs() {
    Glyphs glyphs = {{0, {8, 2, 0, 0}}, {' ', {2, 0x80, 0}}};
    for (uint16_t code = '!'; code <= '~'; ++code) glyphs.push_back({code, {0x82, 2, 0x8C, 0}});
    return glyphs;
}

/// A folder that is all the library searches, for as long as it lives.
class FontFolder {
public:
    // The path is declared before m_ownFolders and so is ready when that takes it.
    FontFolder() : path(madeFolder()), m_ownFolders(path) { setFontAlt(""); }
    ~FontFolder() {
        // The map is emptied while the folder still exists.
        kxdbFontMap().removeAll();
        setFontAlt("");
        std::filesystem::remove_all(path);
    }
    // A copy would remove the same folder a second time.
    FontFolder(const FontFolder&) = delete;
    FontFolder& operator=(const FontFolder&) = delete;

    void add(const std::string& name, const std::string& content) const {
        // The stream closes at the end of the statement, so the file is complete on return. Binary
        // mode keeps line ends as they are.
        std::ofstream(path / name, std::ios::binary) << content;
    }

    std::filesystem::path path;

private:
    static std::filesystem::path madeFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "fonts-XXXXXX";
        // Writes the chosen name over the six X in place, and so needs a string that it may
        // change.
        return mkdtemp(pattern.data());
    }

    OwnFolders m_ownFolders;
};

}  // namespace test
