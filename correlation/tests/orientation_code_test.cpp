#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "correlation/sources/orientation_code.h"
#include "raster/image/file_access.h"

namespace palcorr {
namespace {

struct TiffTag {
    uint16_t tag;
    uint16_t type;
    uint16_t value;
};

void put(std::vector<uint8_t>& bytes, uint32_t value, int32_t width, bool bigEndian) {
    for (int32_t index = 0; index < width; ++index) {
        const int32_t shift = bigEndian ? 8 * (width - 1 - index) : 8 * index;
        bytes.push_back(uint8_t(value >> shift));
    }
}

/// A header and one directory of single-value entries; no pixels, which are not read.
std::vector<uint8_t> tiffWith(const std::vector<TiffTag>& tags, bool bigEndian) {
    std::vector<uint8_t> bytes = {uint8_t(bigEndian ? 'M' : 'I'), uint8_t(bigEndian ? 'M' : 'I')};
    put(bytes, 42, 2, bigEndian);
    put(bytes, 8, 4, bigEndian);
    put(bytes, uint32_t(tags.size()), 2, bigEndian);
    for (const TiffTag& tag : tags) {
        put(bytes, tag.tag, 2, bigEndian);
        put(bytes, tag.type, 2, bigEndian);
        put(bytes, 1, 4, bigEndian);
        if (tag.type == 3) {
            put(bytes, tag.value, 2, bigEndian);
            put(bytes, 0, 2, bigEndian);
        } else {
            put(bytes, tag.value, 4, bigEndian);
        }
    }
    put(bytes, 0, 4, bigEndian);
    return bytes;
}

std::vector<uint8_t> calsWith(const std::string& orientation, std::size_t size = 2048) {
    std::vector<uint8_t> bytes(size, ' ');
    const std::string record = "rorient: " + orientation;
    if (size > 896) std::copy(record.begin(), record.end(), bytes.begin() + 896);
    return bytes;
}

class OrientationCode : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(m_path); }

    /// The answer and the code for a file of these bytes.
    std::pair<int32_t, int32_t> codeOf(const std::vector<uint8_t>& bytes, const char* format) {
        std::ofstream(m_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::unique_ptr<LmFileAccess> file(newLmFileAccess("io"));
        file->setPath(m_path.c_str());
        EXPECT_NE(file->open(kLmModeRead), 0);
        int32_t code = -1;
        const int32_t answer = orientationCode(*file, format, code);
        file->close();
        return {answer, code};
    }

    std::string m_path =
        (std::filesystem::temp_directory_path() / ("orientation_" + std::to_string(::getpid())))
            .string();
};

TEST_F(OrientationCode, TiffOrientationTag) {
    const struct {
        std::vector<TiffTag> tags;
        int32_t code;
    } cases[] = {
        {{{274, 3, 5}}, 4},
        {{{274, 3, 3}}, 3},
        {{{274, 3, 8}}, 6},
        {{}, 0},
        {{{274, 4, 5}}, 0},
        {{{274, 3, 9}}, 0},
        {{{274, 3, 2}, {274, 3, 4}}, 2},
    };
    for (const auto& [tags, code] : cases) {
        for (const bool bigEndian : {false, true}) {
            EXPECT_EQ(codeOf(tiffWith(tags, bigEndian), "tiff"), std::pair(1, code)) << bigEndian;
        }
    }
}

TEST_F(OrientationCode, DamagedTiffFails) {
    std::vector<uint8_t> truncated = tiffWith({{274, 3, 5}}, false);
    truncated.resize(14);
    EXPECT_EQ(codeOf(truncated, "TIFF").first, 0);
    std::vector<uint8_t> hugeCount = tiffWith({{274, 3, 5}}, false);
    hugeCount[8] = 0xFF;
    hugeCount[9] = 0xFF;
    EXPECT_EQ(codeOf(hugeCount, "TIFF").first, 0);
}

TEST_F(OrientationCode, CalsOrientationRecord) {
    EXPECT_EQ(codeOf(calsWith("270,90"), "CALS1"), std::pair(1, 4));
    EXPECT_EQ(codeOf(calsWith("090,270"), "cals1"), std::pair(1, 6));
    EXPECT_EQ(codeOf(calsWith("45,90"), "CALS1"), std::pair(1, 0));
    EXPECT_EQ(codeOf(calsWith("none"), "CALS1").first, 0);
    EXPECT_EQ(codeOf(calsWith("270,90", 2047), "CALS1").first, 0);
    EXPECT_EQ(codeOf({}, "PNG"), std::pair(1, 0));
}

}  // namespace
}  // namespace palcorr
