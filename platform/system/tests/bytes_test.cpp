/*
 * Checks that ByteReader reads numbers in both byte orders, and that a step past the end marks it
 * as failed.
 */
#include "platform/system/bytes.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ByteReader, ReadsFieldsInEitherOrderAndFailsForGoodPastTheEnd) {
    const Bytes bytes = {0x34, 0x12, 0x12, 0x34, 0x00, 0x01, 0x02, 0x03, 0xFF};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.read<uint16_t>(), 0x1234);
    EXPECT_EQ(reader.readBigEndian<uint16_t>(), 0x1234);
    EXPECT_EQ(reader.readBigEndian<uint32_t>(), 0x00010203U);
    EXPECT_FALSE(reader.failed());

    // Two bytes are asked for and one is left: the read gives 0 and takes nothing.
    EXPECT_EQ(reader.readBigEndian<uint16_t>(), 0);
    EXPECT_TRUE(reader.failed());
    // The byte left over would fit, but a failed reader goes on giving 0.
    EXPECT_EQ(reader.read<uint8_t>(), 0);
    EXPECT_EQ(reader.remaining(), 1U);
}

TEST(ByteReader, SeeksOnlyWithinItsBytes) {
    const Bytes bytes = {1, 2, 3};
    ByteReader reader(bytes);
    reader.seek(2);
    EXPECT_EQ(reader.read<uint8_t>(), 3);
    reader.seek(4);
    EXPECT_TRUE(reader.failed());
    EXPECT_EQ(reader.position(), 3U);
}

}  // namespace
}  // namespace platform
