/*
 * Turns engine records into database entities. dwg13EntAdd checks the drawing, addRecord opens the
 * target block, and dwg13EntWrite picks a writer by record type and then carries extended data
 * over; the id travels back up, with 0 for a record that was not written. Vertices depend on
 * bridgeData->pendingSequence, so the records of a polyline must arrive in order, from its head to
 * SEQEND.
 */
#include "viewengine/bridge/entities/writing/writers.h"

#include "database/include/color.h"
#include "database/include/viewport.h"
#include "viewengine/bridge/bridge_data.h"
#include "viewengine/bridge/entities/eed_transfer.h"
#include "viewengine/bridge/tables/linetypes.h"
#include "viewengine/model/allocation.h"

using namespace tarvos;

namespace {

using Pending = DwgBridgeData::PendingSequence;

// Needs dwg.ltypes13, which dwg13EntAdd checks before it writes. The reserved codes are settled
// first, because they are not looked up as table indices; both BYBLOCK codes give the same name.
std::string_view linetypeNameAt(const DwgRecord& dwg, int index) {
    if (index == DWG_LTYPE_BYLAYER) return "BYLAYER";
    if (index == DWG_LTYPE_BYBLOCK || index == DWG_LTYPE_BYBLOCK_OLD) return "BYBLOCK";
    const auto& linetypes = dwg.ltypes13->entries;
    // A plain linetype that was added to the drawing is only in the engine's own table.
    return linetypes.has(index) ? linetypes.nameAt(index) : dwg.linetypes.nameAt(index);
}

// The order of the tests decides when several flags are set: polyface wins over mesh, and mesh
// over 3D. With none of them the polyline is 2D.
Dwg13Writer* polylineWriter(int flags) {
    if (flags & DWG_PLINE_POLYFACE) return dwg13PolyFaceMeshWrite;
    if (flags & DWG_PLINE_MESH) return dwg13PolygonMeshWrite;
    return (flags & DWG_PLINE_3D) ? dwg13Polyline3dWrite : dwg13Polyline2dWrite;
}

Dwg13Writer* vertexWriter(Pending::Kind kind) {
    if (kind == Pending::kPolyFace) return dwg13PolyFaceVertexWrite;
    if (kind == Pending::kMesh) return dwg13MeshVertexWrite;
    return kind == Pending::kPolyline3d ? dwg13Vertex3dWrite : dwg13Vertex2dWrite;
}

// Types whose writer follows from the type alone. POLYLINE and VERTEX are settled in writerFor
// before this search, and a type found in neither place gets a null writer, which dwg13EntWrite
// answers with 0.
constexpr struct {
    int type;
    Dwg13Writer* write;
} kWriters[] = {
    {DWG_ENT_LINE, dwg13LineWrite},
    {DWG_ENT_POINT, dwg13PointWrite},
    {DWG_ENT_CIRCLE, dwg13CircleWrite},
    {DWG_ENT_SHAPE, dwg13ShapeWrite},
    {DWG_ENT_TEXT, dwg13TextWrite},
    {DWG_ENT_ARC, dwg13ArcWrite},
    {DWG_ENT_TRACE, dwg13TraceWrite},
    {DWG_ENT_SOLID, dwg13SolidWrite},
    {DWG_ENT_INSERT, dwg13InsertWrite},
    {DWG_ENT_ATTDEF, dwg13AttdefWrite},
    {DWG_ENT_ATTRIB, dwg13AttribWrite},
    {DWG_ENT_3DFACE, dwg13FaceWrite},
    {DWG_ENT_DIMENSION, dwg13DimWrite},
    {DWG_ENT_VIEWPORT, dwg13ViewportWrite},
    {DWG_ENT_FACE_RECORD, dwg13PolyFaceVertexWrite},
    {DWG_ENT_RAY, dwg13RayWrite},
    {DWG_ENT_XLINE, dwg13XlineWrite},
    {DWG_ENT_MLINE, dwg13MlineWrite},
    {DWG_ENT_MTEXT, dwg13MtextWrite},
    {DWG_ENT_ELLIPSE, dwg13EllipseWrite},
    {DWG_ENT_SPLINE, dwg13SplineWrite},
    {DWG_ENT_LEADER, dwg13LeaderWrite},
    {DWG_ENT_TOLERANCE, dwg13ToleranceWrite},
    {DWG_ENT_IMAGE, dwg13ImageWrite},
    {DWG_ENT_LWPLINE, dwg13LwplineWrite},
};

Dwg13Writer* writerFor(const DwgRecord& dwg, const DwgEntRecord& record) {
    const int type = record.header.type;
    if (type == DWG_ENT_POLYLINE) return polylineWriter(record.polyline.flags);
    // A vertex goes by the kind of the sequence it belongs to, not by anything in its own record.
    if (type == DWG_ENT_VERTEX) return vertexWriter(dwg.bridgeData->pendingSequence.kind);
    for (const auto& writer : kWriters) {
        if (writer.type == type) return writer.write;
    }
    return nullptr;
}

// Makes no entity, so the answer is a fixed id. The widths and the reference are cleared so that
// they do not reach the next sequence; the kind is left as it was.
DwgEntId endSequence(DwgBridgeData& data) {
    data.pendingSequence.startWidth = 0;
    data.pendingSequence.endWidth = 0;
    data.pendingReference = {};
    return DWG13_SEQEND_ID;
}

KxDbOpened<KxDbBlockTableRecord> openTarget(const DwgRecord& dwg, int block, bool inPaperSpace) {
    // An explicit block index wins; the paper space flag counts only for records of the entity
    // section.
    if (block != DWG_ENTITY_SECTION) return {blockIdAt(dwg, block), KxDb::kForWrite};
    return openBlock(dwg, inPaperSpace ? kPaperSpaceName : kModelSpaceName, KxDb::kForWrite);
}

/// The first VIEWPORT of a new drawing stands for the sheet. The database, which does not know
/// that, makes one more for the purpose.
void eraseDuplicateSheetViewport(DwgRecord& dwg, KxDbObjectId sheet) {
    const CurrentDatabase current(dwg.database);
    const auto paper = openBlock(dwg, kPaperSpaceName);
    if (!paper) return;

    forEachEntityId(*paper, [&](KxDbObjectId id) {
        KxDbOpened<KxDbViewport> viewport(id, KxDb::kForRead);
        // True ends the walk, so at most one viewport besides the sheet is erased. One that cannot
        // be upgraded or erased gives false, and the search goes on.
        if (!viewport || id == sheet) return false;
        return viewport->upgradeOpen() == Ozra::eOk && viewport->erase() == Ozra::eOk;
    });
}

DwgEntId addRecord(DwgRecord& dwg, int block, const DwgEntRecord& record) {
    auto target = openTarget(dwg, block, record.header.paperSpace == 1);
    if (!target) return 0;
    const DwgEntId id = dwg13EntWrite(&dwg, target.get(), &record);
    // Closed before the search for a duplicate, which opens the paper space block itself; that may
    // be the very block held for write here.
    target.close();
    if (record.header.type != DWG_ENT_VIEWPORT) return id;

    // The increment stands first in the condition, so it runs for each VIEWPORT record that gets
    // this far, whether or not the drawing is new and even when id is 0.
    const bool isSheet = dwg.bridgeArea.viewportsWritten++ == 0 && dwg.bridgeData->isNew;
    if (id != 0 && isSheet && record.header.paperSpace) {
        eraseDuplicateSheetViewport(dwg, objectIdOf(dwg, id));
    }
    return id;
}

}  // namespace

KxDbObjectId tarvos::blockIdAt(const DwgRecord& dwg, int index) {
    return dwg.blocks.has(index) ? objectIdOf(dwg, dwg.blocks[index].definition) : KxDbObjectId();
}

KxDbObjectId tarvos::textStyleIdAt(const DwgRecord& dwg, int index) {
    return findInTable(dwg.database->textStyleTableId(), dwg.textStyles.nameAt(index), true);
}

KxDbObjectId tarvos::dimStyleIdAt(const DwgRecord& dwg, int index) {
    return findInTable(dwg.database->dimStyleTableId(), dwg.dimStyles.nameAt(index));
}

void dwg13EntSetCommon(DwgRecord* dwg, KxDbEntity* entity, const DwgEntRecord* record) {
    const DwgEntHeader& header = record->header;
    KxCmColor colour(KxCmColor::kByLayer);
    // The sign is dropped: a colour of -3 is passed on as index 3.
    colour.setColorIndex(static_cast<uint16_t>(std::abs(header.colour)));
    entity->setColor(colour);

    const KxDbDatabase& database = *dwg->database;
    if (const auto layer =
            findInTable(database.layerTableId(), dwg->layers.nameAt(header.layer), true)) {
        entity->setLayer(layer);
    }
    if (const auto linetype =
            findInTable(database.linetypeTableId(), linetypeNameAt(*dwg, header.linetype), true)) {
        entity->setLinetype(linetype);
    }
    entity->setLinetypeScale(1);
}

DwgEntId dwg13EntWrite(DwgRecord* dwg, KxDbBlockTableRecord* block, const DwgEntRecord* record) {
    const int type = record->header.type;
    if (type == DWG_ENT_BLOCK) return DWG13_BLOCK_ID;
    if (type == DWG_ENT_ENDBLK) return DWG13_ENDBLK_ID;
    if (type == DWG_ENT_SEQEND) return endSequence(*dwg->bridgeData);

    Dwg13Writer* write = writerFor(*dwg, *record);
    const DwgEntId id = write ? write(dwg, block, record) : 0;
    // Viewports leave here because their own writer has already dealt with the view in their
    // extended data.
    if (id == 0 || type == DWG_ENT_VIEWPORT || record->header.eedSize == 0) return id;
    if (const auto entity = openToExtend<KxDbEntity>(objectIdOf(*dwg, id)))
        dwg13EntXDataWrite(dwg, record, entity.get());
    return id;
}

DwgEntId dwg13EntAdd(DwgRecord* dwg, int block, DwgEntRecord* record) {
    // Both pointers are dereferenced further down without another test.
    if (!dwg->database || !dwg->ltypes13) return 0;
    return unlessOutOfMemory(0, [&] { return addRecord(*dwg, block, *record); });
}
