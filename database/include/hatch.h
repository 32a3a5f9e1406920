#pragma once

#include "database/include/entity.h"
#include "geometry/foundation/values.h"

class KxDbImpHatch;

/// A region of a plane, filled solidly or with families of lines. Its loops, lines and seed points
/// are in the coordinates of that plane.
///
/// Set the plane, the loops and the pattern's properties, then call setPattern, then
/// evaluateHatch: no setter brings the pattern or the lines up to date by itself.
class KxDbHatch : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbHatch, KxDbImpHatch);

    enum HatchPatternType : int32_t {
        kPatternByUser = 0,
        kPatternStandard = 1,
        kPatternCustom = 2
    };

    /// Which loops take part: all, the external and the outermost ones, or the external ones.
    enum HatchStyle : int32_t { kStyleNormal = 0, kStyleOuter = 1, kStyleIgnore = 2 };

    /// The bits of a loop's type. Any others are kept as they are given.
    enum LoopBit : int32_t {
        kLoopExternal = 0x1,
        kLoopPolyline = 0x2,  ///< The hatch sets this one, by the form of the loop.
        kLoopDerived = 0x4,
        kLoopTextBox = 0x8,
        kLoopOutermost = 0x10,
        kLoopUnfillable = 0x20,
        kLoopFilledOver = 0x80,  ///< Of a text box: a solid fill leaves no hole for it.
    };

    /// An edge is a KxGeLineSeg2d, KxGeCircArc2d, KxGeEllipArc2d or KxGeNurbCurve2d.
    enum EdgeType : int32_t { kLineEdge = 1, kArcEdge = 2, kEllipseEdge = 3, kSplineEdge = 4 };

    KxDbHatch();

    double elevation() const;
    Ozra::ErrorStatus setElevation(double elevation);
    KxGeVector3d normal() const;
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);

    // Loops. A bad index answers eInvalidIndex.

    int numLoops() const;
    /// 0 for a bad index.
    int32_t loopTypeAt(int index) const;
    /// These append to the arrays, and answer eNotApplicable for a loop of the other form. The
    /// edges stay the hatch's. A closed polyline ends with its first vertex.
    Ozra::ErrorStatus getLoopAt(int index, int32_t& type, KxGeVoidPointerArray& edges,
                                KxGeIntArray& edgeTypes) const;
    Ozra::ErrorStatus getLoopAt(int index, int32_t& type, KxGePoint2dArray& vertices,
                                KxGeDoubleArray& bulges) const;

    /// The hatch takes the curves over, unless it refuses them: eInvalidInput answers a null curve
    /// and a type that is unknown or missing.
    Ozra::ErrorStatus appendLoop(int32_t type, const KxGeVoidPointerArray& edges,
                                 const KxGeIntArray& edgeTypes);
    Ozra::ErrorStatus insertLoopAt(int index, int32_t type, const KxGeVoidPointerArray& edges,
                                   const KxGeIntArray& edgeTypes);
    /// A polyline is closed by repeating its first vertex. The bulges may be empty.
    Ozra::ErrorStatus appendLoop(int32_t type, const KxGePoint2dArray& vertices,
                                 const KxGeDoubleArray& bulges);
    Ozra::ErrorStatus insertLoopAt(int index, int32_t type, const KxGePoint2dArray& vertices,
                                   const KxGeDoubleArray& bulges);
    /// Answers eInvalidInput unless the entities make exactly one closed loop.
    Ozra::ErrorStatus appendLoop(int32_t type, const KxDbObjectIdArray& entities);
    Ozra::ErrorStatus insertLoopAt(int index, int32_t type, const KxDbObjectIdArray& entities);
    Ozra::ErrorStatus removeLoopAt(int index);

    // An associative hatch remembers the entities that each loop was made from. It does not follow
    // them when they change.

    /// Any value but 0 is on; the value is kept as it is given, and filed as a flag.
    int associative() const;
    Ozra::ErrorStatus setAssociative(int associative);
    /// Replaces the contents of the array.
    Ozra::ErrorStatus getAssocObjIdsAt(int index, KxDbObjectIdArray& ids) const;
    /// Appends those that the array lacks.
    Ozra::ErrorStatus getAssocObjIds(KxDbObjectIdArray& ids) const;
    Ozra::ErrorStatus removeAssocObjIds();

    // The pattern.

    HatchPatternType patternType() const;
    /// In upper case. The text is the hatch's.
    const char* patternName() const;
    /// The name alone decides: "SOLID", "U" for plain lines (also for null), a pattern of the
    /// standard file, or one in a file of its name. ",N", ",O" or ",I" after it sets the style.
    /// Answers eInvalidInput, and changes nothing, for a pattern that cannot be loaded.
    Ozra::ErrorStatus setPattern(HatchPatternType type, const char* name);
    double patternAngle() const;
    Ozra::ErrorStatus setPatternAngle(double angle);
    /// The spacing and the scale are one value, which must be positive.
    double patternSpace() const { return patternScale(); }
    Ozra::ErrorStatus setPatternSpace(double space) { return setPatternScale(space); }
    double patternScale() const;
    Ozra::ErrorStatus setPatternScale(double scale);
    /// Any value but 0 is on; the value is kept as it is given, and filed as a flag.
    int patternDouble() const;
    Ozra::ErrorStatus setPatternDouble(int isDouble);
    int numPatternDefinitions() const;
    /// Appends the dashes. A bad index answers eInvalidInput.
    Ozra::ErrorStatus getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
                                             double& offsetX, double& offsetY,
                                             KxGeDoubleArray& dashes) const;
    HatchStyle hatchStyle() const;
    Ozra::ErrorStatus setHatchStyle(HatchStyle style);

    // The lines. A solid fill has none, and answers eNotApplicable.

    /// Answers eInvalidInput when there is no boundary, and eAmbiguousOutput when nothing lies
    /// inside it or the pattern is too dense to be drawn.
    Ozra::ErrorStatus evaluateHatch();
    int numHatchLines() const;
    Ozra::ErrorStatus getHatchLineDataAt(int index, KxGePoint2d& start, KxGePoint2d& end) const;
    Ozra::ErrorStatus getHatchLinesData(KxGePoint2dArray& starts, KxGePoint2dArray& ends) const;

    /// For a display that cannot tell the pattern's lines apart: the area that they cover, the
    /// even-odd area between the loops that cut them, appended as the faces of a shell in the
    /// hatch's plane (for each face a count, negative for a hole, then that many indexes into
    /// `vertices`), each curve followed to within `deviation`. The lines are not made. Answers
    /// eNotApplicable where the lines do not cover that area (a solid fill, dashes with gaps or
    /// dots, text boxes, open loops, loops that cross or lie on one another), eAmbiguousOutput
    /// where they would draw nothing, and eInvalidInput without a boundary.
    Ozra::ErrorStatus getPatternArea(double deviation, KxGePoint2dArray& vertices,
                                     KxGeIntArray& faces) const;
    /// The same area, for a display that cannot tell apart only the lines of the families whose
    /// indexes `families` lists: only their dashes must cover it. eInvalidInput for an index that
    /// is no family's.
    Ozra::ErrorStatus getPatternArea(double deviation, KxGePoint2dArray& vertices,
                                     KxGeIntArray& faces, const KxGeIntArray& families) const;
    /// Draws only the lines of the families whose indexes `families` lists, as the hatch's own
    /// draw draws its lines (each a polyline of two points in the hatch's colour, with a marker
    /// that counts the lines drawn here), and keeps none of them; the others are not made. Where
    /// the whole pattern is too dense to be drawn, nothing is drawn, as by the hatch's own draw.
    /// eNotApplicable for a solid fill, eInvalidInput for an index that is no family's or
    /// without a boundary, eUserBreak when the draw was stopped.
    Ozra::ErrorStatus drawPatternLines(KxGiWorldDraw* draw, const KxGeIntArray& families) const;

    /// What a boundary object that changed its graphics tells the hatch. It changes nothing.
    void modifiedGraphics(const KxDbEntity* entity);

protected:
    explicit KxDbHatch(KxDbSystemInternals* internals) : KxDbEntity(internals) {}
};
