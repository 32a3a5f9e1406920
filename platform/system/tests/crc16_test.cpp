/*
 * Checks crc16 against known values, against itself on split input, and against a slow computation
 * that is simple enough to verify by eye.
 */
#include "platform/system/crc16.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace platform {
namespace {

TEST(Crc16, GivesTheValuesOfTheDrawingFormats) {
    const struct {
        std::string_view bytes;
        std::uint16_t crc;
    } cases[] = {{"", kCrc16Seed}, {"abc", 0x6B39}, {"123456789", 0x7E6C}};
    for (const auto& [bytes, crc] : cases) EXPECT_EQ(crc16(asBytes(bytes)), crc) << bytes;
}

TEST(Crc16, FoldsPiecesAsOneRun) {
    const std::uint16_t first = crc16(asBytes("1234"));
    // The first argument carries the checksum so far, in place of kCrc16Seed.
    EXPECT_EQ(crc16(first, asBytes("56789")), crc16(asBytes("123456789")));
}

/// The checksum as its definition gives it, one bit at a time.
std::uint16_t bitwiseCrc16(std::uint16_t crc, const std::vector<std::uint8_t>& bytes) {
    constexpr std::uint16_t kReflectedPolynomial = 0xA001;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        // Bits leave at the low end, and a 1 that leaves mixes the polynomial in. From crc 0, the
        // byte 1 gives 0xA001 after one bit and 0xC0C1 after eight.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kReflectedPolynomial : 0);
    }
    return crc;
}

TEST(Crc16, AgreesWithTheBitwiseDefinitionAtEveryLength) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(3);
    for (std::size_t length = 0; length < 70; ++length) {
        std::vector<std::uint8_t> bytes(length);
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
        const auto seed = static_cast<std::uint16_t>(random());
        EXPECT_EQ(crc16(seed, {bytes.data(), bytes.size()}), bitwiseCrc16(seed, bytes)) << length;
    }
}

}  // namespace
}  // namespace platform
