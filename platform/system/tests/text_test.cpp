/*
 * Checks code page conversion, case changes and collation, then the list of installed fonts. The
 * expected bytes need a system page with é at 0xE9, and the font test needs Liberation Mono Bold
 * on the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/system/code_page.h"
#include "platform/system/fonts.h"
#include "platform/system/paths.h"

namespace platform {
namespace {

TEST(CodePage, ConvertsBothWays) {
    const struct {
        int page;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {1252, "45\xB0 \x80", "45° €"}, {437, "\x82", "é"},  {1251, "\xC6", "Ж"},
        {932, "\x93\xFA\\", "日\\"},    {1255, "\xE0", "א"}, {28592, "\xB3", "ł"},
    };
    for (const auto& [page, bytes, utf8] : cases) {
        EXPECT_EQ(CodePage::find(page)->toUtf8(bytes), utf8) << page;
        EXPECT_EQ(CodePage::find(page)->fromUtf8(utf8), bytes) << page;
    }
    EXPECT_EQ(CodePage::find(12345), nullptr);
}

TEST(CodePage, ReplacesWhatItCannotConvert) {
    // The system page has no Ж, and 0xFF is never valid in UTF-8; each becomes one question mark.
    EXPECT_EQ(CodePage::system().fromUtf8("aЖ\xFF"), "a??");
    // 0x93 begins a two-byte character in page 932, and here its second byte is missing.
    EXPECT_EQ(CodePage::find(932)->toWide("a\x93"), u"a\uFFFD");
    EXPECT_EQ(wideToUtf8(std::u16string{0xD800, u'a'}), "\uFFFDa");
}

TEST(CodePage, ChangesCaseAndCollates) {
    const CodePage& page = CodePage::system();
    EXPECT_EQ(page.upperCased("caf\xE9 \xDF"), "CAF\xC9 \xDF");
    // The first a is the second byte of a two-byte character and must stay; only the other a is a
    // letter. The literal is split because the hex escape would take in the letters after it.
    EXPECT_EQ(CodePage::find(932)->upperCased("\x83"
                                              "aa"),
              "\x83"
              "aA");

    // Base letters decide first, and accents and case only between equals: ea comes before éa, and
    // both before Eb.
    const char* const ordered[] = {"",
                                   "_z",
                                   "1",
                                   "a",
                                   "A",
                                   "ea",
                                   "\xE9"
                                   "a",
                                   "Eb",
                                   "f"};
    for (std::size_t i = 1; i < std::size(ordered); ++i) {
        EXPECT_LT(page.collate(ordered[i - 1], ordered[i]), 0) << ordered[i];
    }
}

TEST(Fonts, ListsTheFilesOfInstalledFonts) {
    const auto isBoldMono = [](const InstalledFont& font) {
        return font.family == "Liberation Mono" && font.style == "Bold";
    };
    // The iterators of two calls are compared below, so installedFonts() must give the same
    // lasting list each time.
    const auto font = std::ranges::find_if(installedFonts(), isBoldMono);
    ASSERT_NE(font, installedFonts().end());
    EXPECT_EQ(font->weight, 700);
    EXPECT_TRUE(font->isFixedPitch && font->isTrueType && isRegularFile(font->path));
}

}  // namespace
}  // namespace platform
