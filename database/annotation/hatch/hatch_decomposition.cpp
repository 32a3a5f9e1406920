// Saved for release 12 or 13, a hatch becomes an anonymous block of plain entities and a block
// reference in its place, which carries the hatch's description and every field of it in the
// extended data of the application "OZRA".

#include "database/annotation/hatch/hatch_decomposition.h"

#include <set>

#include "database/annotation/hatch/hatch_impl.h"
#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_texts.h"
#include "database/include/block_reference.h"
#include "database/include/database.h"
#include "database/include/kds.h"
#include "database/include/layer_table.h"
#include "database/include/line.h"
#include "database/include/linetype_table.h"
#include "database/include/opened.h"
#include "database/include/resource_strings.h"
#include "database/include/symbol_tables.h"
#include "database/include/text.h"
#include "database/runtime/containers/set_impl.h"
#include "database/runtime/formatted_output.h"
#include "database/tables/standard_names.h"
#include "database/vectorize/database_draw.h"
#include "database/vectorize/explode_geometry.h"
#include "database/vectorize/traits.h"

namespace {

// Replaces a hatch with an anonymous block and one reference to it, carrying what plain entities
// cannot express as a chain of extended data items. decomposeForSave drives the work: it makes the
// block's entities, builds the description, adds the boundary sets and the full record while they
// fit, and then places the reference in a way that depends on the release. The parts share one
// running byte total, since they end up under the same application name. Everything read from the
// hatch's loops has to be read before dropAssociativity is called, and the boundary objects are
// opened for writing along the way to note the hatch's handle.
constexpr auto kDwgVersionR12 = KxDbDwgVersion(16);
// Counted in bytes as kxdbXDataSize adds them up. The tests use a strict comparison, so a total of
// exactly 16383 still fits and 16384 does not.
constexpr int kXDataLimit = 16383;
// Written as the first 16-bit integer after the mark in a boundary object's note, where
// kxdbAscBoundsAddHandle looks for it as the place to insert further handles.
constexpr int16_t kDescriptionVersion = 19;
constexpr int kBoundsTooLargeMessage = 16230;
constexpr int kRecordTooLargeMessage = 16231;
constexpr char kDescriptionMark[] = "HATCH";
constexpr char kBoundsMark[] = "ASC_BOUNDS";
constexpr char kSeedMark[] = "ASC_SEEDPOINT";
constexpr char kRoundTripMark[] = "R14_HATCH_DATA";
// The leading asterisk marks the block as anonymous. Solid fills and pattern lines get different
// letters, chosen in decomposeForSave.
constexpr char kSolidBlockName[] = "*U";
constexpr char kLinesBlockName[] = "*X";
// The kind written in front of each boundary set. It follows the derived bit of the loop, with the
// exceptions made in appendBoundaryDescription.
constexpr int16_t kKindDerived = 1;
constexpr int16_t kKindPicked = 2;

// Left unscoped with an int base so that the values pass directly as item codes and as case labels
// beside the KxDb constants.
enum XDataCode : int {
    kString = KxDb::kDxfXDataText,
    kAppName = KxDb::kDxfXDataApplication,
    kControl = KxDb::kDxfXDataBrace,
    kLayerName = KxDb::kDxfXDataLayer,
    kBinary = KxDb::kDxfXDataBinary,
    kHandle = KxDb::kDxfXDataHandle,
    kPoint = KxDb::kDxfXDataPoint,
    kWorldPoint = KxDb::kDxfXDataPosition,
    kReal = KxDb::kDxfXDataReal,
    kScale = KxDb::kDxfXDataScale,
    kInt16 = KxDb::kDxfXDataInt16,
    kInt32 = KxDb::kDxfXDataInt32,
};

// A null id gives an empty text, so a handle item can be written without a test by the caller. The
// buffer holds the 16 hex digits of a 64-bit handle and its terminator.
std::string handleText(KxDbObjectId id) {
    char text[20] = {};
    if (!id.isNull()) id.handle().getIntoAsciiBuffer(text);
    return text;
}

/// Appends items to a chain and keeps its size as extended data.
class XDataList {
public:
    // A start size other than 0 counts data that shares the limit but is not part of this chain.
    explicit XDataList(int startSize = 0) : m_size(startSize) {}

    void text(int code, std::string_view value) { m_builder.append(code).setText(value); }
    void int16(int16_t value) { m_builder.append(kInt16).value.int16 = value; }
    void int32(int32_t value) { m_builder.append(kInt32).value.int32 = value; }
    void real(double value) { m_builder.append(kReal).value.real = value; }
    void point(int code, const KxGePoint3d& value) { m_builder.append(code).setPoint(value); }
    void bool16(bool value) { int16(value ? 1 : 0); }
    void handle(KxDbObjectId id) { text(kHandle, handleText(id)); }

    /// Adds the sizes of the items since the last measure. True once the total is too large.
    bool measure() {
        // Resumes behind the last item counted, so repeated calls cost one pass over the chain in
        // total. This relies on items being added only at the end: one inserted before the cursor
        // would not be counted.
        const resbuf* item = m_measured ? m_measured->next : m_builder.head();
        for (; item; item = item->next) {
            kxdbXDataSize(item, m_size, true);
            m_measured = item;
        }
        return m_size > kXDataLimit;
    }
    // Covers only items that a call of measure has seen; anything appended since then is missing
    // from it.
    int size() const { return m_size; }
    const resbuf* head() const { return m_builder.head(); }
    resbuf* release() { return m_builder.release(); }

private:
    KxDbResBufBuilder m_builder;
    // Points into the chain itself, at the last item whose size is already in m_size.
    const resbuf* m_measured = nullptr;
    int m_size;
};

// Writes one loop as type, geometry and source handles, each list preceded by its count, so that a
// reader knows how many items follow. It measures after each vertex, edge and handle and stops
// once the limit is passed, which keeps a huge boundary from building a huge chain. The chain is
// then cut off in the middle and its counts no longer match, so the caller must discard it when
// tooLarge is set.
void appendRoundTripLoop(const KxDbHatchLoop& loop, XDataList& list, bool& tooLarge) {
    list.int32(loop.type());
    if (const KxDbHatchPolyLoop* polyline = loop.polyline()) {
        // The flag goes in front of the vertices because it decides their layout. With bulges a
        // vertex takes three reals, 27 bytes; without them two, 18 bytes.
        const bool hasBulges = !polyline->allBulgesZero();
        list.bool16(hasBulges);
        list.bool16(polyline->isClosed());
        list.int32(polyline->vertices.length());
        for (int i = 0; i < polyline->vertices.length() && !tooLarge; ++i) {
            list.real(polyline->vertices[i].x);
            list.real(polyline->vertices[i].y);
            if (hasBulges) list.real(polyline->bulgeAt(i));
            tooLarge = list.measure();
        }
    } else {
        const KxDbHatchEdgeLoop* edges = loop.edges();
        const int count = edges ? edges->numEdges() : 0;
        list.int32(count);
        for (int i = 0; i < count && !tooLarge; ++i) {
            const int32_t type = edges->edgeTypeAt(i);
            // The edge type selects the fields that follow. A line edge, for example, costs 3
            // bytes for the type and 4 times 9 for its coordinates, 39 in all, so 420 of them
            // alone take 16380 of the 16383 bytes.
            list.int16(int16_t(type));
            const KxGeCurve2d* edge = edges->edgeAt(i);
            if (type == KxDbHatch::kLineEdge) {
                const auto* line = static_cast<const KxGeLineSeg2d*>(edge);
                for (const double value : {line->startPoint().x, line->startPoint().y,
                                           line->endPoint().x, line->endPoint().y})
                    list.real(value);
            } else if (type == KxDbHatch::kArcEdge) {
                const auto* arc = static_cast<const KxGeCircArc2d*>(edge);
                for (const double value : {arc->center().x, arc->center().y, arc->radius(),
                                           arc->startAng(), arc->endAng()})
                    list.real(value);
                // The stored flag means counterclockwise, the inverse of what the curve reports.
                list.bool16(!arc->isClockWise());
            } else if (type == KxDbHatch::kEllipseEdge) {
                const auto* arc = static_cast<const KxGeEllipArc2d*>(edge);
                // The axis is scaled to the major radius, so one vector stores both direction and
                // length, and the minor radius can follow as a ratio. Radii 4 and 2 along x give
                // the axis (4, 0) and the ratio 0.5.
                const KxGeVector2d axis = arc->majorAxis() * arc->majorRadius();
                for (const double value :
                     {arc->center().x, arc->center().y, axis.x, axis.y,
                      arc->minorRadius() / arc->majorRadius(), arc->startAng(), arc->endAng()})
                    list.real(value);
                list.bool16(!arc->isClockWise());
            } else if (type == KxDbHatch::kSplineEdge) {
                const auto* spline = static_cast<const KxGeNurbCurve2d*>(edge);
                double period = 0;
                list.int16(int16_t(spline->degree()));
                list.bool16(spline->isRational());
                list.bool16(spline->isPeriodic(period));
                // Both counts precede the data, and the rational flag before them tells whether
                // each control point is followed by a weight.
                list.int32(spline->numKnots());
                list.int32(spline->numControlPoints());
                for (int k = 0; k < spline->numKnots(); ++k) list.real(spline->knots()[k]);
                for (int k = 0; k < spline->numControlPoints(); ++k) {
                    list.real(spline->controlPointAt(k).x);
                    list.real(spline->controlPointAt(k).y);
                    if (spline->isRational()) list.real(spline->weightAt(k));
                }
            }
            tooLarge = list.measure();
        }
    }
    const KxDbObjectIdArray& ids = loop.sourceIds();
    list.int32(ids.length());
    for (int i = 0; i < ids.length() && !tooLarge; ++i) {
        list.handle(ids[i]);
        tooLarge = list.measure();
    }
}

}  // namespace

// Adds to the total instead of setting it, so one variable can be carried through several chains.
// Each size is a byte for the code plus the value: 9 for a real, 25 for a point of three reals, 3
// for a 16-bit integer, and two bytes beyond the characters for a string, which makes 7 for
// "HATCH". Codes without a case, such as the application name, add nothing. Counting stops once
// the total is over the limit, so a result above it is not the full size.
bool kxdbXDataSize(const resbuf* list, int& total, bool onlyFirst) {
    for (const resbuf* item = list; item; item = onlyFirst ? nullptr : item->next) {
        if (total > kXDataLimit) return true;
        switch (item->code) {
            case kString:
                total += int(std::strlen(item->text())) + 2;
                break;
            case kControl:
                total += 2;
                break;
            case kLayerName:
            case kInt16:
                total += 3;
                break;
            case kBinary:
                total += item->value.binary.length + 2;
                break;
            case kHandle:
            case kReal:
            case KxDb::kDxfXDataDistance:
            case kScale:
                total += 9;
                break;
            case kPoint:
            case kWorldPoint:
            case KxDb::kDxfXDataDisplacement:
            case KxDb::kDxfXDataDirection:
                total += 25;
                break;
            case kInt32:
                total += 5;
                break;
            default:
                break;
        }
    }
    return total > kXDataLimit;
}

// Compares string items only; a brace or an application name with the same text is not a match.
const resbuf* kxdbResBufFindString(const resbuf* list, const char* text) {
    for (; list; list = list->next) {
        if (list->code == kString && std::strcmp(list->text(), text) == 0) return list;
    }
    return nullptr;
}

// Inserts the handle directly behind the first 16-bit integer after the mark, so the newest handle
// comes first: mark, {, 19, A, } becomes mark, {, 19, B, A, }. The chain is changed in place and
// its head stays the same. The result is false when the mark is missing, when a closing brace or
// the end comes before an integer, or when the item cannot be made.
bool kxdbAscBoundsAddHandle(resbuf* list, const char* mark, const char* handle) {
    resbuf* item = const_cast<resbuf*>(kxdbResBufFindString(list, mark));
    for (; item; item = item->next) {
        if (item->code == kControl && std::strcmp(item->text(), "}") == 0) return false;
        if (item->code != kInt16) continue;
        // Items of a chain come from the library's heap, which is how the chain is freed.
        resbuf* added = kxdbNewResBuf(kHandle);
        if (!added) return false;
        if (!added->setText(handle)) {
            kxdbFreeResBufChain(added);
            return false;
        }
        added->next = item->next;
        item->next = added;
        return true;
    }
    return false;
}

// Looks only at the second and third items, behind the application name. A solid fill whose record
// was left out has just the name, { and }, and is reduced to the name; a pattern hatch has "HATCH"
// in second place and stays as it is.
void kxdbResBufDropEmptyBraces(resbuf* list) {
    if (!list || !list->next || !list->next->next) return;
    resbuf* open = list->next;
    resbuf* close = open->next;
    const bool isEmpty = open->code == kControl && std::strcmp(open->text(), "{") == 0 &&
                         close->code == kControl && std::strcmp(close->text(), "}") == 0;
    if (!isEmpty) return;
    list->next = close->next;
    // Cut the pair off before freeing it, or the rest of the chain, still linked from the head,
    // would be freed too.
    close->next = nullptr;
    kxdbFreeResBufChain(open);
}

// Builds the record in a fixed order in which earlier flags and counts tell how to read later
// items. The chain is handed out even when it was cut short, so only eOk means that it is
// complete. The size is checked here from 0; the caller checks it again on top of what the
// description already takes.
Ozra::ErrorStatus kxdbHatchRoundTripData(const KxDbImpHatch& hatch, KxDbResBufChain& out) {
    XDataList list;
    list.text(kString, kRoundTripMark);
    list.text(kString, handleText(hatch.objectId()));
    list.point(kWorldPoint, KxGePoint3d(1, 0, 0));
    list.point(kWorldPoint, KxGePoint3d(0, 1, 0));
    list.point(kWorldPoint, KxGePoint3d(0, 0, 1));
    list.real(hatch.elevation);
    list.point(kPoint, KxGePoint3d::kOrigin + hatch.normal);
    list.text(kString, hatch.patternName);
    list.bool16(hatch.solidFill);
    list.bool16(hatch.associative != 0);
    list.int32(hatch.numLoops());
    bool tooLarge = list.measure();
    for (size_t i = 0; i < hatch.loops.size() && !tooLarge; ++i) {
        appendRoundTripLoop(hatch.loops[i], list, tooLarge);
        tooLarge = tooLarge || list.measure();
    }
    if (!tooLarge) {
        list.int16(int16_t(hatch.hatchStyle));
        list.int16(int16_t(hatch.patternType));
        // A solid fill writes none of these fields, so a reader has to go by the solid flag stored
        // earlier.
        if (!hatch.solidFill) {
            list.real(hatch.patternAngle);
            list.real(hatch.patternScale);
            list.bool16(hatch.patternDouble != 0);
            list.int16(int16_t(hatch.patternLines.size()));
            tooLarge = list.measure();
            for (size_t i = 0; i < hatch.patternLines.size() && !tooLarge; ++i) {
                const KxDbHatchPatternLine& line = hatch.patternLines[i];
                for (const double value :
                     {line.angle, line.basePoint.x, line.basePoint.y, line.offset.x, line.offset.y})
                    list.real(value);
                list.int16(int16_t(line.dashes.length()));
                for (int k = 0; k < line.dashes.length() && !tooLarge; ++k) {
                    list.real(line.dashes[k]);
                    tooLarge = list.measure();
                }
                tooLarge = tooLarge || list.measure();
            }
        }
    }
    if (!tooLarge) {
        // Present only with a derived loop. Nothing marks its absence, so a reader must decide
        // from the loop types written before it.
        if (hatch.hasDerivedLoop()) list.real(hatch.pixelSize);
        list.int32(hatch.seedPoints.length());
        tooLarge = list.measure();
        for (int i = 0; i < hatch.seedPoints.length() && !tooLarge; ++i) {
            // Seed points are kept in the hatch's plane and written as world points of three
            // reals, 27 bytes each.
            const KxGePoint3d world = hatch.toWorld(hatch.seedPoints[i]);
            list.real(world.x);
            list.real(world.y);
            list.real(world.z);
            tooLarge = list.measure();
        }
    }
    out.reset(list.release());
    return tooLarge ? Ozra::eOutOfMemory : Ozra::eOk;
}

namespace {

/// The boundary sets of an associative hatch, from its last loop to its first, and its seed.
void appendBoundaryDescription(const KxDbImpHatch& hatch, XDataList& list) {
    // Count and kinds are written first and corrected afterwards through pointers to their items,
    // because they depend on loops that are visited later.
    list.text(kString, kBoundsMark);
    resbuf* countItem = &const_cast<resbuf&>(*[&] {
        list.int16(int16_t(hatch.numLoops()));
        const resbuf* last = list.head();
        while (last->next) last = last->next;
        return last;
    }());
    // Covers a hatch whose first loop is derived although no set gets written as derived. With a
    // single derived loop around a text, the text makes the kind 2; no derived set clears the flag
    // and one set is written, so the last line of the loop's handling turns the 2 back into 1.
    const bool startsDerived =
        !hatch.loops.empty() && hatch.loops.front().hasBits(KxDbHatch::kLoopDerived);
    bool promote = startsDerived;
    int written = 0;
    resbuf* lastPicked = nullptr;
    std::set<KxDbObjectId> singleReferences;
    for (auto loop = hatch.loops.rbegin(); loop != hatch.loops.rend(); ++loop) {
        const KxDbObjectIdArray& ids = loop->sourceIds();
        int16_t kind = loop->hasBits(KxDbHatch::kLoopDerived) ? kKindDerived : kKindPicked;
        if (ids.length() == 1) {
            const KxDbOpened<> single(ids.first(), KxDb::kForRead);
            if (single && KxDbText::cast(single.get())) kind = kKindPicked;
            if (single && KxDbBlockReference::cast(single.get())) {
                // One block reference can be the source of several loops but is described once.
                // With three loops, two of them from the same reference, the second one met is
                // skipped and the count goes from 3 to 2.
                if (!singleReferences.insert(ids.first()).second) {
                    --countItem->value.int16;
                    continue;
                }
            }
        }
        list.int16(kind);
        resbuf* kindItem = const_cast<resbuf*>(list.head());
        while (kindItem->next) kindItem = kindItem->next;
        list.int16(int16_t(ids.length()));
        if (kind == kKindDerived) {
            promote = false;
        } else {
            lastPicked = kindItem;
        }
        for (int i = ids.length() - 1; i >= 0; --i) {
            const KxDbOpened<> object(ids[i], KxDb::kForRead);
            if (object) list.handle(ids[i]);
        }
        ++written;
    }
    if (promote && written == 1 && lastPicked) lastPicked->value.int16 = kKindDerived;

    list.text(kString, kSeedMark);
    // A point is written even without seeds, so the mark is followed by one in either case.
    const KxGePoint2d seed =
        hatch.seedPoints.isEmpty() ? KxGePoint2d::kOrigin : hatch.seedPoints.first();
    list.point(kWorldPoint, hatch.toWorld(seed));
}

/// Tells a boundary object, in its own extended data, of the hatch that it bounds.
void noteHatchOnBoundary(KxDbObjectId boundary, KxDbObjectId hatchId) {
    KxDbOpened<> object(boundary, KxDb::kForWrite);
    // An object that cannot be opened for writing is passed over without an error, and the save
    // goes on.
    if (!object) return;
    const std::string handle = handleText(hatchId);
    KxDbResBufChain own(object->xData(KxDb::kOwnApplicationName));
    KxDbResBufBuilder fresh;
    const auto addBounds = [&](KxDbResBufBuilder& builder) {
        builder.append(kString).setText(kBoundsMark);
        builder.append(kControl).setText("{");
        builder.append(kInt16).value.int16 = kDescriptionVersion;
        builder.append(kHandle).setText(handle);
        builder.append(kControl).setText("}");
    };
    // There are three cases: no data of the application yet, data without the mark, and data with
    // the mark. The first two build a new chain that ends with a complete bounds group; the last
    // adds the handle to the existing group.
    if (!own) {
        fresh.append(kAppName).setText(KxDb::kOwnApplicationName);
        addBounds(fresh);
        object->setXData(fresh.head());
        return;
    }
    if (!kxdbResBufFindString(own.get(), kBoundsMark)) {
        for (const resbuf* item = own.get(); item; item = item->next) fresh.appendCopy(*item);
        addBounds(fresh);
        object->setXData(fresh.head());
        return;
    }
    kxdbAscBoundsAddHandle(own.get(), kBoundsMark, handle.c_str());
    object->setXData(own.get());
}

/// The record of that name in the symbol table, or null. The names that a decomposition gives are
/// those of the hatch's own drawing, whichever drawing is current.
template <class Table>
KxDbObjectId recordNamed(KxDbObjectId tableId, const char* name) {
    const KxDbOpened<Table> table(tableId, KxDb::kForRead);
    KxDbObjectId id;
    if (table) table->getAt(name, id);
    return id;
}

/// A new anonymous block with the entities, which it takes over.
Ozra::ErrorStatus makeBlock(KxDbDatabase* db, const char* name,
                            std::vector<std::unique_ptr<KxDbEntity>>& entities,
                            KxDbObjectId& blockId) {
    // The block is in the table before it gets its entities, and blockId is set only once that has
    // succeeded. On an earlier return the entities still belong to the caller's vector, which
    // deletes them.
    KxDbOpened<KxDbBlockTable> table(db->blockTableId(), KxDb::kForWrite);
    if (!table) return table.status();
    KxDbOpened<KxDbBlockTableRecord> block(new KxDbBlockTableRecord);
    block->setName(name);
    const Ozra::ErrorStatus status = table->add(block.get());
    if (status != Ozra::eOk) return status;
    blockId = block->objectId();
    const KxDbObjectId layerZero =
        recordNamed<KxDbLayerTable>(db->layerTableId(), KxDb::kLayerZeroName);
    for (auto& entity : entities) {
        // By the DWG convention, entities on layer 0 inside a block take the layer of the
        // reference, which decomposeForSave sets to the hatch's layer. This also replaces the
        // layer that explodedGraphics gave them.
        entity->setLayer(layerZero);
        if (block->appendKxDbEntity(entity.get()) == Ozra::eOk) {
            // Once appended, the entity belongs to the database and must be closed, not deleted.
            // One that could not be appended stays in its unique_ptr and is deleted with the
            // vector.
            entity.release()->close();
        }
    }
    return Ozra::eOk;
}

/// The entities that the graphics of a solid fill explode into. They are drawn for the hatch's
/// drawing, in the engine context that it is current in; a hatch of a drawing current nowhere is
/// drawn in the context in use.
std::vector<std::unique_ptr<KxDbEntity>> explodedGraphics(KxDbImpHatch& hatch) {
    KxRxGenTypedSet made(false);
    KxGiExplodeTraits traits;
    // The traits take the hatch's own properties before it is drawn, so that the geometry made
    // from them starts out with those.
    traits.setColor(int16_t(hatch.colorIndex()));
    traits.setLayer(hatch.layerId());
    traits.setLineType(hatch.linetypeId());
    KxDbDatabase* drawing = hatch.database();
    KxDbLegacyContext* served = drawing ? drawing->imp()->legacyContext() : nullptr;
    KxGiImpWorldDraw draw(served);
    KxGiExplodeGeometry geometry(&draw, &traits, &made, served);
    draw.setGeometry(&geometry);
    draw.setSubEntityTraits(&traits);
    draw.setRegenType(kRegenForExplode);
    hatch.saveAs(&draw, KxDb::SaveType(1));
    std::vector<std::unique_ptr<KxDbEntity>> entities;
    // Entities pass to the returned vector, and other objects in the set are deleted here, so each
    // object leaves this loop with exactly one owner or none.
    for (auto member = made.initIterator(); !member.done(); member.next()) {
        if (auto* entity = KxDbEntity::cast(member.object())) {
            entities.emplace_back(entity);
        } else {
            delete member.object();
        }
    }
    return entities;
}

std::vector<std::unique_ptr<KxDbEntity>> hatchLineEntities(const KxDbImpHatch& hatch) {
    std::vector<std::unique_ptr<KxDbEntity>> lines;
    KxGeMatrix3d ecs;
    // The plane's matrix is fetched once and passed along, since a pattern can produce a great
    // many lines.
    hatch.getEcs(ecs);
    hatch.forEachHatchLine(
        [&](const KxGePoint2d& start, const KxGePoint2d& end) {
            auto line =
                std::make_unique<KxDbLine>(hatch.toWorld(start, ecs), hatch.toWorld(end, ecs));
            line->setNormal(hatch.normal);
            // Colour index 0 means ByBlock in DWG, so the lines show the colour given to the
            // reference.
            line->setColorIndex(0);
            lines.push_back(std::move(line));
        },
        {});
    // The block holds them from the last to the first.
    std::ranges::reverse(lines);
    return lines;
}

}  // namespace

Ozra::ErrorStatus KxDbImpHatch::decomposeForSave(KxDbDwgVersion version, KxDbObject*& replacement,
                                                 KxDbObjectId& replacementId, bool& exchangeXData) {
    // For other releases the result is eOk with a null replacement, which leaves the hatch as it
    // is.
    replacement = nullptr;
    exchangeXData = true;
    if (version != kDwgVersionR12 && version != kDwgVersionR13) return Ozra::eOk;
    KxDbDatabase* db = database();
    if (!db) return Ozra::eInvalidInput;
    ensureLines();

    KxDbObjectId blockId;
    auto entities = solidFill ? explodedGraphics(*this) : hatchLineEntities(*this);
    const Ozra::ErrorStatus made =
        makeBlock(db, solidFill ? kSolidBlockName : kLinesBlockName, entities, blockId);
    if (made != Ozra::eOk) return made;

    int startSize = 0;
    if (solidFill) {
        KxDbResBufChain existing(object()->xData());
        kxdbXDataSize(existing.get(), startSize);
    }
    XDataList list(startSize);
    list.text(kAppName, KxDb::kOwnApplicationName);
    if (!solidFill) {
        list.text(kString, kDescriptionMark);
    }
    list.text(kControl, "{");
    if (!solidFill) {
        list.int16(kDescriptionVersion);
        list.text(kString, patternName);
        list.real(patternScale);
        list.real(patternAngle);
        // The double flag is written only for a user pattern, so a reader must test the pattern
        // name before expecting it.
        if (kxdbIsUserHatchPattern(patternName.c_str())) list.bool16(patternDouble != 0);
    }
    // Called for its effect on size, which seeds the total below. For a pattern with a six-letter
    // name and no double flag that is 7 + 2 + 3 + 8 + 9 + 9 = 38 bytes.
    list.measure();

    // Optional parts are collected apart and copied only after they have been measured, so each
    // goes in whole or not at all. The opening brace is already in the list; the closing one
    // follows the tail.
    KxDbResBufBuilder tail;
    int total = list.size();
    const std::string handle = handleText(objectId());
    if (!solidFill && associative && version == kDwgVersionR13) {
        XDataList bounds;
        appendBoundaryDescription(*this, bounds);
        if (kxdbXDataSize(bounds.head(), total)) {
            kxdbPrintf(kxdbString(kBoundsTooLargeMessage), handle.c_str());
        } else {
            for (const resbuf* item = bounds.head(); item; item = item->next)
                tail.appendCopy(*item);
        }
    }
    KxDbResBufChain record;
    // The record stores the associative flag and the source ids, so it is made before
    // dropAssociativity is reached.
    const bool recordFits =
        kxdbHatchRoundTripData(*this, record) == Ozra::eOk && !kxdbXDataSize(record.get(), total);
    if (recordFits) {
        for (const resbuf* item = record.get(); item; item = item->next) tail.appendCopy(*item);
    } else {
        kxdbPrintf(kxdbString(kRecordTooLargeMessage), handle.c_str());
    }
    KxDbResBufBuilder whole;
    for (const resbuf* item = list.head(); item; item = item->next) whole.appendCopy(*item);
    for (const resbuf* item = tail.head(); item; item = item->next) whole.appendCopy(*item);
    whole.append(kControl).setText("}");
    KxDbResBufChain xdata(whole.release());
    kxdbResBufDropEmptyBraces(xdata.get());

    if (!solidFill && associative && version == kDwgVersionR13) {
        for (auto loop = loops.rbegin(); loop != loops.rend(); ++loop) {
            const KxDbObjectIdArray& ids = loop->sourceIds();
            for (int i = ids.length() - 1; i >= 0; --i) noteHatchOnBoundary(ids[i], objectId());
        }
    }

    // Not yet in a database, so each failing path below has to delete it; once appended it is
    // closed instead.
    auto* reference = new KxDbBlockReference(KxGePoint3d::kOrigin, blockId);
    reference->setColor(color());
    reference->setLayer(layerId());
    reference->setLinetype(
        recordNamed<KxDbLinetypeTable>(db->linetypeTableId(), KxDb::kContinuousLinetypeName));
    reference->setLinetypeScale(linetypeScale());
    reference->setVisibility(visibility());

    if (version == kDwgVersionR12) {
        // The reference joins the hatch's block with an id of its own, which the saver then
        // exchanges with the hatch's before it erases the hatch: no object is deleted under it.
        exchangeXData = false;
        if (!isWriteEnabled() && object()->upgradeOpen() != Ozra::eOk) {
            delete reference;
            return Ozra::eInvalidInput;
        }
        dropAssociativity(false);
        KxDbOpened<KxDbBlockTableRecord> owner(ownerId(), KxDb::kForWrite);
        if (!owner || owner->appendKxDbEntity(reference) != Ozra::eOk) {
            delete reference;
            return Ozra::eInvalidInput;
        }
        // Here the data goes straight onto the reference, which is why exchangeXData is false. For
        // release 13 it is set on the hatch and the flag stays true.
        reference->setXData(xdata.get());
        replacementId = reference->objectId();
        reference->close();
        return Ozra::eOk;
    }
    // Without write access the hatch is left unchanged and no replacement is given. A solid fill
    // reports eOk for this, a pattern hatch eWasOpenForRead.
    if (!isWriteEnabled()) {
        delete reference;
        return solidFill ? Ozra::eOk : Ozra::eWasOpenForRead;
    }
    object()->setXData(xdata.get());
    dropAssociativity(false);
    // The reference is handed over outside any block; from here on the caller owns it.
    replacement = reference;
    return Ozra::eOk;
}
