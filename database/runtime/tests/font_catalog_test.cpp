#include "database/runtime/font_catalog.h"

#include <gtest/gtest.h>

#include "platform/system/fonts.h"
#include "tests/support/scratch_folder.h"

namespace {

platform::InstalledFont fontOf(std::string family, std::string style, std::string path,
                               int weight) {
    return {
        .family = family,
        .style = style,
        .fullName = family + ' ' + style,
        .path = std::move(path),
        .weight = weight,
        .isTrueType = true,
    };
}

/// A font file that has nothing but its English family name.
std::string fontFileNamed(std::string_view name) {
    std::vector<int> words = {1, 0, 1, 0, 0, 0, 0x6E61, 0x6D65, 0, 0, 0, 28, 0, 0};
    words.insert(words.end(), {0, 1, 18, 3, 1, 1033, 1, int(2 * name.size()), 0});
    words.insert(words.end(), name.begin(), name.end());
    std::string file;
    for (const int word : words) file += {char(word >> 8), char(word)};
    return file;
}

TEST(FontCatalog, LeadsBetweenFacesAndFiles) {
    const platform::InstalledFont fonts[] = {
        fontOf("Plain", "Regular", "/fonts/plain.ttf", 400),
        fontOf("Plain", "Bold", "/fonts/plainbd.ttf", 700),
        fontOf("PLAIN", "bold", "/fonts/twin.ttf", 700),
        fontOf("Packed", "Regular", "/fonts/pack.ttc", 400),
    };
    KxFontCatalog catalog;
    catalog.build(fonts, KxFontCatalog::kUSEnglishLocale);
    EXPECT_EQ(catalog.entries().size(), 3u);

    std::string text;
    EXPECT_TRUE(catalog.findFontFile("plain", true, false, text));
    EXPECT_EQ(text, "plainbd.ttf");
    EXPECT_TRUE(catalog.findFontFile("packed", false, false, text));
    EXPECT_EQ(text, "Packed.ttf");
    EXPECT_FALSE(catalog.findFontFile("plain", false, true, text));

    bool bold = false;
    bool italic = true;
    EXPECT_TRUE(catalog.lookupFontFile("C:\\FONTS\\PLAINBD.TTF", text, bold, italic));
    EXPECT_EQ(text, "Plain");
    EXPECT_TRUE(bold && !italic);
}

TEST(FontCatalog, ReadsEnglishNamesFromTheFontFiles) {
    constexpr int kTaiwan = 1028;
    const test::ScratchFolder folder;
    const std::string whole = fontFileNamed("MingLi");
    const platform::InstalledFont fonts[] = {
        fontOf("@Local", "Regular", folder.write("whole.ttf", whole), 400),
        fontOf("Cut", "Regular", folder.write("cut.ttf", whole.substr(0, whole.size() - 1)), 400),
    };
    KxFontCatalog catalog;
    catalog.build(fonts, kTaiwan);
    EXPECT_EQ(catalog.englishFaceName("@Local"), "@MingLiU");
    EXPECT_EQ(catalog.localFaceName("@MingLiU"), "@Local");
    EXPECT_EQ(catalog.englishFaceName("Cut"), "Cut");
}

TEST(FontCatalog, ReadsTheFontMap) {
    const test::ScratchFolder folder;
    KxFontCatalog catalog;
    catalog.readFontMap(folder.write("map.ini", "[SHX Map]\ntxt= Simplex ,extra\nnone=\n"));
    EXPECT_EQ(catalog.shxMapList(), std::vector<std::string>{"simplex"});
}

}  // namespace
