/*
 * Answers the numbered commands by which a caller lists, reads and writes where an image lies,
 * from three kinds of source: image file, resource file and world file. Public get and set refuse
 * null arguments and catch exhausted memory, then dispatch to private handlers that choose a
 * reader or writer by source name and format. Commands build on each other through the context's
 * members: the format name must precede listing, reading and writing, and listing the present
 * sources leaves the tag flags and paths that later reads use. The analyzer hands out the
 * contexts.
 */
#include "correlation/plugin/correlation_context.h"

#include <new>

#include "correlation/sources/geospot_header.h"
#include "correlation/sources/geotiff.h"
#include "correlation/sources/orientation_code.h"
#include "correlation/sources/overlay_trailer.h"
#include "correlation/sources/resource_file.h"
#include "correlation/sources/resource_path.h"
#include "correlation/sources/settings.h"
#include "correlation/sources/world_file.h"
#include "platform/system/ascii.h"
#include "platform/system/key_store.h"
#include "raster/image/file_access.h"

namespace palcorr {

namespace {

constexpr std::string_view kTiffFormat = "TIFF";
constexpr std::string_view kRlcFormat = "RLC";
constexpr std::string_view kGeoSpotFormat = "GeoSPOT";
/// The short form of resource files, which cannot be written without asking.
constexpr int32_t kShortResourceKind = 1;

bool isOverlayFormat(std::string_view formatName) {
    return formatName == "RLC" || formatName == "IG4" || formatName == "IGS";
}

// Sources are known by their loaded text, not by number, so a caller must hand back a name exactly
// as a listing gave it.
bool isSource(std::string_view name, int32_t textId) {
    return name == loadText(textId);
}

ResourcePlaces configuredResourcePlaces() {
    const platform::KeyStore& store = platform::KeyStore::user();
    return {resourceDirectory(store), resourceSearchOrder(store)};
}

}  // namespace

// A null file is allowed: open then answers 0, while sources that work by path stay within reach.
CorrelationContext::CorrelationContext(LmFileAccess* file) : m_file(file) {}

CorrelationContext::~CorrelationContext() = default;

int32_t CorrelationContext::open(int32_t mode) {
    if (m_file == nullptr || m_file->open(mode) == 0) return 0;
    m_file->seek(0, kLmSeekStart);
    return 1;
}

void CorrelationContext::close() {
    if (m_file != nullptr) m_file->close();
}

// The path reported by the file access wins; the one set by command 65003 steps in when there is
// no file access or it has no path. Finding files to read goes through here, while write paths
// start from the command's path.
std::string CorrelationContext::fileName() const {
    const char* path = m_file != nullptr ? m_file->path() : nullptr;
    return path != nullptr ? std::string(path) : m_imagePath;
}

int32_t CorrelationContext::get(int32_t command, void* argument) {
    if (argument == nullptr) return 0;
    // Running out of memory fails the command, as every reader and writer says.
    try {
        return runGet(command, argument);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CorrelationContext::set(int32_t command, void* argument) {
    if (argument == nullptr) return 0;
    try {
        return runSet(command, argument);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The argument carries no type, so each cast must match the command table in the header. Commands
// that depend on the image format answer 0 until a format name has been given.
int32_t CorrelationContext::runGet(int32_t command, void* argument) {
    switch (command) {
        case kCommandFormatName:
            m_formatName = static_cast<const char*>(argument);
            return 1;
        // The caller passes the address of a list pointer, which is set to the context's own list;
        // the same number in runSet takes a list to append to.
        case kCommandSources:
            if (m_formatName.empty()) return 0;
            return listPresentSources(static_cast<std::vector<std::string>**>(argument));
        case kCommandCorrelation:
            if (m_formatName.empty()) return 0;
            return readCorrelation(*static_cast<CorrelationRecord*>(argument));
        case kCommandImagePath:
            m_imagePath = static_cast<const char*>(argument);
            return 1;
        case kGetEntryNames:
            if (m_formatName.empty()) return 0;
            return listEntryNames(*static_cast<std::vector<std::string>*>(argument));
        default:
            return 0;
    }
}

int32_t CorrelationContext::runSet(int32_t command, void* argument) {
    switch (command) {
        case kSetOption256:
            m_option256 = *static_cast<const int32_t*>(argument);
            return 1;
        case kSetOption257:
            m_option257 = *static_cast<const int32_t*>(argument);
            return 1;
        case kCommandFormatName:
            m_formatName = static_cast<const char*>(argument);
            return 1;
        case kCommandSources:
            if (m_formatName.empty()) return 0;
            return listWritableSources(*static_cast<std::vector<std::string>*>(argument));
        case kCommandCorrelation:
            if (m_formatName.empty()) return 0;
            return writeCorrelation(*static_cast<CorrelationRecord*>(argument));
        case kCommandImagePath:
            m_imagePath = static_cast<const char*>(argument);
            return 1;
        case kSetSourcePath:
            return sourcePath(*static_cast<std::string*>(argument));
        case kSetCanWriteQuietly:
            if (m_formatName.empty()) return 0;
            return canWriteQuietly(*static_cast<const CorrelationRecord*>(argument));
        default:
            return 0;
    }
}

// Besides listing, this prepares reading: it records which TIFF tags exist and where the resource
// and world files lie. Until it has run, the tag flags are 0 and reading a TIFF's image file
// source fails. The list handed out belongs to the context and must not be freed or used after it.
int32_t CorrelationContext::listPresentSources(std::vector<std::string>** list) {
    *list = &m_sources;
    bool inImage = false;
    if (m_formatName == kTiffFormat && m_file != nullptr) {
        TiffCorrelationTags tags;
        findTiffCorrelationTags(*m_file, tags);
        m_hasGeoTiffTags = tags.hasGeoTiffTags;
        m_hasPrivateDirectory = tags.hasPrivateDirectory;
        inImage = tags.hasGeoTiffTags != 0 || tags.hasPrivateDirectory != 0;
    } else if (isOverlayFormat(m_formatName) && m_file != nullptr) {
        inImage = overlayPresent(*m_file) != 0;
    } else if (m_formatName == kGeoSpotFormat) {
        inImage = geoSpotPresent(fileName()) != 0;
    }
    if (inImage) m_sources.emplace_back(loadText(kTextImageFile));

    // The path is kept even when no file is found there; a later read uses it without searching
    // again.
    m_resourcePath = resourcePathForReading(fileName(), configuredResourcePlaces());
    if (resourcePresent(m_resourcePath)) m_sources.emplace_back(loadText(kTextResourceFile));

    m_worldPath = worldPathForReading(fileName(), m_formatName);
    // A world file counts as present when its numbers can be read, not merely when it exists.
    if (readWorldNumbers(m_worldPath)) m_sources.emplace_back(loadText(kTextWorldFile));
    return 1;
}

int32_t CorrelationContext::readCorrelation(CorrelationRecord& record) {
    // Cleared first, so a record used for an earlier read does not carry its boundary count into a
    // source without boundaries.
    record.boundaryCount = 0;
    if (isSource(record.sourceName, kTextImageFile)) {
        if (m_formatName == kGeoSpotFormat) return readGeoSpot(fileName(), record);
        if (isOverlayFormat(m_formatName) && m_file != nullptr) {
            return readOverlay(*m_file, m_formatName, m_imagePath, record, m_boundaries);
        }
        if (m_formatName != kTiffFormat || m_file == nullptr) return 0;
        // GeoTIFF tags win when an image has both; the private directory is read in their absence.
        if (m_hasGeoTiffTags != 0) return readGeoTiff(*m_file, record);
        if (m_hasPrivateDirectory != 0) return readPrivateDirectory(*m_file, m_imagePath, record);
        return 0;
    }
    if (isSource(record.sourceName, kTextResourceFile)) {
        // An image whose orientation cannot be read keeps code 0: its resource file is still
        // read, without the stored quarter turns.
        int32_t code = 0;
        if (m_file != nullptr) orientationCode(*m_file, m_formatName, code);
        return readResourceFile(m_resourcePath, m_imagePath, code, record, m_boundaries);
    }
    if (isSource(record.sourceName, kTextWorldFile)) return readWorldFile(m_worldPath, record);
    return 0;
}

// The list serves both ways: its first string names the source on entry, and the entry names
// replace it. The source is copied before the clear, which would destroy it.
int32_t CorrelationContext::listEntryNames(std::vector<std::string>& names) {
    const std::string source = names.empty() ? std::string() : names.front();
    names.clear();
    if (isSource(source, kTextImageFile) && isOverlayFormat(m_formatName) && m_file != nullptr) {
        return listOverlayNames(*m_file, m_formatName, names);
    }
    if (isSource(source, kTextImageFile) && m_formatName == kTiffFormat && m_file != nullptr) {
        return listTiffNames(*m_file, m_hasGeoTiffTags, names);
    }
    if (isSource(source, kTextResourceFile)) return listResourceNames(m_resourcePath, names);
    // A source without named entries, such as a world file, is a success with an empty list, and
    // so is an unknown name.
    return 1;
}

int32_t CorrelationContext::listWritableSources(std::vector<std::string>& list) const {
    if (m_formatName == kRlcFormat) list.emplace_back(loadText(kTextImageFile));
    list.emplace_back(loadText(kTextResourceFile));
    list.emplace_back(loadText(kTextWorldFile));
    return 1;
}

// Target paths derive from the image path of command 65003, not from the file access, so that
// command must come before writing to a resource or world file.
int32_t CorrelationContext::writeCorrelation(CorrelationRecord& record) {
    if (isSource(record.sourceName, kTextImageFile)) {
        if (m_formatName != kRlcFormat || m_file == nullptr) return 0;
        return writeOverlay(*m_file, m_imagePath, record);
    }
    if (isSource(record.sourceName, kTextResourceFile)) {
        // Remembered, so that a following read takes up the file just written.
        m_resourcePath = resourcePathForWriting(m_imagePath, configuredResourcePlaces());
        return writeResourceFile(m_resourcePath, record);
    }
    if (isSource(record.sourceName, kTextWorldFile)) {
        m_worldPath = worldPathForWriting(m_imagePath, m_formatName);
        return writeWorldFile(m_worldPath, record);
    }
    return 0;
}

// Finds resource and world paths through the same functions as writeCorrelation, but leaves the
// stored paths alone, so asking does not redirect the next read.
int32_t CorrelationContext::sourcePath(std::string& source) const {
    if (isSource(source, kTextImageFile)) {
        source = m_imagePath;
        return 1;
    }
    if (isSource(source, kTextResourceFile)) {
        source = resourcePathForWriting(m_imagePath, configuredResourcePlaces());
        return 1;
    }
    if (isSource(source, kTextWorldFile)) {
        source = worldPathForWriting(m_imagePath, m_formatName);
        return 1;
    }
    return 0;
}

// A resource file of kind 1 answers 0, one of kind 0 answers 1. A world file and an unknown name
// both reach the last 0, so a caller cannot tell those two apart.
int32_t CorrelationContext::canWriteQuietly(const CorrelationRecord& record) const {
    if (isSource(record.sourceName, kTextImageFile)) return m_formatName == kRlcFormat ? 0 : 1;
    if (isSource(record.sourceName, kTextResourceFile)) {
        return record.kind == kShortResourceKind ? 0 : 1;
    }
    return 0;
}

int32_t CorrelationAnalyzer::serviceLevel(const char* serviceName) const {
    if (serviceName == nullptr) return 0;
    return std::string_view(serviceName) == kCorrelationService ? kCorrelationServiceLevel : 0;
}

CorrelationContext* CorrelationAnalyzer::newContext(LmFileAccess* file) const {
    return new (std::nothrow) CorrelationContext(file);
}

CorrelationContext* CorrelationAnalyzer::newSecondContext(LmFileAccess* file) const {
    return newContext(file);
}

// The number equals the context's source listing command, but the argument is a plain list. If
// memory runs out midway, names already added stay in the list although the answer is 0.
int32_t CorrelationAnalyzer::command(int32_t command, void* argument) const {
    if (command != kAnalyzerSourceNames || argument == nullptr) return 0;
    auto& names = *static_cast<std::vector<std::string>*>(argument);
    try {
        for (const int32_t id : {kTextImageFile, kTextResourceFile, kTextWorldFile}) {
            names.emplace_back(loadText(id));
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

// The file is never looked at, so no image is claimed: "TIFF" gives 0 and "Correlation" gives 2.
int32_t CorrelationAnalyzer::probe(LmFileAccess*, const char* formatName) {
    return serviceLevel(formatName);
}

const char* CorrelationAnalyzer::vendor() const {
    return "Strenly";
}

const char* CorrelationAnalyzer::description() const {
    return "Image Correlation";
}

const char* CorrelationAnalyzer::notice() const {
    return "Reads and writes where raster images lie in drawing space.";
}

}  // namespace palcorr
