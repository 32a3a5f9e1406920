/*
 * Checks how a shape definition splits into name and commands, and how one byte holds a vector.
 */
#include "platform/system/shape_bytes.h"

#include <gtest/gtest.h>

namespace platform::shape {
namespace {

TEST(ShapeBytes, SplitsADefinitionAtTheEndOfItsName) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the zeros inside a literal. Only the first zero ends the name; without
    // one, all the bytes are the name.
    const struct {
        std::string_view bytes;
        std::string_view name;
        std::string_view commands;
    } cases[] = {
        {"A\0\x01\x14\0"sv, "A", "\x01\x14\0"sv},
        {"\0\x02"sv, "", "\x02"},
        {"NOEND", "NOEND", ""},
        {"", "", ""},
    };
    for (const auto& [bytes, name, commands] : cases) {
        const Definition definition = splitDefinition(asBytes(bytes));
        EXPECT_EQ(definition.name, name);
        EXPECT_EQ(asText(definition.commands), commands) << name;
    }
}

TEST(ShapeBytes, AVectorByteHoldsItsLengthAndDirection) {
    // The high four bits are the length, 3, and the low four the direction, 6, which is (-1, 1).
    constexpr std::uint8_t kThreeNorthWest = 0x36;
    EXPECT_EQ(vectorLength(kThreeNorthWest), 3);
    EXPECT_EQ(vectorDirection(kThreeNorthWest).x, -1);
    EXPECT_EQ(vectorDirection(kThreeNorthWest).y, 1);
    EXPECT_EQ(vectorDirection(0xFF).y, -0.5);
}

}  // namespace
}  // namespace platform::shape
