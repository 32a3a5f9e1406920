#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "correlation/sources/geospot_header.h"

namespace palcorr {
namespace {

class GeoSpotHeader : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_folder); }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }
    std::string image() const { return (m_folder / "scene.bil").string(); }

    std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("geospot_" + std::to_string(::getpid()));
};

TEST(GeoSpotKeywords, AreFoundAtLineStartsInAnyCase) {
    const struct {
        const char* text;
        const char* keyword;
        std::optional<std::string> value;
    } cases[] = {
        {"nbands 1\nxdim 0.5\n", "XDIM", "0.5\n"},
        {"XDIM\t2.0", "XDIM", "2.0"},
        {"XDIM2.0", "XDIM", ".0"},
        {"a XDIM 3\nb\n", "XDIM", std::nullopt},
        {"a\nb XDIM 3", "XDIM", "3"},
        {"a\n", "XDIM", std::nullopt},
    };
    for (const auto& [text, keyword, value] : cases) {
        const auto found = keywordValue(text, keyword);
        EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, value) << text;
    }
}

TEST_F(GeoSpotHeader, PlacesTheImageAndItsRotation) {
    write("scene.hdr", "ULXMAP 100\nULYMAP 500\nXDIM 0\nYDIM 2\nMAPUNITS Feet\n");
    write("SCENE.REP", "PIXEL_ROTATION_SIN 0.5\n");
    EXPECT_EQ(geoSpotPresent(image()), 1);
    CorrelationRecord record;
    record.height = 100;
    ASSERT_EQ(readGeoSpot(image(), record), 1);
    EXPECT_DOUBLE_EQ(record.densityX, 1);
    EXPECT_DOUBLE_EQ(record.densityY, 0.5);
    EXPECT_DOUBLE_EQ(record.insertionX, 100);
    EXPECT_DOUBLE_EQ(record.insertionY, 300);
    EXPECT_EQ(record.units, kUnitsFeet);
    EXPECT_NEAR(record.rotation, 30, 1e-9);
}

TEST_F(GeoSpotHeader, ARotationThatIsNoSineOrCosineCountsAsAbsent) {
    write("scene.hdr", "ULXMAP 100\nULYMAP 500\nXDIM 1\nYDIM 1\n");
    const struct {
        const char* rotation;
        double degrees;
    } cases[] = {
        {"PIXEL_ROTATION_SIN 2\n", 0},
        {"PIXEL_ROTATION_SIN -1.5\nPIXEL_ROTATION_COS 0.5\n", 60},
        {"PIXEL_ROTATION_COS 7\n", 0},
    };
    for (const auto& [rotation, degrees] : cases) {
        write("SCENE.REP", rotation);
        CorrelationRecord record;
        ASSERT_EQ(readGeoSpot(image(), record), 1) << rotation;
        EXPECT_NEAR(record.rotation, degrees, 1e-9) << rotation;
    }
}

TEST_F(GeoSpotHeader, ValuesFollowAnyWhiteSpace) {
    write("scene.hdr", "ULXMAP\t\t100\nULYMAP  \t500\nXDIM \t 2\nYDIM 2\nMAPUNITS\t\tmeters\n");
    CorrelationRecord record;
    record.height = 100;
    ASSERT_EQ(readGeoSpot(image(), record), 1);
    EXPECT_DOUBLE_EQ(record.insertionX, 100);
    EXPECT_DOUBLE_EQ(record.insertionY, 300);
    EXPECT_DOUBLE_EQ(record.densityX, 0.5);
    EXPECT_EQ(record.units, kUnitsMeters);
}

TEST_F(GeoSpotHeader, IncompleteOrLargeHeadersAreNotPresent) {
    write("scene.hdr", "ULXMAP 100\nULYMAP 500\nXDIM 1\n");
    EXPECT_EQ(geoSpotPresent(image()), 0);
    CorrelationRecord record;
    EXPECT_EQ(readGeoSpot(image(), record), 0);
    std::string large = "ULXMAP 1\nULYMAP 1\nXDIM 1\nYDIM 1\n";
    large.resize(kLargestGeoSpotFile + 1, ' ');
    write("scene.hdr", large);
    EXPECT_EQ(geoSpotPresent(image()), 0);
}

}  // namespace
}  // namespace palcorr
