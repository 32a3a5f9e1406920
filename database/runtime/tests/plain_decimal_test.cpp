#include "database/runtime/plain_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr double kUntouched = 12345.25;

/// The value of the plain reading, or nothing where it leaves the number to from_chars.
std::optional<double> plainValue(const std::string& text) {
    double value = kUntouched;
    if (!kxReadPlainDecimal(text.data(), text.data() + text.size(), value)) {
        EXPECT_EQ(value, kUntouched) << text;
        return std::nullopt;
    }
    return value;
}

/// The same double to the last bit, which tells the two zeros apart.
void expectSameAsFromCharsAlone(const std::string& text) {
    const std::optional<double> plain = plainValue(text);
    if (!plain) return;
    double expected = 0;
    const char* const last = text.data() + text.size();
    const auto result = std::from_chars(text.data(), last, expected);
    ASSERT_EQ(result.ec, std::errc()) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(*plain), std::bit_cast<uint64_t>(expected)) << text;
    double ignored = 0;
    EXPECT_EQ(kxReadPlainDecimal(text.data(), last, ignored), result.ptr) << "where it ends";
}

/// The same where the number is the whole text, and where the bytes of a file follow it.
void expectSameAsFromChars(const std::string& text) {
    for (const char* const behind : {"", "\r\n 20\r\n0.5\r\n", "\n7", "12345678901234567", "e5"})
        expectSameAsFromCharsAlone(text + behind);
}

TEST(PlainDecimal, ReadsThePlainFormsAndLeavesTheRest) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.000000", 0.0},
        {"0.125000", 0.125},
        {"-3.5", -3.5},
        {"-0.0", -0.0},
        {"42", 42.0},
        {"7.", 7.0},
        {".5", 0.5},
        {"-.25", -0.25},
        {"1.5 and more", 1.5},
        {"1.2.3", 1.2},
        {"0x10", 0.0},  // from_chars too stops at the x
        {"999999999999999", 999999999999999.0},
        {"0.00000000000001", 1e-14},
        // Other forms, and too many digits for one exact division.
        {"1e5", std::nullopt},
        {"1.5E-3", std::nullopt},
        {"1000000000000000", std::nullopt},
        {"0.123456789012345", std::nullopt},
        {"0000000000000001.5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"+1", std::nullopt},
        {"--1", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        const std::optional<double> plain = plainValue(text);
        EXPECT_EQ(plain, value) << text;
        if (plain) {
            EXPECT_EQ(std::signbit(*plain), std::signbit(*value)) << text;
        }
        expectSameAsFromChars(text);
    }
}

/// Decimals of every length that the plain reading takes, with the point anywhere, and small ones
/// behind five zeros.
TEST(PlainDecimal, GivesWhatFromCharsGivesToTheLastBit) {
    std::mt19937_64 random(20261231);
    std::uniform_int_distribution<int> length(1, 15);
    std::uniform_int_distribution<int> digit(0, 9);
    constexpr int kNumbers = 100'000;
    for (int count = 0; count < kNumbers; ++count) {
        std::string text = count % 2 ? "-" : "";
        const int digits = length(random);
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int at = 0; at < digits; ++at) {
            if (at == point) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        expectSameAsFromChars(text);
        expectSameAsFromChars("0.00000" + text.substr(count % 2, 9));
        if (HasFailure()) return;
    }
}

/// Strings of digits, points, signs, exponent marks and blanks in any order, many of them not
/// numbers at all: whatever the plain reading takes, it takes as from_chars does.
TEST(PlainDecimal, TakesNothingThatFromCharsReadsOtherwise) {
    constexpr std::string_view kCharacters = "0000123456789..--+eE x";
    std::mt19937_64 random(31122026);
    std::uniform_int_distribution<size_t> length(1, 20);
    std::uniform_int_distribution<size_t> character(0, kCharacters.size() - 1);
    constexpr int kStrings = 200'000;
    for (int count = 0; count < kStrings; ++count) {
        std::string text;
        for (size_t at = length(random); at > 0; --at) text += kCharacters[character(random)];
        expectSameAsFromChars(text);
        if (HasFailure()) return;
    }
}

}  // namespace
