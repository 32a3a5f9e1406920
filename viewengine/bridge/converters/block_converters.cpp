#include "viewengine/bridge/converters/block_converters.h"

#include "database/include/attribute.h"
#include "database/include/dimension.h"
#include "database/include/minsert_block.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/converters/repeated_blocks.h"
#include "viewengine/bridge/converters/sub_entities.h"
#include "viewengine/bridge/converters/text_converters.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/views/block_drawing.h"
#include "viewengine/include/bridge.h"
#include "viewengine/render/drawing/xrefs.h"

using namespace tarvos;

namespace {

/// The whole transform of a block reference, in all the matrices of a map.
class BlockTransform {
public:
    BlockTransform(ViewRecord& view, const Mat4& turned, const Vec3& insertion)
        : BlockTransform(view, turned, turned * translationBy(insertion)) {}

private:
    BlockTransform(ViewRecord& view, const Mat4& turned, const Mat4& placed)
        : m_pixels(view, placed),
          m_entityView(view.map->entityViewMatrix, turned * view.map->entityViewMatrix),
          m_view(view.map->viewMatrix, placed * view.map->viewMatrix),
          m_world(view.map->entityToWorld, placed * view.map->entityToWorld) {}

    PixelTransform m_pixels;
    ScopedValue<Mat4> m_entityView;
    ScopedValue<Mat4> m_view;
    ScopedValue<Mat4> m_world;
};

/// All of a reference's transform but the move to its insertion point.
Mat4 turnedBy(const DwgEntRecord& record, const KxDbBlockTableRecord& block) {
    const DwgInsert& insert = record.insert;
    const Vec3 base = block.isFromExternalReference() ? Vec3{} : toVec(block.origin());
    Mat4 matrix = translationBy(base * -1);
    mat4Scale(insert.scale.x, insert.scale.y, insert.scale.z, &matrix);
    mat4RotateZ(insert.rotation, &matrix);
    return matrix * objectToWorld(record.header.extrusion);
}

/// Asks the view's list of blocks by the block's own name, which stays valid while it is open.
bool isHidden(const ViewRecord* view, const KxDbBlockTableRecord& block) {
    const char* name = nullptr;
    if (block.getName(name) != Ozra::eOk || !name) name = "";
    return viewDwg13GetBlockVisibilityFromName(view, name) == 0;
}

/// Draws a block that is open already, unless the view hides it.
int drawUnlessHidden(ViewRecord* view, bool isBlockHidden, const KxDbBlockTableRecord& block) {
    if (isBlockHidden) return DWG_OK;
    const int status = viewDwg13OpenBlockDraw(view, block);
    return status == DWG_FAILED ? DWG_OK : status;
}

/// Draws a block unless a copy drawn before under the same placement paints the same pixels.
int drawUnlessRepeated(ViewRecord* view, bool isBlockHidden, const KxDbBlockTableRecord& block) {
    RepeatedBlocks* copies = RepeatedBlocks::of(*view);
    if (!copies) return drawUnlessHidden(view, isBlockHidden, block);
    return copies->draw(block.objectId(),
                        [&] { return drawUnlessHidden(view, isBlockHidden, block); });
}

DwgXref* xrefWithPath(const DwgRecord& dwg, std::string_view path) {
    for (const auto& xref : dwg.xrefs) {
        if (xref && platform::equalNoCase(xref->storedPath, path)) return xref.get();
    }
    return nullptr;
}

double inBlockUnits(double spacing, double scale) {
    return scale == 0 ? 0 : spacing / scale;
}

}  // namespace

DwgInsertConverter::DwgInsertConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_INSERT),
      m_savedByBlockColour(view->state.byBlockColour) {
    const auto& reference = source<KxDbBlockReference>();
    const KxGeScale3d scale = reference.scaleFactors();
    m_engineKind = DWG_ENT_INSERT;
    m_record.insert.insertion = toVec(reference.position());
    m_record.insert.scale = {scale.sx, scale.sy, scale.sz};
    m_record.insert.rotation = reference.rotation();
    m_record.header.extrusion = toVec(reference.normal());
    setCommonProperties();
}

DwgInsertConverter::~DwgInsertConverter() {
    m_view->state.byBlockColour = m_savedByBlockColour;
}

int DwgInsertConverter::draw() {
    const KxDbObjectId id = source<KxDbBlockReference>().blockTableRecord();
    const KxDbOpened<KxDbBlockTableRecord> block(id, KxDb::kForRead);
    const EntityBracket bracket(*m_view, m_record);
    if (!block) return DWG_OK;

    // Nothing changes the view's list of blocks while the reference is drawn, so its answer holds
    // for the block's contents, every cell of an array and the attributes.
    m_isBlockHidden = isHidden(m_view, *block);
    const RepeatedBlocks copies(*m_view);
    m_beginsTheWalk = copies.beginsTheWalk();
    const ScopedValue sequence(m_view->state.sequence, VIEW_SEQUENCE_ATTRIBUTES);
    const InheritedProperties inherited(*m_view);
    const int status = drawContents(*block);
    if (status == DWG_OK) drawAttributes();
    return status;
}

int DwgInsertConverter::drawContents(const KxDbBlockTableRecord& block) {
    const BlockTransform transform(*m_view, turnedBy(m_record, block), m_record.insert.insertion);
    if (!block.isFromExternalReference() || !m_view->dwgControl.xrefs) {
        return drawBlock(block);
    }
    // An overlay shows only in the drawing that names it.
    if (block.isFromOverlayReference() && drawing().xrefParent) return DWG_OK;
    return drawXref(m_view, block);
}

int DwgInsertConverter::drawBlock(const KxDbBlockTableRecord& block) {
    // Nothing drawn after the outermost copy belongs to its walk, so nothing can be passed over
    // as that copy: only the copies inside it are watched.
    if (m_beginsTheWalk) return drawUnlessHidden(m_view, m_isBlockHidden, block);
    return drawUnlessRepeated(m_view, m_isBlockHidden, block);
}

int DwgInsertConverter::drawXref(ViewRecord* view, const KxDbBlockTableRecord& block) {
    const DwgRecord& host = *drawingOf(*view);
    DwgXref* xref = xrefWithPath(host, pathOf(block));
    if (!xref || !view->dwgControl.xrefs) return DWG_OK;

    // What is drawn inside belongs to the entity that the host is drawing.
    DwgBridgeArea& area = xref->drawing.bridgeArea;
    const ScopedValue depth(area.insertDepth, host.bridgeArea.insertDepth + 1);
    const ScopedValue owner(area.topLevelEntity, host.bridgeArea.topLevelEntity);
    const ScopedValue colour(view->state.byBlockColour);
    const ScopedValue linetype(view->state.byBlockLinetype);
    const int status = viewXrefEntryDraw(view, *xref);
    const bool isAbort = status != kXrefDone && status != DWG_ERR_OPEN && status != DWG_FAILED;
    return isAbort ? status : DWG_OK;
}

void DwgInsertConverter::drawAttributes() const {
    if (m_isBlockHidden || !passesLayerFilter(drawing(), m_record.header.layer)) return;
    const auto& reference = source<KxDbBlockReference>();
    // Most references have none, and their iterator would stop at once.
    if (!reference.hasAttributes()) return;
    forEachSubEntity<KxDbAttribute>(reference.attributeIterator(), [&](KxDbAttribute& attribute) {
        drawAttribute(attribute);
        return DWG_OK;
    });
}

void DwgInsertConverter::drawAttribute(KxDbAttribute& attribute) const {
    const ScopedValue reference(drawing().curEntity);
    DwgAttribConverter converter(m_view, &attribute);
    const DwgEntHeader& header = converter.record().header;
    if (!passesLayerFilter(drawing(), header.layer)) return;

    ViewRenderState& state = m_view->state;
    state.layerIndex = header.layer;
    state.layer = drawing().layers[header.layer];
    const bool isByBlock = header.colour == DWG_COLOUR_BYBLOCK;
    useDeviceColour(*m_view, isByBlock ? state.byBlockColour : effectiveColor(header.colour));
    converter.draw();
}

int DwgMInsertConverter::drawArray(const KxDbBlockTableRecord& block) {
    const KxDbObjectId id = block.objectId();
    const auto& array = source<KxDbMInsertBlock>();
    DwgInsert& insert = m_record.insert;
    insert.columns = std::max<uint16_t>(array.columns(), 1);
    insert.rows = std::max<uint16_t>(array.rows(), 1);
    insert.columnSpacing = array.columnSpacing();
    insert.rowSpacing = array.rowSpacing();

    const double columnStep = inBlockUnits(insert.columnSpacing, insert.scale.x);
    const double rowStep = inBlockUnits(insert.rowSpacing, insert.scale.y);
    const Mat4 base = m_view->map->worldToPixel;
    const Vec3 lastColumn{(insert.columns - 1) * columnStep, 0, 0};
    const Vec3 lastRow{0, (insert.rows - 1) * rowStep, 0};
    const bool columnsCoincide = coincide(translationBy(lastColumn) * base, base);
    const bool rowsCoincide = coincide(translationBy(lastRow) * base, base);
    const auto offsetOf = [&](int column, int row) {
        return translationBy({column * columnStep, row * rowStep, 0});
    };
    const auto translationOf = [&](int column, int row) {
        return RepeatedBlocks::translationOf(offsetOf(column, row) * base);
    };

    // Painting a cell again where it was just painted changes nothing, unless the device was
    // asked for paint that a second pass undoes.
    RepeatedBlocks* copies = RepeatedBlocks::of(*m_view);
    // Each cell may be met by the ones after it.
    if (copies) copies->watch();
    const uint64_t unrepeatableBefore = copies ? copies->unrepeatableCount() : 0;
    const auto repeatsChangeNothing = [&] {
        return copies && copies->isRepeatable(unrepeatableBefore);
    };
    // No cell can change what a pick or a snap answers once one has made it known.
    const auto addsNothing = [&] { return copies && copies->addsNothing(id); };
    const auto drawColumn = [&](int column) -> int {
        for (int row = 0; row < insert.rows; ++row) {
            if (row > 0 && rowsCoincide && repeatsChangeNothing()) break;
            if (addsNothing()) break;
            if (const int answer = pollBridgeAbortHandler(m_view->dev)) return answer;
            const PixelTransform cell(*m_view, offsetOf(column, row));
            if (const int status = drawUnlessRepeated(m_view, isBlockHidden(), block))
                return status;
            // The cells that follow, moved less than the device can show from one just drawn
            // or passed over, paint what it painted.
            const std::optional<CopyPlace> drawn = copies ? copies->lastCopy() : std::nullopt;
            if (!drawn) continue;
            row = copies->passOverRow(*drawn, row, insert.rows,
                                      [&](int next) { return translationOf(column, next); });
        }
        return DWG_OK;
    };
    for (int column = 0; column < insert.columns; ++column) {
        if (column > 0 && columnsCoincide && repeatsChangeNothing()) break;
        if (addsNothing()) break;
        if (!copies) {
            if (const int status = drawColumn(column)) return status;
            continue;
        }
        copies->beginGroup();
        const int status = drawColumn(column);
        // So do the columns that follow, moved so from the column just drawn.
        const std::optional<CopyPlace> drawn = copies->endGroup(translationOf(column, 0));
        if (status) return status;
        if (!drawn) continue;
        column = copies->passOverRow(*drawn, column, insert.columns,
                                     [&](int next) { return translationOf(next, 0); });
    }
    return DWG_OK;
}

DwgDimensionConverter::DwgDimensionConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_DIMENSION) {
    m_record.header.extrusion = toVec(source<KxDbDimension>().normal());
    setCommonProperties();
}

int DwgDimensionConverter::draw() {
    const auto& dimension = source<KxDbDimension>();
    const EntityBracket bracket(*m_view, m_record);
    const KxDbOpened<KxDbBlockTableRecord> block(dimension.dimBlockId(), KxDb::kForRead);
    if (!block) return DWG_OK;

    const Vec3& extrusion = m_record.header.extrusion;
    const Vec3 position = inEntitySpace(toVec(dimension.dimBlockPosition()), extrusion);
    const Mat4 moved = translationBy(position - toVec(block->origin()));
    const PixelTransform placement(*m_view, moved * objectToWorld(extrusion));
    const InheritedProperties inherited(*m_view);
    drawUnlessHidden(m_view, isHidden(m_view, *block), *block);
    return DWG_OK;
}
