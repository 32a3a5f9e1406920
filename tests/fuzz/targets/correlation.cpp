// A side file that places an image: read as a world file, a GeoSPOT header, a resource file of
// either kind, an overlay trailer and GeoTIFF tags, and each placement that it gives written
// back out as a world file and a resource file.

#include <memory>
#include <string>
#include <vector>

#include "correlation/record/correlation_record.h"
#include "correlation/sources/geospot_header.h"
#include "correlation/sources/geotiff.h"
#include "correlation/sources/overlay_trailer.h"
#include "correlation/sources/resource_file.h"
#include "correlation/sources/world_file.h"
#include "raster/image/file_access.h"
#include "tests/fuzz/support/fuzz_case.h"

namespace {

using palcorr::CorrelationRecord;

/// An image of the height that the damaged-file campaign gives its side files.
constexpr int32_t kImageHeight = 20;
/// The orientation code under which a resource file keeps its quarter turns.
constexpr int32_t kKeepsQuarterTurns = 4;

CorrelationRecord freshRecord() {
    CorrelationRecord record;
    record.height = kImageHeight;
    return record;
}

void writeBack(const CorrelationRecord& record) {
    palcorr::writeWorldFile(fuzz::outputPath("written-back.tfw"), record);
    palcorr::writeResourceFile(fuzz::outputPath("written-back.res"), record);
}

void readWorldAndHeader(const std::string& path) {
    CorrelationRecord world = freshRecord();
    if (palcorr::readWorldFile(path, world)) writeBack(world);
    // The header of "case.bil" is "case.hdr", the input.
    const std::string image = path.substr(0, path.size() - 4) + ".bil";
    CorrelationRecord header = freshRecord();
    if (palcorr::readGeoSpot(image, header)) writeBack(header);
}

void readResource(const std::string& path) {
    std::vector<std::string> names;
    palcorr::listResourceNames(path, names);
    for (const int32_t orientation : {0, kKeepsQuarterTurns}) {
        CorrelationRecord record = freshRecord();
        std::vector<palcorr::BoundaryEntry> boundaries;
        if (palcorr::readResourceFile(path, "", orientation, record, boundaries)) {
            writeBack(record);
        }
    }
    for (const std::string& name : names) {
        CorrelationRecord record = freshRecord();
        record.entryName = name;
        std::vector<palcorr::BoundaryEntry> boundaries;
        palcorr::readResourceFile(path, "", 0, record, boundaries);
    }
}

void readOverlay(LmFileAccess& file) {
    for (const char* format : {"IGS", "RLC"}) {
        std::vector<std::string> names;
        palcorr::listOverlayNames(file, format, names);
        names.push_back("");
        for (const std::string& name : names) {
            CorrelationRecord record = freshRecord();
            record.entryName = name;
            std::vector<palcorr::BoundaryEntry> boundaries;
            palcorr::readOverlay(file, format, "", record, boundaries);
        }
    }
}

void readTiffTags(LmFileAccess& file) {
    palcorr::TiffCorrelationTags tags;
    const int32_t hasTags = palcorr::findTiffCorrelationTags(file, tags);
    std::vector<std::string> names;
    palcorr::listTiffNames(file, hasTags, names);
    CorrelationRecord privateRecord = freshRecord();
    palcorr::readPrivateDirectory(file, "", privateRecord);
    CorrelationRecord record = freshRecord();
    if (palcorr::readGeoTiff(file, record)) writeBack(record);
}

void readInsideTheImage(const std::string& path) {
    const std::unique_ptr<LmFileAccess> file(newLmFileAccess("io"));
    file->setPath(path.c_str());
    if (file->open(kLmModeRead) == 0) return;
    readOverlay(*file);
    readTiffTags(*file);
    file->close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    const std::string path = fuzz::writeInput(data, size, "case.hdr");
    readWorldAndHeader(path);
    readResource(path);
    readInsideTheImage(path);
    return 0;
}
