// The engine's table records into a database.

#include <algorithm>

#include "database/include/color.h"
#include "database/include/dictionary.h"
#include "database/include/mline_style.h"
#include "database/include/symbol_tables.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/bridge/tables/linetypes.h"
#include "viewengine/bridge/tables/mline_styles.h"
#include "viewengine/bridge/tables/table_loading.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/tables/table_operations.h"

using namespace tarvos;

namespace {

constexpr uint16_t kPerspectiveMode = 0x01;

int answerId(DwgRecord* dwg, KxDbObjectId record, DwgEntId* id, int status) {
    if (id) *id = entityIdOf(*dwg, record);
    return status;
}

/// Makes a record, lets `fill` set it up and adds it. Answers 0, DWG_ERR_EXISTS or DWG_ERR_MEMORY.
template <class Record, class Fill>
int addNew(DwgRecord* dwg, KxDbObjectId tableId, const std::string& name, DwgEntId* id, Fill fill) {
    const KxDbOpened record(new Record);
    if (!name.empty() && record->setName(name.c_str()) != Ozra::eOk) return DWG_ERR_MEMORY;
    fill(*record);

    const KxDbOpened<KxDbSymbolTable> table(tableId, KxDb::kForWrite);
    if (!table) return DWG_ERR_MEMORY;
    const Ozra::ErrorStatus status = table->add(record.get());
    if (status == Ozra::eOk) return answerId(dwg, record->objectId(), id, DWG_OK);
    return status == Ozra::eDuplicateRecordName ? DWG_ERR_EXISTS : DWG_ERR_MEMORY;
}

/// The same, but a record of that name is filled anew, and answers DWG_ERR_EXISTS with its id.
template <class Record, class Fill>
int addOrUpdate(DwgRecord* dwg, KxDbObjectId tableId, const std::string& name, DwgEntId* id,
                Fill fill) {
    const KxDbOpened<Record> existing(findInTable(tableId, name), KxDb::kForWrite);
    if (!existing) return addNew<Record>(dwg, tableId, name, id, fill);
    fill(*existing);
    return answerId(dwg, existing->objectId(), id, DWG_ERR_EXISTS);
}

/// The database's twin of the linetype at an index, or the null id. Entities and layers of a
/// drawing with a database count linetypes in the bridge's table; the engine's only stands in
/// where that lacks the index.
KxDbObjectId linetypeAt(const DwgRecord& dwg, int index) {
    std::string_view name = dwg.ltypes13 ? dwg.ltypes13->entries.nameAt(index) : "";
    if (name.empty()) name = dwg.linetypes.nameAt(index);
    return findInTable(dwg.database->linetypeTableId(), name);
}

/// What the engine's table can hold of a linetype: its name and the lengths of its first dashes.
DwgLtype plainFormOf(const Ltype13& linetype) {
    DwgLtype plain;
    dwgLtypeReset(&plain);
    setText(plain.name, textOf(linetype.name));
    setText(plain.description, textOf(linetype.description));
    plain.dashCount = static_cast<int16_t>(std::clamp<int>(linetype.dashCount, 0, DWG_MAX_DASHES));
    plain.patternLength = linetype.patternLength;
    for (int i = 0; i < plain.dashCount; ++i) plain.dashes[i] = linetype.dashes[i].length;
    return plain;
}

/// Appends a linetype to the bridge's table and its plain form to the engine's, so that one
/// index names one linetype in both: the renderer finds the index in the engine's table and
/// the dashes in the bridge's.
int appendToBothTables(DwgRecord& dwg, const Ltype13& linetype) {
    const int before = dwg.ltypes13->entries.size();
    if (const int status = ltype13TableAppend(dwg.ltypes13, &linetype)) return status;
    if (dwg.ltypes13->entries.size() == before) return DWG_OK;  // BYLAYER or BYBLOCK

    const int status = appendRecord(dwg.linetypes, plainFormOf(linetype), nullptr);
    dwg.ltypeCache.resize(dwg.linetypes.size());
    return status;
}

KxDbObjectId styleOfDash(const KxDbDatabase& database, const Ltype13Dash& dash) {
    const KxDbObjectId table = database.textStyleTableId();
    if (!dash.isShapeFile) return findInTable(table, textOf(dash.styleName));

    KxDbObjectId found;
    forEachRecord<KxDbTextStyleTableRecord>(table, [&](const KxDbTextStyleTableRecord& style) {
        const char* file = nullptr;
        style.fileName(file);
        if (style.isShapeFile() && platform::equalNoCase(orEmpty(file), textOf(dash.styleName))) {
            found = style.objectId();
        }
        return !found.isNull();
    });
    return found;
}

void writeDash(const KxDbDatabase& database, const Ltype13Dash& dash, int index,
               KxDbLinetypeTableRecord& record) {
    record.setDashLengthAt(index, dash.length);
    if (!dash.hasStyle) return;
    if (dash.isShapeFile) {
        record.setShapeNumberAt(index, static_cast<uint8_t>(dash.text[0]));
    } else {
        record.setTextAt(index, terminated(dash.text).c_str());
    }

    const KxDbObjectId style = styleOfDash(database, dash);
    if (!style) return;
    record.setShapeStyleAt(index, style);
    record.setShapeOffsetAt(index, {dash.offset.x, dash.offset.y});
    record.setShapeScaleAt(index, dash.scale);
    record.setShapeRotationAt(index, dash.rotation);
}

int addLinetype(DwgRecord* dwg, const Ltype13& linetype, DwgEntId* id) {
    constexpr int kMaxDashes = 127;
    const auto fill = [&](KxDbLinetypeTableRecord& record) {
        record.setNumDashes(std::min(linetype.dashCount, kMaxDashes));
        record.setPatternLength(linetype.patternLength);
        record.setAsciiDescription(terminated(linetype.description).c_str());
        for (int i = 0; i < record.numDashes(); ++i)
            writeDash(*dwg->database, linetype.dashes[i], i, record);
    };
    return addNew<KxDbLinetypeTableRecord>(dwg, dwg->database->linetypeTableId(),
                                           terminated(linetype.name), id, fill);
}

void writeView(const DwgViewBlock& view, KxDbAbstractViewTableRecord& record) {
    record.setHeight(view.height);
    record.setWidth(view.width);
    record.setCenterPoint(toPoint(view.centre));
    record.setTarget(toPoint(view.target));
    record.setViewDirection(toVector(view.direction));
    record.setViewTwist(view.twist);
    record.setLensLength(view.lensLength);
    record.setFrontClipDistance(view.frontClip);
    record.setBackClipDistance(view.backClip);
    record.setPerspectiveEnabled(view.mode & kPerspectiveMode);
    record.setFrontClipEnabled(false);
    record.setBackClipEnabled(false);
    record.setFrontClipAtEye(false);
}

void writeVPort(const DwgVPort& port, KxDbViewportTableRecord& record) {
    writeView(port.view, record);
    record.setLowerLeftCorner({port.corners.x0, port.corners.y0});
    record.setUpperRightCorner({port.corners.x1, port.corners.y1});
    record.setUcsFollowMode(false);
    record.setCircleSides(port.circleZoom);
    record.setFastZoomsEnabled(port.fastZoom);
    record.setIconEnabled(port.ucsIcon);
    record.setIconAtOrigin(true);
    record.setGridEnabled(port.grid.on);
    record.setGridIncrements(toPoint(port.grid.spacing));
    record.setSnapEnabled(port.snap.on);
    record.setIsometricSnapEnabled(port.snap.style);
    record.setSnapPair(static_cast<int16_t>(port.snap.isopair));
    record.setSnapAngle(port.snap.rotation);
    record.setSnapBase(toPoint(port.snap.base));
    record.setSnapIncrements(toPoint(port.snap.spacing));
}

void writeDimstyle(const DwgDimstyle& style, KxDbDimStyleTableRecord& record) {
#define WRITE_NUMBER(field, setter, ...) record.setter(style.field);
#define WRITE_TEXT(field, getter, setter, ...) record.setter(terminated(style.field).c_str());
#define WRITE_COLOUR(field, setter, ...) record.setter(KxCmColor(style.field));
    TARVOS_DIMSTYLE_BYTES(WRITE_NUMBER)
    KXDB_DIM_REALS(WRITE_NUMBER)
    KXDB_DIM_TEXTS(WRITE_TEXT)
    KXDB_DIM_COLORS(WRITE_COLOUR)
#undef WRITE_NUMBER
#undef WRITE_TEXT
#undef WRITE_COLOUR
}

void writeMlineStyle(const DwgRecord& dwg, const MlineStyle& style, KxDbMlineStyle& object) {
    object.initMlineStyle();
    object.setName(terminated(style.name).c_str());
    object.setShowMiters(style.showMiters);
    object.setFilled(style.isFilled);
    if (style.isFilled) object.setFillColor(style.fillColour);
    object.setStartSquareCap(style.startCaps & MLINE_CAP_SQUARE);
    object.setStartRoundCap(style.startCaps & MLINE_CAP_ROUND);
    object.setStartInnerArcs(style.startCaps & MLINE_CAP_INNER_ARCS);
    object.setStartAngle(style.startAngle);
    object.setEndSquareCap(style.endCaps & MLINE_CAP_SQUARE);
    object.setEndRoundCap(style.endCaps & MLINE_CAP_ROUND);
    object.setEndInnerArcs(style.endCaps & MLINE_CAP_INNER_ARCS);
    object.setEndAngle(style.endAngle);

    for (const MlineElement& element : std::span(style.elements, style.elementCount)) {
        int index = 0;
        const KxCmColor colour(static_cast<uint16_t>(element.colour));
        object.addElement(index, element.offset, colour, linetypeAt(dwg, element.linetype));
    }
}

std::string blockNameOf(const DwgBlockBegin& begin) {
    return terminated(begin.name[0] ? begin.name : begin.storedName);
}

void writeBlock(const DwgBlockBegin& begin, KxDbBlockTableRecord& record) {
    record.setOrigin(toPoint(begin.base));
    if (!(begin.flags & DWG_BLOCK_XREF)) return;
    record.setIsFromExternalReference(true);
    record.setPathName(terminated(begin.xrefPath).c_str());
}

}  // namespace

int dwg13LayerAdd(DwgRecord* dwg, const DwgLayer* layer, DwgEntId* id) {
    const KxDbObjectId table = dwg->database->layerTableId();
    if (textOf(layer->name) == "0") return answerId(dwg, findInTable(table, "0"), id, DWG_OK);

    const KxDbObjectId linetype = linetypeAt(*dwg, layer->linetype);
    const auto fill = [&](KxDbLayerTableRecord& record) {
        record.setIsFrozen(layer->flags & DWG_LAYER_FROZEN);
        record.setVPDFLT(layer->flags & DWG_LAYER_FROZEN_IN_NEW_VIEWPORTS);
        record.setIsLocked(layer->flags & DWG_LAYER_LOCKED);
        record.setIsOff(layer->colour < 0);
        record.setColor(KxCmColor(static_cast<uint16_t>(std::abs(layer->colour))));
        if (linetype) record.setLinetypeObjectId(linetype);
    };
    return addOrUpdate<KxDbLayerTableRecord>(dwg, table, terminated(layer->name), id, fill);
}

int dwg13LtypeAdd(DwgRecord* dwg, const DwgLtype* record, DwgEntId* id) {
    Ltype13* linetype = nullptr;
    if (!Ltype12ToLtype13(record, &linetype)) return DWG_ERR_MEMORY;
    int status = addLinetype(dwg, *linetype, id);
    // The engine's table takes the record next, at the index that this gives in the bridge's.
    const std::string_view name = textOf(record->name);
    const bool bothTablesTakeIt =
        dwg->ltypes13 && dwg->ltypes13->entries.find(name) < 0 && dwg->linetypes.find(name) < 0;
    if (bothTablesTakeIt && ltype13TableAppend(dwg->ltypes13, linetype) != DWG_OK)
        status = DWG_ERR_MEMORY;
    dwg13LtypeDelete(&linetype);
    return status;
}

int dwg13Ltype13Add(DwgRecord* dwg, Ltype13** linetype, DwgEntId* id) {
    if (!dwg->database || !dwg->ltypes13) return DWG_ERR_ARGUMENT;
    const int status = addLinetype(dwg, **linetype, id);
    if (const int appended = appendToBothTables(*dwg, **linetype)) return appended;
    return status == DWG_ERR_EXISTS ? DWG_ERR_EXISTS : DWG_OK;
}

int dwg13TstyleAdd(DwgRecord* dwg, const DwgTstyle* style, DwgEntId* id) {
    const auto fill = [&](KxDbTextStyleTableRecord& record) {
        record.setBigFontFileName(terminated(style->bigFont).c_str());
        record.setFileName(terminated(style->font).c_str());
        record.setPriorSize(style->lastHeight);
        record.setFlagBits(style->generation);
        record.setObliquingAngle(style->oblique);
        record.setXScale(style->widthFactor);
        record.setTextSize(style->height);
        record.setIsVertical(style->flags & DWG_TSTYLE_VERTICAL);
        record.setIsShapeFile(style->flags & DWG_TSTYLE_SHAPE_FILE);
    };
    return addOrUpdate<KxDbTextStyleTableRecord>(dwg, dwg->database->textStyleTableId(),
                                                 terminated(style->name), id, fill);
}

int dwg13ViewAdd(DwgRecord* dwg, const DwgView* view, DwgEntId* id) {
    const auto fill = [&](KxDbViewTableRecord& record) {
        writeView(view->view, record);
        record.setIsPaperspaceView(view->flags & DWG_VIEW_PAPER_SPACE);
    };
    return addNew<KxDbViewTableRecord>(dwg, dwg->database->viewTableId(), terminated(view->name),
                                       id, fill);
}

int dwg13UcsAdd(DwgRecord* dwg, const DwgUcs* ucs, DwgEntId* id) {
    const auto fill = [&](KxDbUCSTableRecord& record) {
        record.setOrigin(toPoint(ucs->origin));
        record.setXAxis(toVector(ucs->xAxis));
        record.setYAxis(toVector(ucs->yAxis));
    };
    return addNew<KxDbUCSTableRecord>(dwg, dwg->database->ucsTableId(), terminated(ucs->name), id,
                                      fill);
}

int dwg13VPortAdd(DwgRecord* dwg, const DwgVPort* port, DwgEntId* id) {
    const std::string name = terminated(port->name);
    if (name.empty()) return DWG_ERR_MEMORY;
    const KxDbObjectId table = dwg->database->viewportTableId();
    const auto fill = [&](KxDbViewportTableRecord& record) { writeVPort(*port, record); };
    if (dwg->vports.size() > 0) return addNew<KxDbViewportTableRecord>(dwg, table, name, id, fill);

    // The first takes the place of the one that every new database has.
    const KxDbOpened<KxDbViewportTableRecord> active(findInTable(table, "*ACTIVE"),
                                                     KxDb::kForWrite);
    if (!active) return DWG_ERR_MEMORY;
    active->setName(name.c_str());
    fill(*active);
    return DWG_OK;
}

int dwg13DimstyleAdd(DwgRecord* dwg, const DwgDimstyle* style, DwgEntId* id) {
    const KxDbObjectId textStyle = findInTable(dwg->database->textStyleTableId(), "STANDARD");
    if (!textStyle) return DWG_ERR_MEMORY;

    const auto fill = [&](KxDbDimStyleTableRecord& record) {
        writeDimstyle(*style, record);
        record.setDimtxsty(textStyle);
    };
    const int status = addOrUpdate<KxDbDimStyleTableRecord>(dwg, dwg->database->dimStyleTableId(),
                                                            terminated(style->name), id, fill);
    return status == DWG_ERR_EXISTS ? DWG_OK : status;
}

int dwg13AppidAdd(DwgRecord* dwg, const DwgAppid* application, DwgEntId* id) {
    return addNew<KxDbRegAppTableRecord>(dwg, dwg->database->regAppTableId(),
                                         terminated(application->name), id,
                                         [](KxDbRegAppTableRecord&) {});
}

int dwg13MlineStyleAdd(DwgRecord* dwg, MlineStyle** style, int* index) {
    if (!dwg->database) return DWG_FAILED;
    const CurrentDatabase current(dwg->database);
    const KxDbOpened<KxDbDictionary> styles(dwg->database->mLStyleDictionaryId(), KxDb::kForWrite);
    if (!styles) return DWG_FAILED;

    const KxDbOpened object(new KxDbMlineStyle);
    writeMlineStyle(*dwg, **style, *object);
    KxDbObjectId id;
    styles->setAt(terminated((*style)->name).c_str(), object.get(), id);

    if (!dwg->mlineStyles) dwg->mlineStyles = new MlineStyleTable{dwg, {}};
    const int status = mlineTableAppend(dwg->mlineStyles, *style);
    if (index) *index = dwg13MlineStyleCount(dwg) - 1;
    return status;
}

int32_t dwg13BlockAdd(DwgRecord* dwg, const DwgEntRecord* blockEntity) {
    const std::string name = blockNameOf(blockEntity->block);
    if (platform::equalNoCase(name, kModelSpaceName) ||
        platform::equalNoCase(name, kPaperSpaceName)) {
        return DWG_FAILED;
    }

    DwgEntId id = 0;
    const auto fill = [&](KxDbBlockTableRecord& record) { writeBlock(blockEntity->block, record); };
    const int status =
        addNew<KxDbBlockTableRecord>(dwg, dwg->database->blockTableId(), name, &id, fill);
    if (status == DWG_OK) return static_cast<int32_t>(id);
    return status == DWG_ERR_EXISTS ? DWG_ERR_EXISTS : DWG_FAILED;
}

int dwg13BlockCreate(DwgRecord* dwg, int block, const DwgEntRecord* blockEntity) {
    if (!dwg->blocks.has(block)) return DWG_FAILED;
    const KxDbOpened<KxDbBlockTableRecord> record(objectIdOf(*dwg, dwg->blocks[block].definition),
                                                  KxDb::kForWrite);
    if (!record) return DWG_FAILED;
    record->setName(blockNameOf(blockEntity->block).c_str());
    writeBlock(blockEntity->block, *record);
    return DWG_OK;
}
