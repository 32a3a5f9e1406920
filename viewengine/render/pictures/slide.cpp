/*
 * Plays a slide file on a device through a view that can be drawn again and again. sldLoad keeps
 * the header in the record, and byte order, range and aspect are worked out from it; the drawing
 * records behind it are read afresh by a SlidePlayer at each draw. Relative records start from the
 * last point, which the view holds. After sldClose a draw fails until sldReopen has succeeded.
 */
#include "viewengine/include/slide.h"

#include <memory>
#include <vector>

#include "viewengine/include/display_list.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/files/file_search.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/drawing/render_globals.h"
#include "viewengine/render/pictures/picture_file.h"

using namespace tarvos;

namespace {

constexpr std::string_view kIdentification = "Tessary Slide";

// Byte offsets within the header. The drawing records begin at kHeaderSize.
enum HeaderOffset {
    kLevel = 18,
    kHighX = 19,
    kHighY = 21,
    kAspect = 23,
    kTestNumber = 29,
    kHeaderSize = 31
};

constexpr int kOldLevel = 1;
constexpr uint16_t kLittleEndianTestNumber = 0x1234;
constexpr double kAspectFactor = 1.333;
constexpr double kAspectUnit = 10'000'000;

/// The high byte of a record's first word.
enum RecordKind {
    // Up to here the whole word is the first x of a vector, which therefore runs from 0 to 32767.
    kLastVector = 0x7F,
    kOffsetVector = 0xFB,
    kEndOfSlide = 0xFC,
    kSolidFill = 0xFD,
    kCommonEndpointVector = 0xFE,
    kNewColour = 0xFF
};

int useCount = 0;

}  // namespace

struct SldRecord : PictureFile {
    // Zeroed first, so a byte that loading does not fill reads as 0.
    std::array<uint8_t, kHeaderSize> header{};

    template <class T>
    T field(HeaderOffset offset) const {
        return platform::loadLittle<T>(&header[offset]);
    }

    bool isOld() const { return header[kLevel] == kOldLevel; }
    // The test number is read as little-endian: bytes 34 12 give 0x1234, while 12 34 give 0x3412
    // and mark the words of the records as big-endian. An old header is not tested and counts as
    // little-endian.
    bool isBigEndian() const {
        return !isOld() && field<uint16_t>(kTestNumber) != kLittleEndianTestNumber;
    }
    Rect2 range() const {
        return {0, 0, double(field<int16_t>(kHighX)), double(field<int16_t>(kHighY))};
    }

    // An old header holds the ratio itself as a double, a later one an integer that divides
    // kAspectUnit: 8,000,000 gives 1.333 * 1.25 = 1.66625. An integer of 0 gives infinity, which
    // viewSldNew filters out.
    double aspect() const {
        return kAspectFactor *
               (isOld() ? field<double>(kAspect) : kAspectUnit / field<int32_t>(kAspect));
    }
};

namespace {

/// The last point and the colour carry over from draw to draw.
struct SlideView : ViewRecord {
    Rect2 range;
    Vec2 lastPoint;
    int colour;
};

bool isSlide(const void* object) {
    return dwgGetType(object) == VIEW_TYPE_SLIDE;
}

class SlidePlayer {
public:
    SlidePlayer(SlideView& view, SldRecord& slide)
        : m_view(view),
          m_dev(view.dev),
          m_bytes(slide.file, kHeaderSize),
          m_isBigEndian(slide.isBigEndian()) {}

    int play() {
        // A file with nothing behind its header is an empty slide, not a failure. Once there are
        // records, running out of bytes before the end record is one.
        if (m_bytes.isAtEnd()) return DWG_OK;
        try {
            do {
                const int answer = isAbortPollDue() ? renderGlobals().abortHandler() : 0;
                // The handler's answer becomes the status of the draw, and what has been drawn
                // stays.
                if (answer != 0) return answer;
            } while (playRecord());
        } catch (const EndOfPicture&) {
            return DWG_FAILED;
        }
        return DWG_OK;
    }

private:
    /// An end record must follow every byte of any other.
    uint8_t readByte() {
        const int byte = m_bytes.next();
        if (m_bytes.isAtEnd()) throw EndOfPicture();
        return static_cast<uint8_t>(byte);
    }

    uint16_t wordOf(int first, int second) const {
        return static_cast<uint16_t>(m_isBigEndian ? first << 8 | second : second << 8 | first);
    }

    uint16_t readWord() {
        // Read in a statement of its own, since the order in which a call's arguments are
        // evaluated is not fixed.
        const int first = readByte();
        return wordOf(first, readByte());
    }

    double readOffset() { return static_cast<int8_t>(readByte()); }

    Vec2 readFillPoint() {
        return {double(static_cast<int16_t>(readWord())), double(static_cast<int16_t>(readWord()))};
    }

    /// False at the end record.
    bool playRecord() {
        const int first = readByte();
        // The second byte is only peeked at, because the end record may close the file and
        // readByte() would throw there. In a little-endian file the bytes 05 FF make 0xFF05, a new
        // colour 5.
        const uint16_t word = wordOf(first, m_bytes.peek());
        const int kind = word >> 8;
        if (kind == kEndOfSlide) return false;
        // For a kind from 0x80 to 0xFA only the first byte is dropped, and the next record is
        // tried one byte further on.
        const bool isKnown = kind <= kLastVector || kind >= kOffsetVector;
        if (isKnown) {
            readByte();
            playKnownRecord(word);
        }
        return true;
    }

    void playKnownRecord(uint16_t word) {
        // The low byte is signed: 0xFE means -2.
        const double offsetX = static_cast<int8_t>(word);
        switch (word >> 8) {
            case kOffsetVector: {
                // Both ends are offsets from the same last point, which moves only in
                // drawVector(). From (100, 50), the word 0xFB05 with offsets -3, 10 and 0 draws
                // between (105, 47) and (110, 50), and (105, 47) becomes the last point.
                const Vec2 from = m_view.lastPoint + Vec2{offsetX, readOffset()};
                return drawVector(from, m_view.lastPoint + Vec2{readOffset(), readOffset()});
            }
            case kCommonEndpointVector:
                return drawTo(m_view.lastPoint + Vec2{offsetX, readOffset()});
            case kSolidFill:
                // A negative y opens a fill, and the next negative y closes it. A fill record
                // outside such a pair is read and ignored.
                if (readFillPoint().y < 0) playFill();
                return;
            case kNewColour:
                m_view.colour = static_cast<uint8_t>(word);
                return m_dev->ops.setColor(m_dev, m_view.colour);
            default:
                // The word already read is the first x; y and the other end follow as full words.
                const Vec2 from{double(word), double(readWord())};
                return drawVector(from, {double(readWord()), double(readWord())});
        }
    }

    Vec2 pixelOf(Vec2 point) const { return worldPixel(m_view, {point.x, point.y, 0}); }

    void drawTo(Vec2 point) {
        // Colour 0 only moves the pen, but the last point advances all the same, or later relative
        // records would be misplaced.
        m_view.lastPoint = point;
        (m_view.colour > 0 ? m_dev->ops.lineTo : m_dev->ops.moveTo)(m_dev, pixelOf(point));
    }

    /// Backwards, so that the pen ends at the point that the next record may start from.
    void drawVector(Vec2 from, Vec2 to) {
        m_dev->ops.moveTo(m_dev, pixelOf(to));
        drawTo(from);
    }

    void playFill() {
        std::vector<Vec2> corners;
        while (true) {
            // Each corner is a whole record of three words. The first is skipped without a look at
            // its kind.
            readWord();
            const Vec2 point = readFillPoint();
            if (point.y < 0) break;
            corners.push_back(pixelOf(point));
        }
        if (!corners.empty())
            m_dev->ops.polygon(m_dev, int(corners.size()), corners.data(), DEV_FILL_SOLID);
    }

    SlideView& m_view;
    DevRecord* m_dev;
    ByteSupply m_bytes;
    bool m_isBigEndian;
};

int sldReadRecords(SlideView& view, SldRecord& slide) {
    if (!slide.file.isOpen()) return DWG_FAILED;
    const int status =
        unlessOutOfMemory(DWG_ERR_MEMORY, [&] { return SlidePlayer(view, slide).play(); });
    DevRecord* dev = view.dev;
    // This operation is optional for a device, hence the test.
    if (dev->ops.endEntity) dev->ops.endEntity(dev);
    dev->ops.end(dev);
    // Begins the device again, so that the end() in viewSldDraw has its counterpart.
    dev->ops.begin(dev);
    return status;
}

}  // namespace

int sldInit() {
    ++useCount;
    return DWG_OK;
}

int sldTerm() {
    if (useCount > 0) --useCount;
    return DWG_OK;
}

int sldFileIdentify(const char* fileName) {
    return identifyPicture(
        fileName, [](std::string_view start) { return start.starts_with(kIdentification); });
}

SldRecord* sldLoad(const char* fileName, uintptr_t callerValue) {
    return unlessOutOfMemory(nullptr, [&]() -> SldRecord* {
        auto slide = std::make_unique<SldRecord>();
        if (!slide->load(VIEW_TYPE_SLIDE, fileName, callerValue)) return nullptr;
        std::ranges::copy(slide->file.start(kHeaderSize), slide->header.begin());
        return slide.release();
    });
}

int sldClose(SldRecord* slide) {
    if (!isSlide(slide)) return DWG_ERR_ARGUMENT;
    // The record itself stays valid: name and header remain, so range and aspect can still be
    // asked for.
    slide->file.close();
    return DWG_OK;
}

int sldReopen(SldRecord* slide) {
    if (!isSlide(slide)) return DWG_ERR_ARGUMENT;
    // The header is not read again; the one from sldLoad stays in use.
    slide->file = openForReading(slide->fileName);
    return slide->file.isOpen() ? DWG_OK : DWG_ERR_OPEN;
}

int sldFree(SldRecord* slide) {
    delete slide;
    return DWG_OK;
}

int sldGetExtents(const SldRecord* slide, Vec3* min, Vec3* max) {
    // A null slide yields an empty box along with the error, so both outputs are written either
    // way.
    const Rect2 range = slide ? slide->range() : Rect2{};
    *min = {};
    *max = {range.x1, range.y1, 0};
    return slide ? DWG_OK : DWG_ERR_ARGUMENT;
}

int sldGetFileName(const SldRecord* slide, char* buffer) {
    return getPictureFileName(slide, buffer);
}

ViewRecord* viewSldNew(SldRecord* slide, DevRecord* dev, MapRecord* map) {
    // Comes from allocateArray, so viewSldFree must give it back with globalMemFree and not with
    // delete.
    SlideView* view = isSlide(slide) ? allocateArray<SlideView>(1) : nullptr;
    if (!view) return nullptr;
    view->type = VIEW_TYPE_SLIDE;
    view->data = slide;
    view->dev = dev;
    view->map = map;
    view->range = slide->range();
    const double aspect = slide->aspect();
    // Zero, infinity, NaN and negative ratios are passed over, and the submap keeps the aspect it
    // has.
    if (std::isnormal(aspect) && aspect > 0) mapSetAspect(mapGetSubmap(map), aspect);
    return view;
}

int viewSldFree(ViewRecord* view) {
    if (!isSlide(view)) return DWG_ERR_ARGUMENT;
    devForgetView(view->dev, view);
    globalMemFree(view);
    return DWG_OK;
}

int viewSldGetRange(const ViewRecord* view, Rect2* range) {
    if (!isSlide(view)) return DWG_ERR_ARGUMENT;
    *range = static_cast<const SlideView*>(view)->range;
    return DWG_OK;
}

int viewSldRange(ViewRecord* view) {
    if (!isSlide(view)) return DWG_ERR_ARGUMENT;
    return mapSetWindow(view->map, &static_cast<SlideView*>(view)->range);
}

int viewSldDraw(ViewRecord* view) {
    if (!isSlide(view) || !view->data || !view->dev || !view->map) return DWG_ERR_ARGUMENT;
    beginPictureDraw(*view);
    const int status =
        sldReadRecords(*static_cast<SlideView*>(view), *static_cast<SldRecord*>(view->data));
    view->dev->ops.resetClip(view->dev);
    view->dev->ops.end(view->dev);
    return status;
}
