#include "pxmrast/image/raster_file.h"

#include <algorithm>
#include <utility>

#include "platform/system/paths.h"
#include "raster/image/color_library.h"
#include "raster/image/color_space.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/instance.h"

namespace pxmrast {
namespace {

constexpr std::uint64_t kNoCheckpoint = 0;
constexpr std::int32_t kLoadBuiltInPlugIns = 1;
constexpr std::int32_t kBitsOfColourWithoutAlpha = 24;

/// Whether a file is an image is a question, not an error: the library's complaints about the
/// files it refuses are not passed on while one is opened.
class QuietRasterLibrary {
public:
    QuietRasterLibrary() : m_previous(csRep->setPrintCallback(ignore)) {}
    ~QuietRasterLibrary() { csRep->setPrintCallback(m_previous); }
    QuietRasterLibrary(const QuietRasterLibrary&) = delete;
    QuietRasterLibrary& operator=(const QuietRasterLibrary&) = delete;

private:
    /// Not 0: the library goes on.
    static std::int32_t ignore(const char*) { return 1; }

    CsPrintCallback m_previous;
};

void releaseDescriptor(LmFileDesc* descriptor) {
    if (descriptor && --descriptor->useCount() == 0) delete descriptor;
}

}  // namespace

void startRasterLibrary() {
    // Another module of the process may have started the library with a budget of its own: then
    // this only counts one more user.
    static const bool started = [] {
        if (!csRep) csInit();
        lmEnter(kRasterBudgetBytes, kNoCheckpoint, kLoadBuiltInPlugIns);
        return true;
    }();
    (void)started;
}

std::optional<RasterFile> RasterFile::open(const std::string& path, std::int32_t page) {
    // A pipe or a device might never end.
    if (page < 0 || !platform::isRegularFile(path)) return std::nullopt;
    startRasterLibrary();
    const QuietRasterLibrary quiet;
    RasterFile file(lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
    if (!file.m_descriptor || !file.m_descriptor->isOpen()) return std::nullopt;
    if (page >= file.pageCount()) return std::nullopt;
    // The descriptor starts on the first page.
    if (page > 0 && file.m_descriptor->setPage(page) == 0) return std::nullopt;
    if (file.width() <= 0 || file.height() <= 0) return std::nullopt;
    return file;
}

RasterFile::RasterFile(RasterFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, nullptr)) {}

RasterFile& RasterFile::operator=(RasterFile&& other) noexcept {
    if (this != &other) {
        release();
        m_descriptor = std::exchange(other.m_descriptor, nullptr);
    }
    return *this;
}

RasterFile::~RasterFile() {
    release();
}

void RasterFile::release() {
    releaseDescriptor(std::exchange(m_descriptor, nullptr));
}

std::int32_t RasterFile::width() const {
    return m_descriptor->size().width;
}

std::int32_t RasterFile::height() const {
    return m_descriptor->size().height;
}

std::int32_t RasterFile::pageCount() const {
    return std::max(1, m_descriptor->pageCount());
}

std::int32_t RasterFile::bitsPerPixel() const {
    const LmPixTyp& type = m_descriptor->pixelType();
    // The library keeps colour in 32 bits; the fourth byte carries nothing without alpha.
    if (type == LmPixTyp(LmPixTyp::Rgb)) return kBitsOfColourWithoutAlpha;
    return type.bitsPerPixel();
}

std::optional<PaletteBytes> RasterFile::palette() const {
    const CsSpace& space = m_descriptor->colorSpace();
    if (!space.isPalette() || space.isBitonal()) return std::nullopt;
    PaletteBytes bytes{};
    const std::int32_t first = std::max(0, space.firstIndex());
    const std::int32_t last = std::min(first + space.entryCount(), kCsPaletteSize);
    for (std::int32_t index = first; index < last; ++index) {
        const CsRgb8 colour = space.paletteColor(index);
        bytes[3 * index] = colour.red();
        bytes[3 * index + 1] = colour.green();
        bytes[3 * index + 2] = colour.blue();
    }
    return bytes;
}

const char* RasterFile::formatName() const {
    return m_descriptor->formatName();
}

}  // namespace pxmrast
