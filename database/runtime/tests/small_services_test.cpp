/*
 * Checks a row of small services that do not depend on each other: cipher, checksum, wildcards,
 * font style names, text, number repair, units and application registration. Most tests run a
 * table of inputs with their expected results. The unit tests go through one helper that parses
 * both expressions before it converts, and the registration test writes its keys to the user's key
 * store first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "database/include/resource_strings.h"
#include "database/runtime/app_registration.h"
#include "database/runtime/block_cipher.h"
#include "database/runtime/crc16.h"
#include "database/runtime/font_style_names.h"
#include "database/runtime/plain_text.h"
#include "database/runtime/real_repair.h"
#include "database/runtime/resource_library.h"
#include "database/runtime/units.h"
#include "database/runtime/wildcard.h"
#include "platform/system/key_store.h"

namespace {

TEST(BlockCipher, GivesThePublishedCiphertext) {
    using Block = std::array<uint8_t, kCipherBlockSize>;
    KxBlowfishState state;
    Block block = {};
    // One block is key, plaintext and result in turn, since both block calls work in place.
    kxdbBlowfishSetKey(state, block.data(), kCipherBlockSize);
    kxdbBlowfishEncryptBlock(state, block.data());
    EXPECT_EQ(block, (Block{0x4E, 0xF9, 0x97, 0x45, 0x61, 0x98, 0xDD, 0x78}));
    kxdbBlowfishDecryptBlock(state, block.data());
    EXPECT_EQ(block, Block{});
}

TEST(Crc16, RunsOverEachReadOnItsOwn) {
    KxDbRunningCrc one;
    KxDbRunningCrc other;
    // The two sums are fed in turns, so each must keep its state in its own object. The first gets
    // "123456789" in two pieces.
    kxdbCrc16Update(one, "1234", 4);
    kxdbCrc16Update(other, "abc", 3);
    kxdbCrc16Update(one, "56789", 5);
    EXPECT_EQ(kxdbCrc16Value(one), 0x7E6C);
    EXPECT_EQ(kxdbCrc16Value(other), 0x6B39);
    kxdbCrc16Init(one);
    EXPECT_EQ(kxdbCrc16Value(one), kCrc16Seed);
}

// A backtick takes the next character literally, a comma separates patterns, and a leading ~ turns
// the result round. In brackets a first ] and a last - stand for themselves, and an unclosed
// bracket matches nothing. Three blanks fit a pattern with two but one does not, and in "a ?b" the
// blank takes the whole run, which leaves too little for the rest.
TEST(Wildcard, MatchesEachKindOfElement) {
    const struct {
        const char* text;
        const char* patterns;
        bool matches;
    } cases[] = {
        {"a.dxf", "*.dwg,*.dxf", true},
        {"a,b", "a`,b", true},
        {"a`", "a``,b", true},
        {"A1-", "@#.", true},
        {"a", "A", false},
        {"abc", "~a*", false},
        {"xbc", "~a*", true},
        {"5", "[~a-z]", true},
        {"]", "[]x]", true},
        {"-", "[a-]", true},
        {"a", "[a", false},
        {"a   b", "a  b", true},
        {"a b", "a  b", false},
        {"a  b", "a ?b", false},
        {"", "**", true},
        {"", "?", false},
        {"abcb", "*b", true},
        {"\xE9", "@", true},
    };
    for (const auto& [text, patterns, matches] : cases) {
        EXPECT_EQ(kxdbWcMatch(text, patterns), matches) << text << " against " << patterns;
    }
    // A matcher that retried every star for every position would practically never finish here.
    EXPECT_FALSE(kxdbWcMatch(std::string(2000, 'a'), "*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(FontStyleNames, ComeFromTheStringsOrInEnglish) {
    KxFontStyleNames names;
    names.load(nullptr);
    EXPECT_EQ(names.regular + "/" + names.italic + "/" + names.bold + "/" + names.boldItalic,
              "Regular/Italic/Bold/Bold Italic");
    EXPECT_EQ(names.module, nullptr);

    // Only two of the four names are given, so each missing one has to fall back to English by
    // itself.
    const KxResourceLibrary::String strings[] = {{4624, "Normale"}, {4626, "Corsivo"}};
    const KxResourceLibrary local{strings};
    names.load(&local);
    EXPECT_EQ(names.regular + "/" + names.italic + "/" + names.bold + "/" + names.boldItalic,
              "Normale/Corsivo/Bold/Bold Italic");
    EXPECT_EQ(names.module, &local);
}

TEST(PlainText, ComparesAndConverts) {
    EXPECT_EQ(kxdbStrICmp("Caf\xE9", "CAF\xC9"), 0);
    EXPECT_EQ(kxdbStrICmp("ab", "ABC"), -1);
    // Exactly three digits make a code: 127 becomes d and the 5 behind it stays as text. 129
    // becomes c, and 130 is left alone. The text is changed in place.
    char text[] = "%%1275%%129%%130";
    kxdbConvertOldPercentCodes(text);
    EXPECT_STREQ(text, "%%d5%%c%%130");
}

TEST(RealRepair, MendsEveryCoordinate) {
    double point[] = {NAN, 2, -0.0};
    // False says that something had to be mended; the second call finds nothing left to do.
    EXPECT_FALSE(kxdbRepairXYZ(point));
    EXPECT_TRUE(kxdbRepairXYZ(point));
    EXPECT_EQ(point[1], 2);
}

std::optional<double> converted(double value, const char* from, const char* to) {
    KxUnit source;
    KxUnit target;
    // The source goes along as the unit to match, so a target of other dimensions already fails in
    // parsing.
    if (!kxdbParseUnitExpression(from, source) || !kxdbParseUnitExpression(to, target, &source))
        return {};
    return kxdbConvertUnits(value, source, target);
}

TEST(Units, ConvertByNameAndByExpression) {
    // All that follows a slash divides, so "kg/m s^2" is kilogram per meter and per second
    // squared. A second slash is refused, and so is "meter square", whose power has no unit behind
    // it.
    const struct {
        double value;
        const char* from;
        const char* to;
        std::optional<double> result;
    } cases[] = {
        {1, "FEET", "inches", 12},           {1, "mile", "kilometer", 1.609344},
        {100, "celsius", "fahrenheit", 212}, {1, "acre", "square yard", 4840},
        {1, "liter", "cm^3", 1000},          {1, "psi", "kg/m s^2", 6894.757293168},
        {36, "km / hour", "m * s^-1", 10},   {180, "degrees", "radian", M_PI},
        {1, "meter", "second", {}},          {1, "m/s/s", "m/s^2", {}},
        {1, "meter square", "meter", {}},    {1, "cubit", "meter", {}},
    };
    for (const auto& [value, from, to, expected] : cases) {
        const std::optional<double> result = converted(value, from, to);
        EXPECT_EQ(result.has_value(), expected.has_value()) << from;
        // Refused conversions compare 0 with 0 here; the line above has already checked that both
        // are empty.
        EXPECT_NEAR(result.value_or(0), expected.value_or(0), 1e-6) << from;
    }
}

TEST(Units, KnowTheUnitsOfImageScalesByTheirStrings) {
    constexpr int kFirstUnitText = 18361;
    constexpr int kOtherUnitText = 18369;
    // In the order of the string numbers: 18361 names the unit of 1 mm and 18368 that of 1609344
    // mm.
    constexpr double kMillimetres[] = {1, 10, 1000, 1e6, 25.4, 304.8, 914.4, 1609344};
    for (int unit = 0; unit < std::ssize(kMillimetres); ++unit) {
        const char* name = kxdbString(kFirstUnitText + unit);
        EXPECT_NEAR(converted(1, name, "millimeter").value_or(0), kMillimetres[unit], 1e-6) << name;
    }
    EXPECT_FALSE(converted(1, kxdbString(kOtherUnitText), "millimeter"));
}

TEST(AppRegistration, FollowsItsPathAndRefusesOtherKeys) {
    platform::KeyStore& store = platform::KeyStore::user();
    const std::string key = kxdbApplicationsKey() + "\\Sample";
    // 9 is 1 + 8, so a load for reason 1 is allowed and one for reason 2 is not.
    store.setNumber(key, "LOADCTRLS", 9);
    // REGPATH sends the reader to another key, where the loader's path stands. The quotes around
    // the name and the blanks around the path are dropped on the way.
    store.setText(key, "REGPATH", R"(\\HKEY_CURRENT_USER\Software\Sample)");
    store.setText("Software\\Sample\\Loader", "MODULE", " sample.so ");
    store.setText("Software\\Sample\\Name", "Name", "A sample");

    KxAppRegistration registration;
    registration.setAppName("\"Sample\"");
    ASSERT_EQ(registration.read(), KxAppRegistration::kRead);
    EXPECT_STREQ(registration.loaderPath(), "sample.so");
    EXPECT_TRUE(registration.allowsLoad(1));
    EXPECT_FALSE(registration.allowsLoad(2));

    KxAppRegistration::Values values;
    // The key exists and has a LOADCTRLS value, yet a name that leads below an application is not
    // taken as one.
    store.setNumber(key + "\\Below", "LOADCTRLS", 1);
    EXPECT_EQ(KxAppRegistration::readRegistry("Sample\\Below", values),
              KxAppRegistration::kNoApplication);
    // A value beyond the two that were read above makes the reader refuse the key.
    store.setText(key, "Third", "value");
    EXPECT_EQ(KxAppRegistration::readRegistry("Sample", values),
              KxAppRegistration::kUnexpectedValues);
    store.removeKey(key);
}

}  // namespace
