/*
 * Measures the drawing, its blocks and its inserts. A walk over a block merges the boxes of its
 * entities; an insert among them asks for the box of its own block, which may start another walk
 * inside the first. Finished boxes are kept in the block records and reused until they are reset.
 * The drawing's list of blocks being measured links the nested walks, and stops those that would
 * go round in a circle or too deep.
 */
#include "viewengine/include/bridge.h"
#include "viewengine/include/extents.h"
#include "viewengine/include/header_variables.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/vectors/boxes.h"
#include "viewengine/model/vectors/vec_settings.h"

using namespace tarvos;

namespace {

/// An insertion point is far at this many diagonals from the middle of its block.
constexpr double kFarDiagonals = 5;
/// Deeper blocks are left out, lest a file exhaust the stack.
constexpr std::size_t kMaxNesting = 256;

bool gaveABox(int status) {
    return status == DWG_OK || status == DWG_EXTENTS_DOUBTFUL;
}

// This can run in the middle of a BlockWalk, and dwgEntNext takes only the drawing, so the place
// of the outer walk lives there and needs the guard. The filters go off so that they cannot hide
// the BLOCK entity. A block that does not begin with one has its base at the origin.
Vec3 basePointOf(DwgRecord* dwg, int block) {
    const WalkGuard walk(dwg);
    const FilterGuard filters(dwg);
    dwgSetFilterOnOff(dwg, 0);
    const ScopedEntity begin(dwg, dwgEntFirst(dwg, block));
    return begin.header.type == DWG_ENT_BLOCK ? begin.block.base : Vec3{};
}

// A turn can make any corner the outermost, so all eight are mapped. A unit square turned by 45
// degrees about its corner reaches from -0.707 to 0.707 in x and from 0 to 1.414 in y.
Box3 mapped(const Box3& box, const Mat4& matrix) {
    Box3 result = kUnsetBox;
    for (const double x : {box.min.x, box.max.x}) {
        for (const double y : {box.min.y, box.max.y}) {
            for (const double z : {box.min.z, box.max.z}) merge(result, Vec3{x, y, z} * matrix);
        }
    }
    return result;
}

/// From the first of an insert's columns or rows to the last.
double arraySpan(int count, double spacing) {
    // Four columns 10 apart span 30; a single one, or a count of 0 or less, spans nothing.
    return count > 1 ? (count - 1) * spacing : 0;
}

int polylineBox(DwgRecord* dwg, int block, DwgEntId id, Box3& box) {
    DwgPlineBuffer* buffer = dwgPlineBuildBuffer(dwg, block, id);
    if (!buffer) return DWG_ERR_MEMORY;
    dwgPlineExtents(buffer, &box.min, &box.max);
    return dwgPlineFreeBuffer(buffer);
}

/// Measures the entities of a block, or of the entity section, into a block record.
class BlockWalk {
public:
    // Enters the block in the list of those being measured and sets the shared worldCentres for
    // this drawing, keeping the old value. Walks nest, so the destructor has to undo both in
    // reverse order.
    BlockWalk(DwgRecord* dwg, int block, DwgBlock& total, bool farInsertion)
        : m_dwg(dwg),
          m_block(block),
          m_total(total),
          m_farInsertion(farInsertion),
          m_worldCentres(std::exchange(vecSettings().worldCentres, dwg->isBridged())) {
        dwg->blocksBeingMeasured.push_back(block);
    }
    // A copy would take a second block off the list when it is destroyed.
    BlockWalk(const BlockWalk&) = delete;
    BlockWalk& operator=(const BlockWalk&) = delete;
    ~BlockWalk() {
        m_dwg->blocksBeingMeasured.pop_back();
        vecSettings().worldCentres = m_worldCentres;
    }

    int run() {
        const WalkGuard walk(m_dwg);
        m_total.depth = 1;
        int result = DWG_EXTENTS_EMPTY;
        for (DwgEntId id = dwgEntFirst(m_dwg, m_block); id; id = dwgEntNext(m_dwg)) {
            const int status = add(id);
            // An entity that answers DWG_EXTENTS_EMPTY ends the walk like an error does, which is
            // why measureInsert turns that answer into another.
            if (!gaveABox(status)) return status;
            // The greater code wins, so this relies on the empty status being the lowest of the
            // three and the doubtful one the highest.
            result = std::max(result, status);
        }
        return result;
    }

private:
    int add(DwgEntId id) {
        const ScopedEntity entity(m_dwg, id);
        if (entity.status != DWG_OK) return DWG_ERR_MEMORY;

        // The unset box changes nothing when it is merged, so an entity without a box, such as an
        // invisible attribute, leaves the total alone.
        Box3 box = kUnsetBox;
        const int status = m_dwg->isBridged() ? dwg13EntExtents(m_dwg, id, &box.min, &box.max)
                                              : measure(id, entity, box);
        if (entity.header.extrusion != kZAxis) m_total.has3D = 1;
        merge(m_total.extents, box);
        return status;
    }

    // Texts, shapes and attributes count by their insertion point alone. Types that are not listed
    // leave the box unset and still answer DWG_OK, so the walk goes on.
    int measure(DwgEntId id, const DwgEntRecord& entity, Box3& box) {
        switch (entity.header.type) {
            case DWG_ENT_LINE:
                return dwgLineExtents(&entity, &box.min, &box.max);
            case DWG_ENT_POINT:
                return dwgPointExtents(&entity, &box.min, &box.max);
            case DWG_ENT_CIRCLE:
                return dwgCircleExtents(&entity, &box.min, &box.max);
            case DWG_ENT_ARC:
                return dwgArcExtents(&entity, &box.min, &box.max);
            case DWG_ENT_TRACE:
            case DWG_ENT_SOLID:
                return dwgTraceExtents(&entity, &box.min, &box.max);
            case DWG_ENT_3DFACE:
                return dwgFaceExtents(&entity, &box.min, &box.max);
            case DWG_ENT_POLYLINE:
                return polylineBox(m_dwg, m_block, id, box);
            case DWG_ENT_INSERT:
                return measureInsert(entity, box);
            case DWG_ENT_DIMENSION:
                nest(entity.dimension.block);
                break;
            case DWG_ENT_SHAPE:
                merge(box, entity.shape.insertion);
                break;
            case DWG_ENT_TEXT:
                merge(box, entity.text.insertion);
                break;
            case DWG_ENT_ATTDEF:
            case DWG_ENT_ATTRIB:
                if (!(entity.attribute.flags & DWG_ATTRIBUTE_INVISIBLE))
                    merge(box, entity.attribute.value.insertion);
                break;
        }
        return DWG_OK;
    }

    int measureInsert(const DwgEntRecord& entity, Box3& box) {
        const int status = dwgInsertExtents(m_dwg, &entity, &box.min, &box.max, m_farInsertion);
        // This must follow dwgInsertExtents, which measures the inner block and so stores the
        // depth that is read here.
        nest(entity.insert.block);
        if (dwgBlockHas3D(m_dwg, entity.insert.block)) m_total.has3D = 1;
        // An insert of a block that is empty, absent or already being measured adds no box, but
        // must not stop the walk over its neighbours.
        return status == DWG_EXTENTS_EMPTY ? DWG_EXTENTS_DOUBTFUL : status;
    }

    // A block is one deeper than the deepest block it holds: with inner depths 1 and 3 it gets 4.
    void nest(int block) {
        if (m_dwg->blocks.has(block))
            m_total.depth = std::max(m_total.depth, m_dwg->blocks[block].depth + 1);
    }

    DwgRecord* m_dwg;
    int m_block;
    DwgBlock& m_total;
    bool m_farInsertion;
    bool m_worldCentres;
};

int measureSpace(DwgRecord* dwg, DwgSpace space, bool farInsertion) {
    DwgBlock total;
    dwgBlockReset(&total);
    const bool isModel = space == DWG_MODEL_SPACE;
    dwgSetSpaceFilter(dwg, isModel ? DWG_FILTER_MODEL_SPACE_ONLY : DWG_FILTER_PAPER_SPACE_ONLY);

    // The walk is a temporary that ends with this statement, so the settings and the list are back
    // in order before the result is used.
    const int status = BlockWalk(dwg, DWG_ENTITY_SECTION, total, farInsertion).run();
    // A doubtful box is good enough only for model space in the ordinary mode. Elsewhere anything
    // but DWG_OK goes back to the caller and no extents are stored.
    const bool accepted = isModel && !farInsertion ? gaveABox(status) : status == DWG_OK;
    return accepted ? dwgSetExtents(dwg, space, &total.extents.min, &total.extents.max) : status;
}

int measureDrawing(DwgRecord* dwg, bool farInsertion) {
    const FilterGuard filters(dwg);
    // Boxes from an earlier run, perhaps with the other `farInsertion`, would otherwise be taken
    // as known and not be measured again.
    dwgResetExtents(dwg);
    dwgSetFilterOnOff(dwg, 1);
    if (const int status = measureSpace(dwg, DWG_MODEL_SPACE, farInsertion)) return status;
    return dwg->paperVports.has(kSheetViewport) ? measureSpace(dwg, DWG_PAPER_SPACE, farInsertion)
                                                : DWG_OK;
}

}  // namespace

int dwgInsertExtents(DwgRecord* dwg, const DwgEntRecord* record, Vec3* minimum, Vec3* maximum,
                     int farInsertion) {
    const DwgInsert& insert = record->insert;
    int status = dwgBlockExtents(dwg, insert.block, farInsertion);
    // The caller's box is left untouched here, so an unset one stays unset.
    if (!gaveABox(status)) return status;

    const Vec3 base = basePointOf(dwg, insert.block);
    const Mat4 toWorld = objectToWorld(record->header.extrusion);
    Mat4 turn = kIdentity;
    mat4RotateZ(insert.rotation, &turn);
    Mat4 matrix = kIdentity;
    // Points stand to the left of the matrix, so the steps apply in the order written: base to
    // origin, scale, turn, move, then to the world. With base (1, 0), scale 2, a turn of 90
    // degrees and insertion (10, 0), the point (2, 0) ends at (10, 2).
    mat4Translate(-base.x, -base.y, -base.z, &matrix);
    mat4Scale(insert.scale.x, insert.scale.y, insert.scale.z, &matrix);
    matrix = matrix * turn;
    mat4Translate(insert.insertion.x, insert.insertion.y, insert.insertion.z, &matrix);
    matrix = matrix * toWorld;

    Box3 box = mapped(dwg->blocks[insert.block].extents, matrix);
    // The spacing is turned but not scaled: three columns 10 apart span 20 at any scale. The rows
    // then sweep the box already widened by the columns, which covers the whole grid.
    box = swept(box, kXAxis * arraySpan(insert.columns, insert.columnSpacing) * turn * toWorld);
    box = swept(box, kYAxis * arraySpan(insert.rows, insert.rowSpacing) * turn * toWorld);

    const Vec3 insertion = insert.insertion * matrix;
    const Vec3 distance = insertion - (box.min + box.max) * 0.5;
    const Vec3 diagonal = box.max - box.min;
    // A box with a diagonal of 10 has its limit at 50. One without any size makes every distance
    // count as far.
    if (farInsertion && vec3Length(&distance) >= kFarDiagonals * vec3Length(&diagonal)) {
        merge(box, insertion);
        status = DWG_EXTENTS_DOUBTFUL;
    }
    return answerBox(box, minimum, maximum, status);
}

// Answers from the stored box if there is one, and otherwise measures the block and stores the
// result. The work is done on a copy, because nested calls replace records in the same table
// meanwhile.
int dwgBlockExtents(DwgRecord* dwg, int block, int farInsertion) {
    DwgBlock record;
    if (dwgBlockGet(dwg, block, &record) != DWG_OK) return DWG_EXTENTS_EMPTY;
    if (isKnown(record.extents)) return DWG_OK;
    // If A holds B and B holds A, the inner A is answered as empty and the recursion ends. Nothing
    // is stored for it at that point; the outer walk does that.
    const std::vector<int>& path = dwg->blocksBeingMeasured;
    if (path.size() >= kMaxNesting || std::ranges::count(path, block) != 0)
        return DWG_EXTENTS_EMPTY;

    record.extents = kUnsetBox;
    const int status = BlockWalk(dwg, block, record, farInsertion).run();
    // A walk that failed may already have merged some boxes, and isKnown would later take such a
    // partial box for a finished one.
    if (!gaveABox(status) || !isKnown(record.extents)) record.extents = {};
    dwgBlockReplace(dwg, block, &record);
    return status;
}

int dwgBlockExtentsInclInsPt(DwgRecord* dwg, int block, Vec3* minimum, Vec3* maximum) {
    const int status = dwgBlockExtents(dwg, block, 0);
    return answerBox(dwg->blocks.has(block) ? dwg->blocks[block].extents : kUnsetBox, minimum,
                     maximum, status);
}

int dwgDrawingExtents(DwgRecord* dwg) {
    return dwg->isBridged() ? dwg13DrawingExtents(dwg) : measureDrawing(dwg, false);
}

int dwgDrawingExtentsAll(DwgRecord* dwg) {
    return measureDrawing(dwg, true);
}

int dwgResetBlockExtents(DwgRecord* dwg) {
    for (int index = 0; index < dwg->blocks.size(); ++index) {
        DwgBlock block = dwg->blocks[index];
        dwgBlockSetup(&block, nullptr, &kUnsetBox.min, &kUnsetBox.max, DWG_KEEP, 0, -1);
        dwgBlockReplace(dwg, index, &block);
    }
    return DWG_OK;
}

int dwgResetExtents(DwgRecord* dwg) {
    dwgResetBlockExtents(dwg);
    return dwgSetExtents(dwg, DWG_MODEL_SPACE, &kUnsetBox.min, &kUnsetBox.max);
}
