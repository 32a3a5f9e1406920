#include "viewer/docview/sheets/metafile_player.h"

#include <cmath>
#include <set>
#include <variant>

#include "platform/system/code_page.h"
#include "viewer/docview/device_colors.h"

namespace {

using platform::ByteReader;

enum RecordCode : std::uint16_t {
    kEnd = 0x0000,
    kCreatePalette = 0x00F7,
    kSetFillMode = 0x0106,
    kSelectObject = 0x012D,
    kCreateDibBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetTextColor = 0x0209,
    kSetWindowOrigin = 0x020B,
    kSetWindowExtent = 0x020C,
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
};

constexpr std::size_t kRecordHeaderSize = 6;
constexpr int kRecordsBetweenStops = 900;
constexpr std::uint32_t kPaletteBlack = 0x02000000;
constexpr int kHollowBrush = 1;
constexpr int kWindingFill = 2;
constexpr int kPenStyleMask = 0x0F;

/// Single points are stored with y first.
canvas::Point readPoint(ByteReader& record) {
    const int y = record.read<std::int16_t>();
    return {record.read<std::int16_t>(), y};
}

canvas::Rect readRect(ByteReader& record) {
    const canvas::Point last = readPoint(record);
    const canvas::Point first = readPoint(record);
    return {first.x, first.y, last.x, last.y};
}

canvas::Figure readFigure(ByteReader& record, std::size_t count) {
    ByteReader points(record.take(count * 2 * sizeof(std::int16_t)));
    canvas::Figure figure;
    while (points.remaining() > 0) {
        figure.push_back({points.read<std::int16_t>(), points.read<std::int16_t>()});
    }
    return figure;
}

class Player {
public:
    Player(canvas::Surface& surface, const MetafilePlayback& playback)
        : m_surface(surface),
          m_playback(playback),
          m_toDevice(surface.state().transform),
          m_origin{playback.window.left, playback.window.top},
          m_extent{playback.window.width(), playback.window.height()} {
        surface.state().pen = {};
        surface.state().brush = {};
        updateTransform();
    }

    void play(RecordCode code, ByteReader& record) {
        changeState(code, record);
        createObject(code, record);
        draw(code, record);
    }

private:
    using Object = std::variant<std::monostate, canvas::Pen, canvas::Brush, canvas::Font>;

    void updateTransform() {
        if (m_extent.x == 0 || m_extent.y == 0) return;
        const canvas::Rect& viewport = m_playback.viewport;
        const double scale = std::min(std::abs(double(viewport.width()) / m_extent.x),
                                      std::abs(double(viewport.height()) / m_extent.y));
        const double x = std::copysign(scale, m_extent.x);
        const double y = std::copysign(scale, m_extent.y);
        const canvas::Transform toViewport{
            x, 0, 0, y, viewport.left - m_origin.x * x, viewport.top - m_origin.y * y};
        m_surface.state().transform = toViewport.then(m_toDevice);
    }

    void changeState(RecordCode code, ByteReader& record) {
        canvas::DrawState& state = m_surface.state();
        if (code == kSetWindowOrigin || code == kSetWindowExtent) {
            (code == kSetWindowOrigin ? m_origin : m_extent) = readPoint(record);
            updateTransform();
        } else if (code == kSetFillMode) {
            const bool isWinding = record.read<std::uint16_t>() == kWindingFill;
            state.fillRule = isWinding ? canvas::FillRule::Winding : canvas::FillRule::Alternate;
        } else if (code == kSetTextColor) {
            state.textColor = QvCanvasColorOf(record.read<std::uint32_t>());
        } else if (code == kSelectObject) {
            select(record.read<std::uint16_t>());
        } else if (code == kDeleteObject) {
            const std::size_t slot = record.read<std::uint16_t>();
            if (slot < m_objects.size()) m_freeSlots.insert(slot);
        }
    }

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
                return store(canvas::Font({.height = record.read<std::int16_t>()}));
            case kCreatePalette:
            case kCreateDibBrush:
            case kCreatePatternBrush:
            case kCreateRegion:
                return store({});
            default:
                return;
        }
    }

    void store(Object object) {
        if (m_freeSlots.empty()) return m_objects.push_back(std::move(object));
        m_objects[m_freeSlots.extract(m_freeSlots.begin()).value()] = std::move(object);
    }

    canvas::Pen readPen(ByteReader& record) const {
        const int style = record.read<std::uint16_t>() & kPenStyleMask;
        const int width = record.read<std::int16_t>();
        record.skip(sizeof(std::int16_t));
        const auto color = record.read<std::uint32_t>();
        if (color == kPaletteBlack && m_playback.showsBlackPensWhite) return {canvas::kWhite};
        const bool isKnown = style <= int(canvas::PenStyle::None);
        return {QvCanvasColorOf(color), std::max(0, width),
                isKnown ? canvas::PenStyle(style) : canvas::PenStyle::Solid};
    }

    static canvas::Brush readBrush(ByteReader& record) {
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
            default:
                return;
        }
    }

    void drawPolygons(ByteReader& record) {
        ByteReader counts(record.take(record.read<std::uint16_t>() * sizeof(std::uint16_t)));
        canvas::Path path;
        while (counts.remaining() > 0) {
            path.push_back(readFigure(record, counts.read<std::uint16_t>()));
        }
        if (record.failed()) return;
        m_surface.fillPath(path);
        m_surface.strokePath(path);
    }

    void drawPixel(ByteReader& record) {
        const canvas::Color color = QvCanvasColorOf(record.read<std::uint32_t>());
        m_surface.setPixel(readPoint(record), color);
    }

    void drawText(ByteReader& record) {
        const std::size_t length = record.read<std::uint16_t>();
        const std::string_view text = platform::asText(record.take(length));
        record.skip(length % 2);
        m_surface.text(readPoint(record), platform::CodePage::system().toWide(text));
    }

    canvas::Surface& m_surface;
    const MetafilePlayback& m_playback;
    canvas::Transform m_toDevice;
    canvas::Point m_origin;
    canvas::Point m_extent;
    std::vector<Object> m_objects;
    std::set<std::size_t> m_freeSlots;
};

}  // namespace

void QvPlayMetafile(canvas::Surface& surface, platform::ByteView records,
                    const MetafilePlayback& playback) {
    const canvas::StateGuard guard(surface);
    Player player(surface, playback);
    ByteReader reader(records);
    for (int count = 1;; ++count) {
        const std::size_t size = std::size_t{2} * reader.read<std::uint32_t>();
        const auto code = reader.read<RecordCode>();
        if (code == kEnd || size < kRecordHeaderSize) return;
        ByteReader record(reader.take(size - kRecordHeaderSize));
        if (reader.failed()) return;
        player.play(code, record);
        const bool mayStop = count % kRecordsBetweenStops == 0 && playback.shouldStop;
        if (mayStop && playback.shouldStop()) return;
    }
}
