#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "correlation/sources/world_file.h"
#include "platform/system/files.h"

namespace palcorr {
namespace {

class WorldFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder =
            std::filesystem::temp_directory_path() /
            ("world_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string path(const std::string& name) const { return (m_folder / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }

    std::filesystem::path m_folder;
};

TEST_F(WorldFile, ExtensionsFollowTheFormat) {
    EXPECT_EQ(worldExtension("tiff"), ".tfw");
    EXPECT_EQ(worldExtension("GeoSPOT"), ".blw");
    EXPECT_EQ(worldExtension("TIFF6"), ".wld");
    EXPECT_EQ(worldPathForWriting("/a/plan.tif", "TIFF"), "/a/plan.tfw");
}

TEST_F(WorldFile, ReadingFallsBackToTheCommonExtensionAndAnyCase) {
    const std::string image = path("plan.tif");
    EXPECT_EQ(worldPathForReading(image, "TIFF"), path("plan.tfw"));
    write("PLAN.WLD", "1\n0\n0\n-1\n0\n0\n");
    EXPECT_EQ(worldPathForReading(image, "TIFF"), path("PLAN.WLD"));
    write("plan.tfw", "1\n0\n0\n-1\n0\n0\n");
    EXPECT_EQ(worldPathForReading(image, "TIFF"), path("plan.tfw"));
}

TEST_F(WorldFile, PlacesTheLowerLeftCorner) {
    write("plan.tfw", "0.5\n0\n0\n-0.5\n100.25\n199.75\n");
    CorrelationRecord record;
    record.height = 100;
    ASSERT_EQ(readWorldFile(path("plan.tfw"), record), 1);
    EXPECT_DOUBLE_EQ(record.insertionX, 100);
    EXPECT_DOUBLE_EQ(record.insertionY, 150);
    EXPECT_DOUBLE_EQ(record.densityX, 2);
    EXPECT_DOUBLE_EQ(record.densityY, 2);
    EXPECT_DOUBLE_EQ(record.rotation, 0);
}

TEST_F(WorldFile, DamagedFilesAreNotRead) {
    const char* const texts[] = {
        "0.5\n0\n0\n-0.5\nx\n199.75\n", "0.5\n0\n0\n-0.5\n100\n", "", "0.5 0 0 -0.5 1 2",
        "0.5\n0\n0\n-0.5\n100\n\n",
    };
    for (const char* text : texts) {
        write("bad.wld", text);
        CorrelationRecord record;
        EXPECT_EQ(readWorldFile(path("bad.wld"), record), 0) << text;
    }
    CorrelationRecord record;
    EXPECT_EQ(readWorldFile(path("missing.wld"), record), 0);

    // Six good lines with a megabyte of padding after them are no world file.
    std::string padded = "0.5\n0\n0\n-0.5\n100\n199.75\n";
    padded.resize(padded.size() + (1 << 20), ' ');
    write("padded.wld", padded);
    EXPECT_EQ(readWorldFile(path("padded.wld"), record), 0);
}

TEST_F(WorldFile, RotatedPlacementsRoundTrip) {
    for (const double rotation : {0.0, -30.0, 30.0, 135.0}) {
        CorrelationRecord written;
        written.height = 80;
        written.insertionX = 1000.5;
        written.insertionY = -20.25;
        written.densityX = 2;
        written.densityY = 4;
        written.scaleX = 3;
        written.scaleY = 3;
        written.rotation = rotation;
        ASSERT_EQ(writeWorldFile(path("plan.tfw"), written), 1);
        CorrelationRecord read;
        read.height = 80;
        ASSERT_EQ(readWorldFile(path("plan.tfw"), read), 1);
        EXPECT_NEAR(read.insertionX, written.insertionX, 1e-9) << rotation;
        EXPECT_NEAR(read.insertionY, written.insertionY, 1e-9) << rotation;
        EXPECT_NEAR(read.rotation, rotation, 1e-9);
        EXPECT_NEAR(read.densityX, 2.0 / 3, 1e-12);
        EXPECT_NEAR(read.densityY, 4.0 / 3, 1e-12);
    }
}

TEST_F(WorldFile, ADensityOfZeroIsNotWritten) {
    write("plan.tfw", "1\n0\n0\n-1\n5\n5\n");
    CorrelationRecord record;
    record.densityX = 0;
    EXPECT_EQ(writeWorldFile(path("plan.tfw"), record), 0);
    CorrelationRecord read;
    EXPECT_EQ(readWorldFile(path("plan.tfw"), read), 1);
    EXPECT_EQ(read.densityX, 1);
}

TEST_F(WorldFile, WritesFixedFieldsWithoutTheLocale) {
    CorrelationRecord record;
    record.densityX = 2;
    record.densityY = 2;
    record.height = 100;
    record.insertionX = 100;
    record.insertionY = 150;
    const std::string text = worldFileText(worldNumbersOf(record));
    EXPECT_EQ(text.substr(0, 38), std::string(21, ' ') + "0.50000000000000\n");
    EXPECT_EQ(text.size(), 6u * 38);
    EXPECT_NE(text.find("100.25000000000000\n"), std::string::npos);
    EXPECT_NE(text.find("199.75000000000000\n"), std::string::npos);
}

}  // namespace
}  // namespace palcorr
