#include "database/runtime/plain_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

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

/// What the plain reading takes, found the slow way: a minus, digits with at most one point
/// among them, at most fifteen digits in all and at least one, and no exponent mark behind.
bool isPlainForm(std::string_view text) {
    constexpr size_t kMostDigits = 15;
    size_t at = text.starts_with('-') ? 1 : 0;
    size_t digits = 0;
    bool hasPoint = false;
    for (; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9') {
            ++digits;
        } else if (text[at] == '.' && !hasPoint) {
            hasPoint = true;
        } else {
            break;
        }
    }
    const bool hasExponent = at < text.size() && (text[at] == 'e' || text[at] == 'E');
    return digits > 0 && digits <= kMostDigits && !hasExponent;
}

/// Numbers of every count of digits on either side of the point, up to and past what a word of
/// bytes holds, followed by each kind of byte (the highest among them, whose sums carry into the
/// next byte) and by a line or two, and cut short anywhere: each is taken exactly where it has the
/// plain form, and then as from_chars takes it.
TEST(PlainDecimal, TakesEveryCountOfDigitsWhereverTheBytesEnd) {
    constexpr int kMostDigitsTried = 17;
    // Enough bytes follow for the words that a number is read in.
    const std::string kLineEnds = "\r\n 20\r\n";
    // Among them the highest byte and a zero byte, each before a digit.
    const std::string behind[] = {"",  "\n", "\r\n20", " ",        ".5",      "e",   "E3",
                                  "/", ":",  "\xFA",   "\xFF\x39", "\0\x39"s, "x12", "-1"};
    for (int whole = 0; whole <= kMostDigitsTried; ++whole) {
        for (int decimals = -1; decimals <= kMostDigitsTried; ++decimals) {
            std::string number(whole, '7');
            if (whole > 0) number.front() = '1';
            if (decimals >= 0) number += '.' + std::string(decimals, '3');
            for (const bool isNegative : {false, true}) {
                for (const std::string& after : behind) {
                    const std::string text = (isNegative ? "-" : "") + number + after + kLineEnds;
                    for (size_t length = 0; length <= text.size(); ++length) {
                        const std::string cut = text.substr(0, length);
                        // Of no more room than its bytes, so that a read past them is seen.
                        const std::vector<char> bytes(cut.begin(), cut.end());
                        double value = kUntouched;
                        const bool isTaken =
                            kxReadPlainDecimal(bytes.data(), bytes.data() + bytes.size(), value);
                        ASSERT_EQ(isTaken, isPlainForm(cut)) << cut;
                        expectSameAsFromCharsAlone(cut);
                        if (HasFailure()) return;
                    }
                }
            }
        }
    }
}

}  // namespace
