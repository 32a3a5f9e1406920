// Block references, their arrays and attributes, and dimensions.

#include "viewengine/model/entities/guards.h"
#include "viewengine/render/drawing/linetypes.h"
#include "viewengine/render/drawing/placement.h"
#include "viewengine/render/drawing/render_globals.h"
#include "viewengine/render/drawing/xrefs.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

bool isHidden(const ViewRecord& view, int block) {
    int visible = 1;
    return view.dwgControl.blockDisplay != VIEW_BLOCKS_ALL &&
           dwgBlockGetVis(drawingOf(view), block, &visible) == DWG_OK && !visible;
}

/// The BLOCK entity of a block that has any.
std::optional<DwgBlockBegin> headOf(DwgRecord* dwg, int block) {
    const WalkGuard walk(dwg);
    const ScopedValue unfiltered(dwg->filters.filtersOn, 0);
    const DwgEntId first = dwg->blocks.has(block) ? dwgEntFirst(dwg, block) : 0;
    if (first == 0) return {};
    const ScopedEntity record(dwg, first);
    if (record.status != DWG_OK || record.header.type != DWG_ENT_BLOCK) return {};
    return record.block;
}

Mat4 blockToWorld(const ViewRecord& view, const DwgEntRecord& record, const Vec3& base) {
    const DwgInsert& insert = record.insert;
    Mat4 matrix = translationBy(base * -1);
    mat4Scale(insert.scale.x, insert.scale.y, insert.scale.z, &matrix);
    mat4RotateZ(insert.rotation, &matrix);
    matrix = matrix * translationBy(insert.insertion);
    return isFlat(view) ? matrix : matrix * objectToWorld(record.header.extrusion);
}

/// Whether drawing the same figures again leaves every pixel as the first drawing left it: so do
/// the modes whose pixel is the one drawn, or that pixel joined with the one there; the others
/// turn over what the first drawing left.
bool isDrawnOverAlike(const DevRecord& dev) {
    switch (dev.attributes.drawMode) {
        case DEV_MODE_COPY:
        case DEV_MODE_NOT_COPY:
        case DEV_MODE_OR:
        case DEV_MODE_AND:
            return true;
        default:
            return false;
    }
}

/// How many cells of one direction of an array to draw. Where the step is 0 every cell lies on the
/// first, however many the count says, and one draws them all where drawing over is alike.
int cellsToDraw(const DevRecord& dev, uint16_t count, double step) {
    const bool isOnePlace = step == 0 && isDrawnOverAlike(dev);
    return isOnePlace ? 1 : std::max<int>(count, 1);
}

/// An array of one block, on either kind of map. Its spacings are not scaled with the block. A
/// count that says more than a picture can show costs no more than the cells in places of their
/// own.
int viewMinsert(ViewRecord* view, const DwgInsert& insert) {
    const double columnStep = insert.scale.x != 0 ? insert.columnSpacing / insert.scale.x : 0;
    const double rowStep = insert.scale.y != 0 ? insert.rowSpacing / insert.scale.y : 0;
    const int columns = cellsToDraw(*view->dev, insert.columns, columnStep);
    const int rows = cellsToDraw(*view->dev, insert.rows, rowStep);
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            const Placement cell(*view, translationBy({column * columnStep, row * rowStep, 0}));
            if (const int status = viewBlockDraw(view, insert.block)) return status;
        }
    }
    return DWG_OK;
}

int drawContents(ViewRecord* view, const DwgEntRecord& record, const DwgBlockBegin& head) {
    const DwgInsert& insert = record.insert;
    const OpenBlock open(drawingOf(*view), insert.block);
    if (!open) return DWG_OK;
    const WalkGuard walk(drawingOf(*view));
    const Placement placement(*view, blockToWorld(*view, record, head.base));
    if (!isFlat(*view)) view->state.blockExtrusion = kZAxis;

    if (head.flags & DWG_BLOCK_XREF) {
        const ScopedValue colour(view->state.byBlockColour);
        const ScopedValue linetype(view->state.byBlockLinetype);
        if (viewXrefDraw(view, insert.block) == kXrefDone) return DWG_OK;
    }
    const bool isArray = insert.columns > 1 || insert.rows > 1;
    const int status = isArray ? viewMinsert(view, insert) : viewBlockDraw(view, insert.block);
    return status == kXrefDone ? DWG_OK : status;
}

int drawAttributes(ViewRecord* view) {
    DwgRecord* dwg = drawingOf(*view);
    const bool areShown = view->dwgControl.attributeDisplay != VIEW_ATTRIBUTES_NONE &&
                          view->control.textMode != VIEW_TEXT_NONE;
    const ScopedValue wholeSequence(dwg->filters.sequenceFilter, 0);
    for (DwgEntId last = dwg->curEntity; const DwgEntId id = dwgEntNext(dwg); last = id) {
        const ScopedEntity record(dwg, id);
        if (record.status != DWG_OK) return DWG_FAILED;
        if (record.header.type != DWG_ENT_ATTRIB) {
            // Where a filter has hidden the SEQEND, this entity is still to be drawn.
            if (record.header.type != DWG_ENT_SEQEND) dwgEntGoto(dwg, dwg->curBlock, last);
            break;
        }
        if (const int status = areShown ? viewEntIdDraw(view, id) : DWG_OK) return status;
    }
    return DWG_OK;
}

}  // namespace

int viewInsertDraw(ViewRecord* view, const DwgEntRecord* record) {
    DwgRecord* dwg = drawingOf(*view);
    if (isHidden(*view, record->insert.block)) return DWG_OK;
    const std::optional<DwgBlockBegin> head = headOf(dwg, record->insert.block);
    if (!head) return DWG_OK;

    const ScopedValue inheritedLayer(dwg->inheritLayer);
    dwgSetInheritLayer(dwg, view->state.layerIndex);
    const ScopedValue noCulling(view->control.cull, 0);
    ViewRenderState& state = view->state;
    ViewRenderState outside = state;
    const bool hasAttributes =
        record->insert.attributesFollow && (head->flags & DWG_BLOCK_HAS_ATTDEFS);
    state.sequence = hasAttributes ? VIEW_SEQUENCE_ATTRIBUTES : VIEW_SEQUENCE_NONE;
    useLinetype(*view, record->header.linetype);
    state.byBlockColour = state.colour;
    state.byBlockLinetype = state.devicePattern;

    int status = drawContents(view, *record, *head);
    if (hasAttributes && status == DWG_OK) status = drawAttributes(view);

    outside.colour = state.colour;
    outside.devicePattern = state.devicePattern;
    state = outside;
    return status;
}

int viewDimDraw(ViewRecord* view, const DwgEntRecord* record) {
    DwgEntRecord reference{};
    reference.header = record->header;
    reference.insert = {};
    reference.insert.block = record->dimension.block;
    // The clone point is 2D, at the record's elevation: that of its text midpoint, the first of
    // its points that a file stores flat. A file leaves out a clone point at x and y 0 and gives it
    // no z, so the clone point's own z is not that elevation.
    const Vec3& clone = record->dimension.clonePoint;
    reference.insert.insertion = {clone.x, clone.y, record->dimension.textMidpoint.z};
    reference.insert.scale = {1, 1, 1};
    return viewInsertDraw(view, &reference);
}
