/*
 * Checks kxdbShortestFixedText against std::to_chars in fixed format, which serves as the
 * reference for both the text and the failure when room runs out. Each value goes through both
 * functions in four buffer sizes, and the results are compared as strings, so NaN and the sign of
 * zero are compared like any other text. The values come from seeded generators, the same on each
 * run, and from a list of edge cases.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "database/fileio/dxf/shortest_fixed_text.h"

namespace {

constexpr size_t kRoom = 48;

/// What each text answers, the bytes written and the error, with the room given.
std::string textOf(double value, size_t room, bool shortest) {
    char buffer[kRoom];
    const std::to_chars_result result =
        shortest ? kxdbShortestFixedText(buffer, buffer + room, value)
                 : std::to_chars(buffer, buffer + room, value, std::chars_format::fixed);
    // After an error the buffer's contents do not count, so only the fact of failure is compared.
    if (result.ec != std::errc()) return "error";
    return std::string(buffer, result.ptr);
}

void expectAsToChars(double value) {
    // No room may exceed kRoom, the size of the buffer. 2.125 takes five characters: it fits in 48
    // and 15 and must fail in 3 and 0.
    for (const size_t room : {kRoom, size_t{15}, size_t{3}, size_t{0}}) {
        ASSERT_EQ(textOf(value, room, true), textOf(value, room, false))
            << std::hexfloat << value << " in " << room;
    }
}

TEST(ShortestFixedText, AgreesWithToCharsOnDecimalsOfEveryLength) {
    std::mt19937_64 random(20270101);
    for (int places = 0; places <= 17; ++places) {
        std::uniform_int_distribution<int64_t> digits(0, INT64_C(1) << 53);
        // Up to 2^53 every integer converts to double exactly, so only the division rounds.
        for (int round = 0; round < 20'000; ++round) {
            const double value = static_cast<double>(digits(random)) / std::pow(10.0, places);
            expectAsToChars(value);
            expectAsToChars(-value);
            expectAsToChars(std::nextafter(value, 0.0));
            expectAsToChars(std::nextafter(value, 1e300));
        }
    }
}

TEST(ShortestFixedText, AgreesWithToCharsOnAnyBitsAndAtTheEdges) {
    std::mt19937_64 random(7);
    for (int round = 0; round < 200'000; ++round) {
        // Any exponent can come up here, and many values cannot fit: 1e100 needs 101 characters in
        // fixed format.
        const double value = std::bit_cast<double>(random());
        expectAsToChars(value);
        // A 53-bit integer scaled by 2^-60 to 2^39 stays below 2^92, so its integer part has at
        // most 28 digits.
        const double modest = std::ldexp(static_cast<double>(random() >> 11), -60 + round % 100);
        expectAsToChars(modest);
    }
    const std::vector<double> edges = {0.0,
                                       -0.0,
                                       1.0,
                                       0.5,
                                       0.1,
                                       0.3,
                                       2.0 / 3,
                                       1e15,
                                       1e16,
                                       0x1p50,
                                       0x1p53,
                                       9.999999999999999,
                                       99.99999999999999,
                                       0.9999999999999999,
                                       1e-5,
                                       1e-20,
                                       5e-324,
                                       1.7976931348623157e308,
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(),
                                       std::numeric_limits<double>::quiet_NaN(),
                                       123456789012345.6,
                                       0.583333,
                                       2.125,
                                       1.75};
    for (const double value : edges) {
        expectAsToChars(value);
        expectAsToChars(-value);
    }
}

}  // namespace
