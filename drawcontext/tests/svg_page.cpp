/*
 * Reads a drawing, measures its model space and draws it once through a context to a viewport and
 * taker for each requested column, then joins what the takers wrote into one SVG text. The scale
 * comes from the measured box, so the extents must be known before a viewport is made. Takers
 * write plain world coordinates; the transform on each column's group does the scaling, the flip
 * of y and the shift into place. They share the counters of the one page, which therefore add up
 * over the columns. A file that can't be read, has no model space or has no extents ends early
 * with the error set and no SVG.
 */
#include "drawcontext/tests/svg_page.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>

#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/layer_table.h"
#include "database/include/opened.h"
#include "database/include/viewport_draw.h"
#include "drawcontext/include/context.h"
#include "drawcontext/include/utilities.h"
#include "drawcontext/include/vector_taker.h"

namespace test {
namespace {

// In page pixels, on each side of a column: a width of 600 leaves 560 for the drawing.
constexpr int kMargin = 20;
constexpr int kWhiteIndex = 7;
// In page pixels; it is divided by the scale where it is written, because the group's transform
// multiplies it again.
constexpr double kStrokeWidth = 0.6;

/// A number without the locale, short enough for a page.
std::string number(double value) {
    // Nine significant digits with sign, point and exponent take at most 16 characters, so the
    // conversion fits and its error code is not looked at.
    char buffer[32];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    // to_chars writes no terminating zero, so the end has to come from the pointer it returns.
    return std::string(buffer, written.ptr);
}

/// A palette colour as the page prints it: white ink is black on paper.
std::string colourOf(int32_t index) {
    // Red sits in the lowest byte and blue in the third, so 0x0000FF prints as "#ff0000".
    const unsigned long rgb = index == kWhiteIndex ? 0 : KxGix::kxdbGetRGB(index);
    // Room for the hash sign, six digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02lx%02lx%02lx", rgb & 0xFF, (rgb >> 8) & 0xFF,
                  (rgb >> 16) & 0xFF);
    return text;
}

/// A plan view that maps the drawing's box onto a column of the page.
class SvgViewport : public KxGiViewport, public KxGixLayerVisibility {
public:
    SvgViewport(double scale, KxDbObjectId hiddenLayer) : m_scale(scale), m_hidden(hiddenLayer) {}

    void modelToEyeTransform(KxGeMatrix3d& xform) const override { worldToEyeTransform(xform); }
    void eyeToModelTransform(KxGeMatrix3d& xform) const override { eyeToWorldTransform(xform); }
    void worldToEyeTransform(KxGeMatrix3d& xform) const override {
        // Scales about the world origin without a shift, so one eye unit is one page pixel.
        // eyeToWorldTransform must stay its inverse, and pixelsPerUnit must give the same scale.
        xform = KxGeMatrix3d::scaling(m_scale);
    }
    void eyeToWorldTransform(KxGeMatrix3d& xform) const override {
        xform = KxGeMatrix3d::scaling(1 / m_scale);
    }
    bool isPerspective() const override { return false; }
    bool applyPerspective(KxGePoint3d& /*eyePoint*/) const override { return false; }
    bool removePerspective(KxGePoint3d& /*eyePoint*/) const override { return false; }
    void pixelsPerUnit(const KxGePoint3d& /*point*/, KxGePoint2d& pixels) const override {
        pixels.set(m_scale, m_scale);
    }
    void cameraLocation(KxGePoint3d& location) const override { location.set(0, 0, 1); }
    void cameraTarget(KxGePoint3d& target) const override { target = KxGePoint3d::kOrigin; }
    void cameraUpVector(KxGeVector3d& up) const override { up = KxGeVector3d::kYAxis; }
    // The same number for each column; the ids that tell the columns apart come from addViewport.
    int32_t viewportId() const override { return 2; }
    int16_t windowId() const override { return 1; }
    void deviceCorners(KxGePoint2d& lowerLeft, KxGePoint2d& upperRight) const override {
        lowerLeft.set(0, 0);
        upperRight.set(0, 0);
    }
    bool clipPlanes(bool&, bool&, double&, double&) const override { return false; }
    const KxGeVector3d& viewDirection() const override { return KxGeVector3d::kZAxis; }
    double scaleX() const override { return 1; }
    double scaleY() const override { return 1; }
    double lensValue() const override { return 0; }
    int32_t reservedFlag() const override { return 1; }
    bool acceptsId(int32_t /*id*/) const override { return true; }
    // A column that hides nothing holds a default id here, which a layer with an id of its own
    // does not equal.
    bool isLayerVisible(KxDbObjectId layer) const override { return !(layer == m_hidden); }

private:
    double m_scale;
    KxDbObjectId m_hidden;
};

/// Writes what it receives as SVG elements, in world coordinates.
class SvgTaker : public KxGixVectorTaker {
public:
    // The page's counters are held by reference, so the page must outlive the taker. The two
    // corners are the box to which rays and construction lines are clipped.
    SvgTaker(SvgDrawing& counts, const KxGePoint3d& lowest, const KxGePoint3d& highest)
        : m_counts(counts), m_lowest(lowest), m_highest(highest) {}

    int32_t notify(const KxGixTakerEvent* /*event*/) override { return 0; }
    int32_t text(int32_t, const KxGixTextRecord&) override { return 0; }
    void polyline(int32_t, const KxGixPointListRecord& record) override {
        ++m_counts.polylines;
        // SVG closes a polygon itself, so the first point is not repeated at the end.
        element(record.closed ? "polygon" : "polyline", record.points, record.count,
                "fill=\"none\" stroke=\"" + colourOf(record.colour) + "\"");
    }
    void viewPolyline(int32_t, const KxGixViewPolylineRecord&) override {}
    int32_t infiniteLine(int32_t, const KxGePoint3d&, const KxGePoint3d&, int32_t) override {
        return 0;
    }
    int32_t clipInfiniteLine(const KxGePoint3d& first, const KxGePoint3d& second, int32_t kind,
                             KxGePoint3d& start, KxGePoint3d& end) override {
        // The clipping functions change these copies in place. z is not clipped: each end keeps
        // the z of the point it came from. Both ends are set even when nothing is visible, so the
        // return value tells whether they count.
        double x1 = first.x;
        double y1 = first.y;
        double x2 = second.x;
        double y2 = second.y;
        const KxGix::ClipResult result =
            kind == kGixRay ? KxGixUtilities::clipRayVector(x1, y1, x2, y2, m_lowest.x, m_lowest.y,
                                                            m_highest.x, m_highest.y)
                            : KxGixUtilities::clipXlineVector(x1, y1, x2, y2, m_lowest.x,
                                                              m_lowest.y, m_highest.x, m_highest.y);
        start.set(x1, y1, first.z);
        end.set(x2, y2, second.z);
        return result == KxGix::kClipVisible;
    }
    void polygon(int32_t, const KxGixPolygonRecord& record) override {
        ++m_counts.polygons;
        const std::string colour = colourOf(record.colour);
        const std::string style = record.fill ? "fill=\"" + colour + "\" stroke=\"none\""
                                              : "fill=\"none\" stroke=\"" + colour + "\"";
        element("polygon", record.points, record.count, style);
    }
    // Faces are counted but leave no mark on the page.
    void face(int32_t, const KxGixFaceRecord&) override { ++m_counts.faces; }
    void ownerDraw(int32_t, const KxGixOwnerDrawRecord&) override {}
    void rasterImage(int32_t, const KxGixRasterImageRecord&) override {}

    std::string body() const { return m_body.str(); }

private:
    // Drops z, which is the plan view seen from +z. A count of 0 gives an element with an empty
    // point list.
    void element(const char* kind, const KxGePoint3d* points, int32_t count,
                 const std::string& style) {
        m_body << "<" << kind << " " << style << " points=\"";
        for (int32_t i = 0; i < count; ++i) {
            m_body << number(points[i].x) << "," << number(points[i].y) << " ";
        }
        m_body << "\"/>\n";
    }

    SvgDrawing& m_counts;
    KxGePoint3d m_lowest;
    KxGePoint3d m_highest;
    std::ostringstream m_body;
};

Ozra::ErrorStatus readDrawing(KxDbDatabase& db, const std::string& path) {
    // Just the all-lower and all-upper endings count as DXF, with at least one character before
    // them; other paths go to the DWG reader.
    const bool isDxf = path.size() > 4 && (path.ends_with(".dxf") || path.ends_with(".DXF"));
    if (isDxf) return db.dxfIn(path.c_str());
    return db.readDwgFile(path.c_str(), KxDbDatabase::kShareAll);
}

KxDbObjectId layerZeroOf(KxDbDatabase& db) {
    KxDbObjectId id;
    KxDbOpened<KxDbLayerTable>(db.layerTableId(), KxDb::kForRead)->getAt("0", id);
    return id;
}

}  // namespace

SvgDrawing drawFileAsSvg(const std::string& path, const std::vector<SvgViewportSetup>& viewports,
                         int width) {
    SvgDrawing page;
    KxDbDatabase db(false);
    if (readDrawing(db, path) != Ozra::eOk) {
        page.error = "cannot read " + path;
        return page;
    }
    KxDbObjectId modelSpace;
    KxDbOpened<KxDbBlockTable>(db.blockTableId(), KxDb::kForRead)
        ->getAt("*MODEL_SPACE", modelSpace);
    const KxDbOpened<KxDbBlockTableRecord> space(modelSpace, KxDb::kForRead);
    if (!space) {
        page.error = "no model space in " + path;
        return page;
    }
    const std::unique_ptr<KxGixContext> context(newKxGixContext());
    KxGePoint3d lowest;
    KxGePoint3d highest;
    if (!context->getExtents(space.get(), lowest, highest)) {
        page.error = "nothing to draw in " + path;
        return page;
    }
    // A single horizontal line has no height, and a single point has no size at all; the floor
    // keeps the division below finite.
    const double spanX = std::max(highest.x - lowest.x, 1e-9);
    const double spanY = std::max(highest.y - lowest.y, 1e-9);
    // The longer side fills the column within its margins. With width 800, a box of 380 by 190
    // gives 760 / 380 = 2 and a height of 380 + 40 = 420. The width must exceed 40 for the scale
    // to be positive.
    const double scale = (width - 2 * kMargin) / std::max(spanX, spanY);
    const int height = static_cast<int>(std::ceil(spanY * scale)) + 2 * kMargin;

    // The context is given raw pointers to these objects; holding them by unique_ptr keeps their
    // addresses when the vectors grow.
    std::vector<std::unique_ptr<SvgViewport>> views;
    std::vector<std::unique_ptr<SvgTaker>> takers;
    KxGixViewportSet set(context->viewportManager(), {});
    const KxDbObjectId layerZero = layerZeroOf(db);
    for (const SvgViewportSetup& setup : viewports) {
        views.push_back(std::make_unique<SvgViewport>(
            scale, setup.hidesLayerZero ? layerZero : KxDbObjectId()));
        takers.push_back(std::make_unique<SvgTaker>(page, lowest, highest));
        int16_t id = -1;
        context->viewportManager()->addViewport(views.back().get(), takers.back().get(), id);
        set.ids.push_back(id);
    }
    // One pass serves all columns, so their ids must be in the set by now.
    context->drawBlockTableRecord(space.get(), &set, nullptr, nullptr);

    std::ostringstream svg;
    const int pageWidth = width * static_cast<int>(viewports.size());
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << pageWidth << "\" height=\""
        << height << "\" viewBox=\"0 0 " << pageWidth << " " << height << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // Sends the box's lowest corner to the column's lower left margin. With width 800, height 420,
    // scale 2 and lowest corner (10, 5), column 1 is translated by (800, 410): x = 10 lands at 820
    // and y = 5 at 400, which is 20 above the bottom edge.
    for (size_t i = 0; i < viewports.size(); ++i) {
        // World y runs up, the page's down.
        svg << "<g id=\"" << viewports[i].name << "\" stroke-width=\""
            << number(kStrokeWidth / scale) << "\" transform=\"translate("
            << number(static_cast<double>(width) * i + kMargin - lowest.x * scale) << " "
            << number(height - kMargin + lowest.y * scale) << ") scale(" << number(scale) << " "
            << number(-scale) << ")\">\n"
            << takers[i]->body() << "</g>\n";
    }
    svg << "</svg>\n";
    page.svg = svg.str();
    return page;
}

}  // namespace test
