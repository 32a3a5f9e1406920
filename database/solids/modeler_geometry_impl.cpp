/*
 * Keeps the shape of an entity, a kernel body or text, together with the display cache and
 * subentity map derived from it. A change of shape first drops the derived data through
 * beginChange or invalidateGraphics, and then usually goes through replaceShape, which frees the
 * former body. The kernel calls are told by a flag whether a modeler serves the body, so the flag
 * may change only after the old body is freed. In filing, cloning filers carry just the address of
 * the source, whose body is then copied, while other filers carry the shape itself.
 */
#include "database/solids/modeler_geometry_impl.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "database/core/filers/bit_stream_filer.h"
#include "database/core/legacy/drawing_context.h"
#include "database/core/legacy/legacy_state.h"
#include "database/include/body.h"
#include "database/include/color.h"
#include "database/include/ellipse.h"
#include "database/include/library.h"
#include "database/include/opened.h"
#include "database/include/region.h"
#include "database/include/solid_3d.h"
#include "database/include/spline.h"
#include "database/include/world_draw.h"
#include "database/solids/kernel/handles.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/cache_skip.h"
#include "database/solids/modeler/entries.h"
#include "database/solids/statuses.h"

namespace {

constexpr int16_t kUndoTransform = 1;
constexpr uint16_t kLastColorIndex = 256;
constexpr char kSubclass[] = "KxDbModelerGeometry";

// Set while copyFrom runs the base class's copy, so that the filing methods leave the shape out
// and copyShapeFrom brings it over once. All entities share this flag.
bool g_isCopying = false;

// These three filers stay within the running program, which is why an address is enough for them
// in place of a written shape.
bool isCloning(const KxDbDwgFiler* filer) {
    const KxDb::FilerType type = filer->filerType();
    return type == KxDb::kFilerCopy || type == KxDb::kFilerDeepClone ||
           type == KxDb::kFilerWblockClone;
}

// Compares the exact class, not its ancestry, so the undo record of a class derived from one of
// these goes to the base class.
bool isModelerClass(const KxRxClass* candidate) {
    return candidate == KxDbEllipse::desc() || candidate == KxDbSpline::desc() ||
           candidate == KxDbRegion::desc() || candidate == KxDb3dSolid::desc() ||
           candidate == KxDbBody::desc();
}

}  // namespace

KxDbImpModelerGeometry::KxDbImpModelerGeometry(bool usesModeler) : m_usesModeler(usesModeler) {
    attachModeler();
}

// The modeler has to be running still for its data to be released; once it has stopped, the
// pointers are simply dropped, since freeing them would reach into a module that is gone.
KxDbImpModelerGeometry::~KxDbImpModelerGeometry() {
    // What a module made has gone with it.
    if (m_usesModeler && !kxdbIsModelerStarted()) return;
    // Assigning an empty shape is the way to delete the body, and it needs m_usesModeler as it was
    // when the body was made.
    replaceShape({});
    if (m_cache) KxModeler::deleteDisplayCache(m_cache);
    if (m_map) KxModeler::deleteSubentityMap(m_map);
    if (m_usesModeler) kxdbModelerDeleteBulletins();
}

// Can be called repeatedly: an existing cache means that the map and the save reactor are in place
// as well. Without the modeler both pointers stay null, so the rest of the code tests them before
// use.
void KxDbImpModelerGeometry::attachModeler() {
    if (!m_usesModeler || m_cache) return;
    m_cache = KxModeler::newCache(nullptr);
    m_map = KxModeler::newMap(nullptr);
    kxdbAddModelerSaveReactor();
}

// Passing false keeps the cached wires, which suits a change that the caller applies to the cache
// itself, such as a color or a transformation. The subentity map is emptied either way, and the
// change count goes up so that others can notice the change.
void KxDbImpModelerGeometry::invalidateGraphics(bool emptyCache) {
    recordGraphicsModified();
    if (emptyCache && m_cache) KxModeler::emptyCache(m_cache);
    if (m_map) KxModeler::emptyMap(m_map);
    ++m_changeCount;
}

// Comes before the shape is touched, because the argument asks whether there is a body or text to
// lose.
void KxDbImpModelerGeometry::beginChange() {
    assertWriteEnabled(m_shape.body || m_shape.text);
    invalidateGraphics();
}

// Takes ownership of the new body. Handing in the pointer that is already held does not delete it,
// so a body changed in place can be set again.
void KxDbImpModelerGeometry::replaceShape(KxDbModelerShape shape) {
    if (body() && body() != shape.body) modelerDeleteGeometry(body(), m_usesModeler);
    m_shape = std::move(shape);
}

// Null stands both for an empty source and for a failed copy; copyShapeFrom tells them apart by
// comparing with the source.
void* KxDbImpModelerGeometry::copyOfBody() const {
    void* copy = nullptr;
    return modelerCopyGeometry(body(), copy, m_usesModeler) == Ozra::eOk ? copy : nullptr;
}

// Takes over the pointer itself, not a copy, although the public setBody accepts it as const. The
// caller must not delete it afterwards.
Ozra::ErrorStatus KxDbImpModelerGeometry::setBody(void* body) {
    setGeometry(body, m_usesModeler);
    return Ozra::eOk;
}

// The order matters: replaceShape deletes the old body with the old flag, and only then is the
// flag set for the new one. The cache and the map are attached last, since that depends on the new
// flag.
void KxDbImpModelerGeometry::setGeometry(void* geometry, bool usesModeler) {
    beginChange();
    replaceShape({geometry, {}});
    m_usesModeler = usesModeler;
    attachModeler();
}

// Unlike setGeometry, this does not delete the former body. It fits an operation that has already
// consumed or freed that body, where deleting it again would free it twice.
void KxDbImpModelerGeometry::adoptBody(void* body) {
    beginChange();
    m_shape = {body, {}};
}

// An empty entity has an area of 0 and is no error.
Ozra::ErrorStatus KxDbImpModelerGeometry::getArea(double& area) const {
    area = 0;
    return isNull() ? Ozra::eOk : modelerGetArea(body(), area, m_usesModeler);
}

// A failed query and an empty entity both answer 0, with no way to tell which it was.
double KxDbImpModelerGeometry::perimeter() const {
    double length = 0;
    return !isNull() && modelerGetPerimeter(body(), length, m_usesModeler) == Ozra::eOk ? length
                                                                                        : 0;
}

// Subentities.

KxDbSubentId KxDbImpModelerGeometry::internalSubentId(void* kernelEntity) const {
    KxDbSubentId id;
    KxModeler::subentIdOf(m_map, body(), kernelEntity, id);
    return id;
}

void* KxDbImpModelerGeometry::internalSubentPtr(const KxDbSubentId& id) const {
    return KxModeler::subentOf(m_map, body(), id);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::updateMarker(int marker) const {
    return KxModeler::updateMarker(m_map, body(), marker);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::subentIdOfMarker(int marker, KxDbSubentId& id) const {
    return KxModeler::subentIdOfMarker(m_map, body(), marker, id);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::setSubentColor(const KxDbSubentId& id, int color) {
    beginChange();
    return KxModeler::setColor(internalSubentPtr(id), color, true);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::getSubentColor(const KxDbSubentId& id, int& color) const {
    return KxModeler::getColor(internalSubentPtr(id), color);
}

// The marker of an edge is its index, that of a face its index negated.
Ozra::ErrorStatus KxDbImpModelerGeometry::getSubentPathsAtGsMarker(
    KxDb::SubentType type, int marker, const KxGePoint3d&, const KxGeMatrix3d&, int& numPaths,
    KxDbFullSubentPath*& paths, int, KxDbObjectId*) const {
    // Set first, so that each early return leaves an empty result that the caller can test.
    numPaths = 0;
    paths = nullptr;
    if (marker == 0) return Ozra::eGeneralModelingFailure;
    if (type != KxDb::kFaceSubentType && type != KxDb::kEdgeSubentType) return Ozra::eBadSubentType;

    std::vector<KxDbSubentId> ids;
    if (type == KxDb::kEdgeSubentType) {
        // An edge asked for with a negative marker yields no path but still succeeds: numPaths
        // stays 0 and paths stays null.
        if (marker > 0) ids.emplace_back(type, marker);
    } else if (marker < 0) {
        ids.emplace_back(type, -marker);
    } else {
        // A positive marker names an edge even when faces are wanted, so the answer is the faces
        // that meet at it. Marker 5 gives the faces of edge 5, while marker -3 gives face 3 alone.
        void* edge = m_usesModeler ? internalSubentPtr({KxDb::kEdgeSubentType, marker}) : nullptr;
        KxModeler::List faces;
        if (!edge || KxModeler::facesOfEdge(edge, faces, false) != Ozra::eOk)
            return Ozra::eGeneralModelingFailure;
        for (void* face : faces) ids.push_back(internalSubentId(face));
    }

    // The array comes from new[] and passes to the caller, who has to release it with delete[].
    if (!ids.empty()) paths = new KxDbFullSubentPath[ids.size()];
    for (const KxDbSubentId& id : ids) paths[numPaths++] = {objectId(), id};
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpModelerGeometry::getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                                                   KxDbIntArray& markers) const {
    const KxDbSubentId id = path.subentId();
    if (id.type() == KxDb::kEdgeSubentType) {
        markers.append(id.index());
        return Ozra::eOk;
    }
    if (id.type() != KxDb::kFaceSubentType) return Ozra::eBadSubentType;

    // Turns an index into the negative marker of a face: 3 becomes -3. The markers of its bounding
    // edges follow as positive numbers, so one list tells both kinds apart.
    markers.append(id.index() > 0 ? -id.index() : id.index());
    void* face = m_usesModeler ? internalSubentPtr(id) : nullptr;
    KxModeler::List edges;
    if (!face || KxModeler::edgesOfFace(face, edges, false) != Ozra::eOk)
        return Ozra::eGeneralModelingFailure;
    for (void* edge : edges) markers.append(internalSubentId(edge).index());
    return Ozra::eOk;
}

// Makes a separate entity from the edge or face. Without the modeler there are no subentities, so
// the answer is null, as it is for a part that has no owner.
KxDbEntity* KxDbImpModelerGeometry::subentPtr(const KxDbFullSubentPath& path) const {
    void* part = m_usesModeler ? internalSubentPtr(path.subentId()) : nullptr;
    if (!part || KxModeler::isUnowned(part)) return nullptr;
    return modelerMakeEntityFromCurve(true, part, false, false, nullptr, true);
}

// The operations of an entity.

Ozra::ErrorStatus KxDbImpModelerGeometry::setColor(const KxCmColor& color, bool doSubents) {
    if (m_usesModeler) {
        assertWriteEnabled();
        // A new color leaves the wires where they are, so the cache is kept and recolored below
        // rather than emptied.
        invalidateGraphics(false);
        if (body()) KxModeler::setColor(body(), color.colorIndex(), true);
        if (m_cache) KxModeler::setCacheColor(m_cache, color.colorIndex());
    }
    return KxDbImpEntity::setColor(color, doSubents);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::setColorIndex(uint16_t index, bool doSubents) {
    if (!m_usesModeler) return KxDbImpEntity::setColorIndex(index, doSubents);
    // The limit itself is allowed: 256 passes and 257 is refused before anything has changed.
    if (index > kLastColorIndex) return Ozra::eInvalidIndex;

    // Asked before the change, because the answer goes into the write check and the colors are
    // removed further down. Colors set on single parts would otherwise outlast the new color of
    // the whole.
    const bool hasColors = body() && KxModeler::hasColors(body());
    assertWriteEnabled(hasColors);
    const Ozra::ErrorStatus status = KxDbImpEntity::setColorIndex(index, doSubents);
    invalidateGraphics(false);
    if (hasColors) KxModeler::removeColors(body());
    // Reads colorIndex again instead of using the argument, so the cache gets the color that the
    // base class really stored.
    if (m_cache) KxModeler::setCacheColor(m_cache, colorIndex());
    return status;
}

// The base class reads a color straight into its field, past the body and the cache. Setting the
// same color once more through setColorIndex carries it to both, and an entity without a stub is
// left alone.
void KxDbImpModelerGeometry::reapplyColor(uint16_t formerIndex) {
    if (m_usesModeler && stub() && colorIndex() != formerIndex) setColorIndex(colorIndex(), true);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::getGeomExtents(KxDbExtents& extents) const {
    if (m_usesModeler && isNull()) return KxDbImpEntity::getGeomExtents(extents);
    return modelerGetGeomExtents(body(), extents, m_usesModeler);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::transformBy(const KxGeMatrix3d& xform) {
    // Text that has not been turned into a body cannot be moved, so this refuses before any undo
    // is recorded.
    if (m_shape.text) return Ozra::eGeneralModelingFailure;

    // Only a transformation that has an inverse can be undone by one.
    assertWriteEnabled(xform.isSingular());
    // The record holds the matrix as an origin and three axes, in the order in which
    // applyPartialUndo reads them. It is written before the geometry moves.
    if (KxDbDwgFiler* undo = beginPartialUndo(object()->isA(), kUndoTransform)) {
        KxGePoint3d origin;
        KxGeVector3d x;
        KxGeVector3d y;
        KxGeVector3d z;
        xform.getCoordSystem(origin, x, y, z);
        undo->write(origin, x, y, z);
    }
    // The cached wires are kept because they are transformed along with the body below, which
    // spares making them anew.
    invalidateGraphics(false);
    const Ozra::ErrorStatus status =
        isNull() ? Ozra::eOk : modelerTransformGeometry(body(), xform, m_usesModeler);
    if (status != Ozra::eOk) return status;

    if (m_cache) modelerTransformAttributes(m_cache, xform, 0, m_usesModeler);
    KxDbImpEntity::transformBy(xform);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpModelerGeometry::applyPartialUndo(KxDbDwgFiler* filer,
                                                           KxRxClass* recordClass) {
    if (!isModelerClass(recordClass)) return KxDbImpEntity::applyPartialUndo(filer, recordClass);
    if (filer->next<int16_t>() != kUndoTransform) return Ozra::eOk;

    KxGePoint3d origin;
    KxGeVector3d x;
    KxGeVector3d y;
    KxGeVector3d z;
    filer->read(origin, x, y, z);
    // The recorded matrix is rebuilt and inverted. A move by (5, 0, 0) was stored as that origin
    // with unit axes, so undoing it moves the shape by (-5, 0, 0).
    return transformBy(KxGeMatrix3d().setCoordSystem(origin, x, y, z).inverse());
}

Ozra::ErrorStatus KxDbImpModelerGeometry::explode(EntitySet& entities) const {
    if (isNull()) return Ozra::eNotApplicable;
    KxModeler::List pieces;
    if (modelerExplodeCurve(body(), pieces, m_usesModeler) != Ozra::eOk)
        return Ozra::eGeneralModelingFailure;
    // A shape that yields no pieces cannot be exploded, which is reported differently from a
    // failure of the kernel.
    if (pieces.usedLength() == 0) return Ozra::eNotApplicable;

    // Pieces get the entity's own direction where it has one; null leaves the choice to the maker
    // of the entity.
    const std::optional<KxGeVector3d> normal = facing();
    for (void* piece : pieces) {
        KxDbEntity* made = modelerMakeEntityFromCurve(m_usesModeler, piece, true, true,
                                                      normal ? &*normal : nullptr, true);
        // A piece for which no entity could be made is left out, and the others are still
        // returned.
        if (made) entities.emplace_back(made);
    }
    return Ozra::eOk;
}

// With no body there is nothing to draw, so the answer is true at once. After drawing it is true
// only when the graphics are made for a proxy.
bool KxDbImpModelerGeometry::worldDraw(KxGiWorldDraw* draw) {
    if (isNull()) return true;
    if (kxdbIsFullAcis() == kNoModeling) return false;
    KxModeler::draw(body(), draw, colorIndex(), m_cache, m_map);
    return draw->regenType() == kRegenForProxyGraphics;
}

// Silhouettes depend on the viewing direction, so they are drawn for each viewport, and only when
// the drawing's dispSilh setting asks for them.
void KxDbImpModelerGeometry::viewportDraw(KxGiViewportDraw* draw) {
    if (isNull() || !kxdbHeaderValuesOf(database()).dispSilh) return;
    KxModeler::drawSilhouette(body(), draw, colorIndex(), m_cache);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::subErase(bool erasing) {
    invalidateGraphics();
    // Bringing an erased entity back requires a body or text, because an entity without either has
    // nothing to show. Undo is exempt, since it may restore the shape in a later step, and so is a
    // KxDbBody.
    const bool needsShape = !erasing && !hasState(kOpenForUndo) && !KxDbBody::cast(object());
    if (needsShape && isNull() && !m_shape.text) return Ozra::eCannotBeErasedByCaller;
    return KxDbImpEntity::subErase(erasing);
}

// Copying and filing.

void KxDbImpModelerGeometry::copyFrom(const KxRxObject* other) {
    const KxDbObject* source = KxDbObject::cast(other);
    // Ignores a null source, the entity itself and an object of a different class, without any
    // report. Copying from itself would delete the body that is being read.
    if (!source || source == object() || source->isA() != object()->isA()) return;

    beginChange();
    // The former value is put back rather than false, so that a copy started within another copy
    // does not clear the flag for the outer one.
    const bool wasCopying = std::exchange(g_isCopying, true);
    KxDbImpEntity::copyFrom(other);
    g_isCopying = wasCopying;
    copyShapeFrom(*source->imp<KxDbImpModelerGeometry>());
}

Ozra::ErrorStatus KxDbImpModelerGeometry::copyShapeFrom(const KxDbImpModelerGeometry& source) {
    // The source's body is copied before the old one here is deleted, and that deletion still uses
    // this entity's own flag. Only then is the source's flag taken over, followed by its cache and
    // map.
    replaceShape({source.copyOfBody(), source.m_shape.text});
    m_usesModeler = source.m_usesModeler;
    attachModeler();
    if (source.m_cache) KxModeler::copyCache(source.m_cache, m_cache);
    if (source.m_map) KxModeler::copyMap(source.m_map, m_map);
    // If the source has a body and this entity has none, the copy has failed.
    return isNull() == source.isNull() ? Ozra::eOk : Ozra::eGeneralModelingFailure;
}

bool KxDbImpModelerGeometry::servesCopy(const KxDbDwgFiler* filer) {
    return g_isCopying && isCloning(filer);
}

// Decides for reading and writing alike whether the shape is in the stream. Both sides must ask
// the same question, or the reader would take other data for the shape.
bool KxDbImpModelerGeometry::carriesShape(const KxDbDwgFiler* filer) {
    return kxdbWritesValues(filer) && !servesCopy(filer);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::dwgOutFields(KxDbDwgFiler* filer) const {
    const Ozra::ErrorStatus status = KxDbImpEntity::dwgOutFields(filer);
    if (status != Ozra::eOk || !carriesShape(filer)) return status;
    if (!isCloning(filer)) return filer->fail(writeShape(filer));

    // Two addresses are written, the stub and this object, in the order in which dwgInFields reads
    // them. They are valid only within the running program and as long as the source exists.
    filer->writeAddress(stub());
    return filer->writeAddress(this);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::writeShape(KxDbDwgFiler* filer) const {
    if (body()) KxModeler::setSaveVersion(kDefaultModelerSaveVersion);
    const Ozra::ErrorStatus status = kxdbAcisSaveEntityToDwgFiler(filer, m_shape);
    if (status != Ozra::eOk) return status;
    // A single false takes the place of the cache, so that the reader still finds where the fields
    // end.
    if (!m_cache) return filer->write(false);

    const KxDbHeaderValues& header = kxdbHeaderValuesOf(database());
    return KxModeler::writeCache(m_cache, filer, header.isolines != 0 || header.dispSilh);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::dwgInFields(KxDbDwgFiler* filer) {
    const Ozra::ErrorStatus status = KxDbImpEntity::dwgInFields(filer);
    if (status != Ozra::eOk || !carriesShape(filer)) return status;
    if (!isCloning(filer)) return readShape(filer);

    void* sourceStub = nullptr;
    void* source = nullptr;
    filer->readAddress(&sourceStub);
    if (filer->readAddress(&source) != Ozra::eOk) return filer->filerStatus();
    // A source without a stub belongs to no database and can be reached only by its own address.
    // For any other the stub is used, as the object behind it may have been moved out of memory.
    if (!sourceStub) return copyShapeFrom(*static_cast<const KxDbImpModelerGeometry*>(source));

    const KxDbObjectId sourceId(static_cast<KxDbStub*>(sourceStub));
    // An object in memory is read directly. Otherwise it is opened for reading, and the copy is
    // made while it is still open.
    if (const KxDbObject* resident = sourceId->residentObject()) {
        return copyShapeFrom(*resident->imp<KxDbImpModelerGeometry>());
    }
    const KxDbOpened<> opened(sourceId, KxDb::kForRead, true);
    return opened ? copyShapeFrom(*opened->imp<KxDbImpModelerGeometry>()) : opened.status();
}

Ozra::ErrorStatus KxDbImpModelerGeometry::readShape(KxDbDwgFiler* filer) {
    invalidateGraphics();
    KxDbModelerShape shape;
    Ozra::ErrorStatus status = filer->filerType() == KxDb::kFilerFile
                                   ? kxdbModelerReadRoundTrip(*this, filer, shape)
                                   : kxdbAcisRestoreEntityFromDwgFiler(filer, shape);
    // Done before the status is looked at, so the former shape is gone even when reading fails and
    // an old body cannot pass for the new one.
    replaceShape(std::move(shape));
    // A refused body leaves the entity empty, with its text kept; the fields go on.
    if (status != Ozra::eOk && status != Ozra::eModelerTextRefused)
        return unreadInFile(filer, status);

    // Without a modeler the cached wires, which end the fields, are only read past.
    status = m_cache ? KxModeler::readCache(m_cache, filer) : kxdbModelerSkipCache(filer);
    // The shape was read but its cache was not, so the position in the stream can no longer be
    // relied on. The shape is dropped too, and the entity does not stay half read.
    if (status != Ozra::eOk) {
        replaceShape({});
        invalidateGraphics();
    }
    return unreadInFile(filer, status);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::unreadInFile(const KxDbDwgFiler* filer,
                                                       Ozra::ErrorStatus status) {
    // A drawing file keeps an entity whose shape cannot be read as it was filed, with the links
    // to the entities after it, rather than lose it and them. So does a shape that a damaged
    // record has read beyond its data, into the record's references, and one whose record holds
    // more data than the shape and its cache, which end the fields.
    if (filer->filerType() != KxDb::kFilerFile) return status;
    const auto* bits = dynamic_cast<const KxDbBitStreamFiler*>(filer);
    // A stream without a reference area has a data end of 0 and no bound.
    const bool hasDataEnd = bits && bits->dataEnd() > 0;
    // The shape and cache must end exactly at the data end. With an end at bit 800, stopping at
    // 790 or at 812 both make the object unreadable, even if each read reported success.
    const bool isOffDataEnd = hasDataEnd && bits->stream().bitPosition() != bits->dataEnd();
    return status != Ozra::eOk || isOffDataEnd ? Ozra::eUnreadableObject : status;
}

Ozra::ErrorStatus KxDbImpModelerGeometry::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    return kxdbModelerDxfOut(filer, m_shape);
}

Ozra::ErrorStatus KxDbImpModelerGeometry::dxfInFields(KxDbDxfFiler* filer) {
    // Remembered before the base class reads its fields, so that reapplyColor can see whether the
    // color has changed.
    const uint16_t formerColor = colorIndex();
    Ozra::ErrorStatus status = KxDbImpEntity::dxfInFields(filer);
    if (status != Ozra::eOk) return status;
    // Without this subclass marker the data holds no shape, and the present one is kept.
    if (!filer->atSubclassData(kSubclass)) return filer->filerStatus();

    KxDbModelerShape shape;
    status = kxdbModelerDxfIn(filer, shape);
    if (status != Ozra::eOk && status != Ozra::eModelerTextRefused) return status;
    // Data without a shape does not wipe out the shape of an entity that is already in a database.
    // A new entity, which has no stub yet, takes whatever was read, even if it is empty.
    if (shape.body || shape.text || !stub()) {
        invalidateGraphics();
        replaceShape(std::move(shape));
    }
    // Comes after the new shape is in place, because the color has to reach the new body and not
    // the one just deleted.
    reapplyColor(formerColor);
    return Ozra::eOk;
}
