#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "database/annotation/annotation_impl.h"
#include "database/annotation/hatch/hatch_dashes.h"
#include "database/annotation/hatch/hatch_loops.h"
#include "database/include/extents.h"
#include "database/include/reactors.h"
#include "database/runtime/hatch_editor_reactor.h"

class KxDbHatchBoundaryReactor;

/// The loops, the pattern and the lines of a hatch. Loops and lines are in the hatch's plane,
/// which lies at the elevation along the normal.
/// Where a hatch's plane lies in the world, for many points at once. A hatch in the plan of the
/// world needs no matrix: its points keep x and y, and take the elevation.
struct KxDbHatchPlacement {
    KxGePoint3d toWorld(const KxGePoint2d& point) const {
        if (isPlan) return {point.x, point.y, elevation};
        return ecs * KxGePoint3d(point.x, point.y, elevation);
    }

    KxGeMatrix3d ecs;
    double elevation = 0;
    bool isPlan = false;  ///< the matrix is the identity
};

class KxDbImpHatch : public KxDbImpAnnotation {
public:
    /// The longest pattern name that is kept.
    static constexpr size_t kMaxNameLength = 31;
    /// Past this many hatch lines a hatch draws none: its pattern is too dense to be useful.
    static constexpr int64_t kMaxHatchLines = 2'000'000;
    /// A hatch keeps at most this many lines, 8 MB of them. One that has more generates them
    /// anew, a band at a time, whenever they are drawn or asked for.
    static constexpr int kMostKeptLines = 1 << 18;

    KxDbImpHatch();
    ~KxDbImpHatch() override;

    double elevation = 0;
    KxGeVector3d normal = KxGeVector3d::kZAxis;
    int associative = 0;
    bool solidFill = false;
    std::string patternName;
    double patternAngle = 0;
    double patternScale = 1.0;
    int patternDouble = 0;
    int32_t patternType = KxDbHatch::kPatternByUser;
    int32_t hatchStyle = KxDbHatch::kStyleNormal;
    std::vector<KxDbHatchLoop> loops;
    std::vector<KxDbHatchPatternLine> patternLines;
    KxGePoint2dArray seedPoints = {KxGePoint2d::kOrigin};
    /// Filed only when some loop has the derived bit.
    double pixelSize = 0;
    /// Set by a read that translates ids; cleared on close.
    bool assocUpdatePending = false;
    KxDbHatchEdReactor edReactor;

    // Loops.

    int numLoops() const { return int(loops.size()); }
    bool isLoopIndex(int index) const { return index >= 0 && index < numLoops(); }
    Ozra::ErrorStatus insertLoop(int index, KxDbHatchLoop loop);
    /// Edges passed in become the hatch's. eInvalidInput for a null curve or an unknown type.
    Ozra::ErrorStatus insertEdgeLoop(int index, int32_t type, const KxGeVoidPointerArray& edges,
                                     const KxGeIntArray& edgeTypes,
                                     const KxDbObjectIdArray& ids = {});
    Ozra::ErrorStatus insertPolyLoop(int index, int32_t type, const KxGePoint2dArray& vertices,
                                     const KxGeDoubleArray& bulges);
    /// One loop built by the boundary builder from the entities.
    Ozra::ErrorStatus insertLoopFromEntities(int index, int32_t type,
                                             const KxDbObjectIdArray& entities);
    Ozra::ErrorStatus removeLoopAt(int index);
    /// Deletes every loop, and leaves `count` empty slots.
    Ozra::ErrorStatus setNumLoops(int count);
    bool hasDerivedLoop() const { return hasDerivedLoop(loops); }
    /// Whether any of the loops has the derived bit: then the pixel size is filed.
    static bool hasDerivedLoop(const std::vector<KxDbHatchLoop>& loops);

    // Associativity.

    Ozra::ErrorStatus setAssociative(int value);
    /// Detaches the hatch from its boundary objects; with `clearIds` also forgets them.
    Ozra::ErrorStatus dropAssociativity(bool clearIds);
    /// Every loop's ids, one count and one type a loop.
    Ozra::ErrorStatus getAssocObjIdsPerLoop(KxDbObjectIdArray& ids, KxGeIntArray& counts,
                                            KxGeIntArray& types) const;
    /// Appends those that the array lacks.
    Ozra::ErrorStatus getAssocObjIds(KxDbObjectIdArray& ids) const;
    /// The ids of the loops with any of the bits, loops and ids from the last.
    Ozra::ErrorStatus getLoopIdsByFlags(int32_t bits, KxDbObjectIdArray& ids) const;
    void removeAssocObjIds();
    KxDbHatchBoundaryReactor* boundaryReactor() const { return m_boundaryReactor.get(); }
    void setBoundaryReactor(std::unique_ptr<KxDbHatchBoundaryReactor> reactor);
    /// What a changed boundary object would make the hatch do: nothing here.
    void modifiedGraphics(const KxDbEntity* /*entity*/) {}

    // The pattern.

    Ozra::ErrorStatus setPattern(const char* name);
    Ozra::ErrorStatus setPatternScale(double scale);
    Ozra::ErrorStatus transformPatternLines(const KxGeMatrix2d& xform);

    // The lines.

    Ozra::ErrorStatus evaluateHatch();
    /// The loops that the style selects.
    std::vector<const KxDbHatchLoop*> selectLoopsByStyle() const;
    std::vector<const KxDbHatchLoop*> allLoops() const;
    /// Brings the lines up to date after a read.
    void ensureLines() const;
    int numHatchLines() const;
    /// The lines that the hatch keeps: none when it has more than it keeps.
    const KxGePoint2dArray& lineStarts() const { return m_lineStarts; }
    const KxGePoint2dArray& lineEnds() const { return m_lineEnds; }
    /// Whether the hatch has more lines than it keeps.
    bool generatesLines() const { return m_generatesLines; }
    /// Hands each hatch line to the sink, in order, until `isStopped` answers true; it is asked
    /// once for each line of the pattern. eUserBreak when it stopped them.
    Ozra::ErrorStatus forEachHatchLine(const KxDbHatchLineSink& sink,
                                       const std::function<bool()>& isStopped) const;
    /// The area that the pattern's lines cover where they lie too close to be told apart: the
    /// even-odd area between the loops that cut them, appended as the faces of a shell in the
    /// hatch's plane (see `kxdbHatchEvenOddFaces`), each curve followed to within `deviation`.
    /// eNotApplicable for a solid fill, dashes with gaps or dots, a text box, an open loop and
    /// loops that cross or lie on one another, where the lines do not cover that area;
    /// eAmbiguousOutput where they would draw nothing; eInvalidInput without a boundary.
    Ozra::ErrorStatus getPatternArea(double deviation, KxGePoint2dArray& vertices,
                                     KxGeIntArray& faces) const;
    /// The same, where only the families whose indexes `families` lists cannot be told apart.
    Ozra::ErrorStatus getPatternArea(double deviation, KxGePoint2dArray& vertices,
                                     KxGeIntArray& faces, const KxGeIntArray& families) const;
    /// Draws the lines of the listed families only, making them for this draw.
    Ozra::ErrorStatus drawPatternLines(KxGiWorldDraw* draw, const KxGeIntArray& families) const;
    /// Hatch line `index` in the hatch's plane; false for an index that is not one.
    bool hatchLineAt(int index, KxGePoint2d& start, KxGePoint2d& end) const;
    /// For the dash emitter.
    void appendHatchLine(const KxGePoint2d& start, const KxGePoint2d& end);
    Ozra::ErrorStatus hatchLineWorld(int index, KxGePoint3d& start, KxGePoint3d& end) const;

    // The plane.

    void getEcs(KxGeMatrix3d& ecs) const override;
    KxGePoint3d toWorld(const KxGePoint2d& point) const;
    /// With the matrix of `getEcs`, for many points.
    KxGePoint3d toWorld(const KxGePoint2d& point, const KxGeMatrix3d& ecs) const;
    KxDbHatchPlacement placement() const;
    Ozra::ErrorStatus getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const;

    // Display.

    bool worldDraw(KxGiWorldDraw* draw) override;
    Ozra::ErrorStatus buildSolidFill(const std::vector<const KxDbHatchLoop*>& selected,
                                     double deviation);
    const KxGePoint2dArray& fillVertices() const { return m_fillVertices; }
    const KxGeIntArray& fillFaces() const { return m_fillFaces; }
    Ozra::ErrorStatus boundaryExtents2d(KxGePoint2d& min, KxGePoint2d& max) const;
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus explode(EntitySet& entities) const override;
    Ozra::ErrorStatus getSubentPathsAtGsMarker(KxDb::SubentType type, int marker,
                                               const KxGePoint3d& pickPoint,
                                               const KxGeMatrix3d& viewXform, int& numPaths,
                                               KxDbFullSubentPath*& paths, int numInserts,
                                               KxDbObjectId* entityAndInsertStack) const override;
    Ozra::ErrorStatus getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                               KxDbIntArray& markers) const override;
    KxDbEntity* subentPtr(const KxDbFullSubentPath& path) const override;

    // Editing, filing, checking.

    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    /// Every change also drops the kept shape.
    void recordModified(bool autoUndo = true,
                        KxDb::UndoKind undoKind = KxDb::kUndoWholeState) override;
    /// An open for anything but reading drops the kept shape: whatever is opened so may change.
    Ozra::ErrorStatus subOpen(KxDb::OpenMode mode) override;
    Ozra::ErrorStatus subClose() override;
    Ozra::ErrorStatus subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                    bool swapExtDict) override;
    Ozra::ErrorStatus audit(KxDbAuditInfo* info) override;
    /// For release 12 or 13: a block reference to an anonymous block of the hatch's lines or fill.
    Ozra::ErrorStatus decomposeForSave(KxDbDwgVersion version, KxDbObject*& replacement,
                                       KxDbObjectId& replacementId, bool& exchangeXData) override;
    KXDB_DECLARE_FILING();

    // What a DXF file gives, for a reader that takes a hatch's groups straight into these.

    /// The numbers of a spline edge as they are filed.
    struct DxfSpline {
        int32_t degree = 0;
        bool rational = false;
        bool periodic = false;
        KxGeDoubleArray knots;
        KxGePoint2dArray points;
        KxGeDoubleArray weights;

        /// Whether the numbers make a curve: a count that does not fit would be read past.
        bool fits() const;
        /// Only for numbers that fit.
        KxGeNurbCurve2d* curve() const;
    };
    /// The numbers of one filed edge of a loop.
    struct DxfEdge {
        int32_t type = 0;       ///< KxDbHatch::kLineEdge to kSplineEdge
        KxGePoint2d first;      ///< a line's start, an arc's or an ellipse's centre
        KxGePoint2d second;     ///< a line's end, an ellipse's major axis
        double size = 0;        ///< an arc's radius, an ellipse's ratio of its axes
        double startAngle = 0;  ///< filed as an angle, for an ellipse too
        double endAngle = 0;
        bool isCounterClockwise = false;
        DxfSpline spline;

        /// The curve, which the caller owns; null for an unknown type or a spline that does not
        /// fit.
        KxGeCurve2d* curve() const;
    };
    /// A polyline loop of the filed vertices and bulges. `isDegenerate` is set where two
    /// following vertices are the same, the closing pair too; the loop is made all the same.
    static std::unique_ptr<KxDbHatchPolyLoop> dxfPolyLoop(KxGePoint2dArray vertices,
                                                          KxGeDoubleArray bulges, bool closed,
                                                          bool& isDegenerate);
    /// What the groups of the hatch's own class gave, in the order they stand; the pattern's
    /// values only where the hatch is not solid, the pixel size only where a loop is derived.
    struct DxfFields {
        double elevation = 0;
        KxGeVector3d normal;
        std::string patternName;  ///< as filed
        bool solidFill = false;
        bool associative = false;
        std::vector<KxDbHatchLoop> loops;
        int32_t hatchStyle = 0;
        int32_t patternType = 0;
        double patternAngle = 0;
        double patternScale = 0;
        bool patternDouble = false;
        std::vector<KxDbHatchPatternLine> patternLines;
        double pixelSize = 0;
        KxGePoint2dArray seedPoints;
    };
    /// Stores them as the hatch's own reading of those groups from a file does; nothing of the
    /// shape is kept, and the lines wait for their first use.
    void storeDxfFields(DxfFields&& fields);

private:
    struct DxfReader;

    Ozra::ErrorStatus dwgInLoop(KxDbDwgFiler* filer, KxDbHatchLoop& slot, int32_t type);
    Ozra::ErrorStatus dwgInEdges(KxDbDwgFiler* filer, KxDbHatchLoop& slot, int32_t type);
    void dwgOutLoop(KxDbDwgFiler* filer, const KxDbHatchLoop& loop) const;
    Ozra::ErrorStatus dwgInPattern(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgInWatchedLists(KxDbDwgFiler* filer);
    void dxfOutLoop(KxDbDxfFiler* filer, const KxDbHatchLoop& loop) const;
    void dxfOutPattern(KxDbDxfFiler* filer) const;

    std::vector<const KxDbHatchLoop*> evaluatedLoops() const;
    /// Keeps the lines, or only counts them when there are too many, and hands each to `drawn`
    /// when it is set.
    Ozra::ErrorStatus evaluateLoops(const std::vector<const KxDbHatchLoop*>& selected,
                                    const KxDbHatchLineSink& drawn = {},
                                    const std::function<bool()>& isStopped = {});
    /// Generates the lines of the pattern inside the loops, family by family and line by line.
    /// `onFamily` hears how many lines each family spans before its lines come.
    /// With `isWanted`, only the families, by their index in the pattern, for which it answers
    /// true; the limit on the lines still counts every family.
    Ozra::ErrorStatus generateLines(const std::vector<const KxDbHatchLoop*>& selected,
                                    const KxDbHatchLineSink& sink,
                                    const std::function<bool()>& isStopped,
                                    const std::function<void(int64_t)>& onFamily,
                                    const std::function<bool(int)>& isWanted = {}) const;
    /// Whether every index is one of a family.
    bool areFamilies(const KxGeIntArray& families) const;
    void keepLine(const KxGePoint2d& start, const KxGePoint2d& end);
    void clearLines();
    Ozra::ErrorStatus drawSolid(KxGiWorldDraw* draw);
    bool drawLines(KxGiWorldDraw* draw);
    void sampleLoop(const KxDbHatchLoop& loop, double deviation, KxGePoint2dArray& points,
                    KxGePoint2dArray& separateCircle, bool& cancelled) const;
    /// Gives the fill's vertices and faces, emptied, the room that these outlines take.
    void makeFillRoom(const std::vector<KxGePoint2dArray>& outlines);
    /// One outer face for each outline that no other holds, followed by those it holds as holes.
    void appendFillFaces(const std::vector<KxGePoint2dArray>& outlines);
    void appendFillFace(const KxGePoint2dArray& outline, bool isHole);
    void centerSmallShell();
    /// The fill's vertices into the world, for the shell.
    void placeFillVertices();
    /// The world box of the loops, added to `extents`.
    void addLoopExtents(KxDbExtents& extents) const;

    /// What the hatch keeps of its shape from one draw to the next (its world box, its box in the
    /// plane, its solid fill) is found anew after the hatch was open for write: it is kept only
    /// while the hatch is not, since an open for write may reach any field by any road, and it is
    /// dropped at every such open, every change and every read of the fields.
    bool mayKeepShape() const;
    void forgetShape();
    /// The pattern's area as `getPatternArea` finds it once its checks of the drawing and of the
    /// families' dashes have passed, which is the same for any families: appended to `vertices`
    /// and `faces` from their start.
    Ozra::ErrorStatus findPatternArea(double deviation, KxGePoint2dArray& vertices,
                                      KxGeIntArray& faces) const;

    KxGePoint2dArray m_lineStarts;
    KxGePoint2dArray m_lineEnds;
    KxGePoint2dArray m_fillVertices;
    KxGeIntArray m_fillFaces;
    /// The lines wait for their first use after a read.
    bool m_linesPending = false;
    /// There are more lines than are kept: none is kept, and they are counted.
    bool m_generatesLines = false;
    int64_t m_generatedLineCount = 0;
    /// The fill's vertices placed in the world, as the shell takes them.
    KxGePoint3dArray m_fillWorldVertices;
    /// The deviation that the solid fill was built for; none when it has to be built again.
    std::optional<double> m_fillDeviation;
    /// The box of the loops in the world and in the plane, once found.
    mutable std::optional<KxDbExtents> m_keptExtents;
    mutable std::optional<std::pair<KxGePoint2d, KxGePoint2d>> m_keptPlaneBox;
    /// The pattern's area as last found, with the deviation it was found for.
    struct KeptPatternArea {
        double deviation = 0;
        Ozra::ErrorStatus status = Ozra::eOk;
        KxGePoint2dArray vertices;
        KxGeIntArray faces;
    };
    mutable std::optional<KeptPatternArea> m_keptPatternArea;
    std::unique_ptr<KxDbHatchBoundaryReactor> m_boundaryReactor;
};

/// Watches the boundary objects of the lists that an undo record gives back.
class KxDbHatchBoundaryReactor : public KxDbEntityReactor {
public:
    explicit KxDbHatchBoundaryReactor(KxDbObjectId hatchId) : m_hatchId(hatchId) {}
    ~KxDbHatchBoundaryReactor() override;

    KxRxClass* isA() const override { return KxDbEntityReactor::desc(); }
    /// Takes the list over and attaches itself to each of its objects.
    void watch(std::unique_ptr<KxDbObjectIdArray> ids);
    void modifiedGraphics(const KxDbEntity* entity) override;
    const std::vector<std::unique_ptr<KxDbObjectIdArray>>& watchedLists() const {
        return m_watched;
    }

private:
    KxDbObjectId m_hatchId;
    std::vector<std::unique_ptr<KxDbObjectIdArray>> m_watched;
};
