#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "correlation/record/correlation_record.h"
#include "correlation/record/display_fit.h"
#include "correlation/record/layout_swap.h"
#include "platform/system/bytes.h"

namespace palcorr {
namespace {

TEST(LayoutSwap, LayoutsHaveTheirRecordSizes) {
    const struct {
        int32_t slot;
        std::size_t bytes;
    } cases[] = {
        {0, 344},  {3, 208},   {4, 1032}, {5, 200}, {6, 168},  {7, 256},
        {13, 258}, {14, 1028}, {15, 264}, {16, 88}, {19, 256}, {20, 770},
    };
    for (const auto& [slot, bytes] : cases)
        EXPECT_EQ(layoutSize(recordLayouts[slot]), bytes) << slot;
    EXPECT_EQ(layoutSize("2x"), 0u);
    EXPECT_EQ(layoutSize("2(s"), 0u);
}

TEST(LayoutSwap, ReversesOnlyTheFieldsOfTheLayout) {
    std::vector<uint8_t> colours(258);
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = uint8_t(i);
    ASSERT_TRUE(swapRecord(colours, 12));
    EXPECT_EQ(colours[0], 1);
    EXPECT_EQ(colours[1], 0);
    for (std::size_t i = 2; i < colours.size(); ++i) EXPECT_EQ(colours[i], uint8_t(i)) << i;

    std::vector<uint8_t> block(208);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i);
    ASSERT_TRUE(swapRecord(block, 2));
    EXPECT_EQ(block[0], 1);   // a short
    EXPECT_EQ(block[8], 15);  // the first double, whole
    EXPECT_EQ(block[15], 8);
    EXPECT_EQ(block[60], 63);  // the long after five doubles and six shorts
    EXPECT_EQ(block[64], 64);  // the name is left
    EXPECT_EQ(block[207], 207);

    std::vector<uint8_t> untouched(block);
    EXPECT_FALSE(swapRecord(untouched, 20));
    EXPECT_EQ(untouched, block);
    std::vector<uint8_t> tooShort(100, 7);
    EXPECT_FALSE(swapRecord(tooShort, 2));
    EXPECT_EQ(tooShort, std::vector<uint8_t>(100, 7));
}

TEST(LayoutSwap, GroupsRepeatAsAWhole) {
    std::vector<uint8_t> trailer(344);
    std::size_t position = 0;
    EXPECT_EQ(swapByLayout(recordLayouts[kTrailerLayoutSlot], 1, trailer, position),
              recordLayouts[kTrailerLayoutSlot].size());
    EXPECT_EQ(position, 344u);
    position = 0;
    EXPECT_EQ(swapByLayout("s?", 1, trailer, position), std::string_view::npos);
}

std::vector<uint8_t> placementBytes(double density, double scale, int16_t quarterTurns,
                                    double angle) {
    ImagePlacement placement;
    placement.x = 10;
    placement.y = 20;
    placement.density = density;
    placement.scale = scale;
    placement.angle = angle;
    placement.shorts[2] = quarterTurns;
    placement.shorts[4] = 77;
    placement.name = "plan.rlc";
    const auto bytes = storePlacement(placement);
    return {bytes.begin(), bytes.end()};
}

TEST(CorrelationRecord, PlacementBecomesTheLowerLeftCorner) {
    const struct {
        double density, scale;
        int16_t quarterTurns;
        double angle;
        double x, y, rotation, densityOut;
    } cases[] = {
        {0.0, 2.0, 0, 0, 10, 20, 0, 1.0},        {2.0, 1.0, 1, 0, 10 + 40.0 / 2, 20, 90, 2.0},
        {2.0, 1.0, 1, 0.5, 10, 20, 90.5, 2.0},   {2.0, 1.0, 2, 0, 10 + 50, 20 + 20, 180, 2.0},
        {2.0, 1.0, 3, 0, 10, 20 + 50, 270, 2.0},
    };
    for (const auto& c : cases) {
        CorrelationRecord record;
        record.width = 100;
        record.height = 40;
        const auto placement =
            parsePlacement(placementBytes(c.density, c.scale, c.quarterTurns, c.angle));
        ASSERT_TRUE(placement);
        EXPECT_EQ(placement->name, "plan.rlc");
        applyPlacement(*placement, record);
        EXPECT_DOUBLE_EQ(record.insertionX, c.x) << c.quarterTurns;
        EXPECT_DOUBLE_EQ(record.insertionY, c.y) << c.quarterTurns;
        EXPECT_DOUBLE_EQ(record.rotation, c.rotation);
        EXPECT_DOUBLE_EQ(record.densityX, c.densityOut);
        EXPECT_DOUBLE_EQ(record.scaleY, c.scale);
        EXPECT_EQ(record.storedWord, 77);
    }
    EXPECT_FALSE(parsePlacement(std::vector<uint8_t>(199)));
}

std::vector<uint8_t> boundaryBytes(uint8_t shape, uint8_t flag, int16_t count,
                                   std::vector<double> values) {
    std::vector<uint8_t> bytes(BoundaryRecord::kSize);
    bytes[0] = shape;
    bytes[1] = flag;
    platform::storeLittle(bytes.data() + 2, count);
    for (std::size_t i = 0; i < values.size(); ++i) {
        platform::storeLittle(bytes.data() + 8 + 8 * i, values[i]);
    }
    return bytes;
}

std::vector<double> polygonValues(int32_t first, int32_t count) {
    std::vector<double> values;
    for (int32_t k = first; k < first + count; ++k) {
        values.push_back(k);
        values.push_back(-k);
    }
    return values;
}

TEST(CorrelationRecord, BoundariesBecomeEntries) {
    std::vector<uint8_t> bytes = boundaryBytes(0, 0, 0, {0, 0, 10, 5});
    for (const auto& [first, count, flag] :
         {std::tuple{0, 25, 0}, std::tuple{10, 15, 6}, std::tuple{20, 5, 6}}) {
        const auto record = boundaryBytes(1, uint8_t(flag), int16_t(count),
                                          polygonValues(first, std::min(count, 10)));
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    const auto circle = boundaryBytes(3, 4, 0, {1, 2, 3, 4});
    bytes.insert(bytes.end(), circle.begin(), circle.end());

    std::vector<BoundaryEntry> entries;
    ASSERT_EQ(convertBoundaries(bytes, 5, entries), 5);
    ASSERT_EQ(entries.size(), 5u);
    ASSERT_EQ(entries[0].vertices.size(), 4u);
    EXPECT_EQ(entries[0].vertices[0].y, 5);
    EXPECT_EQ(entries[0].vertices[2].x, 10);
    ASSERT_EQ(entries[1].vertices.size(), 25u);
    EXPECT_EQ(entries[1].vertices[24].x, 24);
    EXPECT_EQ(entries[1].vertices[24].y, -24);
    EXPECT_TRUE(entries[2].vertices.empty());
    EXPECT_EQ(entries[4].kind, kBoundaryCentreTwoValues);
    EXPECT_EQ(entries[4].inverted, 1);
    EXPECT_EQ(entries[4].payload[3], 4);
    EXPECT_EQ(entries[4].payload[4], 3);
}

TEST(CorrelationRecord, DamagedBoundariesAnswerZero) {
    const auto longPolygon = boundaryBytes(1, 0, 25, polygonValues(0, 10));
    const auto negative = boundaryBytes(1, 0, -3, {});
    std::vector<BoundaryEntry> entries;
    EXPECT_EQ(convertBoundaries(longPolygon, 1, entries), 0);  // continuations missing
    EXPECT_EQ(convertBoundaries(negative, 1, entries), 0);
    EXPECT_EQ(convertBoundaries(longPolygon, 2, entries), 0);  // more records than bytes
    EXPECT_EQ(convertBoundaries(longPolygon, 0, entries), 0);
    EXPECT_TRUE(entries.empty());
}

TEST(DisplayFit, BrightnessFollowsTheDisplayLevel) {
    const struct {
        int32_t level;
        int32_t brightness;
    } cases[] = {
        {127, 99}, {128, 100}, {0, 50}, {-128, 0}, {-131, 0}, {200, 100},
    };
    for (const auto& [level, brightness] : cases) {
        const BrightnessContrast fitted = fitBrightnessContrast(level, 1.0);
        EXPECT_EQ(fitted.brightness, brightness) << level;
        EXPECT_EQ(fitted.contrast, 50) << level;
    }
    EXPECT_EQ(percentExponent(50), 1.0);
    EXPECT_EQ(percentExponent(0), -1.0);
    EXPECT_EQ(percentExponent(100), 0.0);
}

TEST(DisplayFit, ContrastIsSearchedOnTheSideOfTheFactor) {
    const BrightnessContrast steeper = fitBrightnessContrast(0, 1.5);
    EXPECT_GT(steeper.contrast, 50);
    EXPECT_LE(steeper.contrast, 100);
    const BrightnessContrast flatter = fitBrightnessContrast(0, 0.5);
    EXPECT_LT(flatter.contrast, 50);
    EXPECT_GE(flatter.contrast, 0);
    // A neutral curve cannot beat the identity, which is the stored transfer at level 0.
    EXPECT_EQ(linearTransfer(300, 0, 1.0), 255);
    EXPECT_EQ(linearTransfer(-4, 0, 1.0), 0);
}

}  // namespace
}  // namespace palcorr
