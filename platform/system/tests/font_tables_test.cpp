/*
 * Checks how tables are read from font files, and how the character set and the typographic ascent
 * are taken from them. The first tests build tables by hand as byte strings, the next ones write
 * whole fonts to a scratch folder, and the last asks installedFonts() about fonts registered
 * before the tests run. Numbers in these tables are big-endian, so the code here puts the high
 * byte first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/system/font_tables.h"
#include "platform/system/fonts.h"
#include "tests/support/installed_test_fonts.h"

namespace platform {
namespace {

const test::TrueTypeFontDesign kSymbolFont{.family = "Brisca Test Symbol", .isSymbol = true};
// The two ascents differ, so that reading the wrong one would show.
const test::TrueTypeFontDesign kPlainFont{
    .family = "Brisca Test Plain", .ascent = 900, .typographicAscent = 700};

// GoogleTest must know an environment before the tests start, hence the set-up in an initializer;
// it also owns and deletes the object. The designs have to stay above this line, as they are
// initialized in order.
[[maybe_unused]] testing::Environment* const kFonts =
    testing::AddGlobalTestEnvironment(new test::InstalledTestFonts({kSymbolFont, kPlainFont}));

constexpr std::size_t kCodePagesOffset = 78;

/// A character map with one encoding record for each (platform, encoding) pair.
std::string characterMapOf(std::initializer_list<std::pair<int, int>> encodings) {
    // Two bytes of version and two of count, then 8 bytes for each record: platform, encoding, and
    // an offset left at zero. Two records make 20 bytes.
    std::string table = {0, 0, 0, char(encodings.size())};
    for (const auto& [platform, encoding] : encodings) {
        table += {0, char(platform), 0, char(encoding), 0, 0, 0, 0};
    }
    return table;
}

std::string os2WithCodePages(std::uint32_t codePages, int version = 1) {
    std::string table(kCodePagesOffset + 8, '\0');
    table[1] = char(version);
    // Bit 31 lands in byte 78 as 0x80, and bit 2 in byte 81 as 4.
    for (int i = 0; i < 4; ++i) table[kCodePagesOffset + i] = char(codePages >> (24 - 8 * i));
    return table;
}

TEST(FontTables, TheCharacterSetComesFromTheSymbolMapOrElseFromTheCodePages) {
    // Has no (3, 0) record, the mark of a symbol font, so the code pages decide.
    const std::string unicode = characterMapOf({{0, 3}, {3, 1}});
    // Of several code pages the lowest bit wins: bits 0 and 2 give ANSI, and bits 17 and 18 give
    // 128, the set of bit 17.
    const struct {
        std::string characterMap;
        std::string os2;
        int characterSet;
    } cases[] = {
        {characterMapOf({{3, 0}}), os2WithCodePages(1u << 31), kSymbolCharacterSet},
        // The map tells even where the code pages say Latin 1.
        {characterMapOf({{1, 0}, {3, 0}}), os2WithCodePages(1), kSymbolCharacterSet},
        {unicode, os2WithCodePages(1), kAnsiCharacterSet},
        {unicode, os2WithCodePages(1 | 1u << 2), kAnsiCharacterSet},
        {unicode, os2WithCodePages(1u << 2), 204},
        {unicode, os2WithCodePages(1u << 17 | 1u << 18), 128},
        {unicode, os2WithCodePages(1u << 31), kSymbolCharacterSet},
        // A version 0 table has no code pages; a font without one or with none set is ANSI.
        {unicode, os2WithCodePages(1u << 2, 0), kAnsiCharacterSet},
        {unicode, os2WithCodePages(0), kAnsiCharacterSet},
        {unicode, "", kAnsiCharacterSet},
        // A map cut short in its records is read as far as it goes.
        {characterMapOf({{3, 1}, {3, 0}}).substr(0, 10), "", kAnsiCharacterSet},
        {"", "", kAnsiCharacterSet},
    };
    for (const auto& [characterMap, os2, characterSet] : cases) {
        EXPECT_EQ(characterSetOf(characterMap, os2), characterSet)
            << characterMap.size() << " " << os2.size();
    }
}

TEST(FontTables, TheTypographicAscentIsSignedAndAbsentFromAShortTable) {
    // The value takes bytes 68 and 69, so 70 bytes are the least that hold it. 0x02BC is 700;
    // 0xFF38 is 65336, which as a signed number is 65336 - 65536 = -200.
    std::string os2(70, '\0');
    os2[68] = char(0x02);
    os2[69] = char(0xBC);
    EXPECT_EQ(typographicAscentOf(os2), 700);
    os2[68] = char(0xFF);
    os2[69] = char(0x38);
    EXPECT_EQ(typographicAscentOf(os2), -200);
    EXPECT_EQ(typographicAscentOf(os2.substr(0, 69)), std::nullopt);
}

TEST(FontTables, ATableIsReadFromTheFileAndNothingFromADamagedOne) {
    const test::ScratchFolder folder;
    const std::string font = test::trueTypeFont(kPlainFont);
    const std::string path = folder.write("plain.ttf", font);
    EXPECT_EQ(typographicAscentOf(fontTable(path, 0, "OS/2")), 700);
    EXPECT_EQ(characterSetOf(fontTable(path, 0, "cmap"), fontTable(path, 0, "OS/2")),
              kAnsiCharacterSet);
    EXPECT_EQ(fontTable(path, 0, "GSUB"), "");
    EXPECT_EQ(fontTable(path, 1, "OS/2"), "") << "a single font has no second face";
    EXPECT_EQ(fontTable(folder.file("missing.ttf"), 0, "OS/2"), "");
    // The directory at the front of the file survives the cut and still lists the table, so its
    // range has to be checked against the file's size.
    const std::string cut = folder.write("cut.ttf", font.substr(0, font.size() / 2));
    EXPECT_EQ(fontTable(cut, 0, "post"), "") << "the last table lies beyond the end";
}

TEST(FontTables, AFaceOfACollectionIsFoundByItsIndex) {
    const std::string symbol = test::trueTypeFont(kSymbolFont);
    // A collection of one face, the symbol font, whose tables are moved past the header.
    constexpr std::uint32_t kHeaderSize = 16;
    // The tag, version 1.0, a count of one face, and that face's offset: four fields of 4 bytes,
    // which is why the face starts at 16.
    std::string collection = {'t', 't', 'c', 'f', 0, 1, 0, 0,
                              0,   0,   0,   1,   0, 0, 0, char(kHeaderSize)};
    std::string face = symbol;
    const int tables = static_cast<unsigned char>(face[5]);
    for (int i = 0; i < tables; ++i) {
        // The directory's records start at byte 12 and take 16 bytes each, with the table's offset
        // 8 bytes in. The first offset is thus at byte 20.
        const std::size_t at = 12 + std::size_t(i) * 16 + 8;
        // Offsets count from the start of the file, not of the face, so each grows by the header's
        // 16 bytes. Only the low two of an offset's four bytes are handled, which holds while the
        // moved offsets stay below 65536.
        const std::uint32_t offset = std::uint32_t(static_cast<unsigned char>(face[at + 2])) << 8 |
                                     static_cast<unsigned char>(face[at + 3]);
        const std::uint32_t moved = offset + kHeaderSize;
        face[at + 2] = char(moved >> 8);
        face[at + 3] = char(moved & 0xFF);
    }
    const test::ScratchFolder folder;
    const std::string path = folder.write("pair.ttc", collection + face);
    EXPECT_EQ(characterSetOf(fontTable(path, 0, "cmap"), ""), kSymbolCharacterSet);
    // With one face, index 1 is the first past the end.
    EXPECT_EQ(fontTable(path, 1, "cmap"), "");
    EXPECT_EQ(fontTable(path, -1, "cmap"), "");
}

TEST(FontTables, TheInstalledFontsCarryTheCharacterSetOfTheirOwnTables) {
    const auto listed = [](const std::string& family) {
        const auto& fonts = installedFonts();
        const auto found = std::ranges::find(fonts, family, &InstalledFont::family);
        // -1 stands for a family that is not installed, so that it can't pass for a character set.
        return found == fonts.end() ? -1 : found->characterSet;
    };
    EXPECT_EQ(listed(kSymbolFont.family), kSymbolCharacterSet);
    EXPECT_EQ(listed(kPlainFont.family), kAnsiCharacterSet);
    // Not one of the designs above: the check fails where this font isn't installed.
    EXPECT_EQ(listed("DejaVu Sans"), kAnsiCharacterSet);
}

}  // namespace
}  // namespace platform
