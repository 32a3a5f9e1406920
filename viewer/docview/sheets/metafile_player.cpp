/*
 * Plays the records of a 16-bit metafile onto a canvas surface. QvPlayMetafile cuts the bytes into
 * records and passes them one by one to a Player, which changes the drawing state, fills a table
 * of objects or draws. Records refer to pens, brushes and fonts by their slot in that table, so
 * the slots must be handed out just as the picture expects. The Player writes its results into the
 * surface's own state, where the drawing calls find them.
 */
#include "viewer/docview/sheets/metafile_player.h"

#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <set>
#include <variant>

#include "platform/canvas/qt/conversions.h"
#include "platform/system/code_page.h"
#include "viewer/docview/device_colors.h"

namespace {

using platform::ByteReader;

// The fixed 16-bit type lets a code be read straight from the stream: a value that is not listed
// here is still valid for the type and matches no case.
enum RecordCode : std::uint16_t {
    kEnd = 0x0000,
    kSaveState = 0x001E,
    kRestoreState = 0x0127,
    kCreatePalette = 0x00F7,
    kSetFillMode = 0x0106,
    kSelectObject = 0x012D,
    kCreateDibBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetTextColor = 0x0209,
    kSetWindowOrigin = 0x020B,
    kSetWindowExtent = 0x020C,
    kSetViewportOrigin = 0x020D,
    kSetViewportExtent = 0x020E,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kBitmapCopy = 0x0940,
    kExtendedTextOut = 0x0A32,
    kBitmapStretch = 0x0B41,
    kStretchBitmap = 0x0F43,
};

// Four bytes of size and two of code.
constexpr std::size_t kRecordHeaderSize = 6;
constexpr int kRecordsBetweenStops = 900;
constexpr std::uint32_t kPaletteBlack = 0x02000000;
constexpr int kHollowBrush = 1;
constexpr int kWindingFill = 2;
constexpr int kPenStyleMask = 0x0F;
/// The options of an extended text that are followed by a rectangle.
constexpr std::uint16_t kTextOpaque = 0x0002;
constexpr std::uint16_t kTextClipped = 0x0004;
/// A whole ellipse takes this many points; an arc its share of them.
constexpr int kEllipsePoints = 72;
// A DIB header opens with its own size and the width, four bytes each, so the height takes bytes 8
// to 11.
constexpr std::size_t kBitmapHeightOffset = 8;
constexpr std::size_t kBitmapHeightEnd = kBitmapHeightOffset + sizeof(std::int32_t);
constexpr double kFullTurn = 2 * std::numbers::pi;

/// Single points are stored with y first.
canvas::Point readPoint(ByteReader& record) {
    // y needs a variable of its own: inside the braces the reads would run from left to right and
    // take x first.
    const int y = record.read<std::int16_t>();
    return {record.read<std::int16_t>(), y};
}

canvas::Rect readRect(ByteReader& record) {
    // The stored order is bottom, right, top, left. The values 40, 30, 20, 10 give last = (30, 40)
    // and first = (10, 20), hence the rectangle 10, 20, 30, 40.
    const canvas::Point last = readPoint(record);
    const canvas::Point first = readPoint(record);
    return {first.x, first.y, last.x, last.y};
}

canvas::Figure readFigure(ByteReader& record, std::size_t count) {
    // The figure's bytes are cut off first, four for each point, so the loop cannot run on into
    // what follows it in the record.
    ByteReader points(record.take(count * 2 * sizeof(std::int16_t)));
    canvas::Figure figure;
    while (points.remaining() > 0) {
        // Points of a figure are stored with x first, unlike single points, and a braced list is
        // evaluated from left to right.
        figure.push_back({points.read<std::int16_t>(), points.read<std::int16_t>()});
    }
    return figure;
}

// The box bounds the whole ellipse. The start and end give just a direction from its centre and
// need not lie on the curve.
struct ArcEnds {
    canvas::Rect box;
    canvas::Point start;
    canvas::Point end;
};

/// The four values of an arc record are stored from the last to the first.
ArcEnds readArcEnds(ByteReader& record) {
    const canvas::Point end = readPoint(record);
    const canvas::Point start = readPoint(record);
    return {readRect(record), start, end};
}

/// The points of the arc of the ellipse in `box`, from the ray through `start` to the ray through
/// `end`, in the sense of increasing angle when `isRising`. Rays that meet give the whole ellipse.
canvas::Figure arcPoints(const ArcEnds& arc, bool isRising) {
    const double centreX = (arc.box.left + arc.box.right) / 2.0;
    const double centreY = (arc.box.top + arc.box.bottom) / 2.0;
    const double radiusX = arc.box.width() / 2.0;
    const double radiusY = arc.box.height() / 2.0;
    const double from = std::atan2(arc.start.y - centreY, arc.start.x - centreX);
    const double to = std::atan2(arc.end.y - centreY, arc.end.x - centreX);
    // A sweep of zero or less gains a full turn, which is how equal rays become the whole ellipse.
    // In the box 0, 0, 100, 100 with start (100, 50) and end (50, 0), the angles are 0 and minus a
    // quarter turn. When not rising the sweep is a quarter turn, so 18 steps are taken.
    double sweep = isRising ? to - from : from - to;
    while (sweep <= 0) sweep += kFullTurn;
    // At least two steps, so that a very short arc still has a point between its ends. The loop
    // includes both ends and yields one point more than there are steps.
    const int steps = std::max(2, int(std::ceil(sweep / kFullTurn * kEllipsePoints)));
    const double direction = isRising ? 1 : -1;
    canvas::Figure points;
    for (int step = 0; step <= steps; ++step) {
        const double angle = from + direction * sweep * step / steps;
        points.push_back({int(std::lround(centreX + radiusX * std::cos(angle))),
                          int(std::lround(centreY + radiusY * std::sin(angle)))});
    }
    return points;
}

// Holds what must last from one record to the next. It keeps references to the surface and the
// playback settings, so both must outlive it.
class Player {
public:
    Player(canvas::Surface& surface, const MetafilePlayback& playback)
        : m_surface(surface),
          m_playback(playback),
          m_toDevice(surface.state().transform),
          m_origin{playback.window.left, playback.window.top},
          m_extent{playback.window.width(), playback.window.height()},
          m_viewportOrigin{playback.viewport.left, playback.viewport.top},
          m_viewportExtent{playback.viewport.width(), playback.viewport.height()} {
        // The picture starts with the default pen and brush and not with those the surface was
        // last used with.
        surface.state().pen = {};
        surface.state().brush = {};
        updateTransform();
    }

    // The four steps share one reader, which works because a code is handled by no more than one
    // of them. A code added to two steps would make the second read on from where the first one
    // stopped.
    void play(RecordCode code, ByteReader& record) {
        changeState(code, record);
        createObject(code, record);
        draw(code, record);
        drawBitmap(code, record);
    }

private:
    using Object = std::variant<std::monostate, canvas::Pen, canvas::Brush, canvas::Font>;

    /// What a saved state brings back.
    struct Saved {
        canvas::DrawState state;
        canvas::Point origin;
        canvas::Point extent;
        canvas::Point viewportOrigin;
        canvas::Point viewportExtent;
    };

    void updateTransform() {
        // With a zero extent there is no scale to compute, so the transform already in force
        // stays.
        if (m_extent.x == 0 || m_extent.y == 0) return;
        if (m_viewportExtent.x == 0 || m_viewportExtent.y == 0) return;
        // The smaller ratio is used on both axes, which keeps the proportions. A window of 200 by
        // 100 in a viewport of 400 by 400 has ratios 2 and 4, so the scale is 2 and the picture
        // covers 400 by 200.
        const double scale = std::min(std::abs(double(m_viewportExtent.x) / m_extent.x),
                                      std::abs(double(m_viewportExtent.y) / m_extent.y));
        // The product has the same sign as the ratio, so an axis is mirrored when just one of its
        // two extents is negative. It is taken in double so that it cannot overflow an int.
        const double x = std::copysign(scale, double(m_extent.x) * m_viewportExtent.x);
        const double y = std::copysign(scale, double(m_extent.y) * m_viewportExtent.y);
        // The offsets bring the window's origin onto the viewport's. With origin 10, scale 2 and
        // viewport origin 50 the offset is 30, and 10 * 2 + 30 is 50.
        const canvas::Transform toViewport{
            x, 0, 0, y, m_viewportOrigin.x - m_origin.x * x, m_viewportOrigin.y - m_origin.y * y};
        // Built afresh from m_toDevice and not from the current transform, otherwise the scales of
        // successive records would multiply.
        m_surface.state().transform = toViewport.then(m_toDevice);
        // On the device an arc runs against the clock; with one axis turned over that is the
        // sense of rising angles.
        m_arcsRise = x * y < 0;
    }

    void saveState() {
        m_saved.push_back(
            {m_surface.state(), m_origin, m_extent, m_viewportOrigin, m_viewportExtent});
    }

    /// A negative level counts back from the last state saved, a positive one from the first.
    void restoreState(int level) {
        const auto saved = std::ssize(m_saved);
        // With three saved states, level -1 gives index 2 and level 1 gives index 0. Level 0 and
        // levels beyond the saved states are ignored.
        const std::ptrdiff_t index = level < 0 ? saved + level : std::ptrdiff_t{level} - 1;
        if (level == 0 || index < 0 || index >= saved) return;
        const Saved& state = m_saved[std::size_t(index)];
        m_surface.state() = state.state;
        m_origin = state.origin;
        m_extent = state.extent;
        m_viewportOrigin = state.viewportOrigin;
        m_viewportExtent = state.viewportExtent;
        // This drops the restored state and those saved after it. It must follow the copies above,
        // because state refers to an element of m_saved.
        m_saved.resize(std::size_t(index));
        // m_arcsRise is not among the saved values, so it has to be derived again from the
        // restored extents.
        updateTransform();
    }

    void changeState(RecordCode code, ByteReader& record) {
        canvas::DrawState& state = m_surface.state();
        if (code == kSetWindowOrigin || code == kSetWindowExtent) {
            (code == kSetWindowOrigin ? m_origin : m_extent) = readPoint(record);
            updateTransform();
        } else if (code == kSetViewportOrigin || code == kSetViewportExtent) {
            (code == kSetViewportOrigin ? m_viewportOrigin : m_viewportExtent) = readPoint(record);
            updateTransform();
        } else if (code == kSaveState) {
            saveState();
        } else if (code == kRestoreState) {
            restoreState(record.read<std::int16_t>());
        } else if (code == kSetFillMode) {
            const bool isWinding = record.read<std::uint16_t>() == kWindingFill;
            state.fillRule = isWinding ? canvas::FillRule::Winding : canvas::FillRule::Alternate;
        } else if (code == kSetTextColor) {
            state.textColor = QvCanvasColorOf(record.read<std::uint32_t>());
        } else if (code == kSelectObject) {
            select(record.read<std::uint16_t>());
        } else if (code == kDeleteObject) {
            const std::size_t slot = record.read<std::uint16_t>();
            // The slot is just marked as free, and the object stays in it until store puts another
            // there. Deleting a slot twice does no harm, since a set holds it once.
            if (slot < m_objects.size()) m_freeSlots.insert(slot);
        }
    }

    // The object is copied into the state, so it stays in use after its slot is deleted or filled
    // again. A slot holding the empty alternative matches none of the three types and changes
    // nothing.
    void select(std::size_t slot) {
        if (slot >= m_objects.size()) return;
        canvas::DrawState& state = m_surface.state();
        if (auto* pen = std::get_if<canvas::Pen>(&m_objects[slot])) state.pen = *pen;
        if (auto* brush = std::get_if<canvas::Brush>(&m_objects[slot])) state.brush = *brush;
        if (auto* font = std::get_if<canvas::Font>(&m_objects[slot])) state.font = *font;
    }

    /// Each object takes the lowest free slot, also one that is not drawn with.
    void createObject(RecordCode code, ByteReader& record) {
        switch (code) {
            case kCreatePen:
                return store(readPen(record));
            case kCreateBrush:
                return store(readBrush(record));
            case kCreateFont:
                // The height is the one property taken from the record; what follows it is not
                // read.
                return store(canvas::Font({.height = record.read<std::int16_t>()}));
            case kCreatePalette:
            case kCreateDibBrush:
            case kCreatePatternBrush:
            case kCreateRegion:
                // An empty object holds the slot. If a palette is created between a pen and a
                // brush, the brush must land in slot 2; without the placeholder it would take slot
                // 1 and later selections would miss it.
                return store({});
            default:
                return;
        }
    }

    void store(Object object) {
        if (m_freeSlots.empty()) return m_objects.push_back(std::move(object));
        // The set is ordered, so begin() is the lowest free slot, and extract takes it off the
        // list in the same step. With slots 1 and 3 free, the object goes into 1.
        m_objects[m_freeSlots.extract(m_freeSlots.begin()).value()] = std::move(object);
    }

    canvas::Pen readPen(ByteReader& record) const {
        const int style = record.read<std::uint16_t>() & kPenStyleMask;
        const int width = record.read<std::int16_t>();
        // The width is stored as a point whose second value is not used, but it has to be passed
        // over to reach the colour.
        record.skip(sizeof(std::int16_t));
        const auto color = record.read<std::uint32_t>();
        // The white pen takes the default width and style, not those of the record. The comparison
        // uses the raw value, before its conversion to a canvas colour.
        if (color == kPaletteBlack && m_playback.showsBlackPensWhite) return {canvas::kWhite};
        const bool isKnown = style <= int(canvas::PenStyle::None);
        // A negative width becomes 0, and a style past None is drawn solid, so the cast to
        // PenStyle sees just values up to None.
        return {QvCanvasColorOf(color), std::max(0, width),
                isKnown ? canvas::PenStyle(style) : canvas::PenStyle::Solid};
    }

    static canvas::Brush readBrush(ByteReader& record) {
        // A hollow brush returns before its colour is read. Other styles, hatched ones included,
        // are reduced to their colour.
        if (record.read<std::uint16_t>() == kHollowBrush) return canvas::Brush::none();
        return {QvCanvasColorOf(record.read<std::uint32_t>())};
    }

    void draw(RecordCode code, ByteReader& record) {
        switch (code) {
            case kMoveTo:
                return m_surface.moveTo(readPoint(record));
            case kLineTo:
                return m_surface.lineTo(readPoint(record));
            case kPolyline:
                // The count is read while the arguments are evaluated, so the reader already
                // stands at the first point when readFigure begins.
                return m_surface.polyline(readFigure(record, record.read<std::uint16_t>()));
            case kPolygon:
                return m_surface.polygon(readFigure(record, record.read<std::uint16_t>()));
            case kPolyPolygon:
                return drawPolygons(record);
            case kRectangle:
                return m_surface.rectangle(readRect(record));
            case kEllipse:
                return m_surface.ellipse(readRect(record));
            case kSetPixel:
                return drawPixel(record);
            case kTextOut:
                return drawText(record);
            case kExtendedTextOut:
                return drawExtendedText(record);
            case kArc:
                return m_surface.polyline(arcPoints(readArcEnds(record), m_arcsRise));
            case kPie:
                return drawPie(record);
            case kChord:
                // A chord has the points of an arc, but as a polygon it is closed by the straight
                // line between its ends and filled.
                return m_surface.polygon(arcPoints(readArcEnds(record), m_arcsRise));
            default:
                return;
        }
    }

    void drawPie(ByteReader& record) {
        const ArcEnds arc = readArcEnds(record);
        canvas::Figure outline = arcPoints(arc, m_arcsRise);
        // With the centre as the last point, closing the polygon adds the two straight sides of
        // the slice.
        outline.push_back({(arc.box.left + arc.box.right) / 2, (arc.box.top + arc.box.bottom) / 2});
        m_surface.polygon(outline);
    }

    /// Only bitmaps that the record holds itself are drawn; the raster operation is taken as a
    /// copy.
    void drawBitmap(RecordCode code, ByteReader& record) {
        if (code != kBitmapCopy && code != kBitmapStretch && code != kStretchBitmap) return;
        record.skip(sizeof(std::uint32_t));                              // the raster operation
        if (code == kStretchBitmap) record.skip(sizeof(std::uint16_t));  // how colours are used
        canvas::Rect source;
        // A plain copy stores no source size; it is filled in below from the destination's size,
        // so nothing is scaled. The stretching records store height and width ahead of the source
        // corner.
        if (code == kBitmapCopy) {
            source.top = record.read<std::int16_t>();
            source.left = record.read<std::int16_t>();
        } else {
            const int height = record.read<std::int16_t>();
            const int width = record.read<std::int16_t>();
            source.top = record.read<std::int16_t>();
            source.left = record.read<std::int16_t>();
            source.right = source.left + width;
            source.bottom = source.top + height;
        }
        const int height = record.read<std::int16_t>();
        const int width = record.read<std::int16_t>();
        const canvas::Point corner = readPoint(record);
        if (code == kBitmapCopy) {
            source.right = source.left + width;
            source.bottom = source.top + height;
        }
        // The bitmap is whatever is left, so all the fields before it must have been read or
        // skipped by now.
        const platform::ByteView bitmap = record.take(record.remaining());
        if (record.failed() || bitmap.empty()) return;
        // The "dib" format makes Qt expect a bitmap without the file header that a .bmp file has.
        // The size is capped before it is narrowed to int.
        const canvas::Image image = canvas::fromQt(QImage::fromData(
            bitmap.data(), int(std::min<std::size_t>(bitmap.size(), INT_MAX)), "dib"));
        if (image.bounds().isEmpty()) return;
        // The source of a stretched bitmap counts its rows as they are stored, from the bottom
        // up unless the height is negative; the others count from the top as a device does.
        const bool isBottomUp =
            code == kStretchBitmap && bitmap.size() >= kBitmapHeightEnd &&
            platform::loadLittle<std::int32_t>(bitmap.data() + kBitmapHeightOffset) > 0;
        if (isBottomUp) {
            const int rows = image.bounds().height();
            // Rows counted from the bottom are turned over. In an image of 100 rows, a source from
            // 0 to 30 becomes 70 to 100.
            source = {source.left, rows - source.bottom, source.right, rows - source.top};
        }
        m_surface.drawPixels({corner.x, corner.y, corner.x + width, corner.y + height},
                             image.rows(), source);
    }

    void drawPolygons(ByteReader& record) {
        // The counts of all the figures come before the first point, so they get a reader of their
        // own while record moves on through the points. Figures of 3 and 4 points take 4 bytes of
        // counts and then 28 bytes of points.
        ByteReader counts(record.take(record.read<std::uint16_t>() * sizeof(std::uint16_t)));
        canvas::Path path;
        while (counts.remaining() > 0) {
            path.push_back(readFigure(record, counts.read<std::uint16_t>()));
        }
        // A record that is cut short draws nothing, not even the figures that were read whole.
        if (record.failed()) return;
        // The figures are filled as one path, so that the fill rule can leave holes where one lies
        // inside another. The outline comes second and stays on top of the fill.
        m_surface.fillPath(path);
        m_surface.strokePath(path);
    }

    void drawPixel(ByteReader& record) {
        // The colour is stored before the point. Reading both in the call's arguments would leave
        // their order to the compiler.
        const canvas::Color color = QvCanvasColorOf(record.read<std::uint32_t>());
        m_surface.setPixel(readPoint(record), color);
    }

    void drawText(ByteReader& record) {
        const std::size_t length = record.read<std::uint16_t>();
        const std::string_view text = platform::asText(record.take(length));
        // Text is padded to an even length: 5 characters take 6 bytes. Here the position follows
        // the text, so a missed padding byte would shift it.
        record.skip(length % 2);
        m_surface.text(readPoint(record), platform::CodePage::system().toWide(text));
    }

    void drawExtendedText(ByteReader& record) {
        const canvas::Point anchor = readPoint(record);
        const std::size_t length = record.read<std::uint16_t>();
        const auto options = record.read<std::uint16_t>();
        // The rectangle is present only with one of these options. It is skipped, so the text is
        // neither clipped to it nor set on a filled background.
        if (options & (kTextOpaque | kTextClipped)) record.skip(4 * sizeof(std::int16_t));
        const std::string_view text = platform::asText(record.take(length));
        record.skip(length % 2);
        if (record.failed()) return;
        const std::u16string wide = platform::CodePage::system().toWide(text);
        std::vector<int> advances;
        while (record.remaining() >= sizeof(std::int16_t) && advances.size() < wide.size()) {
            advances.push_back(record.read<std::int16_t>());
        }
        // The distances count only if there is one for each character. With 4 distances for 5
        // characters they are all dropped and the list is passed on empty.
        if (advances.size() != wide.size()) advances.clear();
        m_surface.text(anchor, wide, advances);
    }

    canvas::Surface& m_surface;
    const MetafilePlayback& m_playback;
    // The surface's transform as the Player found it, taken before the constructor first replaces
    // it.
    canvas::Transform m_toDevice;
    canvas::Point m_origin;
    canvas::Point m_extent;
    canvas::Point m_viewportOrigin;
    canvas::Point m_viewportExtent;
    bool m_arcsRise = false;
    std::vector<Saved> m_saved;
    // The index is the slot number that records use, so entries are overwritten but never removed.
    std::vector<Object> m_objects;
    std::set<std::size_t> m_freeSlots;
};

}  // namespace

void QvPlayMetafile(canvas::Surface& surface, platform::ByteView records,
                    const MetafilePlayback& playback) {
    // The guard has to come before the Player, whose constructor already changes the surface's
    // pen, brush and transform.
    const canvas::StateGuard guard(surface);
    Player player(surface, playback);
    ByteReader reader(records);
    for (int count = 1;; ++count) {
        // The size counts 16-bit words and includes the header. A size of 5 means 10 bytes: 6 of
        // header and 4 of data, enough for one point.
        const std::size_t size = std::size_t{2} * reader.read<std::uint32_t>();
        const auto code = reader.read<RecordCode>();
        // A size below the header's would wrap around in the unsigned subtraction that follows.
        if (code == kEnd || size < kRecordHeaderSize) return;
        ByteReader record(reader.take(size - kRecordHeaderSize));
        if (reader.failed()) return;
        player.play(code, record);
        // The callback is asked after records 900, 1800 and so on. Its presence is tested first,
        // because calling an empty std::function throws.
        const bool mayStop = count % kRecordsBetweenStops == 0 && playback.shouldStop;
        if (mayStop && playback.shouldStop()) return;
    }
}
