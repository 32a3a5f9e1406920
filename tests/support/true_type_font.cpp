/*
 * Builds a complete small TrueType font in memory. trueTypeFont() chooses the character codes,
 * each table function returns its table as big-endian bytes, and fontFile() puts a directory in
 * front of them. The tables depend on one another: outlines, metrics and character map share one
 * glyph order, and the glyph count, offset format and side bearings must agree across them.
 */
#include "tests/support/true_type_font.h"

#include <cstdint>
#include <map>
#include <vector>

namespace test {
namespace {

constexpr int kUnitsPerEm = 1000;
constexpr int kAdvance = 600;
constexpr char16_t kSymbolBase = 0xF000;
constexpr std::uint16_t kWindowsPlatform = 3;
constexpr std::uint16_t kSymbolEncoding = 0;
constexpr std::uint16_t kUnicodeEncoding = 1;
constexpr std::uint32_t kLatin1CodePage = 1u << 0;
constexpr std::uint32_t kSymbolCodePage = 1u << 31;

// Appends numbers with the high byte first, as TrueType stores them. Values too wide for their
// field lose their high bits without an error.
class Bytes {
public:
    void u8(unsigned value) { m_bytes.push_back(char(value & 0xFF)); }
    void u16(unsigned value) {
        u8(value >> 8);
        u8(value);
    }
    // Negative values become two's complement: -200 is written as FF 38.
    void i16(int value) { u16(unsigned(std::uint16_t(std::int16_t(value)))); }
    void u32(std::uint32_t value) {
        u16(value >> 16);
        u16(value & 0xFFFF);
    }
    void zeros(std::size_t count) { m_bytes.append(count, '\0'); }
    void text(const std::string& bytes) { m_bytes += bytes; }
    void padToFour() {
        while (m_bytes.size() % 4 != 0) u8(0);
    }
    const std::string& bytes() const { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }

private:
    std::string m_bytes;
};

/// The glyphs: 0 notdef, then the space, "A" and "B", in the order of their characters.
constexpr int kGlyphCount = 4;

std::string headTable() {
    Bytes table;
    table.u32(0x00010000);
    table.u32(0x00010000);  // revision
    table.u32(0);           // checksum adjustment
    table.u32(0x5F0F3CF5);  // magic number
    table.u16(0x000B);      // flags: baseline at 0, integer scaling
    table.u16(kUnitsPerEm);
    table.zeros(16);  // created and modified
    table.i16(0);
    table.i16(0);
    table.i16(kAdvance);
    table.i16(700);
    table.u16(0);  // style
    table.u16(8);  // smallest readable size
    table.i16(2);  // direction
    // Must agree with outlines(), which writes each location as 16 bits holding half the byte
    // offset.
    table.i16(0);  // short offsets
    table.i16(0);  // glyph data format
    return table.bytes();
}

// The design gives its descent as a positive distance below the baseline; this table wants it
// negative.
std::string horizontalHeader(const TrueTypeFontDesign& design) {
    Bytes table;
    table.u32(0x00010000);
    table.i16(design.ascent);
    table.i16(-design.descent);
    table.i16(0);  // line gap
    table.u16(kAdvance);
    table.i16(0);
    table.i16(0);
    table.i16(kAdvance);
    table.i16(1);  // caret upright
    table.i16(0);
    table.i16(0);
    table.zeros(8);
    table.i16(0);
    // Equal to the glyph count, so horizontalMetrics() must write a full pair of advance and
    // bearing for each glyph.
    table.u16(kGlyphCount);
    return table.bytes();
}

std::string maximumProfile() {
    Bytes table;
    table.u32(0x00010000);
    table.u16(kGlyphCount);
    // The limits here and in the next line must cover the largest glyph; squareGlyph() draws one
    // contour of four points.
    table.u16(4);  // points
    table.u16(1);  // contours
    table.zeros(2 * 4);
    table.u16(1);  // zones
    table.zeros(2 * 6);
    return table.bytes();
}

// The first and last codes are those of the character map: 0x20 and 0x42 for a plain font, 0xF020
// and 0xF042 for a symbol font.
std::string os2Table(const TrueTypeFontDesign& design, char16_t first, char16_t last) {
    Bytes table;
    table.u16(4);  // version
    table.i16(kAdvance);
    table.u16(400);      // weight
    table.u16(5);        // width
    table.u16(0);        // embedding
    table.zeros(2 * 8);  // sub- and superscript sizes and offsets
    table.i16(50);       // strikeout size
    table.i16(250);      // strikeout position
    table.i16(0);        // family class
    table.zeros(10);     // panose
    table.zeros(16);     // Unicode ranges
    table.text("TEST");
    table.u16(0x0040);  // regular
    table.u16(first);
    table.u16(last);
    table.i16(design.typographicAscent);  // offset 68
    table.i16(-design.descent);
    table.i16(0);  // typographic line gap
    // Unlike the typographic descent above, the descent of this pair stays positive.
    table.u16(design.ascent);
    table.u16(design.descent);
    table.u32(design.isSymbol ? kSymbolCodePage : kLatin1CodePage);  // offset 78
    table.u32(0);
    table.i16(0);  // x height
    table.i16(700);
    table.u16(0);  // default character
    table.u16(' ');
    table.u16(1);
    return table.bytes();
}

/// A format 4 map of the characters, each a segment of its own, onto glyphs 1 and on.
std::string characterMap(const TrueTypeFontDesign& design,
                         const std::vector<char16_t>& characters) {
    // The format demands a closing segment for 0xFFFF, so three characters make four segments and
    // a length of 16 + 4 * 8 = 48 bytes.
    const unsigned segments = unsigned(characters.size()) + 1;
    Bytes subtable;
    subtable.u16(4);
    subtable.u16(16 + segments * 8);
    subtable.u16(0);
    subtable.u16(segments * 2);
    // Finds the largest power of two within the segment count, doubled, and its exponent. Four
    // segments give a range of 8, a selector of 2 and a remainder of 0.
    unsigned searchRange = 2;
    unsigned selector = 0;
    while (searchRange * 2 <= segments * 2) {
        searchRange *= 2;
        ++selector;
    }
    subtable.u16(searchRange);
    subtable.u16(selector);
    subtable.u16(segments * 2 - searchRange);
    // End codes come first and must ascend, so the characters must be passed in sorted order. The
    // start codes below repeat them, since each segment holds one character.
    for (const char16_t character : characters) subtable.u16(character);
    subtable.u16(0xFFFF);
    subtable.u16(0);
    for (const char16_t character : characters) subtable.u16(character);
    subtable.u16(0xFFFF);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // A reader adds this delta to the code modulo 65536. For "A", at index 1, it is 2 - 65,
        // stored as 0xFFC1, and 65 + 0xFFC1 wraps to glyph 2.
        subtable.u16(std::uint16_t(i + 1 - characters[i]));
    }
    // Sends 0xFFFF to glyph 0, as 0xFFFF + 1 wraps to 0.
    subtable.u16(1);
    // Zero range offsets tell the reader to use the deltas alone, so no glyph array follows.
    subtable.zeros(2 * segments);

    Bytes table;
    table.u16(0);
    table.u16(1);
    table.u16(kWindowsPlatform);
    table.u16(design.isSymbol ? kSymbolEncoding : kUnicodeEncoding);
    // The subtable starts after the 4-byte header and this one 8-byte record.
    table.u32(12);
    table.text(subtable.bytes());
    return table.bytes();
}

/// A square outline from (left, bottom) of the given side.
void squareGlyph(Bytes& glyphs, int left, int bottom, int side) {
    constexpr unsigned kOnCurve = 0x01;
    glyphs.i16(1);
    glyphs.i16(left);
    glyphs.i16(bottom);
    glyphs.i16(left + side);
    glyphs.i16(bottom + side);
    glyphs.u16(3);  // last point of the contour
    glyphs.u16(0);  // no instructions
    for (int i = 0; i < 4; ++i) glyphs.u8(kOnCurve);
    // Each coordinate is relative to the point before. With left 50 and side 500, x runs 50, 550,
    // 550, 50, while y climbs from the bottom only at the third point.
    for (const int x : {left, side, 0, -side}) glyphs.i16(x);
    for (const int y : {bottom, 0, side, 0}) glyphs.i16(y);
    glyphs.padToFour();
}

struct Outlines {
    std::string glyphs;
    std::string locations;
};

Outlines outlines() {
    Bytes glyphs;
    Bytes locations;
    // Halving loses nothing because each outline is padded to a multiple of four: 34 bytes become
    // 36. The marks are 0, 18, 18, 36 and 54; two equal neighbours mean an empty glyph, and the
    // fifth mark ends the last one.
    const auto mark = [&] { locations.u16(unsigned(glyphs.size() / 2)); };
    mark();
    squareGlyph(glyphs, 50, 0, 500);
    mark();  // the space has no outline
    mark();
    squareGlyph(glyphs, 50, 0, 700);
    mark();
    squareGlyph(glyphs, 100, 100, 400);
    mark();
    return {glyphs.bytes(), locations.bytes()};
}

// The bearings follow the glyph order and repeat the left edges given to squareGlyph() in
// outlines(), with 0 for the space. Change both together.
std::string horizontalMetrics() {
    Bytes table;
    for (const int left : {50, 0, 50, 100}) {
        table.u16(kAdvance);
        table.i16(left);
    }
    return table.bytes();
}

// Widens each byte to one unit, so the text must be ASCII or Latin-1, not multibyte UTF-8. The
// cast keeps bytes above 0x7F from being sign-extended.
std::string utf16(const std::string& text) {
    Bytes bytes;
    for (const char character : text) bytes.u16(static_cast<unsigned char>(character));
    return bytes.bytes();
}

std::string nameTable(const TrueTypeFontDesign& design) {
    constexpr unsigned kEnglish = 0x0409;
    // PostScript names may not contain spaces.
    const std::string postScript = [&] {
        std::string name;
        for (const char character : design.family) {
            if (character != ' ') name += character;
        }
        return name;
    }();
    // Keep the ids ascending, since the format wants its records sorted.
    const std::vector<std::pair<unsigned, std::string>> names = {
        {1, design.family}, {2, "Regular"}, {4, design.family}, {6, postScript}};
    Bytes records;
    Bytes strings;
    for (const auto& [id, text] : names) {
        const std::string encoded = utf16(text);
        records.u16(kWindowsPlatform);
        records.u16(kUnicodeEncoding);
        records.u16(kEnglish);
        records.u16(id);
        records.u16(unsigned(encoded.size()));
        // The offset counts from the start of the string storage, so it is taken before the text
        // is appended.
        records.u16(unsigned(strings.size()));
        strings.text(encoded);
    }
    Bytes table;
    table.u16(0);
    table.u16(unsigned(names.size()));
    // The storage begins after the 6-byte header and the records: four of 12 bytes each put it at
    // 54.
    table.u16(unsigned(6 + records.size()));
    table.text(records.bytes());
    table.text(strings.bytes());
    return table.bytes();
}

std::string postTable() {
    Bytes table;
    table.u32(0x00030000);
    table.u32(0);  // italic angle
    table.i16(-100);
    table.i16(50);
    table.zeros(4 * 5);
    return table.bytes();
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow and reading missing tail
// bytes as zero. The bytes 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
std::uint32_t checksumOf(const std::string& table) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < table.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const std::size_t at = i + j;
            word = word << 8 | (at < table.size() ? static_cast<unsigned char>(table[at]) : 0u);
        }
        sum += word;
    }
    return sum;
}

// Each key must be a four-byte tag. The map's ordering keeps the directory sorted by tag, as the
// format requires, with "OS/2" ahead of the lower-case names.
std::string fontFile(const std::map<std::string, std::string>& tables) {
    const unsigned count = unsigned(tables.size());
    // For ten tables the loop ends at 8 with selector 3, so the header gets 128, 3 and 160 - 128 =
    // 32.
    unsigned searchRange = 1;
    unsigned selector = 0;
    while (searchRange * 2 <= count) {
        searchRange *= 2;
        ++selector;
    }
    Bytes file;
    file.u32(0x00010000);
    file.u16(count);
    file.u16(searchRange * 16);
    file.u16(selector);
    file.u16(count * 16 - searchRange * 16);
    // Table data follows the 12-byte header and 16 bytes per directory entry, at 172 for ten
    // tables.
    std::uint32_t offset = 12 + count * 16;
    Bytes data;
    for (const auto& [tag, table] : tables) {
        file.text(tag);
        file.u32(checksumOf(table));
        file.u32(offset + std::uint32_t(data.size()));
        // The length leaves out the padding, which serves only to start the next table on a
        // multiple of four.
        file.u32(std::uint32_t(table.size()));
        data.text(table);
        data.padToFour();
    }
    file.text(data.bytes());
    return file.bytes();
}

}  // namespace

std::string trueTypeFont(const TrueTypeFontDesign& design) {
    const char16_t base = design.isSymbol ? kSymbolBase : 0;
    // Must stay ascending and in glyph order: characterMap() numbers glyphs by position, and the
    // front and back become the font's first and last codes.
    const std::vector<char16_t> characters = {char16_t(base + u' '), char16_t(base + u'A'),
                                              char16_t(base + u'B')};
    const Outlines shapes = outlines();
    std::map<std::string, std::string> tables = {
        {"OS/2", os2Table(design, characters.front(), characters.back())},
        {"cmap", characterMap(design, characters)},
        {"glyf", shapes.glyphs},
        {"head", headTable()},
        {"hhea", horizontalHeader(design)},
        {"hmtx", horizontalMetrics()},
        {"loca", shapes.locations},
        {"maxp", maximumProfile()},
        {"name", nameTable(design)},
        {"post", postTable()},
    };
    return fontFile(tables);
}

}  // namespace test
