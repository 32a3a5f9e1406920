/*
 * Compares two drawings entity by entity and copies the entities into a result drawing, on the
 * layers of the categories that are switched on. QvCompareDrawings sets up a session and a run;
 * the run walks both handle indexes in step, judges entities with equal handles through
 * QvCompareEntities and copies the others as one-sided. QvCompareEntities sends a record to the
 * comparator of its type, and inserts and dimensions can lead back to it through the contents of
 * their blocks. Both indexes must be loaded and the result's layers prepared beforehand. The
 * session carries the cancel state and the blocks being compared; the comparators also work
 * without one.
 */
#include "viewer/markup/compare/compare_engine.h"

#include <strings.h>

#include <cstring>

#include "platform/desktop/pending_input.h"
#include "viewer/markup/compare/compare_result.h"
#include "viewer/markup/compare/compare_session.h"
#include "viewer/markup/compare/field_comparison.h"

namespace {

constexpr int kOverallViewportEntry = 1;
constexpr int kOverallViewportNumber = 1;

/// The default widths of the polyline whose vertices are being compared.
struct PolylineWidths {
    double start = 0;
    double end = 0;
};

// The fields of structures that several records hold.

void compareView(SameFields& same, const DwgViewBlock& a, const DwgViewBlock& b) {
    // Calls on a SameFields chain, and the object turns false once a pair has differed, so the
    // order of the fields does not affect the answer.
    same(a.height, b.height)(a.width, b.width)(a.centre, b.centre)(a.target, b.target);
    same(a.direction, b.direction)(a.lensLength, b.lensLength)(a.twist, b.twist);
    same(a.frontClip, b.frontClip)(a.backClip, b.backClip)(a.mode, b.mode);
}

void compareViewportTable(SameFields& same, const DwgVPort& a, const DwgVPort& b) {
    same(a.name, b.name)(a.flags, b.flags)(a.corners, b.corners);
    compareView(same, a.view, b.view);
    same(a.ucsIcon, b.ucsIcon)(a.circleZoom, b.circleZoom)(a.fastZoom, b.fastZoom);
    same(a.snap.on, b.snap.on)(a.snap.style, b.snap.style)(a.snap.isopair, b.snap.isopair);
    same(a.snap.rotation, b.snap.rotation)(a.snap.base, b.snap.base);
    same(a.snap.spacing, b.snap.spacing)(a.grid.on, b.grid.on)(a.grid.spacing, b.grid.spacing);
}

/// The text fields that follow a text's own characters.
void compareTextTail(SameFields& same, const DwgText& a, const DwgText& b) {
    // The height scale is set while a text is drawn, and is no data of the entity.
    same(a.rotation, b.rotation)(a.widthFactor, b.widthFactor)(a.oblique, b.oblique);
    same(a.style, b.style)(a.generation, b.generation);
    same(a.horizontalAlignment, b.horizontalAlignment)(a.verticalAlignment, b.verticalAlignment);
    same(a.alignmentPoint, b.alignmentPoint);
}

// Unlike in compareVertex, widths are compared as stored and indices in every case. Face records
// and the vertices of lightweight polylines come here.
void compareVertexRecord(SameFields& same, const DwgVertex& a, const DwgVertex& b) {
    same(a.point, b.point)(a.flags, b.flags)(a.startWidth, b.startWidth);
    same(a.endWidth, b.endWidth)(a.bulge, b.bulge)(a.tangent, b.tangent)(a.indices, b.indices);
}

// A face record has the polyface flag without the mesh flag. With both set, the vertex is a corner
// position, and compareVertex leaves its indices out.
bool isFaceRecord(const DwgVertex& vertex) {
    return (vertex.flags & DWG_VERTEX_POLYFACE) && !(vertex.flags & DWG_VERTEX_MESH);
}

// A negative width means none of its own. With a polyline default of 0.5, a width of -1 gives 0.5,
// while 0 stays 0.
double widthOf(double width, double polylineDefault) {
    return width < 0 ? polylineDefault : width;
}

/// A vertex without widths of its own has its polyline's. Only a face record holds indices.
bool compareVertex(const DwgVertex& a, const DwgVertex& b, const PolylineWidths& widthsA,
                   const PolylineWidths& widthsB) {
    SameFields same;
    same(a.point, b.point)(a.flags, b.flags);
    same(widthOf(a.startWidth, widthsA.start), widthOf(b.startWidth, widthsB.start));
    same(widthOf(a.endWidth, widthsA.end), widthOf(b.endWidth, widthsB.end));
    same(a.bulge, b.bulge)(a.tangent, b.tangent);
    // The flags were compared above, so testing A alone is enough: if B is of another kind, the
    // answer is already false.
    if (isFaceRecord(a)) same(a.indices, b.indices);
    return static_cast<bool>(same);
}

/// The per-type data of the types without a comparator of their own.
bool compareOtherData(const DwgEntRecord& ra, const DwgEntRecord& rb) {
    // Both records must have the same type, as A's type alone picks the member that is read from
    // both.
    SameFields same;
    switch (ra.header.type) {
        case DWG_ENT_LINE:
            same(ra.line.start, rb.line.start)(ra.line.end, rb.line.end);
            break;
        case DWG_ENT_POINT:
            same(ra.point.position, rb.point.position);
            break;
        case DWG_ENT_CIRCLE:
            same(ra.circle.centre, rb.circle.centre)(ra.circle.radius, rb.circle.radius);
            break;
        case DWG_ENT_ARC:
            same(ra.arc.centre, rb.arc.centre)(ra.arc.radius, rb.arc.radius);
            same(ra.arc.startAngle, rb.arc.startAngle)(ra.arc.endAngle, rb.arc.endAngle);
            break;
        case DWG_ENT_SHAPE: {
            const DwgShape& a = ra.shape;
            const DwgShape& b = rb.shape;
            same(a.insertion, b.insertion)(a.size, b.size)(a.number, b.number);
            same(a.rotation, b.rotation)(a.widthFactor, b.widthFactor)(a.oblique, b.oblique);
            same(a.style, b.style);
            break;
        }
        case DWG_ENT_TRACE:
        case DWG_ENT_SOLID:
            same(ra.trace.corners, rb.trace.corners);
            break;
        case DWG_ENT_3DFACE:
            same(ra.face.corners, rb.face.corners)(ra.face.invisibleEdges, rb.face.invisibleEdges);
            break;
        case DWG_ENT_BLOCK: {
            const DwgBlockBegin& a = ra.block;
            const DwgBlockBegin& b = rb.block;
            same(a.base, b.base)(a.name, b.name)(a.storedName, b.storedName)(a.flags, b.flags);
            same(a.xrefPath, b.xrefPath);
            break;
        }
        case DWG_ENT_ATTDEF: {
            // An attribute definition's horizontal justification never counts.
            const DwgAttribute& a = ra.attribute;
            const DwgAttribute& b = rb.attribute;
            // The copy takes B's horizontal alignment, which makes that comparison in
            // compareTextTail hold in every case and leaves A's record as it was.
            DwgText valueA = a.value;
            valueA.horizontalAlignment = b.value.horizontalAlignment;
            same(valueA.insertion, b.value.insertion)(valueA.height, b.value.height);
            same(valueA.text, b.value.text);
            compareTextTail(same, valueA, b.value);
            same(a.tag, b.tag)(a.prompt, b.prompt)(a.flags, b.flags);
            same(a.fieldLength, b.fieldLength);
            break;
        }
        case DWG_ENT_POLYLINE: {
            const DwgPolyline& a = ra.polyline;
            const DwgPolyline& b = rb.polyline;
            same(a.point, b.point)(a.flags, b.flags)(a.startWidth, b.startWidth);
            same(a.endWidth, b.endWidth)(a.mCount, b.mCount)(a.nCount, b.nCount);
            same(a.mDensity, b.mDensity)(a.nDensity, b.nDensity)(a.surfaceType, b.surfaceType);
            break;
        }
        case DWG_ENT_FACE_RECORD:
            compareVertexRecord(same, ra.vertex, rb.vertex);
            break;
        case DWG_ENT_RAY:
        case DWG_ENT_XLINE:
            same(ra.ray.base, rb.ray.base)(ra.ray.direction, rb.ray.direction);
            break;
        case DWG_ENT_ELLIPSE: {
            const DwgEllipse& a = ra.ellipse;
            const DwgEllipse& b = rb.ellipse;
            same(a.centre, b.centre)(a.majorAxis, b.majorAxis)(a.ratio, b.ratio);
            same(a.startAngle, b.startAngle)(a.endAngle, b.endAngle);
            break;
        }
        default:
            // ENDBLK, SEQEND and the bodies carry no data of their own in the record.
            break;
    }
    return static_cast<bool>(same);
}

// Of the extended data only the size is compared here; QvCompareXData looks at the bytes.
// QvCompareEntities skips this function when geometryOnly is set, so layer, colour or handle may
// then differ.
bool compareHeader(const DwgEntHeader& a, const DwgEntHeader& b) {
    SameFields same;
    same(a.type, b.type)(a.layer, b.layer)(a.colour, b.colour)(a.linetype, b.linetype);
    same(a.thickness, b.thickness)(a.extrusion, b.extrusion)(a.handle, b.handle);
    same(a.paperSpace, b.paperSpace)(a.eedSize, b.eedSize);
    return static_cast<bool>(same);
}

/// Reads an entity into a record that was filled before; type 0 when it cannot be read.
void reread(DwgRecord* drawing, DwgEntId id, DwgEntRecord& record) {
    // The old contents are freed first, since the assignment would lose the memory they hold. The
    // record must therefore be an empty one or one that dwgEntGet filled. Id 0, the end of a walk,
    // gives type 0 without a read.
    dwgEntFree(&record);
    record = DwgEntRecord{};
    if (id == 0 || dwgEntGet(drawing, id, &record) != DWG_OK) record.header.type = DWG_ENT_NONE;
}

/// Compares the entities that follow the BLOCK entities of two blocks, up to their ENDBLKs.
bool compareBlockContents(DwgRecord* drawingA, int blockA, DwgRecord* drawingB, int blockB,
                          bool geometryOnly) {
    // Both walks must stand on the BLOCK entities, where readBlockEntity leaves them. Without a
    // session there is no guard against a block that holds itself.
    CompareSession* session = CompareSession::current();
    const bool enteredA = !session || session->enterBlock(drawingA, blockA);
    const bool enteredB = !session || session->enterBlock(drawingB, blockB);
    // A block that holds itself is compared once, at its outermost use.
    bool isSame = true;
    if (enteredA && enteredB) {
        EntityBuffer a;
        EntityBuffer b;
        while (isSame && !(session && session->isCancelled())) {
            const DwgEntId idA = dwgEntNext(drawingA);
            const DwgEntId idB = dwgEntNext(drawingB);
            // Two blocks that end together stay equal; one that ends earlier makes them different.
            if (idA == 0 || idB == 0) {
                isSame = idA == idB;
                break;
            }
            a.read(drawingA, idA);
            b.read(drawingB, idB);
            // This is noted before the comparison, which can read further entities into the same
            // buffer. When only one side is at its ENDBLK, the types differ and the loop ends as
            // well.
            const bool isEnd = a.type() == DWG_ENT_ENDBLK;
            isSame =
                QvCompareEntities(drawingA, idA, a.record, drawingB, idB, b.record, geometryOnly);
            if (isEnd) break;
        }
    }
    // Each block is left only if it was entered here; otherwise an outer use of the same block
    // would lose its entry.
    if (session && enteredA) session->leaveBlock(drawingA, blockA);
    if (session && enteredB) session->leaveBlock(drawingB, blockB);
    return isSame;
}

/// Reads a block's BLOCK entity and leaves the walk on it; false when it cannot be read.
bool readBlockEntity(DwgRecord* drawing, int block, EntityBuffer& buffer) {
    // dwgEntFirst puts the walk on the BLOCK entity, so the next dwgEntNext gives the first entity
    // inside. A negative index stands for no block.
    if (block < 0) return false;
    const DwgEntId id = dwgEntFirst(drawing, block);
    return buffer.read(drawing, id) && buffer.type() == DWG_ENT_BLOCK;
}

// Names such as *U3 or *D12 are generated for a drawing and say nothing about what the block
// holds.
bool isAnonymous(const char* name) {
    return name[0] == '*';
}

bool sameNameIgnoringCase(const char* a, const char* b) {
    return strncasecmp(a, b, DWG_NAME_SIZE) == 0;
}

// The widths are carried from call to call: the POLYLINE record fills them, and the VERTEX records
// that follow read them. The caller must keep the same two objects for all parts of one polyline.
bool compareTypeData(DwgRecord* drawingA, DwgEntRecord& a, DwgRecord* drawingB, DwgEntRecord& b,
                     bool geometryOnly, PolylineWidths& widthsA, PolylineWidths& widthsB) {
    switch (a.header.type) {
        case DWG_ENT_TEXT:
            return QvCompareText(a, b);
        case DWG_ENT_ATTRIB:
            return QvCompareAttrib(a, b);
        case DWG_ENT_MTEXT:
            return QvCompareMText(a, b);
        case DWG_ENT_TOLERANCE:
            return QvCompareTolerance(a, b, geometryOnly);
        case DWG_ENT_VIEWPORT:
            return QvCompareViewport(a, b);
        case DWG_ENT_MLINE:
            return QvCompareMline(a, b);
        case DWG_ENT_SPLINE:
            return QvCompareSpline(a, b);
        case DWG_ENT_LEADER:
            return QvCompareLeader(a, b);
        case DWG_ENT_IMAGE:
            return QvCompareImage(a, b);
        case DWG_ENT_LWPLINE:
            return QvCompareLwPline(a, b);
        case DWG_ENT_INSERT:
            return QvCompareInsert(drawingA, a, drawingB, b);
        case DWG_ENT_DIMENSION:
            return QvCompareDimension(drawingA, a, drawingB, b, geometryOnly);
        case DWG_ENT_POLYLINE:
            widthsA = {a.polyline.startWidth, a.polyline.endWidth};
            widthsB = {b.polyline.startWidth, b.polyline.endWidth};
            return compareOtherData(a, b);
        case DWG_ENT_VERTEX:
            return compareVertex(a.vertex, b.vertex, widthsA, widthsB);
        default:
            return compareOtherData(a, b);
    }
}

/// Positions a drawing's walk on the main entity of a complex one, in the block it walks.
void goToMainEntity(DwgRecord* drawing, DwgEntId id) {
    // The ids come from a handle index or from a block walk, so the present block is asked for
    // first. The walk has to stand on the main entity, because the dwgEntNext calls that follow
    // are to give its vertices or attributes.
    int block = DWG_ENTITY_SECTION;
    dwgEntCur(drawing, &block, nullptr);
    dwgEntGoto(drawing, block, id);
}

// The merge over the two indexes.

struct IndexEntry {
    DwgEntId id = 0;
    std::uint8_t handle[DWG_HANDLE_SIZE] = {};
};

class IndexWalk {
public:
    explicit IndexWalk(DwgRecord* drawing) : m_drawing(drawing), m_count(dwgHIXCount(drawing)) {
        fetch();
    }

    bool atEnd() const { return m_position >= m_count; }
    const IndexEntry& entry() const { return m_entry; }
    void advance() {
        ++m_position;
        fetch();
    }

private:
    void fetch() {
        m_entry = IndexEntry{};
        if (!atEnd()) dwgHIXGet(m_drawing, m_position, &m_entry.id, m_entry.handle);
    }

    DwgRecord* m_drawing;
    int m_count;
    int m_position = 0;
    IndexEntry m_entry;
};

// One pass over both drawings. Once m_result leaves kCompareCompleted or the session is cancelled,
// isRunning ends the loops. The two buffers are used again for entity after entity and released
// after each.
class CompareRun {
public:
    CompareRun(QvCompareJob& job, CompareSession& session) : m_job(job), m_session(session) {}

    int run();

private:
    void copyOverallViewport();
    void mergeWalk(IndexWalk& walkA, IndexWalk& walkB);
    void comparePair(DwgEntId idA, DwgEntId idB);
    void copyOneSided(DwgRecord* drawing, DwgEntId id, CompareCategoryIndex category,
                      bool takesStep);
    void tail(IndexWalk& walk, DwgRecord* drawing, CompareCategoryIndex category);
    void checkLimit();
    bool isRunning() const { return m_result == kCompareCompleted && !m_session.isCancelled(); }
    void translateByLayerLinetype(DwgRecord* drawing, DwgEntRecord& record);
    int copy(DwgRecord* source, CompareCategoryIndex category, DwgEntId id, DwgEntRecord& record,
             int newDimensionBlock);

    QvCompareJob& m_job;
    CompareSession& m_session;
    int m_result = kCompareCompleted;
    EntityBuffer m_a;
    EntityBuffer m_b;
};

int CompareRun::run() {
    m_job.differenceCount = 0;
    m_session.clearCancel();
    // The filters are off for the run, so that entities a filter would hide are compared too. The
    // old settings are put back at the end, so the steps between must not return early.
    const int filtersA = dwgSetFilterOnOff(m_job.drawingA, 0);
    const int filtersB = dwgSetFilterOnOff(m_job.drawingB, 0);
    // goToMainEntity takes the block from the current walk, so both walks are put into the entity
    // section first.
    dwgEntFirst(m_job.drawingA, DWG_ENTITY_SECTION);
    dwgEntFirst(m_job.drawingB, DWG_ENTITY_SECTION);
    IndexWalk walkA(m_job.drawingA);
    IndexWalk walkB(m_job.drawingB);

    copyOverallViewport();
    mergeWalk(walkA, walkB);
    // The merge stops when one index is used up, so at most one tail finds entries. After a limit
    // or a cancel neither copies anything.
    tail(walkA, m_job.drawingA, kCategoryOnlyInA);
    tail(walkB, m_job.drawingB, kCategoryOnlyInB);

    dwgSetFilterOnOff(m_job.drawingA, filtersA);
    dwgSetFilterOnOff(m_job.drawingB, filtersB);
    if (dwgGetVersion(m_job.result) != DWG_VERSION_13) fixup_pvport_table(m_job.result);
    // A cancel wins over a limit that was reached. The compare command looks at job.cancelled, and
    // the session's mark is cleared once it has been passed on.
    if (m_session.isCancelled() || m_result == kCompareCancelled) {
        m_job.cancelled = 1;
        m_session.clearCancel();
        m_result = kCompareCancelled;
    }
    return m_result;
}

// The viewport is copied from A as an unchanged object, without being counted. A missing table
// entry, an unusable id or a category that is off just leaves it out.
void CompareRun::copyOverallViewport() {
    DwgEntId id = 0;
    if (dwgPSpaceVPortGetEntid(m_job.drawingA, kOverallViewportEntry, &id) != DWG_OK) return;
    if (id == 0 || id == DWG_UNKNOWN_ENTITY) return;
    if (!m_job.category(kCategoryUnchanged).isOn()) return;
    EntityBuffer viewport;
    if (!viewport.read(m_job.drawingA, id)) return;
    copy(m_job.drawingA, kCategoryUnchanged, id, viewport.record, 1);
}

// Both indexes have to be in ascending memcmp order of their handles, or pairs would be missed.
// Take handles 20, 21, 25 in A and 20, 25, 30 in B: 20 is a pair, 21 sorts before 25 and is only
// in A, 25 is a pair, and then A is at its end, so 30 is left for the tail of B.
void CompareRun::mergeWalk(IndexWalk& walkA, IndexWalk& walkB) {
    while (!walkA.atEnd() && !walkB.atEnd() && isRunning()) {
        const int order = std::memcmp(walkA.entry().handle, walkB.entry().handle, DWG_HANDLE_SIZE);
        if (order == 0) {
            comparePair(walkA.entry().id, walkB.entry().id);
            walkA.advance();
            walkB.advance();
        } else if (order < 0) {
            copyOneSided(m_job.drawingA, walkA.entry().id, kCategoryOnlyInA, true);
            walkA.advance();
        } else {
            copyOneSided(m_job.drawingB, walkB.entry().id, kCategoryOnlyInB, true);
            walkB.advance();
        }
        checkLimit();
    }
}

void CompareRun::translateByLayerLinetype(DwgRecord* drawing, DwgEntRecord& record) {
    DwgEntHeader& header = record.header;
    if (header.linetype != DWG_LTYPE_BYLAYER) return;
    const int found =
        m_session.linetype(drawing, CompareSession::layerLinetype(drawing, header.layer));
    // A linetype that is not found gives a negative index, and the entity then stays by-layer.
    if (found >= 0) header.linetype = static_cast<std::uint16_t>(found);
}

void CompareRun::comparePair(DwgEntId idA, DwgEntId idB) {
    m_a.read(m_job.drawingA, idA);
    m_b.read(m_job.drawingB, idB);
    // The judgement sees by-layer linetypes as the result's linetypes; the copy translates the
    // records from their own drawings once more, by name, so they go back as they were read.
    const std::uint16_t linetypeA = m_a.record.header.linetype;
    const std::uint16_t linetypeB = m_b.record.header.linetype;
    translateByLayerLinetype(m_job.drawingA, m_a.record);
    translateByLayerLinetype(m_job.drawingB, m_b.record);
    // For a complex entity this call reads on through the parts and then reads the main record
    // again, so the copies below start from the main entity.
    const bool isSame = QvCompareEntities(m_job.drawingA, idA, m_a.record, m_job.drawingB, idB,
                                          m_b.record, m_job.geometryOnly != 0);
    m_a.record.header.linetype = linetypeA;
    m_b.record.header.linetype = linetypeB;
    // The state is taken before the copies, which get the record through a plain reference and may
    // change it.
    const bool isReadable = m_a.type() != DWG_ENT_NONE;
    if (!isSame) {
        copy(m_job.drawingA, kCategoryChangedA, idA, m_a.record, 1);
        copy(m_job.drawingB, kCategoryChangedB, idB, m_b.record, 1);
        // A changed pair can be copied twice but counts as one difference, also when its
        // categories are off. Unchanged pairs are counted only while their category is on: of 10
        // readable pairs with 3 changed and that category off, the counts are 3 differences, 0
        // unchanged and 10 in total.
        ++(isReadable ? m_job.differenceCount : m_job.unreadableCount);
    } else if (m_job.category(kCategoryUnchanged).isOn()) {
        copy(m_job.drawingA, kCategoryUnchanged, idA, m_a.record, 0);
        ++(isReadable ? m_job.unchangedCount : m_job.unreadableCount);
    }
    if (isReadable) ++m_job.totalCount;
    m_a.release();
    m_b.release();
}

void CompareRun::copyOneSided(DwgRecord* drawing, DwgEntId id, CompareCategoryIndex category,
                              bool takesStep) {
    // An entity of a category that is off is neither read nor counted, so it does not bring the
    // limit nearer.
    if (!m_job.category(category).isOn()) return;
    m_a.read(drawing, id);
    const DwgEntRecord& record = m_a.record;
    const bool isOverallViewport =
        record.header.type == DWG_ENT_VIEWPORT && record.viewport.number == kOverallViewportNumber;
    // The overall viewport is not copied here, as copyOverallViewport deals with it, but it still
    // counts below.
    if (!isOverallViewport) copy(drawing, category, id, m_a.record, 1);
    if (m_a.type() == DWG_ENT_NONE) {
        ++m_job.unreadableCount;
    } else {
        ++m_job.differenceCount;
        ++m_job.totalCount;
    }
    m_a.release();
    // Pairs take their session step inside QvCompareEntities; a one-sided entity of the merge
    // takes it here. The tails pass false.
    if (takesStep) {
        m_session.step();
        if (m_session.isCancelled()) m_result = kCompareCancelled;
    }
}

void CompareRun::tail(IndexWalk& walk, DwgRecord* drawing, CompareCategoryIndex category) {
    if (!m_job.category(category).isOn()) return;
    while (!walk.atEnd() && isRunning()) {
        copyOneSided(drawing, walk.entry().id, category, false);
        walk.advance();
        checkLimit();
    }
}

void CompareRun::checkLimit() {
    // A cancel already noted is not replaced by the limit. The difference that reaches the limit
    // has been dealt with by then: with a limit of 1000, the run stops after the 1000th. A limit
    // of 0 is met at the first check, even without a difference.
    if (m_job.limitEnabled && m_job.differenceCount >= m_job.differenceLimit &&
        m_result == kCompareCompleted) {
        m_result = kCompareLimitReached;
    }
}

int CompareRun::copy(DwgRecord* source, CompareCategoryIndex category, DwgEntId id,
                     DwgEntRecord& record, int newDimensionBlock) {
    const QvCompareCategory& target = m_job.category(category);
    // All copies of the run go through here, so this test keeps categories that are off out of the
    // result.
    if (!target.isOn()) return -1;
    return QvCompareCopyEntity(source, m_job.result, target.layer, id, record, newDimensionBlock);
}

}  // namespace

int QvCompareDrawings(QvCompareJob& job) {
    // The session is declared first so that it outlives the run, which holds a reference to it.
    // The comparators reach it through CompareSession::current.
    CompareSession session(job.result);
    CompareRun run(job, session);
    return run.run();
}

int QvCompareCheckCancel() {
    const desktop::PendingInput input = desktop::pendingInput();
    const bool stops = input.escape || input.leftButton || input.rightButton;
    return stops ? kCompareCancelled : kCompareCompleted;
}

bool QvCompareEntities(DwgRecord* drawingA, DwgEntId idA, DwgEntRecord& recordA,
                       DwgRecord* drawingB, DwgEntId idB, DwgEntRecord& recordB,
                       bool geometryOnly) {
    // Two records that could not be read both have type 0. They pass this test and have no type
    // data to compare, so they can come out as the same.
    if (recordA.header.type != recordB.header.type) return false;
    const bool isComplex = QvIsComplexEntity(recordA);
    if (isComplex) {
        goToMainEntity(drawingA, idA);
        goToMainEntity(drawingB, idB);
    }
    CompareSession* session = CompareSession::current();
    PolylineWidths widthsA;
    PolylineWidths widthsB;
    bool isSame = true;
    // A simple entity takes one round. A complex one takes a round for its main record, one for
    // each part and one for the SEQEND, unless a difference or a cancel ends it earlier.
    while (true) {
        if (session) session->step();
        if (session && session->isCancelled()) break;
        isSame =
            compareTypeData(drawingA, recordA, drawingB, recordB, geometryOnly, widthsA, widthsB);
        if (isSame && !geometryOnly) {
            isSame =
                compareHeader(recordA.header, recordB.header) && QvCompareXData(recordA, recordB);
        }
        if (!isComplex || !isSame || recordA.header.type == DWG_ENT_SEQEND) break;
        const DwgEntId nextA = dwgEntNext(drawingA);
        const DwgEntId nextB = dwgEntNext(drawingB);
        reread(drawingA, nextA, recordA);
        reread(drawingB, nextB, recordB);
        // A polyline of 4 vertices against one of 5 ends here: after the fourth vertex A gives its
        // SEQEND and B another VERTEX, so the types differ.
        if (nextA == 0 || nextB == 0 || recordA.header.type != recordB.header.type) {
            isSame = false;
            break;
        }
    }
    if (isComplex) {
        // Callers copy the record under the main entity's id, so it must hold the main entity
        // again. compareBlockContents relies on the walks still standing at the last part, from
        // where it goes on to the next entity.
        reread(drawingA, idA, recordA);
        reread(drawingB, idB, recordB);
    }
    return isSame;
}

bool QvCompareText(const DwgEntRecord& ra, const DwgEntRecord& rb) {
    const DwgText& a = ra.text;
    const DwgText& b = rb.text;
    SameFields same;
    same(a.insertion, b.insertion)(a.height, b.height)(a.text, b.text);
    compareTextTail(same, a, b);
    return static_cast<bool>(same);
}

// Unlike in an attribute definition, the horizontal alignment counts here.
bool QvCompareAttrib(const DwgEntRecord& ra, const DwgEntRecord& rb) {
    const DwgAttribute& a = ra.attribute;
    const DwgAttribute& b = rb.attribute;
    SameFields same;
    same(a.value.insertion, b.value.insertion)(a.value.height, b.value.height);
    same(a.value.text, b.value.text)(a.tag, b.tag);
    compareTextTail(same, a.value, b.value);
    same(a.prompt, b.prompt)(a.flags, b.flags)(a.fieldLength, b.fieldLength);
    return static_cast<bool>(same);
}

bool QvCompareMText(const DwgEntRecord& ra, const DwgEntRecord& rb) {
    const DwgMText& a = ra.mtext;
    const DwgMText& b = rb.mtext;
    SameFields same;
    same(a.insertion, b.insertion)(a.height, b.height).text(a.text, b.text);
    same(a.width, b.width)(a.rotation, b.rotation)(a.widthFactor, b.widthFactor);
    same(a.oblique, b.oblique)(a.style, b.style)(a.attachment, b.attachment);
    same(a.flowDirection, b.flowDirection)(a.scale, b.scale)(a.xDirection, b.xDirection);
    same(a.cellGap, b.cellGap)(a.textColour, b.textColour)(a.frameColour, b.frameColour);
    return static_cast<bool>(same);
}

bool QvCompareTolerance(const DwgEntRecord& ra, const DwgEntRecord& rb, bool geometryOnly) {
    const DwgTolerance& a = ra.tolerance;
    const DwgTolerance& b = rb.tolerance;
    SameFields same;
    same(a.insertion, b.insertion)(a.height, b.height).text(a.text, b.text);
    same(a.widthFactor, b.widthFactor)(a.style, b.style)(a.attachment, b.attachment);
    same(a.flowDirection, b.flowDirection)(a.xDirection, b.xDirection)(a.scale, b.scale);
    same(a.direction, b.direction)(a.cellGap, b.cellGap)(a.textColour, b.textColour);
    same(a.frameColour, b.frameColour);
    return static_cast<bool>(same) && (geometryOnly || QvCompareXData(ra, rb));
}

bool QvCompareViewport(const DwgEntRecord& ra, const DwgEntRecord& rb) {
    // The viewport's number and its index in the paper-space viewport table are bookkeeping.
    const DwgViewport& a = ra.viewport;
    const DwgViewport& b = rb.viewport;
    SameFields same;
    compareViewportTable(same, a.config, b.config);
    same(a.hiddenInPlot, b.hiddenInPlot)(a.frozenLayerCount, b.frozenLayerCount);
    // list takes one count for both arrays, so the two counts are compared beforehand.
    same.list(a.frozenLayers, b.frozenLayers, a.frozenLayerCount);
    return static_cast<bool>(same);
}

bool QvCompareMline(const DwgEntRecord& ra, const DwgEntRecord& rb) {
    const DwgMline& a = ra.mline;
    const DwgMline& b = rb.mline;
    SameFields same;
    same(a.flags, b.flags)(a.style, b.style)(a.scale, b.scale);
    same(a.justification, b.justification)(a.vertexCount, b.vertexCount);
    same.list(a.vertices, b.vertices, a.vertexCount);
    return static_cast<bool>(same);
}

bool QvCompareSpline(const DwgEntRecord& ra, const DwgEntRecord& rb) {
    const DwgSpline& a = ra.spline;
    const DwgSpline& b = rb.spline;
    SameFields same;
    same(a.degree, b.degree)(a.flags, b.flags)(a.controlPointCount, b.controlPointCount);
    same(a.fitPointCount, b.fitPointCount)(a.knotCount, b.knotCount);
    same(a.weightCount, b.weightCount)(a.knotTolerance, b.knotTolerance);
    same(a.controlPointTolerance, b.controlPointTolerance)(a.fitTolerance, b.fitTolerance);
    same(a.startTangent, b.startTangent)(a.endTangent, b.endTangent);
    same.list(a.knots, b.knots, a.knotCount);
    same.list(a.controlPoints, b.controlPoints, a.controlPointCount);
    same.list(a.fitPoints, b.fitPoints, a.fitPointCount);
    same.list(a.weights, b.weights, a.weightCount);
    return static_cast<bool>(same);
}

bool QvCompareLeader(const DwgEntRecord& ra, const DwgEntRecord& rb) {
    // The id of the annotation differs from drawing to drawing.
    const DwgLeader& a = ra.leader;
    const DwgLeader& b = rb.leader;
    SameFields same;
    same(a.style, b.style)(a.vertexCount, b.vertexCount);
    same.list(a.vertices, b.vertices, a.vertexCount);
    same(a.annotationKind, b.annotationKind)(a.arrowhead, b.arrowhead)(a.pathType, b.pathType);
    same(a.hookDirection, b.hookDirection)(a.hookLine, b.hookLine);
    return static_cast<bool>(same);
}

bool QvCompareImage(const DwgEntRecord& ra, const DwgEntRecord& rb) {
    const DwgImage& a = ra.image;
    const DwgImage& b = rb.image;
    SameFields same;
    same(a.insertion, b.insertion)(a.fileName, b.fileName)(a.boundaryCount, b.boundaryCount);
    same.list(a.boundary, b.boundary, a.boundaryCount);
    return static_cast<bool>(same);
}

bool QvCompareLwPline(const DwgEntRecord& ra, const DwgEntRecord& rb) {
    const DwgLwPolyline& a = ra.lwpline;
    const DwgLwPolyline& b = rb.lwpline;
    SameFields same;
    same(a.point, b.point)(a.flags, b.flags)(a.startWidth, b.startWidth);
    same(a.endWidth, b.endWidth)(a.vertexCount, b.vertexCount);
    if (!same || a.vertexCount <= 0) return static_cast<bool>(same);
    // A positive count without an array counts as different, even when both arrays are missing.
    if (!a.vertices || !b.vertices) return false;
    for (std::int32_t i = 0; i < a.vertexCount && same; ++i) {
        compareVertexRecord(same, a.vertices[i], b.vertices[i]);
    }
    return static_cast<bool>(same);
}

bool QvCompareInsert(DwgRecord* drawingA, const DwgEntRecord& ra, DwgRecord* drawingB,
                     const DwgEntRecord& rb) {
    const DwgInsert& a = ra.insert;
    const DwgInsert& b = rb.insert;
    SameFields same;
    same(a.insertion, b.insertion)(a.scale, b.scale)(a.rotation, b.rotation);
    same(a.columns, b.columns)(a.rows, b.rows)(a.columnSpacing, b.columnSpacing);
    same(a.rowSpacing, b.rowSpacing)(a.attributesFollow, b.attributesFollow);
    // The block index is not among these fields: it is a position within one drawing, so the
    // blocks are matched by name or contents below.
    if (!same) return false;

    // readBlockEntity moves the walks, while the comparison of a surrounding block still has to go
    // on from the present position, so that position is saved first.
    const SavedWalk walkA(drawingA);
    const SavedWalk walkB(drawingB);
    EntityBuffer blockA;
    EntityBuffer blockB;
    if (!readBlockEntity(drawingA, a.block, blockA)) return false;
    if (!readBlockEntity(drawingB, b.block, blockB)) return false;
    const char* nameA = blockA.record.block.name;
    const char* nameB = blockB.record.block.name;
    // One ordinary name is enough to decide by name: Door and DOOR are the same, *U3 and Door are
    // not, and the contents are not looked at. *U3 and *U7 go on to the comparison of their
    // contents.
    if (!isAnonymous(nameA) || !isAnonymous(nameB)) return sameNameIgnoringCase(nameA, nameB);
    return compareBlockContents(drawingA, a.block, drawingB, b.block, false);
}

bool QvCompareDimension(DwgRecord* drawingA, const DwgEntRecord& ra, DwgRecord* drawingB,
                        const DwgEntRecord& rb, bool geometryOnly) {
    const DwgDimension& a = ra.dimension;
    const DwgDimension& b = rb.dimension;
    SameFields same;
    same(a.style, b.style)(a.definitionPoint, b.definitionPoint);
    same(a.textMidpoint, b.textMidpoint)(a.clonePoint, b.clonePoint)(a.text, b.text);
    same(a.point2, b.point2)(a.point3, b.point3)(a.point4, b.point4)(a.point5, b.point5);
    same(a.leaderLength, b.leaderLength)(a.rotation, b.rotation);
    same(a.horizontalDirection, b.horizontalDirection)(a.oblique, b.oblique);
    same(a.textRotation, b.textRotation);
    if (!same || (!geometryOnly && !QvCompareXData(ra, rb))) return false;

    const bool hasBlockA = a.block >= 0;
    const bool hasBlockB = b.block >= 0;
    // A dimension without a block has a negative index. Two without one are the same, since their
    // fields already agreed; one with and one without differ.
    if (!hasBlockA || !hasBlockB) return hasBlockA == hasBlockB;
    const SavedWalk walkA(drawingA);
    const SavedWalk walkB(drawingB);
    EntityBuffer blockA;
    EntityBuffer blockB;
    const bool readA = readBlockEntity(drawingA, a.block, blockA);
    const bool readB = readBlockEntity(drawingB, b.block, blockB);
    // Two blocks that cannot be read count as equal, unlike in QvCompareInsert, where a single
    // unreadable block makes a difference.
    if (!readA || !readB) return readA == readB;
    // The names of dimension blocks are not compared, only what the blocks hold.
    return compareBlockContents(drawingA, a.block, drawingB, b.block, geometryOnly);
}

bool QvCompareXData(const DwgEntRecord& a, const DwgEntRecord& b) {
    const DwgEntHeader& headerA = a.header;
    const DwgEntHeader& headerB = b.header;
    if (headerA.eedSize != headerB.eedSize) return false;
    if (headerA.eedSize == 0) return true;
    // With a size but no data in either record they count as the same; when just one has no data,
    // they differ.
    if (!headerA.eed || !headerB.eed) return headerA.eed == headerB.eed;
    return std::memcmp(headerA.eed, headerB.eed, headerA.eedSize) == 0;
}
