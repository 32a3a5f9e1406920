#pragma once

// What plot files and slides have in common: a file that is read anew at every draw.

#include <string>

#include "viewengine/include/drawing.h"
#include "viewengine/include/view.h"
#include "viewengine/model/files/file_window.h"

namespace tarvos {

/// The start of a plot's or a slide's record.
struct PictureFile {
    uint16_t type = 0;  ///< ViewType
    FileWindow file;
    std::string fileName;
    uintptr_t callerValue = 0;

    /// False when the file cannot be opened.
    bool load(ViewType pictureType, const char* name, uintptr_t value);
};

/// Also for a null picture.
int getPictureFileName(const PictureFile* picture, char* buffer);

/// 1 when `isOfKind` accepts the first bytes of a file, else 0; -1 when it cannot be opened.
int identifyPicture(const char* name, bool (*isOfKind)(std::string_view start));

/// Binds the view's map to its device, begins the device and clips it to the map.
void beginPictureDraw(ViewRecord& view);

/// Counts a command of a picture, and says whether the abort handler is to be asked now.
bool isAbortPollDue();

/// The bytes of a file, one by one.
class ByteSupply {
public:
    static constexpr int kEnd = -1;

    ByteSupply(FileWindow& file, uint64_t offset) : m_file(file), m_offset(offset) {}

    int peek() {
        if (m_unread.empty()) refill();
        return m_unread.empty() ? kEnd : m_unread.front();
    }

    int next() {
        const int byte = peek();
        if (byte != kEnd) m_unread = m_unread.subspan(1);
        return byte;
    }

    bool isAtEnd() { return peek() == kEnd; }

private:
    void refill();

    FileWindow& m_file;
    uint64_t m_offset;
    platform::ByteView m_unread;
};

/// Thrown within the reader of a picture, and caught by it.
struct EndOfPicture {};

}  // namespace tarvos
