// An image file of one raster format, as the build's definition FUZZ_RASTER_FORMAT names it: opened
// by the raster library in that format, every row read, and written back out by the format's own
// writer.

#include <memory>
#include <string>

#include "raster/filters/filter.h"
#include "raster/image/color_library.h"
#include "raster/image/color_space.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/instance.h"
#include "tests/fuzz/support/fuzz_case.h"

namespace {

constexpr const char* kFormat = FUZZ_RASTER_FORMAT;
/// As the damaged-file campaign gives the library.
constexpr uint64_t kBudget = uint64_t{32} << 20;

/// The library for the whole run: its format modules stay loaded, as the coverage of their code
/// is counted in them.
class RasterLibrary {
public:
    RasterLibrary() {
        csInit();
        lmEnter(kBudget, 0, 1);
    }
    ~RasterLibrary() {
        lmExit();
        csExit();
    }
    RasterLibrary(const RasterLibrary&) = delete;
    RasterLibrary& operator=(const RasterLibrary&) = delete;
};

std::unique_ptr<LmFileDesc> openForReading(const std::string& path) {
    std::unique_ptr<LmFileDesc> file(lmFileDescConstructor2(path.c_str(), kFormat, kLmModeRead));
    if (!file || !file->isOpen()) return nullptr;
    return file;
}

bool readEveryRow(const std::string& path) {
    const std::unique_ptr<LmFileDesc> file = openForReading(path);
    if (!file) return false;
    const std::unique_ptr<Lmf> filter(file->makeFilter(LmSize(0, 0)));
    if (!filter) return false;
    for (int32_t row = 0; row < filter->size().height; ++row) filter->getNextRow();
    return true;
}

void writeBack(const std::string& path) {
    const std::unique_ptr<LmFileDesc> from = openForReading(path);
    if (!from) return;
    std::unique_ptr<Lmf> filter(from->makeFilter(LmSize(0, 0)));
    const std::string target = fuzz::outputPath("written-back.image");
    std::unique_ptr<LmFileDesc> to(lmFileDescConstructor2(target.c_str(), kFormat, kLmModeWrite));
    if (!filter || !to || !to->isOpen() || !to->setFormat(*filter)) return;
    // The write deletes the filter.
    to->write(filter.release(), 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    static const RasterLibrary library;
    const std::string path = fuzz::writeInput(data, size, "case.image");
    if (readEveryRow(path)) writeBack(path);
    return 0;
}
