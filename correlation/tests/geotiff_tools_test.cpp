// Our GeoTIFF placement against the GeoTIFF tools of the system, which install georeferences into
// TIFF files that libtiff writes here, and print the corners they find.

#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "correlation/sources/geotiff.h"
#include "correlation/sources/world_file.h"
#include "raster/image/file_access.h"

namespace palcorr {
namespace {

constexpr uint32_t kWidth = 100;
constexpr uint32_t kHeight = 80;

void writeGrayTiff(const std::string& path, bool bigEndian) {
    TIFF* tiff = TIFFOpen(path.c_str(), bigEndian ? "wb" : "wl");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kHeight);
    std::vector<uint8_t> row(kWidth, 128);
    for (uint32_t y = 0; y < kHeight; ++y) TIFFWriteScanline(tiff, row.data(), y, 0);
    TIFFClose(tiff);
}

std::string geoText(const std::string& tags) {
    return "Geotiff_Information:\n   Version: 1\n   Key_Revision: 1.0\n   Tagged_Information:\n" +
           tags +
           "      End_Of_Tags.\n   Keyed_Information:\n"
           "      GTModelTypeGeoKey (Short,1): ModelTypeProjected\n"
           "      GTRasterTypeGeoKey (Short,1): RasterPixelIsArea\n"
           "      End_Of_Keys.\n   End_Of_Geotiff.\n";
}

std::string run(const std::string& command) {
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    ::pclose(pipe);
    return output;
}

/// The "Lower Left" corner that the tool prints.
std::optional<std::pair<double, double>> lowerLeftOf(const std::string& listing) {
    const std::size_t at = listing.find("Lower Left");
    if (at == std::string::npos) return std::nullopt;
    std::istringstream line(listing.substr(listing.find('(', at) + 1));
    line.imbue(std::locale::classic());
    double x = 0;
    double y = 0;
    char comma = 0;
    if (!(line >> x >> comma >> y)) return std::nullopt;
    return std::pair(x, y);
}

/// The build's packages bring the GeoTIFF tools, so a missing one fails the test.
bool hasTools(std::initializer_list<const char*> tools) {
    return std::all_of(tools.begin(), tools.end(), [](const char* tool) {
        return !run(std::string("command -v ") + tool).empty();
    });
}

TEST(GeoTiffTools, OurPlacementAgreesWithTheirCorners) {
    ASSERT_TRUE(hasTools({"listgeo", "applygeo"})) << "the GeoTIFF tools are missing";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("geotiff_tools_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string image = (folder / "plan.tif").string();
    const std::string geo = (folder / "plan.geo").string();
    const struct {
        const char* name;
        std::string tags;
    } cases[] = {
        {"scale and tiepoint",
         "      ModelTiepointTag (2,3):\n         10 20 0\n         1000 2000 0\n"
         "      ModelPixelScaleTag (1,3):\n         0.5 0.25 0\n"},
        {"rotated transformation",
         "      ModelTransformationTag (4,4):\n         0.5 0.125 0 1000\n"
         "         0.25 -0.5 0 2000\n         0 0 0 0\n         0 0 0 1\n"},
    };
    for (const auto& [name, tags] : cases) {
        for (const bool bigEndian : {false, true}) {
            writeGrayTiff(image, bigEndian);
            std::ofstream(geo) << geoText(tags);
            run("applygeo '" + geo + "' '" + image + "' 2>/dev/null");
            const auto corner = lowerLeftOf(run("listgeo '" + image + "' 2>/dev/null"));
            ASSERT_TRUE(corner) << name;

            std::unique_ptr<LmFileAccess> file(newLmFileAccess("io"));
            file->setPath(image.c_str());
            ASSERT_NE(file->open(kLmModeRead), 0);
            CorrelationRecord record;
            record.width = kWidth;
            record.height = kHeight;
            ASSERT_EQ(readGeoTiff(*file, record), 1) << name;
            file->close();
            EXPECT_NEAR(record.insertionX, corner->first, 1e-9) << name << bigEndian;
            EXPECT_NEAR(record.insertionY, corner->second, 1e-9) << name << bigEndian;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(GeoTiffTools, TheirCornersAgreeWithTheWorldFilesWeWrite) {
    ASSERT_TRUE(hasTools({"listgeo", "geotifcp"})) << "the GeoTIFF tools are missing";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("world_tools_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string plain = (folder / "plain.tif").string();
    const std::string placed = (folder / "placed.tif").string();
    const std::string world = (folder / "plain.tfw").string();
    const std::string keys = (folder / "keys.geo").string();
    writeGrayTiff(plain, false);
    std::ofstream(keys) << geoText("");
    for (const double rotation : {0.0, 30.0}) {
        CorrelationRecord record;
        record.width = kWidth;
        record.height = kHeight;
        record.insertionX = 995;
        record.insertionY = 1985;
        record.densityX = 2;
        record.densityY = 4;
        record.rotation = rotation;
        ASSERT_EQ(writeWorldFile(world, record), 1);
        run("geotifcp -g '" + keys + "' -e '" + world + "' '" + plain + "' '" + placed +
            "' 2>/dev/null");
        const std::string listing = run("listgeo '" + placed + "' 2>/dev/null");
        const auto corner = lowerLeftOf(listing);
        ASSERT_TRUE(corner) << rotation;
        // The tool prints three decimals.
        EXPECT_NEAR(corner->first, record.insertionX, 5e-4) << rotation;
        EXPECT_NEAR(corner->second, record.insertionY, 5e-4) << rotation;
        std::filesystem::remove(placed);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace palcorr
