/*
 * Starts and stops the raster library around a test and turns what its descriptors and filters
 * deliver into plain vectors that tests can compare. The print callback appends each message to
 * one list shared by the whole process, and takeReports empties it, so two sessions must not
 * overlap. readPicture pulls rows from a file's filter into a Picture, which coloursOf and alphaOf
 * then unpack pixel by pixel. convertFile feeds the filter of one descriptor to another that
 * writes. Both need a live session.
 */
#include "raster/plugins/tests/raster_session.h"

#include <memory>

#include "raster/filters/filter.h"
#include "raster/image/color_library.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/instance.h"

namespace test {
namespace {

std::vector<std::string>& reports() {
    static std::vector<std::string> kept;
    return kept;
}

int32_t keepReport(const char* text) {
    reports().emplace_back(text);
    return 1;
}

struct DescriptorRelease {
    void operator()(LmFileDesc* descriptor) const { delete descriptor; }
};

}  // namespace

// csRep is used only after csInit, and the callback is set before lmEnter so that messages from
// there reach keepReport too. Clearing the list last drops them, along with whatever an earlier
// session left.
RasterSession::RasterSession(uint64_t budget) {
    csInit();
    csRep->setPrintCallback(keepReport);
    lmEnter(budget, 0, 1);
    reports().clear();
}

RasterSession::~RasterSession() {
    lmExit();
    csExit();
}

std::vector<std::string> RasterSession::takeReports() {
    std::vector<std::string> taken;
    taken.swap(reports());
    return taken;
}

Picture readPicture(const std::string& path, bool& opened, const char* format) {
    Picture picture;
    std::unique_ptr<LmFileDesc, DescriptorRelease> file(
        lmFileDescConstructor2(path.c_str(), format, kLmModeRead));
    opened = file && file->isOpen();
    if (!opened) return picture;
    std::unique_ptr<Lmf> filter(file->makeFilter(LmSize(0, 0)));
    if (!filter) {
        opened = false;
        return picture;
    }
    picture.width = filter->size().width;
    picture.height = filter->size().height;
    picture.type = filter->pixTyp();
    picture.kind = filter->colorSpace().kind();
    if (picture.kind == kCsPalette) {
        for (int32_t entry = 0; entry < kCsPaletteSize; ++entry) {
            const CsRgb8 colour = filter->colorSpace().paletteColor(entry);
            picture.palette.push_back({colour.red(), colour.green(), colour.blue()});
        }
    }
    const int32_t bits = picture.type.bitsPerPixel();
    // Rounds up to whole bytes: 77 pixels of 1 bit take (77 + 7) / 8 = 10. The product is 64-bit
    // so that a wide row does not overflow it.
    const auto bytes = static_cast<size_t>((int64_t{bits} * picture.width + 7) / 8);
    for (int32_t row = 0; row < picture.height; ++row) {
        const auto* data = static_cast<const uint8_t*>(filter->getNextRow());
        picture.rows.emplace_back(data, data + bytes);
    }
    return picture;
}

std::vector<Rgb> coloursOf(const Picture& picture) {
    std::vector<Rgb> colours;
    const int32_t bits = picture.type.bitsPerPixel();
    for (const auto& row : picture.rows) {
        for (int32_t x = 0; x < picture.width; ++x) {
            if (bits == 1) {
                // The leftmost pixel is the highest bit: x = 10 reads byte 1, bit 5.
                const bool black = (row[x / 8] >> (7 - x % 8)) & 1;
                const uint8_t level = black ? 0 : 255;
                colours.push_back({level, level, level});
            } else if (bits == 8) {
                const uint8_t value = row[x];
                colours.push_back(picture.kind == kCsPalette ? picture.palette[value]
                                                             : Rgb{value, value, value});
            } else {
                // A depth other than 1 or 8 is taken as four bytes a pixel, red first.
                colours.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2]});
            }
        }
    }
    return colours;
}

std::vector<uint8_t> alphaOf(const Picture& picture) {
    std::vector<uint8_t> alpha;
    for (const auto& row : picture.rows) {
        for (int32_t x = 0; x < picture.width; ++x) alpha.push_back(row[x * 4 + 3]);
    }
    return alpha;
}

bool convertFile(const std::string& from, const std::string& to, const char* format,
                 const char* compression) {
    std::unique_ptr<LmFileDesc, DescriptorRelease> source(
        lmFileDescConstructor2(from.c_str(), nullptr, kLmModeRead));
    if (!source || !source->isOpen()) return false;
    std::unique_ptr<LmFileDesc, DescriptorRelease> target(
        lmFileDescConstructor2(to.c_str(), format, kLmModeWrite));
    if (!target || !target->isOpen()) return false;
    // The paths that leave before write delete the filter themselves; once handed to write it is
    // not touched here again.
    Lmf* filter = source->makeFilter(LmSize(0, 0));
    if (!filter) return false;
    if (!target->setFormat(*filter)) {
        delete filter;
        return false;
    }
    if (compression && !target->setCompression(compression)) {
        delete filter;
        return false;
    }
    return target->write(filter, 0) == 1;
}

}  // namespace test
