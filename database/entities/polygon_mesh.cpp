/*
 * Stores a mesh as a grid of M rows by N columns of vertices, with flags for closure and
 * smoothing, and draws it as a single mesh primitive. The public class reads the grid fields
 * directly and changes them through shared helpers that are given the implementation object.
 * Vertices are separate members in row order, and appending one does not alter the grid sizes, so
 * callers have to keep the two in agreement. Drawing picks either the control vertices or the
 * others, chooses the matching row and column counts, and passes both to drawGrid().
 */
#include "database/core/fatal.h"
#include "database/entities/entity_drawing.h"
#include "database/entities/mesh_impl.h"
#include "database/entities/set_field.h"
#include "database/include/database.h"
#include "database/include/world_draw.h"

namespace {

using Grid = KxDbImpPolygonMesh::Grid;

constexpr char kSubclass[] = "KxDbPolygonMesh";
/// A grid that lacks more points than it has, and more than this, is too damaged to be drawn.
constexpr size_t kMaxMissingPoints = 1024;

/// Lays the points out in rows, each closed row followed by its first point again, and a closed
/// mesh by its first row again. What is missing stands at the origin.
void drawGrid(KxGiWorldGeometry& geometry, const Grid& grid, int rows, int columns,
              const std::vector<KxGePoint3d>& points) {
    if (rows < 1 || columns < 1) return;
    // Points beyond rows times columns are ignored. The product is formed in size_t so that it
    // can't overflow an int.
    const size_t taken = std::min(static_cast<size_t>(rows) * columns, points.size());
    // With 40 by 40 slots and 500 points the limit is 500 + 1024 = 1524, below 1600, so nothing is
    // drawn. With 600 points it is 1624 and the grid is drawn.
    if (static_cast<size_t>(rows) * columns > taken + std::max(taken, kMaxMissingPoints)) return;

    const bool isClosedInN = grid.has(Grid::kClosedInN);
    // The flag adds as 0 or 1: closing a direction takes one more row or column.
    const int drawnRows = rows + grid.has(Grid::kClosedInM);
    const int drawnColumns = columns + isClosedInN;
    std::vector<KxGePoint3d> slots(static_cast<size_t>(drawnRows) * drawnColumns);
    size_t next = 0;
    for (size_t i = 0; i < taken; ++i) {
        slots[next] = points[i];
        // True on the last given point of a closed row, whose final slot is still empty. With 3
        // columns drawnColumns is 4: slot 2 passes the test, and slot 3 then takes its value from
        // slot 3 + 1 - 4 = 0.
        const bool endsRow = (next + 2) % drawnColumns == 0;
        ++next;
        if (isClosedInN && endsRow) {
            slots[next] = slots[next + 1 - drawnColumns];
            ++next;
        }
    }
    // In a full grid next has reached the extra row. Two rows of 3 points, closed both ways, need
    // 3 x 4 = 12 slots; after 6 points next is 8, and slots 0 to 3 are copied to 8 to 11. The
    // copied row already includes its own closing point.
    if (grid.has(Grid::kClosedInM))
        std::copy_n(slots.begin(), drawnColumns, slots.begin() + static_cast<ptrdiff_t>(next));
    geometry.mesh(drawnRows, drawnColumns, slots.data());
}

}  // namespace

KXRX_DEFINE_CLASS(KxDbPolygonMesh, KxDbEntity, .create = kxrxNew<KxDbPolygonMesh>,
                  .dxfName = "POLYLINE", .appName = KxDb::kAppNone);

KxDbPolygonMesh::KxDbPolygonMesh() : KxDbEntity(KxDbServices::newImp<KxDbImpPolygonMesh>()) {}

KxDbPolygonMesh::KxDbPolygonMesh(KxDb::PolyMeshType type, int16_t mSize, int16_t nSize,
                                 const KxGePoint3dArray& points, bool isMClosed, bool isNClosed)
    : KxDbPolygonMesh() {
    // The sizes are promoted to int before multiplying, so the product of two 16-bit values fits.
    // A constructor has no status to return, so a mismatch goes to kxdbFatal().
    if (points.length() != mSize * nSize) kxdbFatal("dbpmesh", Ozra::eInvalidInput);
    setPolyMeshType(type);
    setMSize(mSize);
    setNSize(nSize);
    if (isMClosed) makeMClosed();
    if (isNClosed) makeNClosed();
    // Points must come row by row, with N running fastest, since drawGrid() takes them in the
    // order they were appended.
    for (const KxGePoint3d& point : points) appendVertex(new KxDbPolygonMeshVertex(point));
}

KxDb::PolyMeshType KxDbPolygonMesh::polyMeshType() const {
    return static_cast<KxDb::PolyMeshType>(imp()->grid.surfaceType);
}

Ozra::ErrorStatus KxDbPolygonMesh::setPolyMeshType(KxDb::PolyMeshType type) {
    return kxdbSetField(imp(), imp()->grid.surfaceType, static_cast<int16_t>(type));
}

int16_t KxDbPolygonMesh::mSize() const {
    return imp()->grid.mSize;
}

Ozra::ErrorStatus KxDbPolygonMesh::setMSize(int16_t size) {
    return kxdbSetField(imp(), imp()->grid.mSize, size);
}

int16_t KxDbPolygonMesh::nSize() const {
    return imp()->grid.nSize;
}

Ozra::ErrorStatus KxDbPolygonMesh::setNSize(int16_t size) {
    return kxdbSetField(imp(), imp()->grid.nSize, size);
}

int16_t KxDbPolygonMesh::mSurfaceDensity() const {
    return imp()->grid.mDensity;
}

Ozra::ErrorStatus KxDbPolygonMesh::setMSurfaceDensity(int16_t density) {
    return kxdbSetField(imp(), imp()->grid.mDensity, density);
}

int16_t KxDbPolygonMesh::nSurfaceDensity() const {
    return imp()->grid.nDensity;
}

Ozra::ErrorStatus KxDbPolygonMesh::setNSurfaceDensity(int16_t density) {
    return kxdbSetField(imp(), imp()->grid.nDensity, density);
}

bool KxDbPolygonMesh::isMClosed() const {
    return imp()->grid.has(Grid::kClosedInM);
}

Ozra::ErrorStatus KxDbPolygonMesh::makeMClosed() {
    // Changes only the M bit; the N closure and the smoothing share the same flags field.
    return kxdbSetBits(imp(), imp()->grid.flags, Grid::kClosedInM, true);
}

Ozra::ErrorStatus KxDbPolygonMesh::makeMOpen() {
    return kxdbSetBits(imp(), imp()->grid.flags, Grid::kClosedInM, false);
}

bool KxDbPolygonMesh::isNClosed() const {
    return imp()->grid.has(Grid::kClosedInN);
}

Ozra::ErrorStatus KxDbPolygonMesh::makeNClosed() {
    return kxdbSetBits(imp(), imp()->grid.flags, Grid::kClosedInN, true);
}

Ozra::ErrorStatus KxDbPolygonMesh::makeNOpen() {
    return kxdbSetBits(imp(), imp()->grid.flags, Grid::kClosedInN, false);
}

Ozra::ErrorStatus KxDbPolygonMesh::appendVertex(KxDbPolygonMeshVertex* vertex) {
    return imp()->appendSubEntity(vertex);
}

Ozra::ErrorStatus KxDbPolygonMesh::appendVertex(KxDbObjectId& id, KxDbPolygonMeshVertex* vertex) {
    return imp()->appendSubEntity(id, vertex);
}

Ozra::ErrorStatus KxDbPolygonMesh::openVertex(KxDbPolygonMeshVertex*& vertex, KxDbObjectId id,
                                              KxDb::OpenMode mode, bool openErased) const {
    return imp()->openSubEntity(vertex, id, mode, openErased);
}

Ozra::ErrorStatus KxDbPolygonMesh::openSequenceEnd(KxDbSequenceEnd*& sequenceEnd,
                                                   KxDb::OpenMode mode) {
    return imp()->openSequenceEnd(sequenceEnd, mode);
}

KxDbObjectIterator* KxDbPolygonMesh::vertexIterator() const {
    return new KxDbObjectIterator(this);
}

bool KxDbImpPolygonMesh::worldDraw(KxGiWorldDraw* draw) {
    const KxDbDatabase* drawing = kxdbDrawnDatabase(draw->context(), *this);
    if (!drawing) return true;
    // A smoothed mesh shows its control net if splframe is on and its surface otherwise. An
    // unsmoothed one leaves both values false and is drawn from its ordinary vertices.
    const bool showsControlNet = grid.has(Grid::kSmoothed) && drawing->splframe();
    const bool showsSurface = grid.has(Grid::kSmoothed) && !showsControlNet;

    std::vector<KxGePoint3d> points;
    const auto status =
        forEach<KxDbPolygonMeshVertex>(Walk::kRead, [&](const KxDbPolygonMeshVertex& vertex) {
            // Equality keeps control vertices for the net and everything else in the other two
            // cases, so the two kinds never mix in one grid.
            if ((vertex.vertexType() == KxDb::k3dControlVertex) == showsControlNet)
                points.push_back(vertex.position());
            return Ozra::eOk;
        });
    // A partial list would shift the points into wrong rows, so a failed walk draws nothing.
    if (status != Ozra::eOk) return true;

    kxdbSetFillForRegen(*draw);
    kxdbSetContinuous(draw->subEntityTraits(), drawing);
    // Surface vertices are laid out by the densities, ordinary and control vertices by the M and N
    // sizes.
    const int rows = showsSurface ? grid.mDensity : grid.mSize;
    const int columns = showsSurface ? grid.nDensity : grid.nSize;
    drawGrid(draw->geometry(), grid, rows, columns, points);
    return true;
}

Ozra::ErrorStatus KxDbImpPolygonMesh::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    // The order must equal that in dwgOutFields(). The surface type comes second here but last in
    // the DXF numbers, so the two sequences can't be shared.
    filer->read(grid.flags, grid.surfaceType, grid.mSize, grid.nSize, grid.mDensity, grid.nDensity);
    return dwgInSubEntities(filer);
}

Ozra::ErrorStatus KxDbImpPolygonMesh::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    filer->write(grid.flags, grid.surfaceType, grid.mSize, grid.nSize, grid.mDensity,
                 grid.nDensity);
    return dwgOutSubEntities(filer);
}

void KxDbImpPolygonMesh::takeNumbers(const Numbers& numbers) {
    // The names follow the order written by dxfOutFields(), and the braces below fill Grid in its
    // declaration order. Moving a name or a member of Grid would put values in the wrong fields
    // without a compile error.
    const auto [flags, mSize, nSize, mDensity, nDensity, surfaceType] = numbers;
    grid = {flags, mSize, nSize, mDensity, nDensity, surfaceType};
}

Ozra::ErrorStatus KxDbImpPolygonMesh::dxfInFields(KxDbDxfFiler* filer) {
    return dxfInNumbers(filer, kSubclass, {Grid::kIsPolygonMesh});
}

Ozra::ErrorStatus KxDbImpPolygonMesh::dxfOutFields(KxDbDxfFiler* filer) const {
    return dxfOutNumbers(
        filer, kSubclass,
        {grid.flags, grid.mSize, grid.nSize, grid.mDensity, grid.nDensity, grid.surfaceType});
}
