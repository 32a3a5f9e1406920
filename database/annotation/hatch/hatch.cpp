/*
 * Passes the public hatch interface on to one implementation object, which holds the plane, the
 * loops and the pattern and does the geometry. The loop getters check their index here, while
 * inserting and removing hand the index on unchecked. A loop is stored either as a list of edges
 * or as a polyline with bulges, so each getLoopAt overload serves one kind and answers
 * eNotApplicable for the other. Solid fill switches the hatch line queries off.
 */
#include "database/annotation/hatch/hatch_impl.h"

KXRX_DEFINE_CLASS(KxDbHatch, KxDbEntity, .create = kxrxNew<KxDbHatch>, .dxfName = "HATCH",
                  .appName = KxDb::kAppSkelda);

KxDbHatch::KxDbHatch() : KxDbEntity(KxDbServices::newImp<KxDbImpHatch>()) {}

double KxDbHatch::elevation() const {
    return imp()->elevation;
}
Ozra::ErrorStatus KxDbHatch::setElevation(double elevation) {
    return imp()->change(imp()->elevation, elevation);
}
KxGeVector3d KxDbHatch::normal() const {
    return imp()->normal;
}
Ozra::ErrorStatus KxDbHatch::setNormal(const KxGeVector3d& normal) {
    return imp()->change(imp()->normal, normal);
}

int KxDbHatch::numLoops() const {
    return imp()->numLoops();
}

// An index out of range gives 0, which is also the type of a loop without flags, so a caller that
// must tell the two apart compares the index with numLoops() first.
int32_t KxDbHatch::loopTypeAt(int index) const {
    return imp()->isLoopIndex(index) ? imp()->loops[index].type() : 0;
}

// Both arrays are appended to and not emptied, so a caller that reuses them over several loops has
// to clear them itself. On either error the outputs stay as they were.
Ozra::ErrorStatus KxDbHatch::getLoopAt(int index, int32_t& type, KxGeVoidPointerArray& edges,
                                       KxGeIntArray& edgeTypes) const {
    if (!imp()->isLoopIndex(index)) return Ozra::eInvalidIndex;
    const KxDbHatchLoop& loop = imp()->loops[index];
    if (!loop.edges()) return Ozra::eNotApplicable;
    type = loop.type();
    edges.append(loop.edges()->edges.pointers());
    edgeTypes.append(loop.edges()->edges.types());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbHatch::getLoopAt(int index, int32_t& type, KxGePoint2dArray& vertices,
                                       KxGeDoubleArray& bulges) const {
    if (!imp()->isLoopIndex(index)) return Ozra::eInvalidIndex;
    const KxDbHatchLoop& loop = imp()->loops[index];
    const KxDbHatchPolyLoop* polyline = loop.polyline();
    if (!polyline) return Ozra::eNotApplicable;
    type = loop.type();
    vertices.append(polyline->vertices);
    bulges.append(polyline->bulges);
    // A closed loop is handed out with its first vertex repeated, unless the stored vertices
    // already end there: (0,0), (4,0), (4,4) comes out as four vertices ending in (0,0). The first
    // bulge is repeated along with it, so that equally long arrays stay equally long, while an
    // empty bulge array stays empty.
    if (polyline->isClosed() && !polyline->vertices.isEmpty() &&
        polyline->vertices.first() != polyline->vertices.last()) {
        vertices.append(polyline->vertices.first());
        if (!polyline->bulges.isEmpty()) bulges.append(polyline->bulges.first());
    }
    return Ozra::eOk;
}

// Appending is inserting at index numLoops(), so both ways of adding an edge loop go through the
// same implementation method.
Ozra::ErrorStatus KxDbHatch::appendLoop(int32_t type, const KxGeVoidPointerArray& edges,
                                        const KxGeIntArray& edgeTypes) {
    return imp()->insertEdgeLoop(numLoops(), type, edges, edgeTypes);
}
Ozra::ErrorStatus KxDbHatch::insertLoopAt(int index, int32_t type,
                                          const KxGeVoidPointerArray& edges,
                                          const KxGeIntArray& edgeTypes) {
    return imp()->insertEdgeLoop(index, type, edges, edgeTypes);
}
Ozra::ErrorStatus KxDbHatch::appendLoop(int32_t type, const KxGePoint2dArray& vertices,
                                        const KxGeDoubleArray& bulges) {
    return imp()->insertPolyLoop(numLoops(), type, vertices, bulges);
}
Ozra::ErrorStatus KxDbHatch::insertLoopAt(int index, int32_t type, const KxGePoint2dArray& vertices,
                                          const KxGeDoubleArray& bulges) {
    return imp()->insertPolyLoop(index, type, vertices, bulges);
}
Ozra::ErrorStatus KxDbHatch::appendLoop(int32_t type, const KxDbObjectIdArray& entities) {
    return imp()->insertLoopFromEntities(numLoops(), type, entities);
}
Ozra::ErrorStatus KxDbHatch::insertLoopAt(int index, int32_t type,
                                          const KxDbObjectIdArray& entities) {
    return imp()->insertLoopFromEntities(index, type, entities);
}
Ozra::ErrorStatus KxDbHatch::removeLoopAt(int index) {
    return imp()->removeLoopAt(index);
}

int KxDbHatch::associative() const {
    return imp()->associative;
}
Ozra::ErrorStatus KxDbHatch::setAssociative(int associative) {
    return imp()->setAssociative(associative);
}

// Replaces what `ids` held, unlike getLoopAt, which appends.
Ozra::ErrorStatus KxDbHatch::getAssocObjIdsAt(int index, KxDbObjectIdArray& ids) const {
    if (!imp()->isLoopIndex(index)) return Ozra::eInvalidIndex;
    ids = imp()->loops[index].sourceIds();
    return Ozra::eOk;
}
Ozra::ErrorStatus KxDbHatch::getAssocObjIds(KxDbObjectIdArray& ids) const {
    return imp()->getAssocObjIds(ids);
}
// Write access is asserted before the ids are removed, and the answer is eOk even when there were
// none.
Ozra::ErrorStatus KxDbHatch::removeAssocObjIds() {
    imp()->assertWriteEnabled();
    imp()->removeAssocObjIds();
    return Ozra::eOk;
}

KxDbHatch::HatchPatternType KxDbHatch::patternType() const {
    return HatchPatternType(imp()->patternType);
}
// The pointer leads into the stored string, so a caller that needs the name beyond the next change
// of the pattern has to copy it.
const char* KxDbHatch::patternName() const {
    return imp()->patternName.c_str();
}
// The type argument plays no part; the name alone is passed on.
Ozra::ErrorStatus KxDbHatch::setPattern(HatchPatternType /*type*/, const char* name) {
    return imp()->setPattern(name);
}
double KxDbHatch::patternAngle() const {
    return imp()->patternAngle;
}
Ozra::ErrorStatus KxDbHatch::setPatternAngle(double angle) {
    return imp()->change(imp()->patternAngle, angle);
}
double KxDbHatch::patternScale() const {
    return imp()->patternScale;
}
Ozra::ErrorStatus KxDbHatch::setPatternScale(double scale) {
    return imp()->setPatternScale(scale);
}
int KxDbHatch::patternDouble() const {
    return imp()->patternDouble;
}
Ozra::ErrorStatus KxDbHatch::setPatternDouble(int isDouble) {
    return imp()->change(imp()->patternDouble, isDouble);
}

int KxDbHatch::numPatternDefinitions() const {
    return int(imp()->patternLines.size());
}

// The angle, base point and offset are overwritten but the dashes are appended: reading two lines
// of two dashes each into one array leaves four. A bad index gives eInvalidInput here, where the
// loop getters give eInvalidIndex.
Ozra::ErrorStatus KxDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX,
                                                    double& baseY, double& offsetX, double& offsetY,
                                                    KxGeDoubleArray& dashes) const {
    if (index < 0 || index >= numPatternDefinitions()) return Ozra::eInvalidInput;
    const KxDbHatchPatternLine& line = imp()->patternLines[index];
    angle = line.angle;
    baseX = line.basePoint.x;
    baseY = line.basePoint.y;
    offsetX = line.offset.x;
    offsetY = line.offset.y;
    dashes.append(line.dashes);
    return Ozra::eOk;
}

KxDbHatch::HatchStyle KxDbHatch::hatchStyle() const {
    return HatchStyle(imp()->hatchStyle);
}
Ozra::ErrorStatus KxDbHatch::setHatchStyle(HatchStyle style) {
    return imp()->change(imp()->hatchStyle, int32_t(style));
}

Ozra::ErrorStatus KxDbHatch::evaluateHatch() {
    return imp()->evaluateHatch();
}

// A solid fill counts no lines, so a loop bounded by this number does not reach the eNotApplicable
// that getHatchLineDataAt gives for such a hatch.
int KxDbHatch::numHatchLines() const {
    return imp()->solidFill ? 0 : imp()->numHatchLines();
}

Ozra::ErrorStatus KxDbHatch::getHatchLineDataAt(int index, KxGePoint2d& start,
                                                KxGePoint2d& end) const {
    if (imp()->solidFill) return Ozra::eNotApplicable;
    return imp()->hatchLineAt(index, start, end) ? Ozra::eOk : Ozra::eInvalidIndex;
}

// The arrays are emptied only after the solid fill test, so a solid hatch leaves their old
// contents in place. Otherwise starts[i] and ends[i] belong to the same line.
Ozra::ErrorStatus KxDbHatch::getHatchLinesData(KxGePoint2dArray& starts,
                                               KxGePoint2dArray& ends) const {
    if (imp()->solidFill) return Ozra::eNotApplicable;
    starts.setLogicalLength(0);
    ends.setLogicalLength(0);
    imp()->forEachHatchLine(
        [&](const KxGePoint2d& start, const KxGePoint2d& end) {
            starts.append(start);
            ends.append(end);
        },
        {});
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbHatch::getPatternArea(double deviation, KxGePoint2dArray& vertices,
                                            KxGeIntArray& faces) const {
    return imp()->getPatternArea(deviation, vertices, faces);
}

Ozra::ErrorStatus KxDbHatch::getPatternArea(double deviation, KxGePoint2dArray& vertices,
                                            KxGeIntArray& faces,
                                            const KxGeIntArray& families) const {
    return imp()->getPatternArea(deviation, vertices, faces, families);
}

Ozra::ErrorStatus KxDbHatch::drawPatternLines(KxGiWorldDraw* draw,
                                              const KxGeIntArray& families) const {
    return imp()->drawPatternLines(draw, families);
}

void KxDbHatch::modifiedGraphics(const KxDbEntity* entity) {
    imp()->modifiedGraphics(entity);
}
