#include "tests/damaged/tests/raster_files.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/system/bytes.h"
#include "raster/filters/filter.h"
#include "raster/image/color_library.h"
#include "raster/image/color_space.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/instance.h"

namespace test {
namespace {

constexpr int32_t kWidth = 48;
constexpr int32_t kHeight = 33;
constexpr uint64_t kBudget = uint64_t{32} << 20;

/// The library for the length of one reading or writing. The raster image module of the drawings
/// may use it too: it stops when its last user lets go.
class RasterLibrary {
public:
    RasterLibrary() {
        if (!csRep) csInit();
        lmEnter(kBudget, 0, 1);
    }
    ~RasterLibrary() {
        if (lmRep && --lmRep->useCount() > 0) return;
        lmExit();
        csExit();
    }
    RasterLibrary(const RasterLibrary&) = delete;
    RasterLibrary& operator=(const RasterLibrary&) = delete;
};

}  // namespace

std::string sourceBitmap(bool oneBit) {
    const int32_t bits = oneBit ? 1 : 24;
    const int32_t rowBytes = (kWidth * bits + 31) / 32 * 4;
    const int32_t paletteBytes = oneBit ? 8 : 0;
    const int32_t offset = 14 + 40 + paletteBytes;
    platform::Bytes bytes;
    platform::appendLittle<uint16_t>(bytes, 0x4D42);
    platform::appendLittle<uint32_t>(bytes, static_cast<uint32_t>(offset + rowBytes * kHeight));
    platform::appendLittle<uint32_t>(bytes, 0);
    platform::appendLittle<uint32_t>(bytes, static_cast<uint32_t>(offset));
    platform::appendLittle<uint32_t>(bytes, 40);
    platform::appendLittle<int32_t>(bytes, kWidth);
    platform::appendLittle<int32_t>(bytes, kHeight);
    platform::appendLittle<uint16_t>(bytes, 1);
    platform::appendLittle<uint16_t>(bytes, static_cast<uint16_t>(bits));
    for (int field = 0; field < 6; ++field) platform::appendLittle<uint32_t>(bytes, 0);
    if (oneBit) {
        for (const uint32_t colour : {0x000000u, 0xFFFFFFu}) {
            platform::appendLittle<uint32_t>(bytes, colour);
        }
    }
    for (int32_t y = 0; y < kHeight; ++y) {
        std::vector<uint8_t> row(static_cast<size_t>(rowBytes), 0);
        for (int32_t x = 0; x < kWidth; ++x) {
            const auto level = static_cast<uint8_t>(x * 5 + y * 7 + (x * y) % 11);
            if (oneBit) {
                if ((x / 4 + y / 3) % 2 == 0 || x == y) row[x / 8] |= 0x80 >> (x % 8);
                continue;
            }
            row[x * 3] = level;
            row[x * 3 + 1] = static_cast<uint8_t>(255 - level);
            row[x * 3 + 2] = static_cast<uint8_t>(x * 3);
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return {bytes.begin(), bytes.end()};
}

namespace {

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// The compression of each sample: the library's own codecs where the format has them.
const char* compressionOf(const std::string& format) {
    if (format == kTiffFormat) return "MACPAINT PACKBITS";
    return nullptr;
}

}  // namespace

std::string rasterSample(const char* format, const std::filesystem::path& folder) {
    const bool oneBit = std::string(format) == kCalsFormat;
    const std::filesystem::path source = folder / "source.bmp";
    const std::filesystem::path target = folder / "sample.image";
    std::ofstream(source, std::ios::binary) << sourceBitmap(oneBit);
    if (!writeRaster(source, format, target)) return {};
    return contentOf(target);
}

bool writeRaster(const std::string& source, const char* format, const std::string& target) {
    RasterLibrary library;
    std::unique_ptr<LmFileDesc> from(lmFileDescConstructor2(source.c_str(), nullptr, kLmModeRead));
    std::unique_ptr<LmFileDesc> to(lmFileDescConstructor2(target.c_str(), format, kLmModeWrite));
    if (!from->isOpen() || !to->isOpen()) return false;
    Lmf* filter = from->makeFilter(LmSize(0, 0));
    if (!filter || !to->setFormat(*filter)) {
        delete filter;
        return false;
    }
    const char* compression = compressionOf(format);
    if (compression) to->setCompression(compression);
    return to->write(filter, 0) == 1;
}

bool readRaster(const std::string& path) {
    RasterLibrary library;
    std::unique_ptr<LmFileDesc> file(lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
    if (!file->isOpen()) return false;
    std::unique_ptr<Lmf> filter(file->makeFilter(LmSize(0, 0)));
    if (!filter) return false;
    for (int32_t row = 0; row < filter->size().height; ++row) filter->getNextRow();
    return true;
}

}  // namespace test
