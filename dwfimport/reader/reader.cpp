/*
 * Drives the toolkit's ZT_File over a VecloadStream and gives the object actions what they share:
 * colours, coordinates and attributes. The constructor hangs the static stream functions on the
 * file and stores the reader as its user data, through which they find their way back. readStream
 * then pulls objects one by one until one fails, a stop is requested or the end is reached, and
 * returns whether the end was seen. After a stop, a later call goes on from that place.
 */
#include "dwfimport/reader/reader.h"

#include <cstring>

#include "database/include/entity.h"
#include "dwfimport/reader/colors.h"
#include "dwfimport/reader/stream.h"
#include "platform/system/paths.h"

namespace {

/// Where images go unless the caller names a folder: ours, in the user's cache.
constexpr char kImageFolderName[] = "dwf-images";

// The cast is right only because the constructor stores a VecloadReader pointer; user data of
// another type would break open, close and read.
VecloadReader& readerOf(ZT_File& file) {
    return *static_cast<VecloadReader*>(file.stream_user_data());
}

}  // namespace

VecloadReader::VecloadReader(VecloadStream* stream)
    : m_stream(stream),
      m_imageDirectory(platform::joinPath(platform::cacheFolder(), kImageFolderName)) {
    m_file.set_stream_open_action(streamOpen);
    m_file.set_stream_close_action(streamClose);
    m_file.set_stream_read_action(streamRead);
    m_file.set_stream_seek_action(streamSeek);
    installActions();
    m_file.set_stream_user_data(this);
    resetColors();
}

// Destroying m_file closes a toolkit file that is still open, and that calls close on m_stream, so
// the stream must outlive the reader.
VecloadReader::~VecloadReader() = default;

CStatus* VecloadReader::status() {
    static CStatus word = 0;
    return &word;
}

void VecloadReader::setImageDirectory(const std::string& directory) {
    if (directory == m_imageDirectory) return;
    m_imageDirectory = directory;
    m_directoryCreated = false;
}

ZT_Result VecloadReader::streamOpen(ZT_File& file) {
    return readerOf(file).m_stream->open() ? Success : User_Failure;
}

ZT_Result VecloadReader::streamClose(ZT_File& file) {
    return readerOf(file).m_stream->close() ? Success : User_Failure;
}

ZT_Result VecloadReader::streamRead(ZT_File& file, int wanted, int& delivered, void* buffer) {
    uint32_t count = 0;
    const bool isRead = readerOf(file).m_stream->read(buffer, static_cast<uint32_t>(wanted), count);
    delivered = static_cast<int>(count);
    return isRead ? Success : User_Failure;
}

ZT_Result VecloadReader::streamSeek(ZT_File&, int, int& moved) {
    moved = 0;
    return Not_Implemented;
}

void VecloadReader::resetColors() {
    // The resize cuts off whatever a longer map had added, and the loop makes index i stand for
    // standard colour i again.
    m_colorIndexMap.resize(kStandardColorCount);
    const auto& colors = standardColors();
    for (int i = 0; i < kStandardColorCount; ++i) {
        m_colorIndexMap[i] = static_cast<uint16_t>(i);
        m_palette[i].blue = colors[i].blue;
        m_palette[i].green = colors[i].green;
        m_palette[i].red = colors[i].red;
    }
}

bool VecloadReader::readStream() {
    *status() = 0;
    if (!isResuming()) resetColors();
    *status() = 0;
    // Opening again would empty the toolkit file's buffer and lose the bytes already read ahead,
    // so a call after a stop must skip it.
    if (!m_opened) {
        m_file.set_file_mode(ZT_File::File_Read);
        if (m_file.open() != Success) return false;
        m_opened = true;
    }
    processObjects();
    return m_endSeen;
}

void VecloadReader::processObjects() {
    *status() = 0;
    m_stopRequested = false;
    // The flag is tested before the next object is asked for, so after a stop that object is still
    // unread and a later call begins with it.
    while (!m_stopRequested && m_file.process_next_object() == Success) {
    }
}

bool VecloadReader::validateStream() {
    if (m_headerSeen) return true;
    if (!m_stream) {
        *status() = makeStatus(StatusCategory::kTranslation, kTranslationNoStream);
        return false;
    }
    m_file.set_file_mode(ZT_File::File_Read);
    if (m_file.open() != Success) return false;
    // The first step after open reads just the header; a stream that does not begin as a DWF fails
    // there and ends the loop.
    while (!m_headerSeen && m_file.process_next_object() == Success) {
    }
    return m_headerSeen;
}

KxGePoint3d VecloadReader::transformPoint(int32_t x, int32_t y) const {
    // Until the units are known the coordinates pass through unchanged: (5, 7) becomes (5, 7, 0).
    if (!m_unitsKnown) return {static_cast<double>(x), static_cast<double>(y), 0};
    const ZT_Point_3D point = m_units.transform({x, y});
    return {point.m_x, point.m_y, point.m_z};
}

KxGePoint3dArray VecloadReader::transformPoints(const ZT_Point_Set& points) const {
    KxGePoint3dArray result;
    result.setPhysicalLength(points.count());
    for (int i = 0; i < points.count(); ++i) {
        result.append(transformPoint(points.points()[i].m_x, points.points()[i].m_y));
    }
    return result;
}

// Falls back on the nearest standard colour for a colour set by RGB, which the toolkit file stores
// with index -1.
uint16_t VecloadReader::entityColor() const {
    const ZT_Color& color = m_file.rendition().m_color;
    const uint16_t nearest = nearestStandardColor(
        ZT_Color::red(color.m_rgb), ZT_Color::green(color.m_rgb), ZT_Color::blue(color.m_rgb));
    // An RGB colour is a standard colour already; so is one whose index the map lacks.
    if (color.m_index < 0) return nearest;
    if (static_cast<std::size_t>(color.m_index) >= m_colorIndexMap.size()) return nearest;
    return m_colorIndexMap[static_cast<std::size_t>(color.m_index)];
}

void VecloadReader::applyAttributes(KxDbEntity& entity) {
    const ZT_Rendition& rendition = m_file.rendition();
    entity.setColorIndex(entityColor());
    entity.setVisibility(rendition.m_visibility ? KxDb::kVisible : KxDb::kInvisible);
    // Each entity overwrites the last URL, so takePendingUrl must be called before the next
    // applyAttributes or the link is lost.
    m_pendingUrl = rendition.m_url.ascii();
}

// The reader's own operations build nothing.

bool VecloadReader::appendPoint(std::unique_ptr<KxDbPoint>&) {
    return true;
}
bool VecloadReader::append2dPolyline(std::unique_ptr<KxDb2dPolyline>&) {
    return true;
}
bool VecloadReader::appendLightweightPolyline(std::unique_ptr<KxDbPolyline>&) {
    return true;
}
bool VecloadReader::appendEllipse(std::unique_ptr<KxDbEllipse>&) {
    return true;
}
bool VecloadReader::appendText(std::unique_ptr<KxDbText>&) {
    return true;
}
bool VecloadReader::addActiveViewport(std::unique_ptr<KxDbViewportTableRecord>&) {
    return true;
}
bool VecloadReader::addViewRecord(std::unique_ptr<KxDbViewTableRecord>&) {
    return true;
}
bool VecloadReader::addLayerRecord(std::unique_ptr<KxDbLayerTableRecord>&) {
    return true;
}
bool VecloadReader::addTextStyleRecord(std::unique_ptr<KxDbTextStyleTableRecord>&) {
    return true;
}
bool VecloadReader::setTransform(const KxGeMatrix3d&) {
    return true;
}
// The hatch comes by value and so ends with this call; the operations that take a reference leave
// their object with the caller.
bool VecloadReader::setFillTemplate(std::unique_ptr<KxDbHatch>) {
    return true;
}
bool VecloadReader::addImageDefinition(std::unique_ptr<KxDbRasterImageDef>&) {
    return true;
}
bool VecloadReader::addImage(const KxGePoint3d&, const KxGeVector3d&, const KxGeVector3d&) {
    return true;
}
