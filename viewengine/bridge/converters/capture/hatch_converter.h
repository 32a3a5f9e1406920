#pragma once

#include <vector>

#include "geometry/foundation/values.h"
#include "viewengine/bridge/converters/capture/capture_converter.h"
#include "viewengine/include/linear_algebra.h"

class KxDbHatch;

/// A hatch draws itself, line by line, except where the device cannot tell the lines of some
/// family of its pattern apart: there every pixel of the hatched area is touched by some line, and
/// the hatch shows that area in the lines' colour, with the reach of their pen at its edges, at the
/// cost of the area rather than of the lines; a pick there tests the area as its lines would meet
/// the pick, and object snap gets the points that the lines would give it. Plotting devices always
/// get the lines.
class DwgHatchConverter : public DwgCaptureConverter {
public:
    DwgHatchConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;

    /// Device pixels between neighbouring lines of a family, at most, for its lines to count as
    /// too close to be told apart: closer than a pixel along either axis, whatever their angle.
    static constexpr double kMostDenseSpacing = 0.5;

private:
    /// How the pattern lies on the device, where the lines of some of its families cannot be
    /// told apart.
    struct DenseLines {
        double worldPerPixel = 0;
        /// The families whose lines cannot be told apart, and those whose lines can.
        KxGeIntArray families;
        KxGeIntArray apart;
        /// For each family of `families`, the unit direction across its lines, in device pixels.
        std::vector<Vec2> across;
    };

    /// False, with nothing drawn, where the lines must be drawn one by one. The families whose
    /// lines can be told apart still draw their lines.
    bool drawPatternArea();
    /// False where the lines of no family lie too close to be told apart.
    bool isShownAsArea(const KxDbHatch& hatch, DenseLines& dense) const;
    void drawFamilyLines(const KxDbHatch& hatch, const KxGeIntArray& families);
    static KxGePoint3dArray worldVertices(const KxDbHatch& hatch, const KxGePoint2dArray& inPlane);
    void drawArea(const KxDbHatch& hatch, const DenseLines& dense, const KxGePoint3dArray& vertices,
                  const KxGeIntArray& faces);
    /// On a pick device that gathers what object snap works on.
    void snapArea(const KxDbHatch& hatch, const DenseLines& dense, const KxGePoint2dArray& inPlane,
                  const KxGeIntArray& faces);
    void pickArea(const DenseLines& dense, const KxGePoint3dArray& vertices,
                  const KxGeIntArray& faces);
};
