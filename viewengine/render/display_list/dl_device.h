#pragma once

#include <span>

#include "viewengine/include/display_list.h"
#include "viewengine/render/display_list/manager.h"
#include "viewengine/render/display_list/url_collector.h"

/// What a display-list device holds from its first open on. Each figure is drawn at once and, while
/// the manager populates, filed in the current space under the device's two handles.
struct DLDevice {
    /// Null for any other device.
    static DLDevice* of(DevRecord* dev);

    DLDevice(DevRecord& dev, DevContext* window, DevContext* output)
        : dev(dev), manager(window, output), m_pen(manager.renderer().data) {}

    /// False with no view.
    bool updateMaps();
    void selectViewport(int number);

    // Moves and lines gather in a buffer, which is drawn in polylines of ten points, each
    // beginning at the end of the one before. A run that ends where it began, drawn with a thin
    // solid pen by copying, is drawn and filed as one polyline instead: it lights the same pixels.
    void moveTo(Vec2 point);
    void lineTo(Vec2 point);
    void flushLines();
    /// Each run as moveTo to its first point and lineTo to each point after it.
    void strokes(std::span<const int> counts, const Vec2* points);
    /// A line as moveTo to its start, lineTo to its end and the end of its entity's figure.
    void wholeLine(Vec2 start, Vec2 end);

    void polyline(std::span<const Vec2> points);
    void polygon(std::span<const Vec2> points, int fill);
    /// Fills the contours together, so that one within another is a hole, and outlines each.
    /// `counts` gives each contour's number of points. False, with nothing drawn, for contours
    /// that leave the range of the list.
    bool filledContours(std::span<const std::uint32_t> counts, std::span<const Vec2> points);
    void dot(Vec2 point);
    /// It is filed so long that it crosses every window that the list can show.
    void endlessLine(Vec2 from, Vec2 through, bool bothWays);
    void ellipse(Vec2 centre, Vec2 radii, double end, bool isArc);
    void marker(Vec2 point);
    void text(const char* characters);
    void image(const DevImage& image);

    DevRecord& dev;
    DLManager manager;
    UrlCollector links;
    ViewRecord* view = nullptr;
    std::optional<Mat2> pixelToEye;  ///< of the view's map, when the viewport was selected

    std::int32_t resolution = 0x20000000;
    bool mapsValid = false;
    DL::Window eyeExtents{0, 0, 0, 0};
    DL::Mapping eyeToDL;

    int markerStyle = 0;
    int markerWidth = 0;
    int markerHeight = 0;
    VL_Font font;  ///< empty for the manager's own
    float fontHeight = 10;

private:
    static constexpr std::size_t kLineBufferSize = 10;
    /// A longer run goes to the pieces of the buffer as it grows.
    static constexpr std::size_t kLongestWholeRun = 256;

    /// Begins a picture, and answers the rendition of the current colour.
    const VL_Rendition& beginDrawing();
    /// The space to file in; null when nothing is filed.
    DLSpace* filingSpace() const;
    /// Draws `rows` rows of pixels, `stride` bytes apart, with their top left pixel at `corner`.
    void drawPixels(const VL_DCI_Point& corner, int width, int rows, VL_Image_Format format,
                    int stride, const void* pixels);
    /// Draws the pixels of a 32-bit image whose alpha byte is not 0: whole rows together where
    /// they have none that is, else each row's runs of them.
    void drawUnmasked(const DevImage& image, int width, int height);
    Vec2 toEye(Vec2 pixel) const;
    DL::Place toDL(Vec2 pixel) const;
    /// The same through the current space's mapping, looked up by the caller.
    DL::Place toDL(Vec2 pixel, const DL::Mapping& eyeToDL) const;
    void givePen(std::span<const Vec2> points);
    /// Draws the buffer's pieces from its front while more than `keptAtMost` points are left, and
    /// keeps the rest from the last piece's end on.
    void drawLeadingPieces(std::size_t keptAtMost);
    /// Whether the run, as the buffer would hold it, lights the same pixels, and files the same
    /// ones, as one polyline as in pieces, here and in every replay.
    bool isDrawnWhole(std::span<const Vec2> run);
    /// Draws the pieces that a run's buffer of ten points would have drawn by now, so that a
    /// figure given in the middle of the run is drawn and filed after them, and the rest of the
    /// run goes on in pieces.
    void drawPiecesSoFar();
    /// Whether a run of strokes, which the run starting at `next` follows, is drawn and filed as
    /// its moves and lines would draw and file it from the buffer, apart from the buffer: neither
    /// run joins another, no point of it is the one before again, and the buffer would hold it
    /// whole until the next run's move.
    bool isStrokeAlone(std::span<const Vec2> run, Vec2 next) const;
    /// Draws such a run, whole or in the buffer's pieces, as its moves and lines would, and leaves
    /// the buffer where they leave it.
    void drawStrokeAlone(std::span<const Vec2> run);
    /// A polyline of a `strokes` call's own points, drawn or let wait where they lie.
    void drawCallPolyline(std::span<const Vec2> points);
    void drawPolyline(std::span<const Vec2> points);
    /// A polyline of two points, drawn and filed as `drawPolyline` draws and files it.
    void drawLine(Vec2 from, Vec2 to);
    /// The runs of a `strokes` call as their moves and lines.
    void strokeRuns(std::span<const int> counts, const Vec2* points);
    /// Puts the runs of two points from `first` on, each of which starts where the buffer's run
    /// stands, onto that run as their moves and lines would, and steps `point` past them. Answers
    /// the index of the first run that does not.
    std::size_t continueRun(std::span<const int> counts, std::size_t first, const Vec2*& point);
    /// The same while the buffer's run stays short enough to be held whole: the chords' ends go
    /// into room made once, and the pen's position is set once after the last of them.
    std::size_t continueWholeRun(std::span<const int> counts, std::size_t first,
                                 const Vec2*& point);
    /// A line to a point that is not the buffer's last, put on the buffer's run.
    void extendRun(Vec2 point);
    /// Lets a polyline of a `strokes` call wait to be drawn and filed at the call's end, copied.
    void gather(std::span<const Vec2> points);
    /// The same for a polyline of the call's own points, which stay where the caller keeps them
    /// for as long as the call lasts: it waits there and is not copied.
    void gatherInPlace(std::span<const Vec2> points);
    /// Notes a waiting polyline's count and first point, both or neither.
    void keepGathered(std::uint32_t count, const Vec2* first);
    /// Points each waiting polyline's first at its first point, among the copies or the caller's
    /// points.
    void findGatheredFirsts();
    /// The points of a waiting polyline, whose firsts are found.
    std::span<const Vec2> gatheredRun(std::size_t run) const;
    /// Draws and files the polylines that the runs of one `strokes` call gave, each as
    /// `drawPolyline` would in its turn, in one pass: the pixels of all rounded and the points of
    /// all filed together.
    void drawGathered();
    void forgetGathered();
    /// Files the gathered polylines as `drawPolyline` files each, with one call into the list
    /// where every point lies within its range. Their firsts are found.
    void fileGathered(DLSpace& space);
    /// Files a polyline of these points straight into the room that the list makes for it where
    /// it goes on runs that wait and lies within the list's range; false, with nothing filed,
    /// otherwise.
    bool fileInRoom(DLSpace& space, std::span<const Vec2> pixels);
    /// Files each gathered polyline on its own, as far as it lies within the list's range.
    void fileEachCutOff(DLSpace& space);
    /// Puts the points of the gathered polylines in list units into the pieces of a room that
    /// the list made for them, one after the other; false at the first that the list cannot
    /// hold.
    bool mapIntoRoom(const DL::Mapping& eyeToDL, std::span<const std::span<DL::Point>> room);
    void path(std::initializer_list<Vec2> points);

    template <class Kind, class... Arguments>
    void file(DLSpace& space, Arguments&&... arguments);
    /// Files a polyline, polygon or contours of these points.
    template <class Kind, class... Arguments>
    void fileRow(DLSpace& space, std::span<const DL::Point> points, Arguments&&... arguments);
    void fileMade(DL::DisplayList& list, DL::Drawable* drawable);
    template <class Kind>
    void filePoints(DLSpace& space, std::span<const Vec2> pixels, bool closing);
    void fileLine(DLSpace& space, Vec2 from, Vec2 to);
    /// Puts the points in list units into m_filedPoints; false at the first that the list cannot
    /// hold.
    bool fileablePoints(std::span<const Vec2> points, const DL::Mapping& eyeToDL);
    /// The same for the points of the gathered polylines, one after the other, whose firsts are
    /// found.
    bool fileableRuns(const DL::Mapping& eyeToDL);
    /// The same for whole gathered polylines from `run` on into `filed`, until they fill it;
    /// `run` steps past those put there. The bounds of each polyline's points go to its place in
    /// `runBounds`, unless that is null.
    bool mapGatheredRuns(const DL::Mapping& eyeToDL, std::size_t& run, std::span<DL::Point> filed,
                         DL::Bounds* runBounds) const;
    /// The same into `filed`, which has room for every point.
    bool toListPoints(std::span<const Vec2> points, const DL::Mapping& eyeToDL,
                      DL::Point* filed) const;

    DL::PixelPen m_pen;
    /// While a `strokes` call is answered, its polylines of two points or more wait, to be drawn
    /// and filed together at its end: each with its count and its first point, which is null
    /// for a polyline copied into m_gatheredPoints until the firsts are found.
    bool m_isGathering = false;
    std::vector<Vec2> m_gatheredPoints;
    std::vector<std::uint32_t> m_gatheredCounts;
    std::vector<const Vec2*> m_gatheredFirsts;
    /// The bounds of each gathered polyline's points in list units, as they are filed.
    std::vector<DL::Bounds> m_gatheredBounds;
    std::vector<Vec2> m_lineBuffer;
    bool m_isRunInPieces = false;  ///< the buffer is the last piece of a longer run
    std::vector<DL::Point> m_filedPoints;
};
