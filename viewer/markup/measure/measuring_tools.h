#pragma once

// The measuring tools of the drawing view: distance (32802), open polyline length (32849), closed
// path length (32803) and area (32804), with object snap, paper-space viewports, the Shift and
// Ctrl constraints, the snap marker, and the optional output into the redline. Also the entity
// snap that the view computes itself.
//
// `CQvView` derives from `CQvMeasuring`. Its mouse handlers call `MeasureLButtonDown`,
// `MeasureMouseMove` and `MeasureLButtonDblClk` while one of the four tools is current, and
// `MeasureAbandon` from `FinishTool`. Every length is written by `FormatLength`.
//
// Points of a gesture exist twice: in pixels of the view's window (doubles of whole values) and in
// world coordinates of the drawing. The map of the view's first sheet view turns the one into the
// other, or inside a paper-space viewport a map made for that viewport.

#include <QCursor>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "viewengine/include/picking.h"
#include "viewengine/include/rubber_band.h"
#include "viewer/docview/engine_objects.h"
#include "viewer/markup/measure/length_format.h"
#include "viewer/resources/text.h"

class CQvDoc;
class CQvOzraVw;
class CQvSheetVw;
class CQvView;
class QWidget;

/// The record of a snap search, which the view fills and the engine completes.
using QvSnapRecord = SnapRequest;

/// The keys that the mouse steps are told about.
enum MeasureKeys : unsigned { kMeasureShift = 0x04, kMeasureCtrl = 0x08 };

/// The snap kinds that the view's own entity snap evaluates.
enum EntitySnapKind : std::uint16_t {
    kSnapEndPoint = SNAP_ENDPOINT,
    kSnapMidPoint = SNAP_MIDPOINT,
    kSnapCentrePoint = SNAP_CENTRE,
    kSnapNearestPoint = SNAP_NEAREST
};

inline constexpr int kMeasureVertexCapacity = 256;
/// The most vertices that clicks give a polyline; closing one uses the last entry.
inline constexpr int kMeasureClickedVertices = 255;

class CQvMeasuring {
public:
    CQvMeasuring();
    virtual ~CQvMeasuring();
    CQvMeasuring(const CQvMeasuring&) = delete;
    CQvMeasuring& operator=(const CQvMeasuring&) = delete;

    static bool IsMeasureTool(int tool);
    /// Puts the toggle of measuring into the redline (32886) and Edit Copy, which copies the
    /// current measuring tool's result or else the redline's selection, in the view's commands.
    void bindMeasureCommands();

    // What the view's handlers call while a measuring tool is current; `point` is in pixels.
    void MeasureLButtonDown(int tool, unsigned keys, Vec2 point);
    void MeasureMouseMove(int tool, unsigned keys, Vec2 point);
    void MeasureLButtonDblClk(int tool, unsigned keys, Vec2 point);
    /// Enter finishes a path or an area with the corners clicked so far, as a double click does;
    /// false when no such gesture runs.
    bool MeasureFinishByKey(int tool);
    /// Another tool or command starts: the gesture is abandoned.
    void MeasureAbandon(int tool);
    /// The last result of a tool, for Edit Copy; null for any other tool.
    const std::string* MeasureResultText(int tool) const;

    // The steps of the four tools.
    void MeasureDistanceBegin(unsigned keys, int x, int y, const CQvDevice& device);
    void MeasureDistanceMove(unsigned keys, int x, int y, const CQvDevice& device);
    void MeasureDistanceEnd(unsigned keys, int x, int y, const CQvDevice& device);
    void MeasureDistanceClick(const CQvDevice& device);
    void RedlinePolylineBegin(unsigned keys, int x, int y, const CQvDevice& device);
    void RedlinePolylineMove(unsigned keys, int x, int y, const CQvDevice& device);
    void RedlinePolylineAddVertex(unsigned keys, int x, int y, const CQvDevice& device);
    void RedlinePolylineFinish(unsigned keys, int x, int y, const CQvDevice& device);
    void RedlinePolylineClick(const CQvDevice& device);
    void MeasurePathBegin(unsigned keys, int x, int y, const CQvDevice& device);
    void MeasurePathMove(unsigned keys, int x, int y, const CQvDevice& device);
    void MeasurePathAddVertex(unsigned keys, int x, int y, const CQvDevice& device);
    void MeasurePathFinish(unsigned keys, int x, int y, const CQvDevice& device);
    void MeasurePathClick(const CQvDevice& device);
    void PolygonToolBegin(unsigned keys, int x, int y, const CQvDevice& device);
    void PolygonToolMove(unsigned keys, int x, int y, const CQvDevice& device);
    void PolygonToolAddVertex(unsigned keys, int x, int y, const CQvDevice& device);
    void PolygonToolFinish(unsigned keys, int x, int y, const CQvDevice& device);
    void PolygonToolClick(const CQvDevice& device);

    /// Non-zero when a snap point was found. The caller sets the record's cursor pixel first.
    /// Perpendiculars and tangents start at `fromPoint`, which may be null.
    int FindSnapPoint(QvSnapRecord& record, const Vec3* fromPoint);
    /// The mouse-move step that the four tools share.
    void TrackSnapMarker(unsigned keys, int x, int y, const CQvDevice& device);
    /// The list index (2 or more) of the paper-space viewport under a pixel, or 0.
    int FindPaperSpaceViewport(int x, int y);
    /// The rectangle holds a label's centre twice, and receives its pixel rectangle. 1 when it
    /// was computed, else 0 and the rectangle is as it was.
    int MeasureLabelRect(Rect2& rectangle, const std::string& text);
    /// The view's own snap to the entities under a pixel. `world` always receives the cursor's
    /// world x and y; on success the snap point, and `pixel` its pixel. 1 when found, else 0.
    int SnapToEntities(Vec2& pixel, Vec2& world, std::uint16_t kinds, int aperture);

    /// Writes a length, or with `isArea` an area, in the units of the view or the drawing, into a
    /// buffer of kFormattedLengthSize characters. Answers 1.
    int FormatLength(char* buffer, double value, int isArea) const;
    QString FormatLength(double value, int isArea = 0) const;

    // The tool state; the view creates it cleared.
    std::int32_t m_bToolActive = 0;
    std::int32_t m_bMoved = 0;  ///< 16 pixels from the anchor since the gesture began
    Vec2 m_ptAnchor{};
    Vec2 m_ptCurrent{};
    Vec3 m_ptFirst{};
    Vec2 m_ptPrev{};  ///< world x and y of the last vertex
    std::int32_t m_bSnapped = 0;
    Vec3 m_snappedPt{};
    Vec2 m_markerPt{-1, -1};
    std::int32_t m_bMarkerShown = 0;
    OwnedMap m_vportMap;  ///< of the paper-space viewport that the gesture measures in
    std::int32_t m_nVport = 0;
    RubPolyline m_rubPolyline{};
    /// The world points of the polyline's vertices; room for kMeasureVertexCapacity.
    std::vector<Vec3> m_worldPts = std::vector<Vec3>(kMeasureVertexCapacity);
    std::int32_t m_zLock = 0;
    std::string m_strDistance;
    std::string m_strPolyline;
    std::string m_strPath;
    std::string m_strArea;

    /// The units that lengths are written in.
    QvUnitSettings m_units;

protected:
    // What the tools need of the view that they belong to. The defaults ask the `CQvView`.

    /// Takes the units of the view's options, or of its document's drawing, into `m_units`.
    virtual void refreshUnits();
    virtual QWidget* measureWidget();
    /// The sheet view through which the tools see and snap: the first.
    virtual CQvSheetVw* measureSheetView();
    virtual CQvDoc* measureDocument();
    virtual const CQvDevice& measureDevice();
    virtual bool measureShowsPaperSpace();
    virtual void measurePrompt(int pane, const QString& text);
    /// Snap settings.
    virtual std::uint16_t snapMode();
    virtual int aperture();
    virtual bool measuresToRedline();
    virtual bool measuresInPaperUnits();
    virtual bool snapsCursor();
    virtual bool showsMarker();
    virtual int markerColour();
    virtual int markerSize();
    /// The redline: whether it can take markup, a line between pixels, and a text in a rectangle.
    virtual int measureRedlineReady();
    virtual void measureRedlineLine(const Vec2& from, const Vec2& to);
    virtual void measureRedlineText(const Rect2& rectangle, const std::string& text);
    /// The engine's snap search among the entities in the record's pick box.
    virtual int measurePickSnap(CQvOzraVw& sheetView, QvSnapRecord& record, const Vec3* fromPoint);

private:
    /// The map of the first sheet view, or null.
    MapRecord* sheetMap();
    ViewRecord* engineView();
    bool isPlanView();
    Vec3 worldOf(const Vec2& pixel, MapRecord* map = nullptr);
    Vec3 sheetWorldOf(const Vec2& pixel);
    void constrain(unsigned keys, Vec2& point) const;
    void startGesture(Vec2 point);
    void endGesture();
    void freeViewportMap();
    void useViewport(int index);
    void showCoordinates(int tool, unsigned keys, const Vec2& point);
    void applyCtrlRule(unsigned keys, Vec3& point, const Vec3& reference, bool setsLock);
    QString spacePrefix() const;
    void showResult(const QString& label, const QString& value, std::string& kept);
    QString endPoints(const res::Text& format, const Vec3& from, const Vec3& to) const;
    void mark(const CQvDevice& device, const Vec2& pixel, bool isSnapped);
    Vec3 snapAt(unsigned keys, int x, int y, const Vec3* from, bool& found, QvSnapRecord& record);
    Vec3 firstPoint(int x, int y, const CQvDevice& device);
    void beginPolyline(unsigned keys, int x, int y, const CQvDevice& device, const QString& prompt);
    void movePolyline(unsigned keys, int x, int y, const CQvDevice& device, const QString& label);
    bool addVertex(unsigned keys, int x, int y, const CQvDevice& device, bool closes);
    double pathLength(int segments) const;
    int vertexCount() const { return m_rubPolyline.count; }
    void closePolyline(const CQvDevice& device);
    void writeSegments(int segments, const QString& value);
    void finishPolyline();
    void abandonPolyline(const CQvDevice& device, const QString& label, std::string* kept);
    bool inClosingBox(const Vec2& pixel) const;
    QCursor gestureCursor();

    /// Gives up the pointer while it is outside the window during a gesture, and takes it again
    /// when it is back. True while it is outside.
    bool followPointerOutside(const Vec2& point);

    /// The widget's cursor from before the gesture, which it gets back at the end.
    std::optional<QCursor> m_savedCursor;
    bool m_bPointerOutside = false;
};

/// The Euclidean distance of two points.
double QvDistance3d(const Vec3& a, const Vec3& b);
double QvDistance2d(const Vec2& a, const Vec2& b);
void QvCopyPoint2d(Vec2& destination, const Vec2& source);
void QvCopyPoint3d(Vec3& destination, const Vec3& source);

// The geometry of the view's own entity snap, in world x and y. Each takes the cursor's point and
// replaces it with the chosen one.

/// Non-zero when the segment from `start` to `end` gave a point.
int QvSnapToSegment(Vec2& point, Vec3 start, Vec3 end, std::uint16_t kinds);
/// The arc runs counter-clockwise from `startAngle` to `endAngle`. Answers 1.
int QvSnapToArc(Vec2& point, const Vec3& centre, double radius, double startAngle, double endAngle,
                std::uint16_t kinds);
/// The arc of a segment whose first vertex carries a bulge: centre, radius and angles.
void QvBulgeToArc(const DwgEntRecord& first, const DwgEntRecord& second, DwgArc& arc);
/// Non-zero when the entity gave a point. A polyline is read from the drawing.
int QvSnapToEntity(Vec2& point, DwgEntRecord& entity, std::uint16_t kinds, DwgRecord* drawing,
                   DwgEntId id);
