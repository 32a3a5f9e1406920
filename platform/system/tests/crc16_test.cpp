#include "platform/system/crc16.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(crc16(first, asBytes("56789")), crc16(asBytes("123456789")));
}

}  // namespace
}  // namespace platform
