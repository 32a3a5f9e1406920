/*
 * Tests the conversion of text between code pages, the handling of escapes and the rules for
 * symbol names. \U+ with four hex digits stands for a Unicode character, and \M+ with a page digit
 * and four hex digits for one of a multibyte page. Many expected texts hold bytes above 127 as hex
 * escapes, since their meaning depends on the page and not on the encoding of the source.
 */
#include "database/runtime/code_page_text.h"

#include <gtest/gtest.h>

#include "database/include/code_page_escapes.h"
#include "database/runtime/buffered_file.h"
#include "database/runtime/locale_info.h"
#include "database/runtime/symbol_name.h"

namespace {

TEST(CodePages, AreFoundByPrefixFromTheEnd) {
    EXPECT_EQ(currentCodePage(), 30);
    EXPECT_EQ(codePageIndexFromName("DOS932"), 22);
    // Several names may begin with this text; the search runs from the end and ignores case, so
    // the last of them wins.
    EXPECT_EQ(codePageIndexFromName("ansi_125"), 44);
    EXPECT_EQ(codePageIndexFromName("klingon"), kAsciiCodePageIndex);
    // Every name would begin with the empty one.
    EXPECT_EQ(codePageIndexFromName(""), kAsciiCodePageIndex);
}

TEST(CodePages, ConvertWithEscapesForWhatDoesNotFit) {
    // The letter é is 0xE9 in ANSI_1252 and 0x82 in dos437, so it converts directly, whereas
    // dos866 lacks it and gets \U+00E9. In the ANSI_932 case the final 0x82 is a lead byte without
    // a trail byte and is escaped alone as \M+10082.
    const struct {
        const char* from;
        const char* to;
        const char* text;
        const char* result;
    } cases[] = {
        {"ANSI_1252", "dos437", "caf\xE9", "caf\x82"},
        {"ANSI_1252", "dos866", "\xE9", "\\U+00E9"},
        {"dos866", "ANSI_1252", "\\U+00e9\x80\\P", "\xE9\\U+0410\\P"},
        {"ANSI_1252", "iso8859-1", "\x80", "\x80"},
        {"ANSI_1252", "ANSI_1250", "\x80", "\\U+20AC"},
        {"ANSI_932", "ANSI_1252", "\x82\xA0\xB1\x82", "\\M+182A0\\M+100B1\\M+10082"},
        {"dos437", "ANSI_1252", "\\M+182A0\x82", "\\M+182A0\x82"},
        // Within one page only escapes change: a text without a backslash is left as it is.
        {"ANSI_1252", "ANSI_1252", "caf\xE9 \x80", "caf\xE9 \x80"},
        {"ANSI_1252", "ANSI_1252", "a\\Pb\\", "a\\Pb\\"},
        {"ANSI_1252", "ANSI_1252", "caf\\U+00e9 \\u+00E8", "caf\xE9 \xE8"},
        {"ANSI_1252", "ANSI_1252", "\\P\\M+182A0", "\\P\\M+182A0"},
    };
    for (const auto& [from, to, text, result] : cases) {
        std::string converted = text;
        convertStringCodePage(codePageIndexFromName(to), converted, codePageIndexFromName(from));
        EXPECT_EQ(converted, result);
    }
}

TEST(CodePageEscapes, ConvertWithinTheirLimits) {
    // An escape takes seven bytes, and only six are offered.
    EXPECT_FALSE(hasCIF("\\U+00B0", 6));
    EXPECT_FALSE(getMIF("\\M+78140", nullptr, nullptr));
    // The A and the two whole escapes count 1 each, while the broken \U+00ZZ counts all its 7
    // bytes: 3 + 7 = 10.
    EXPECT_EQ(mbCIFstrlen("A\\U+00B0\\M+182A0\\U+00ZZ"), 10u);

    char bytes[32];
    // The first character exists in page 932 and takes the 8 bytes of \M+, the second takes the 7
    // of \U+. The length -1 includes the terminator, so the result is 8 + 7 + 1 = 16.
    EXPECT_EQ(WideCharToMultiByteMIF(1252, 0, u"\u3042\u0B85", -1, bytes, sizeof bytes), 16);
    EXPECT_STREQ(bytes, "\\M+182A0\\U+0B85");
    char16_t wide[3];
    // Without a buffer the call only answers the size needed, two characters and the terminator.
    EXPECT_EQ(MultiByteCIFToWideChar(437, 0, bytes, -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteCIFToWideChar(437, 0, bytes, -1, wide, 3), 3);
    EXPECT_EQ(std::u16string(wide), u"\u3042\u0B85");
    // The trail byte of this character is a backslash.
    EXPECT_EQ(MultiByteCIFToWideChar(932, 0, "\x83\\U+0041", 8, nullptr, 0), 7);

    // Page 1252 lacks this character, and its seven-byte escape does not fit into 6 bytes.
    EXPECT_EQ(WideCharToMultiByteCIF(1252, 0, u"\u2205", 1, bytes, 6), 0);
    EXPECT_EQ(kxdbLastConversionError(), kInsufficientBuffer);
    EXPECT_EQ(MultiByteToMIFString(1252, 0, "a", 1, bytes, sizeof bytes), 0);
    EXPECT_EQ(kxdbLastConversionError(), kInvalidParameter);
}

TEST(CodePageText, EditsKnowEscapes) {
    char text[32] = "\xE9t\\U+0436\xB5";
    upperCaseDwgString(text);
    EXPECT_STREQ(text, "\xC9T\\U+0416\xB5");
    // The double-byte escape becomes two dollar signs and the Unicode escape one.
    EXPECT_TRUE(escapesToDollar(text, "A\\M+182A0\\U+0416"));
    EXPECT_STREQ(text, "A$$$");
    // The degree and plus-minus signs have percent codes, escaped or plain; the letter \U+0416 has
    // none and stays.
    EXPECT_TRUE(unicodeToPercentCodes(text, "10\\U+00B0\xB1\\U+0416"));
    EXPECT_STREQ(text, "10%%d%%p\\U+0416");
}

TEST(CodePageText, ReadsNameFields) {
    const KxAfFilePtr file(afopentemp("names", true));
    // The tag 0x0B is not counted in the result. Each read then takes three bytes but keeps two
    // characters, so the ! and the third 0xB0 are dropped.
    afwrite(
        "\x0B"
        "a\x82!"
        "\xB0\xB0\xB0",
        1, 7, file.get());
    afrewind(file.get());
    char name[17];
    EXPECT_EQ(readTaggedCodePageName(file.get(), name, sizeof name), 3);
    EXPECT_STREQ(name, "a\xE9");
    afsetcodepage(file.get(), codePageIndexFromName("dos437"));
    EXPECT_EQ(readCodePageName(file.get(), name, sizeof name), 3);
    EXPECT_STREQ(name, "\\U+2591\\U+2591");
    EXPECT_EQ(readCodePageName(file.get(), name, sizeof name), 0);
}

TEST(SymbolNames, ValidityAndLength) {
    for (const char* name : {"LAYER_1", "A$B-C", "A|B", "\\U+0416", "\\M+182A0", "T\xDCR"}) {
        EXPECT_TRUE(validSymbolName(name, /*allowBar=*/true)) << name;
    }
    // An escaped bar at the end fails like a plain one. The shortened \U+004 is no escape, so its
    // backslash is judged as a character and refused.
    for (const char* name :
         {"", "A B", "|A", "A|", "A\\U+007C", "\\U+0020", "\\U+004", "\\M+12020"}) {
        EXPECT_FALSE(validSymbolName(name, /*allowBar=*/true)) << name;
    }
    EXPECT_FALSE(validSymbolName("A|B", /*allowBar=*/false));

    // Thirty letters and one escape are 31 characters, just the limit, although they take 37
    // bytes.
    const std::string longest = std::string(30, 'A') + "\\U+0416";
    EXPECT_TRUE(validSymbolName(longest.c_str(), false));
    EXPECT_FALSE(validSymbolName((longest + "A").c_str(), false));
    char fitted[kSymbolNameBufferSize];
    EXPECT_EQ(copyFittingName(fitted, (longest + "BC").c_str(), sizeof fitted), longest);
}

TEST(Locale, FrenchCapitalsLoseTheirAccentsExceptInCanada) {
    const struct {
        const char* locale;
        const char* capital;
    } cases[] = {
        {"fr_FR.UTF-8", "E"},
        {"fr_CA.UTF-8", "\xC9"},
        {"de_DE.UTF-8", "\xC9"},
    };
    for (const auto& [locale, capital] : cases) {
        char text[] = "\xE9";
        // In page 1252, 0xE9 is the small é and 0xC9 its capital.
        KxLocaleInfo(locale, 1252, 437).toUpper(text);
        EXPECT_STREQ(text, capital) << locale;
    }
    EXPECT_EQ(KxLocaleInfo("ja_JP", 932, 932).codePageMode, kNativeMultibyteMode);
}

}  // namespace
