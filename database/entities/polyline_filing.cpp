// The DWG fields and DXF groups of a lightweight polyline.

#include <utility>

#include "database/core/database_impl.h"
#include "database/entities/polyline_groups.h"
#include "database/entities/polyline_impl.h"
#include "database/fileio/reader_messages.h"

namespace Group = KxDbPolylineGroup;
using Buffer = KxDbPolylineBuffer;

namespace {

// Used for reading and writing alike. dxfInFields() takes no groups unless the filer stands at
// this subclass.
constexpr char kSubclass[] = "KxDbPolyline";
constexpr int kVertexCount = KxDb::kDxfInt32;
constexpr int kConstantWidth = KxDb::kDxfReal + 3;

/// Takes the groups of the vertices. The count that they follow only limits them.
class VertexGroups {
public:
    // The buffer is only referred to and has to outlive this object.
    explicit VertexGroups(Buffer& buffer) : m_buffer(buffer) {}

    // Drops the vertices taken so far, so a second count in the same entity starts the list over.
    void restart(int32_t count) {
        m_buffer.resizeArrays(false, 0);
        m_wanted = count;
        m_isBeyondCount = false;
    }

    void take(const resbuf& group) {
        // The point comes first, as it opens the vertex that the groups after it belong to. With a
        // count of 2, a third point is not added, and its widths and bulge are skipped rather than
        // laid on the second vertex.
        if (group.code == KxDb::kDxfPoint) takeVertex(group.point2d());
        // The groups of a vertex beyond the count go with it.
        if (m_isBeyondCount) return;
        // A start width waits for its end width, across vertices too.
        if (group.code == Group::kStartWidth) m_startWidth = group.value.real;
        // Bulges and end widths before the first vertex have nowhere to go and are dropped, while
        // a start width has been kept just above.
        if (m_buffer.numVerts() == 0) return;

        const unsigned index = m_buffer.numVerts() - 1;
        // Only the end width stores the pair. It uses the latest start width read, or 0 if there
        // was none.
        if (group.code == Group::kEndWidth)
            m_buffer.setVariableWidth(index, m_startWidth, group.value.real);
        if (group.code == Group::kBulge) m_buffer.setBulgeAt(index, group.value.real);
    }

private:
    void takeVertex(const KxGePoint2d& point) {
        // A negative count admits no vertex, and neither does a missing one, as m_wanted starts at
        // 0.
        m_isBeyondCount = m_wanted <= 0;
        if (m_isBeyondCount) return;
        --m_wanted;
        m_buffer.addVertexAt(m_buffer.numVerts(), point, 0);
    }

    Buffer& m_buffer;
    int32_t m_wanted = 0;
    bool m_isBeyondCount = false;
    double m_startWidth = 0;
};

}  // namespace

// Brings the polyline up to two vertices and tells whether it had to, which dwgInFields() needs to
// know. A single vertex is doubled in place; an empty polyline gets two at the origin.
bool KxDbImpPolyline::addMissingVertices() {
    if (numVerts() >= 2) return false;

    const KxGePoint2d point = numVerts() == 0 ? KxGePoint2d::kOrigin : pointAt(0);
    // Reported before the loop, which changes the number that the message gives.
    kxdbReportAddedVertices(true, 2 - numVerts());
    while (numVerts() < 2) m_buffer.addVertexAt(0, point, 0);
    return true;
}

Ozra::ErrorStatus KxDbImpPolyline::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled();
    // Filers that do not read values stop after the fields of the base class, with nothing of the
    // polyline touched.
    if (KxDbImpEntity::dwgInFields(filer) != Ozra::eOk || !kxdbReadsValues(filer))
        return filer->filerStatus();

    const auto flags = filer->next<uint16_t>();
    dwgInProperties(filer, flags);
    dwgInVertices(filer, flags);
    // Vertices are added only after a good read. The database is then marked as repaired, and
    // without one the call fails although the vertices are in place.
    if (filer->isOk() && addMissingVertices()) {
        if (!database()) return Ozra::eNoDatabase;
        databaseImp()->setRepairedOnLoad();
    }
    return filer->filerStatus();
}

void KxDbImpPolyline::dwgInProperties(KxDbDwgFiler* filer, uint16_t flags) {
    // The stream holds only the properties named in the flags, so the others must first go back to
    // their defaults and not keep old values.
    m_buffer.makeDefaultProperties();
    m_buffer.setOwnerFlags(flags);
    // The values follow one another without any mark, so this order has to match dwgOutFields().
    if (flags & Buffer::kHasConstantWidth) m_buffer.setConstantWidth(filer->next<double>());
    if (flags & Buffer::kHasElevation) m_buffer.setElevation(filer->next<double>());
    if (flags & Buffer::kHasThickness) m_buffer.setThickness(filer->next<double>());
    if (flags & Buffer::kHasNormal) m_buffer.setNormal(filer->next<KxGeVector3d>());
}

// All counts come before all values: points, then bulges, then pairs of widths. A list that the
// flags do not name has no count in the stream either.
void KxDbImpPolyline::dwgInVertices(KxDbDwgFiler* filer, uint16_t flags) {
    constexpr int kNumberBits = KxDbDwgFiler::kMinNumberBits;
    const int32_t points = filer->readCount<uint32_t>(KxDbDwgFiler::kMinPoint2dBits);
    const int32_t bulges =
        flags & Buffer::kHasBulgeList ? filer->readCount<uint32_t>(kNumberBits) : 0;
    const int32_t widths =
        flags & Buffer::kHasWidthList ? filer->readCount<uint32_t>(2 * kNumberBits) : 0;
    // Room is made for at most one bulge and one pair of widths per point, even if the stream
    // names more.
    m_buffer.resizeArrays(true, points, std::min(bulges, points), std::min(widths, points));

    // Values beyond the last vertex are read, and the buffer refuses them.
    for (int32_t i = 0; i < points && filer->isOk(); ++i)
        m_buffer.addVertexAt(i, filer->next<KxGePoint2d>(), 0);
    // With 3 points and 5 bulges all five are read, because the widths after them would otherwise
    // start at the wrong place.
    for (int32_t i = 0; i < bulges && filer->isOk(); ++i)
        m_buffer.setBulgeAt(i, filer->next<double>());
    for (int32_t i = 0; i < widths && filer->isOk(); ++i) {
        Widths pair;
        filer->read(pair.start, pair.end);
        m_buffer.setVariableWidth(i, pair.start, pair.end);
    }
}

// Writes what dwgInProperties() and dwgInVertices() read, in the same order. A change to one side
// needs the same change to the other.
Ozra::ErrorStatus KxDbImpPolyline::dwgOutFields(KxDbDwgFiler* filer) const {
    if (KxDbImpEntity::dwgOutFields(filer) != Ozra::eOk || !kxdbReadsValues(filer))
        return filer->filerStatus();

    // The flags go first and govern everything after them, since the reader has nothing else to
    // tell which values are there.
    const auto flags = static_cast<uint16_t>(m_buffer.flags());
    filer->write(flags);
    if (flags & Buffer::kHasConstantWidth) filer->write(widthsAt(0).start);
    if (flags & Buffer::kHasElevation) filer->write(elevation());
    if (flags & Buffer::kHasThickness) filer->write(thickness());
    if (flags & Buffer::kHasNormal) filer->write(normal());

    // A list is written whole, with an entry for every vertex, zeros included, or not at all.
    const uint32_t bulges = flags & Buffer::kHasBulgeList ? numVerts() : 0;
    const uint32_t widths = flags & Buffer::kHasWidthList ? numVerts() : 0;
    filer->write(numVerts());
    if (flags & Buffer::kHasBulgeList) filer->write(bulges);
    if (flags & Buffer::kHasWidthList) filer->write(widths);
    for (const KxGePoint2d& point : m_buffer.points()) filer->write(point);
    for (unsigned i = 0; i < bulges; ++i) filer->write(bulgeAt(i));
    for (unsigned i = 0; i < widths; ++i) filer->write(widthsAt(i).start, widthsAt(i).end);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpPolyline::dxfInFields(KxDbDxfFiler* filer) {
    assertWriteEnabled();
    if (KxDbImpEntity::dxfInFields(filer) != Ozra::eOk || !filer->atSubclassData(kSubclass))
        return filer->filerStatus();

    VertexGroups vertices(m_buffer);
    // Held back until all groups are read, so that it is applied after the widths of the vertices,
    // wherever it stands among the groups.
    std::optional<double> constantWidth;
    for (resbuf group; filer->nextGroup(group);) {
        switch (group.code) {
            case kVertexCount:
                vertices.restart(group.value.int32);
                break;
            case kConstantWidth:
                constantWidth = group.value.real;
                break;
            case KxDb::kDxfNormal:
                m_buffer.setNormal(group.vector3d());
                break;
            case KxDb::kDxfFlags:
                storeDxfFlags(group.value.int16);
                break;
            default:
                vertices.take(group);
        }
    }
    // Elevation and thickness are not handled in the loop. The filer has gathered them by now.
    finishDxfIn(constantWidth, filer->elevation(), filer->thickness());
    return Ozra::eOk;
}

// Takes groups that were read beforehand, and ends in finishDxfIn() just as dxfInFields() does.
void KxDbImpPolyline::storeDxfFields(DxfFields&& fields) {
    assertWriteEnabled();
    // The points as they were read, each vertex after the last. A list of widths or bulges is
    // made at the first vertex whose value is not zero, with zeros before it, and a vertex after
    // it keeps its value as given: the widths and bulges set in the vertices' order once all the
    // points are there leave the lists so too.
    constexpr bool kDefaultProperties = false;
    m_buffer.takePoints(kDefaultProperties, std::move(fields.points));
    // Flags and normal are optional. If they are absent, what the polyline holds stays.
    if (fields.flags) storeDxfFlags(*fields.flags);
    for (const DxfVertexValue<Widths>& widths : fields.widths)
        m_buffer.setVariableWidth(widths.vertex, widths.value.start, widths.value.end);
    for (const DxfVertexValue<double>& bulge : fields.bulges)
        m_buffer.setBulgeAt(bulge.vertex, bulge.value);
    if (fields.normal) m_buffer.setNormal(*fields.normal);
    finishDxfIn(fields.constantWidth, fields.elevation, fields.thickness);
}

// Both flags are stored whether set or not, so a value read later replaces an earlier one fully.
void KxDbImpPolyline::storeDxfFlags(int16_t flags) {
    storeFlag(kClosed, flags & Group::kClosed);
    storeFlag(kPlinegen, flags & Group::kLinetypeGeneration);
}

void KxDbImpPolyline::finishDxfIn(const std::optional<double>& constantWidth, double elevation,
                                  double thickness) {
    // Comes first, so that the properties are set on a polyline that has its two vertices.
    addMissingVertices();
    if (constantWidth) m_buffer.setConstantWidth(*constantWidth);
    m_buffer.setElevation(elevation);
    m_buffer.setThickness(thickness);
    // Last, when nothing more will be added to the lists.
    m_buffer.minimizeMemoryUsage();
}

Ozra::ErrorStatus KxDbImpPolyline::dxfOutFields(KxDbDxfFiler* filer) const {
    int32_t flags = 0;
    if (isClosed()) flags |= Group::kClosed;
    if (hasPlinegen()) flags |= Group::kLinetypeGeneration;
    const bool isConstant = m_buffer.hasConstantWidth();

    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    filer->write(kVertexCount, numVerts());
    filer->write(KxDb::kDxfFlags, flags);
    // Written before the vertices. If the filer asks for default values as well, each vertex
    // repeats its widths below even when they are constant.
    if (isConstant) filer->write(kConstantWidth, widthsAt(0).start);
    filer->writeOptional(KxDb::kDxfElevation, elevation(), 0.0);
    filer->writeOptional(KxDb::kDxfThickness, thickness(), 0.0);
    dxfOutVertices(filer, !isConstant || filer->includesDefaultValues());
    filer->writeOptional(KxDb::kDxfNormal, normal(), KxGeVector3d::kZAxis);
    return filer->filerStatus();
}

// The order matters to VertexGroups: the point opens the vertex, and the start width has to come
// before the end width, which stores the pair.
void KxDbImpPolyline::dxfOutVertices(KxDbDxfFiler* filer, bool withWidths) const {
    for (unsigned i = 0; i < numVerts(); ++i) {
        filer->write(KxDb::kDxfPoint, pointAt(i));
        if (withWidths) {
            filer->write(Group::kStartWidth, widthsAt(i).start);
            filer->write(Group::kEndWidth, widthsAt(i).end);
        }
        // A bulge of 0 may be left out, because takeVertex() gives each new vertex that value.
        filer->writeOptional(Group::kBulge, bulgeAt(i), 0.0);
    }
}
