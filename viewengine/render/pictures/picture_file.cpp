/*
 * Serves plot files and slides alike: it opens and identifies their files, prepares the device for
 * a draw, paces the abort polls and hands out bytes from blocks of the file.
 */
#include "viewengine/render/pictures/picture_file.h"

#include "viewengine/include/display_list.h"
#include "viewengine/model/files/file_search.h"
#include "viewengine/model/fixed_text.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/drawing/render_globals.h"

namespace tarvos {
namespace {

constexpr size_t kIdentifiedBytes = 128;
constexpr uint64_t kBlockSize = 65536;
constexpr int kCommandsPerPoll = 256;

}  // namespace

bool PictureFile::load(ViewType pictureType, const char* name, uintptr_t value) {
    type = pictureType;
    file = openForReading(orEmpty(name));
    // Taken from the opened file, not from `name`, so a reopening uses the path that was found.
    fileName = file.path();
    callerValue = value;
    return file.isOpen();
}

int getPictureFileName(const PictureFile* picture, char* buffer) {
    if (!picture) return DWG_ERR_ARGUMENT;
    copyText(buffer, DWG_MAX_PATH, picture->fileName);
    return DWG_OK;
}

int identifyPicture(const char* name, bool (*isOfKind)(std::string_view start)) {
    FileWindow file = openForReading(orEmpty(name));
    if (!file.isOpen()) return DWG_FAILED;
    return isOfKind(platform::asText(file.start(kIdentifiedBytes)));
}

void beginPictureDraw(ViewRecord& view) {
    DevRecord* dev = view.dev;
    if (dev->driverId == DEV_DRIVER_DISPLAY_LIST) {
        devSetViewHandle(dev, &view);
        devUpdateDLMaps(dev);
    }
    viewBindDevMap(&view);
    dev->ops.setViewHandle(dev, 0);
    dev->ops.begin(dev);
    clipToMap(view);
}

bool isAbortPollDue() {
    static int counter = 0;
    if (!renderGlobals().abortHandler) return false;
    // One counter serves all pictures and moves only while a handler is set. The 256th call
    // answers true, then the 512th.
    counter = (counter + 1) % kCommandsPerPoll;
    return counter == 0;
}

void ByteSupply::refill() {
    if (m_offset >= m_file.size()) return;
    m_unread = m_file.bytesAt(m_offset, std::min(kBlockSize, m_file.size() - m_offset));
    // A block may be shorter than asked for, so the offset moves by what came. An empty one moves
    // it to the end, which makes a failed read look like the end of the file instead of being
    // retried forever.
    m_offset = m_unread.empty() ? m_file.size() : m_offset + m_unread.size();
}

}  // namespace tarvos
