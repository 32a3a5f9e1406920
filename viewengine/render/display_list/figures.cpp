// What the display-list device draws and files.

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/system/code_page.h"
#include "viewengine/render/display_list/dl_device.h"
#include "viewengine/render/display_list/image_drawable.h"
#include "viewengine/render/plane_geometry.h"

namespace {

constexpr int kDiagonalCrossMarker = 0;
constexpr std::size_t kPointsOfALine = 2;
constexpr int kCrossHatchedFill = 4;

bool isSame(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

#if defined(__SSE2__)
static_assert(offsetof(Vec2, y) == offsetof(Vec2, x) + sizeof(double));

/// `isSame`, with both coordinates compared at once.
bool isSameSideBySide(const Vec2& a, const Vec2& b) {
    constexpr int kBothEqual = 0b11;
    return _mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(&a.x), _mm_loadu_pd(&b.x))) == kBothEqual;
}
#else
bool isSameSideBySide(const Vec2& a, const Vec2& b) {
    return isSame(a, b);
}
#endif

DL::Point whole(DL::Place place) {
    return {DL::to_scalar(place.x), DL::to_scalar(place.y)};
}

bool isInRange(DL::Place place) {
    return std::abs(place.x) <= DL::scalarMaximum && std::abs(place.y) <= DL::scalarMaximum;
}

int facePatternFor(int fill) {
    constexpr int kHatched = 68;
    constexpr int kCrossHatched = 66;
    if (fill == DEV_FILL_HATCHED) return kHatched;
    return fill == kCrossHatchedFill ? kCrossHatched : VL_Face_Patterns::solid;
}

std::optional<VL_Image_Format> formatOf(int bitCount) {
    if (bitCount == 1) return VL_Image_Format::bitonal;
    if (bitCount == CHAR_BIT) return VL_Image_Format::index8;
    if (bitCount == CHAR_BIT * sizeof(VL_RGB32)) return VL_Image_Format::rgb32;
    return std::nullopt;
}

/// The graphics system has a byte's leftmost pixel in its low bit.
void reverseBits(const VL_Image_Data& image) {
    for (unsigned char& byte :
         std::span(image.pixels, std::size_t(image.row_bytes) * image.height)) {
        unsigned reversed = 0;
        for (int bit = 0; bit < CHAR_BIT; ++bit) reversed = reversed << 1 | (byte >> bit & 1);
        byte = static_cast<unsigned char>(reversed);
    }
}

bool isMasked(const VL_RGB32& pixel) {
    return pixel.alpha == 0;
}

#if defined(__SSE2__)
static_assert(sizeof(DL::Point) == 2 * sizeof(std::int32_t));
static_assert(offsetof(Mat2, b) == offsetof(Mat2, a) + sizeof(double) &&
              offsetof(Mat2, d) == offsetof(Mat2, c) + sizeof(double) &&
              offsetof(Mat2, f) == offsetof(Mat2, e) + sizeof(double));

/// Carries pixels into list units through the pixel map and the space's mapping, as `toDL` and
/// `whole` carry each. A point's x and y go side by side, each through the very operations of
/// `toDL` in their order, so the bits are the same.
class ListMapping {
public:
    ListMapping(const Mat2& pixelToEye, const DL::Mapping& eyeToDL)
        : m_xColumn(_mm_loadu_pd(&pixelToEye.a)),
          m_yColumn(_mm_loadu_pd(&pixelToEye.c)),
          m_shift(_mm_loadu_pd(&pixelToEye.e)),
          m_scale(_mm_set_pd(eyeToDL.scale.y, eyeToDL.scale.x)),
          m_offset(_mm_set_pd(eyeToDL.offset.y, eyeToDL.offset.x)) {}

    /// The pixels into `filed`, which steps past them; false at the first that the list cannot
    /// hold.
    bool map(std::span<const Vec2> pixels, DL::Point*& filed) const {
        DL::Bounds bounds;
        return map(pixels, filed, bounds);
    }
    /// The same, and the bounds of the points filed, where there are any.
    bool map(std::span<const Vec2> pixels, DL::Point*& filed, DL::Bounds& bounds) const {
        __m128d least = _mm_set1_pd(kNoLeast);
        __m128d greatest = _mm_set1_pd(-kNoLeast);
        for (const Vec2 pixel : pixels) {
            const __m128d byX = _mm_mul_pd(m_xColumn, _mm_set1_pd(pixel.x));
            const __m128d byY = _mm_mul_pd(m_yColumn, _mm_set1_pd(pixel.y));
            const __m128d eye = _mm_add_pd(_mm_add_pd(byX, byY), m_shift);
            const __m128d place = _mm_add_pd(_mm_mul_pd(eye, m_scale), m_offset);
            const __m128d size = _mm_andnot_pd(m_signBits, place);
            // Not a number is never within.
            if (_mm_movemask_pd(_mm_cmple_pd(size, m_limit)) != kBothWithin) return false;
            // Within the range, `whole` only drops the fraction.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(filed), _mm_cvttpd_epi32(place));
            ++filed;
            least = _mm_min_pd(least, place);
            greatest = _mm_max_pd(greatest, place);
        }
        if (pixels.empty()) return true;
        // Dropping the fraction keeps the order, so the least filed point is the least place's.
        DL::Point low;
        DL::Point high;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&low), _mm_cvttpd_epi32(least));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&high), _mm_cvttpd_epi32(greatest));
        bounds = {low.x, low.y, high.x, high.y};
        return true;
    }

private:
    static constexpr int kBothWithin = 0b11;
    /// Beyond every place within the range.
    static constexpr double kNoLeast = 2.0 * DL::scalarMaximum;

    const __m128d m_xColumn;
    const __m128d m_yColumn;
    const __m128d m_shift;
    const __m128d m_scale;
    const __m128d m_offset;
    const __m128d m_signBits = _mm_set1_pd(-0.0);
    const __m128d m_limit = _mm_set1_pd(double(DL::scalarMaximum));
};
#endif

}  // namespace

const VL_Rendition& DLDevice::beginDrawing() {
    manager.beginPicture();
    return manager.rendition(dev.attributes.colour);
}

DLSpace* DLDevice::filingSpace() const {
    return manager.isPopulating() && pixelToEye ? manager.currentSpace() : nullptr;
}

Vec2 DLDevice::toEye(Vec2 pixel) const {
    // Without a map the point stays in its registers: a copy in memory that the map would write
    // into costs a stall at every point.
    if (!pixelToEye) return pixel;
    return pixel * *pixelToEye;
}

DL::Place DLDevice::toDL(Vec2 pixel) const {
    return toDL(pixel, manager.currentSpace()->eyeToDL());
}

DL::Place DLDevice::toDL(Vec2 pixel, const DL::Mapping& eyeToDL) const {
    const Vec2 eye = toEye(pixel);
    return eyeToDL(DL::Place{eye.x, eye.y});
}

void DLDevice::givePen(std::span<const Vec2> points) {
    m_pen.start();
    for (const Vec2 point : points) m_pen.add({point.x, point.y});
}

template <class Kind, class... Arguments>
void DLDevice::file(DLSpace& space, Arguments&&... arguments) {
    DL::DisplayList& list = space.displayList();
    fileMade(list, list.make<Kind>(space.rendition(dev.attributes.colour),
                                   std::forward<Arguments>(arguments)...));
}

template <class Kind, class... Arguments>
void DLDevice::fileRow(DLSpace& space, std::span<const DL::Point> points,
                       Arguments&&... arguments) {
    DL::DisplayList& list = space.displayList();
    fileMade(list, list.make_points<Kind>(space.rendition(dev.attributes.colour), points,
                                          std::forward<Arguments>(arguments)...));
}

void DLDevice::fileMade(DL::DisplayList& list, DL::Drawable* drawable) {
    drawable->tags = {std::uint32_t(dev.userHandle), dev.viewHandle};
    list.add(drawable);
}

template <class Kind>
void DLDevice::filePoints(DLSpace& space, std::span<const Vec2> pixels, bool closing) {
    const auto fileFiledPoints = [&] {
        if constexpr (std::is_same_v<Kind, DL::Polyline>) {
            space.displayList().add_run(space.rendition(dev.attributes.colour), m_filedPoints,
                                        std::uint32_t(dev.userHandle), dev.viewHandle);
        } else {
            fileRow<Kind>(space, m_filedPoints);
        }
    };
    if constexpr (std::is_same_v<Kind, DL::Polyline>) {
        if (!closing && fileInRoom(space, pixels)) return;
    }
    // The space is the current one, whose mapping is looked up once for the figure.
    if (fileablePoints(pixels, space.eyeToDL())) {
        if (closing) m_filedPoints.push_back(m_filedPoints.front());
        fileFiledPoints();
        return;
    }

    // The figure leaves the range of the list, and is cut off there.
    std::vector<DL::Place> places;
    for (const Vec2 pixel : pixels) places.push_back(toDL(pixel));
    if (closing) places.push_back(places.front());
    if constexpr (std::is_same_v<Kind, DL::Polygon>) {
        m_filedPoints.clear();
        for (const DL::Place place : DL::polygon_within(places, DL::scalarMaximum)) {
            m_filedPoints.push_back(whole(place));
        }
        if (!m_filedPoints.empty()) fileFiledPoints();
    } else {
        for (std::size_t i = 1; i < places.size(); ++i) {
            DL::Place from = places[i - 1];
            DL::Place to = places[i];
            if (!DL::segment_within(from, to, DL::scalarMaximum)) continue;
            m_filedPoints = {whole(from), whole(to)};
            fileFiledPoints();
        }
    }
}

void DLDevice::moveTo(Vec2 point) {
    dev.attributes.position = point;
    if (!m_lineBuffer.empty() && isSame(point, m_lineBuffer.back())) return;
    flushLines();
    m_lineBuffer.assign(1, point);
}

void DLDevice::lineTo(Vec2 point) {
    if (m_lineBuffer.empty()) m_lineBuffer.push_back(dev.attributes.position);
    dev.attributes.position = point;
    if (isSame(point, m_lineBuffer.back())) return;
    extendRun(point);
}

void DLDevice::extendRun(Vec2 point) {
    if (m_lineBuffer.size() == kLongestWholeRun) m_isRunInPieces = true;
    if (m_isRunInPieces) drawLeadingPieces(kLineBufferSize - 1);
    m_lineBuffer.push_back(point);
}

std::size_t DLDevice::continueWholeRun(std::span<const int> counts, std::size_t first,
                                       const Vec2*& point) {
    const std::size_t size = m_lineBuffer.size();
    if (m_isRunInPieces || size >= kLongestWholeRun) return first;
    // Each chord adds at most one point, and a run of fewer points than the longest held whole
    // never goes to pieces as it grows.
    const std::size_t end = first + std::min(counts.size() - first, kLongestWholeRun - size);
    m_lineBuffer.reserve(kLongestWholeRun);
    // The buffer's last point is the one that the runs before ended on, or one equal to it.
    Vec2 last = m_lineBuffer.back();
    // The caller's pointer is stepped once at the end: a pointer kept in memory might be any of
    // the buffer's own, and would be read again at every chord.
    const Vec2* chord = point;
    std::size_t next = first;
    while (next < end && counts[next] == int(kPointsOfALine) && isSameSideBySide(chord[0], last)) {
        const Vec2 chordEnd = chord[1];
        chord += kPointsOfALine;
        ++next;
        if (isSameSideBySide(chordEnd, last)) continue;
        m_lineBuffer.push_back(chordEnd);
        last = chordEnd;
    }
    point = chord;
    if (next != first) dev.attributes.position = chord[-1];
    return next;
}

std::size_t DLDevice::continueRun(std::span<const int> counts, std::size_t first,
                                  const Vec2*& point) {
    first = continueWholeRun(counts, first, point);
    Vec2 last = m_lineBuffer.back();
    std::size_t next = first;
    while (next < counts.size() && counts[next] == int(kPointsOfALine) && isSame(point[0], last)) {
        const Vec2 end = point[1];
        point += kPointsOfALine;
        ++next;
        dev.attributes.position = end;
        if (isSame(end, last)) continue;
        extendRun(end);
        last = end;
    }
    return next;
}

void DLDevice::flushLines() {
    if (m_lineBuffer.size() < 2) return;
    const Vec2 last = m_lineBuffer.back();
    const bool isOnePiece = m_lineBuffer.size() <= kLineBufferSize;
    if (m_isRunInPieces || (!isOnePiece && !isDrawnWhole(m_lineBuffer))) {
        drawLeadingPieces(kLineBufferSize);
    }
    drawPolyline(m_lineBuffer);
    m_lineBuffer.assign(1, last);
    m_isRunInPieces = false;
}

void DLDevice::strokes(std::span<const int> counts, const Vec2* points) {
    // The outline of a linked entity's area is collected polyline by polyline.
    m_isGathering = !links.isActive();
    try {
        strokeRuns(counts, points);
    } catch (...) {
        // What was given before the failure is drawn, as it was as it came.
        m_isGathering = false;
        drawGathered();
        throw;
    }
    m_isGathering = false;
    drawGathered();
}

void DLDevice::strokeRuns(std::span<const int> counts, const Vec2* points) {
    const Vec2* point = points;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] <= 0) continue;
        // A line from where the buffer's run stands, as a circle's chords come, goes on that run:
        // its move changes nothing but the pen's position. So do the lines that follow it so.
        const bool continuesBuffer = counts[i] == int(kPointsOfALine) && !m_lineBuffer.empty() &&
                                     isSame(point[0], m_lineBuffer.back());
        if (continuesBuffer) {
            i = continueRun(counts, i, point) - 1;
            continue;
        }
        const std::span<const Vec2> run(point, std::size_t(counts[i]));
        point += run.size();
        const bool isFollowed = i + 1 < counts.size() && counts[i + 1] > 0;
        if (isFollowed && isStrokeAlone(run, *point)) {
            drawStrokeAlone(run);
            continue;
        }
        moveTo(run.front());
        for (const Vec2 next : run.subspan(1)) lineTo(next);
    }
}

void DLDevice::wholeLine(Vec2 start, Vec2 end) {
    const bool isRunWaiting = m_lineBuffer.size() >= kPointsOfALine || m_isRunInPieces;
    if (isRunWaiting || m_isGathering) {
        moveTo(start);
        lineTo(end);
        flushLines();
        return;
    }
    // No line waits: the move starts the run, at the buffer's point where that is the same, the
    // line is the run's one piece, and the entity's end draws it alone.
    const bool isAtBuffered = !m_lineBuffer.empty() && isSame(start, m_lineBuffer.back());
    const Vec2 from = isAtBuffered ? m_lineBuffer.back() : start;
    dev.attributes.position = end;
    if (isSame(end, from)) {
        m_lineBuffer.assign(1, from);
        return;
    }
    try {
        drawLine(from, end);
    } catch (...) {
        // The line still waits, as it would in the buffer.
        m_lineBuffer.assign({from, end});
        throw;
    }
    m_lineBuffer.assign(1, end);
}

bool DLDevice::isStrokeAlone(std::span<const Vec2> run, Vec2 next) const {
    // A longer run goes to the pieces of the buffer as it grows.
    if (run.size() < 2 || run.size() > kLongestWholeRun) return false;
    if (!m_lineBuffer.empty() && isSame(run.front(), m_lineBuffer.back())) return false;
    if (isSame(next, run.back())) return false;
    return std::adjacent_find(run.begin(), run.end(), isSame) == run.end();
}

void DLDevice::drawStrokeAlone(std::span<const Vec2> run) {
    // What the move to its start, its lines and the move to the next run's start draw: the run
    // as flushLines draws the buffer that holds it.
    flushLines();
    std::size_t first = 0;
    if (run.size() > kLineBufferSize && !isDrawnWhole(run)) {
        while (run.size() - first > kLineBufferSize) {
            drawCallPolyline(run.subspan(first, kLineBufferSize));
            first += kLineBufferSize - 1;
        }
    }
    drawCallPolyline(run.subspan(first));
    m_lineBuffer.assign(1, run.back());
    dev.attributes.position = run.back();
}

void DLDevice::drawCallPolyline(std::span<const Vec2> points) {
    if (m_isGathering) {
        gatherInPlace(points);
    } else {
        drawPolyline(points);
    }
}

void DLDevice::drawLeadingPieces(std::size_t keptAtMost) {
    const std::span<const Vec2> run = m_lineBuffer;
    std::size_t first = 0;
    while (run.size() - first > keptAtMost) {
        drawPolyline(run.subspan(first, kLineBufferSize));
        first += kLineBufferSize - 1;
    }
    m_lineBuffer.erase(m_lineBuffer.begin(), m_lineBuffer.begin() + std::ptrdiff_t(first));
}

bool DLDevice::isDrawnWhole(std::span<const Vec2> run) {
    // Where the run begins, the pixel that ends it is lit anyway. So in pieces or whole it lights
    // the pixels of its lines without their ends, the ones that are lit however the run is cut:
    // as long as the pen is one pixel wide and solid, and paints over what lies below.
    // The outline of a linked entity's area is collected piece by piece.
    if (links.isActive()) return false;
    const Vec2 start = run.front();
    const Vec2 end = run.back();
    if (!DL::PixelPen::is_same_pixel({start.x, start.y}, {end.x, end.y})) return false;
    const VL_Rendition& rendition = manager.rendition(dev.attributes.colour);
    const bool isThinSolid = rendition.line().weight <= 1 &&
                             rendition.line().line_pattern == VL_Line_Patterns::solid &&
                             rendition.misc().drawing_mode == VL_Drawing_Mode::copy;
    if (!isThinSolid) return false;
    if (!filingSpace()) return true;
    // A replay draws the filed points.
    const DL::Place filedStart = toDL(start);
    const DL::Place filedEnd = toDL(end);
    if (!isInRange(filedStart) || !isInRange(filedEnd)) return false;
    return whole(filedStart) == whole(filedEnd);
}

void DLDevice::drawPiecesSoFar() {
    if (m_lineBuffer.size() <= kLineBufferSize) return;
    drawLeadingPieces(kLineBufferSize);
    m_isRunInPieces = true;
}

void DLDevice::polyline(std::span<const Vec2> points) {
    drawPiecesSoFar();
    drawPolyline(points);
}

void DLDevice::drawPolyline(std::span<const Vec2> points) {
    if (points.size() < 2) return;
    if (m_isGathering) {
        gather(points);
        return;
    }
    // Most figures of a drawing are single lines.
    if (points.size() == kPointsOfALine) {
        drawLine(points[0], points[1]);
        return;
    }
    m_pen.stroke_points(beginDrawing(), points);

    if (DLSpace* space = filingSpace()) filePoints<DL::Polyline>(*space, points, false);
    if (!links.isActive()) return;
    for (const Vec2 point : points) links.addPoint(toEye(point));
}

void DLDevice::drawLine(Vec2 from, Vec2 to) {
    if (m_isGathering) {
        gather(std::array{from, to});
        return;
    }
    m_pen.stroke_line(beginDrawing(), {from.x, from.y}, {to.x, to.y});

    if (DLSpace* space = filingSpace()) fileLine(*space, from, to);
    if (!links.isActive()) return;
    links.addPoint(toEye(from));
    links.addPoint(toEye(to));
}

void DLDevice::gather(std::span<const Vec2> points) {
    // Copies that no count takes, left by a failure, lie after all that are taken.
    m_gatheredPoints.insert(m_gatheredPoints.end(), points.begin(), points.end());
    keepGathered(std::uint32_t(points.size()), nullptr);
}

void DLDevice::gatherInPlace(std::span<const Vec2> points) {
    keepGathered(std::uint32_t(points.size()), points.data());
}

void DLDevice::keepGathered(std::uint32_t count, const Vec2* first) {
    m_gatheredCounts.push_back(count);
    try {
        m_gatheredFirsts.push_back(first);
    } catch (...) {
        // Each count keeps its first.
        m_gatheredCounts.pop_back();
        throw;
    }
}

void DLDevice::findGatheredFirsts() {
    // The copies lie one after the other in the order in which they were gathered.
    const Vec2* copy = m_gatheredPoints.data();
    for (std::size_t run = 0; run < m_gatheredFirsts.size(); ++run) {
        if (m_gatheredFirsts[run]) continue;
        m_gatheredFirsts[run] = copy;
        copy += m_gatheredCounts[run];
    }
}

std::span<const Vec2> DLDevice::gatheredRun(std::size_t run) const {
    return {m_gatheredFirsts[run], m_gatheredCounts[run]};
}

void DLDevice::drawGathered() {
    if (m_gatheredCounts.empty()) return;
    try {
        findGatheredFirsts();
        m_pen.stroke_runs(beginDrawing(), std::span<const std::uint32_t>(m_gatheredCounts),
                          std::span<const Vec2* const>(m_gatheredFirsts));
        if (DLSpace* space = filingSpace()) fileGathered(*space);
    } catch (...) {
        // A failure leaves nothing waiting, to be drawn again by the next call.
        forgetGathered();
        throw;
    }
    forgetGathered();
}

void DLDevice::forgetGathered() {
    m_gatheredPoints.clear();
    m_gatheredCounts.clear();
    m_gatheredFirsts.clear();
}

void DLDevice::fileGathered(DLSpace& space) {
    const VL_Rendition* rendition = space.rendition(dev.attributes.colour);
    const auto userTag = std::uint32_t(dev.userHandle);
    DL::DisplayList& list = space.displayList();
    m_gatheredBounds.resize(m_gatheredCounts.size());
    const std::span<const std::span<DL::Point>> room =
        list.make_room(rendition, m_gatheredCounts, userTag, dev.viewHandle);
    if (!room.empty()) {
        if (mapIntoRoom(space.eyeToDL(), room)) {
            list.file_room(m_gatheredBounds);
            return;
        }
        list.give_back_room();
        fileEachCutOff(space);
        return;
    }
    if (!fileableRuns(space.eyeToDL())) {
        fileEachCutOff(space);
        return;
    }
    list.add_runs(rendition, m_gatheredCounts, m_filedPoints, userTag, dev.viewHandle);
}

void DLDevice::fileEachCutOff(DLSpace& space) {
    // A polyline leaves the range of the list: each is filed on its own, and cut off there.
    for (std::size_t run = 0; run < m_gatheredCounts.size(); ++run) {
        filePoints<DL::Polyline>(space, gatheredRun(run), false);
    }
}

bool DLDevice::mapIntoRoom(const DL::Mapping& eyeToDL, std::span<const std::span<DL::Point>> room) {
    std::size_t run = 0;
    for (const std::span<DL::Point> piece : room) {
        if (!mapGatheredRuns(eyeToDL, run, piece, m_gatheredBounds.data())) return false;
    }
    return true;
}

bool DLDevice::fileInRoom(DLSpace& space, std::span<const Vec2> pixels) {
    const std::array counts{std::uint32_t(pixels.size())};
    DL::DisplayList& list = space.displayList();
    const std::span<const std::span<DL::Point>> room =
        list.make_room(space.rendition(dev.attributes.colour), counts,
                       std::uint32_t(dev.userHandle), dev.viewHandle);
    if (room.empty()) return false;
    if (!toListPoints(pixels, space.eyeToDL(), room.front().data())) {
        list.give_back_room();
        return false;
    }
    list.file_room();
    return true;
}

void DLDevice::fileLine(DLSpace& space, Vec2 from, Vec2 to) {
    const std::array ends{from, to};
    std::array<DL::Point, kPointsOfALine> points;
    if (!toListPoints(ends, space.eyeToDL(), points.data())) {
        filePoints<DL::Polyline>(space, ends, false);
        return;
    }
    space.displayList().add_run(space.rendition(dev.attributes.colour), points,
                                std::uint32_t(dev.userHandle), dev.viewHandle);
}

void DLDevice::polygon(std::span<const Vec2> points, int fill) {
    if (points.empty()) return;
    flushLines();
    m_pen.draw_polygon_of(beginDrawing(), points, fill != DEV_FILL_NONE);

    DLSpace* space = filingSpace();
    if (!space) return;
    VL_Rendition& filed = *space->rendition(dev.attributes.colour);
    if (filed.face().face_pattern != facePatternFor(fill)) {
        filed.modify_face().face_pattern = facePatternFor(fill);
    }
    if (fill == DEV_FILL_NONE) {
        filePoints<DL::Polyline>(*space, points, !isSame(points.front(), points.back()));
    } else {
        filePoints<DL::Polygon>(*space, points, false);
    }
}

bool DLDevice::fileablePoints(std::span<const Vec2> points, const DL::Mapping& eyeToDL) {
    m_filedPoints.resize(points.size());
    return toListPoints(points, eyeToDL, m_filedPoints.data());
}

bool DLDevice::fileableRuns(const DL::Mapping& eyeToDL) {
    std::size_t points = 0;
    for (const std::uint32_t count : m_gatheredCounts) points += count;
    m_filedPoints.resize(points);
    std::size_t run = 0;
    return mapGatheredRuns(eyeToDL, run, m_filedPoints, nullptr);
}

bool DLDevice::mapGatheredRuns(const DL::Mapping& eyeToDL, std::size_t& run,
                               std::span<DL::Point> filed, DL::Bounds* runBounds) const {
    DL::Point* next = filed.data();
    const DL::Point* const end = next + filed.size();
    // Only whole polylines fill it.
    const auto fits = [&] {
        return run < m_gatheredCounts.size() && m_gatheredCounts[run] <= std::size_t(end - next);
    };
#if defined(__SSE2__)
    if (pixelToEye) {
        const ListMapping mapping(*pixelToEye, eyeToDL);
        for (; next != end; ++run) {
            DL::Bounds bounds;
            if (!fits() || !mapping.map(gatheredRun(run), next, bounds)) return false;
            if (runBounds) runBounds[run] = bounds;
        }
        return true;
    }
#endif
    for (; next != end; ++run) {
        if (!fits() || !toListPoints(gatheredRun(run), eyeToDL, next)) return false;
        const std::span<const DL::Point> filedRun(next, m_gatheredCounts[run]);
        if (runBounds) runBounds[run] = DL::widened_by(DL::Bounds(), filedRun);
        next += m_gatheredCounts[run];
    }
    return true;
}

bool DLDevice::toListPoints(std::span<const Vec2> points, const DL::Mapping& eyeToDL,
                            DL::Point* filed) const {
#if defined(__SSE2__)
    if (pixelToEye) return ListMapping(*pixelToEye, eyeToDL).map(points, filed);
#endif
    for (std::size_t at = 0; at < points.size(); ++at) {
        const DL::Place place = toDL(points[at], eyeToDL);
        if (!isInRange(place)) return false;
        filed[at] = whole(place);
    }
    return true;
}

bool DLDevice::filledContours(std::span<const std::uint32_t> counts, std::span<const Vec2> points) {
    DLSpace* space = filingSpace();
    m_filedPoints.clear();
    if (space && !fileablePoints(points, space->eyeToDL())) return false;
    flushLines();
    const VL_Rendition& rendition = beginDrawing();
    m_pen.draw_contours_of(rendition, counts, points);
    if (!space) return true;

    VL_Rendition& filed = *space->rendition(dev.attributes.colour);
    if (filed.face().face_pattern != VL_Face_Patterns::solid) {
        filed.modify_face().face_pattern = VL_Face_Patterns::solid;
    }
    DL::DisplayList& list = space->displayList();
    fileRow<DL::Contours>(*space, m_filedPoints, list.keep(counts));
    return true;
}

void DLDevice::dot(Vec2 point) {
    moveTo(point);
    m_pen.dot(beginDrawing(), {point.x, point.y});
    DLSpace* space = filingSpace();
    if (space && isInRange(toDL(point))) file<DL::Dot>(*space, whole(toDL(point)));
}

void DLDevice::endlessLine(Vec2 from, Vec2 through, bool bothWays) {
    if (isSame(from, through)) return;
    moveTo(through);
    givePen(std::array{from, through});
    m_pen.stroke(beginDrawing());

    DLSpace* space = filingSpace();
    if (!space) return;
    constexpr double kLength = 4.0 * DL::scalarMaximum;
    const DL::Place base = toDL(from);
    const DL::Place along{toDL(through).x - base.x, toDL(through).y - base.y};
    const double reach = 1 + kLength / std::hypot(along.x, along.y);
    const auto at = [&](double t) { return DL::Place{base.x + t * along.x, base.y + t * along.y}; };

    DL::Place start = at(bothWays ? -reach : 0);
    DL::Place end = at(reach);
    if (!DL::segment_within(start, end, DL::scalarMaximum)) return;
    fileRow<DL::Polyline>(*space, std::array{whole(start), whole(end)});
}

void DLDevice::ellipse(Vec2 centre, Vec2 radii, double end, bool isArc) {
    drawPiecesSoFar();
    m_pen.ellipse(beginDrawing(), {centre.x, centre.y}, {radii.x, radii.y}, 0, end, isArc);

    DLSpace* space = filingSpace();
    if (!space || !isInRange(toDL(centre))) return;
    const DL::Place origin = toDL({0, 0});
    const DL::Place size{toDL(radii).x - origin.x, toDL(radii).y - origin.y};
    file<DL::Ellipse>(*space,
                      DL::Ellipse::Shape{whole(toDL(centre)), whole(size), 0, float(end), isArc});
}

void DLDevice::path(std::initializer_list<Vec2> points) {
    moveTo(*points.begin());
    for (const Vec2 point : points) lineTo(point);
}

void DLDevice::marker(Vec2 point) {
    const double x = point.x;
    const double left = x - markerWidth / 2;
    const double right = x + markerWidth / 2;
    const double bottom = point.y;
    const double middle = bottom + markerHeight / 2;
    const double top = bottom + markerHeight;

    if (markerStyle == DEV_MARKER_PLUS || markerStyle == DEV_MARKER_STAR) {
        path({{x, bottom}, {x, top}});
        path({{left, middle}, {right, middle}});
    }
    if (markerStyle == kDiagonalCrossMarker || markerStyle == DEV_MARKER_STAR) {
        path({{left, top}, {right, bottom}});
        path({{right, top}, {left, bottom}});
    } else if (markerStyle == DEV_MARKER_DISC) {
        ellipse({right, middle}, {double(markerWidth), double(markerHeight)}, 1, false);
    } else if (markerStyle == DEV_MARKER_SQUARE) {
        const Vec2 corners[] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        polygon(corners, DEV_FILL_SOLID);
    } else if (markerStyle == DEV_MARKER_DIAMOND) {
        path({{x, top}, {left, middle}, {x, bottom}, {right, middle}, {x, top}});
    } else if (markerStyle == DEV_MARKER_TRIANGLE) {
        path({{left, top}, {right, top}, {x, bottom}, {left, top}});
    }
}

void DLDevice::text(const char* characters) {
    if (!characters || !*characters) return;
    flushLines();
    VL_Rendition rendition = beginDrawing();
    VL_Text_Data& style = rendition.modify_text();
    style.font = font ? font : manager.findFont(nullptr);
    style.height = fontHeight;
    style.rotation =
        dev.text.angle < 0 ? dev.text.angle + 2 * std::numbers::pi_v<float> : dev.text.angle;

    const Vec2 position = dev.attributes.position;
    const VL_Point at{float(std::round(position.x)), float(std::round(position.y)), 0};
    const VL_Font_Engine& engine = manager.fontEngine();
    engine->draw_2d_text(rendition, at, characters);

    DLSpace* space = filingSpace();
    if (!space || !isInRange(toDL(position))) return;
    VL_Point box[4];
    engine->get_text_extent(rendition, at, characters, box, false, nullptr);
    DL::Bounds extent;
    for (const VL_Point& corner : box) extent.add(whole(toDL({corner.x, corner.y})));

    const double pixelLength = std::abs(toDL({0, 1}).y - toDL({0, 0}).y);
    file<DL::Text>(*space, platform::CodePage::system().toWide(characters),
                   DL::Text::Layout{whole(toDL(position)), extent, fontHeight * pixelLength,
                                    style.rotation, style.font, engine});
}

void DLDevice::drawPixels(const VL_DCI_Point& corner, int width, int rows, VL_Image_Format format,
                          int stride, const void* pixels) {
    if (width <= 0 || rows <= 0) return;
    // The pixels are copied: a renderer may keep the image after the caller has freed them.
    const VL_Shared_Image image(width, rows, format, stride, pixels, false);
    if (format == VL_Image_Format::bitonal) reverseBits(*image);
    manager.renderer()->call(VL_Action_Index::draw_dci_image, &beginDrawing(), &corner, &image);
}

void DLDevice::drawUnmasked(const DevImage& image, int width, int height) {
    const auto rowAt = [&](int i) {
        const auto* bytes = static_cast<const unsigned char*>(image.bits);
        return reinterpret_cast<const VL_RGB32*>(bytes + std::ptrdiff_t(i) * image.rowBytes);
    };
    // Rows of the device run upwards: row i of the image lies i below its top.
    const auto cornerAt = [&](int column, int i) {
        return VL_DCI_Point{image.x0 + column, image.y0 - i, 0};
    };
    constexpr int kRunStride = sizeof(VL_RGB32);
    int firstWhole = 0;
    for (int i = 0; i < height; ++i) {
        const VL_RGB32* row = rowAt(i);
        const VL_RGB32* end = row + width;
        if (std::none_of(row, end, isMasked)) continue;
        drawPixels(cornerAt(0, firstWhole), width, i - firstWhole, VL_Image_Format::rgb32,
                   image.rowBytes, rowAt(firstWhole));
        for (const VL_RGB32* first = std::find_if_not(row, end, isMasked); first != end;) {
            const VL_RGB32* after = std::find_if(first, end, isMasked);
            drawPixels(cornerAt(int(first - row), i), int(after - first), 1, VL_Image_Format::rgb32,
                       kRunStride, first);
            first = std::find_if_not(after, end, isMasked);
        }
        firstWhole = i + 1;
    }
    drawPixels(cornerAt(0, firstWhole), width, height - firstWhole, VL_Image_Format::rgb32,
               image.rowBytes, rowAt(firstWhole));
}

void DLDevice::image(const DevImage& image) {
    drawPiecesSoFar();
    const std::optional<VL_Image_Format> format = formatOf(image.bitCount);
    if (format && image.bits) {
        flushLines();
        const int width = std::abs(image.x1 - image.x0);
        const int height = std::abs(image.y1 - image.y0);
        if (image.isMasked && format == VL_Image_Format::rgb32) {
            drawUnmasked(image, width, height);
        } else {
            drawPixels({image.x0, image.y0, 0}, width, height, *format, image.rowBytes, image.bits);
        }
    }

    // An image that lies outside the window now is filed all the same, without pixels: its owner
    // draws it when the window comes to it.
    DLSpace* space = filingSpace();
    if (!space || !image.owner || image.owner->drawingFromDisplayList) return;
    DL::Bounds bounds;
    for (const Vec2 eye : image.owner->corners) {
        bounds.add(whole(space->eyeToDL()(DL::Place{eye.x, eye.y})));
    }
    DL::DisplayList& list = space->displayList();
    list.add(
        list.make<ImageDrawable>(space->rendition(dev.attributes.colour), *image.owner, bounds));
}
