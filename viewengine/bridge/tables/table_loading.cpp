#include "viewengine/bridge/tables/table_loading.h"

#include "database/include/color.h"
#include "database/include/dictionary.h"
#include "database/include/mline_style.h"
#include "database/include/symbol_tables.h"
#include "database/include/viewport.h"
#include "viewengine/bridge/bridge_data.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/bridge/tables/linetypes.h"
#include "viewengine/bridge/tables/mline_styles.h"
#include "viewengine/bridge/tables/table_indexes.h"
#include "viewengine/include/shape_fonts.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/tables/table_defaults.h"
#include "viewengine/model/tables/table_operations.h"

using namespace tarvos;

namespace {

constexpr uint8_t kDependentFlag = 0x10;

/// Appends a record unless its name is there.
template <class T>
int enter(SymbolTable<T>& table, const T& record) {
    return addRecord(table, record, nullptr) == DWG_ERR_MEMORY ? DWG_ERR_MEMORY : DWG_OK;
}

/// Calls `load(drawing, record)` for the records of one of the database's tables.
template <class Record>
int loadTable(DwgRecord* dwg, KxDbObjectId (KxDbDatabase::*table)() const,
              int (*load)(DwgRecord&, const Record&)) {
    if (!dwg || !dwg->database) return DWG_FAILED;
    return forEachRecord<Record>((dwg->database->*table)(),
                                 [&](const Record& record) { return load(*dwg, record); });
}

int loadBlock(DwgRecord& dwg, const KxDbBlockTableRecord& record) {
    constexpr Vec3 kFar{DWG_UNSET_EXTENT, DWG_UNSET_EXTENT, DWG_UNSET_EXTENT};
    DwgBlockEntry block{};
    setText(block.name, nameOf(record));
    block.extents = {kFar, kFar * -1};
    block.depth = -1;
    block.definition = entityIdOf(dwg, record.objectId());
    return enter(dwg.blocks, block);
}

void readDashStyle(const DwgRecord& dwg, KxDbObjectId id, Ltype13Dash& dash) {
    const KxDbOpened<KxDbTextStyleTableRecord> style(id, KxDb::kForRead);
    if (!style) return;
    dash.hasStyle = 1;
    dash.isShapeFile = style->isShapeFile();
    if (dash.isShapeFile) {
        setText(dash.styleName, copiedText([&](char*& name) { style->fileName(name); }));
    } else {
        setText(dash.styleName, nameOf(*style));
        dash.styleIndex = static_cast<int16_t>(dwg.textStyles.find(dash.styleName));
    }
}

Ltype13Dash readDash(const DwgRecord& dwg, const KxDbLinetypeTableRecord& record, int index) {
    Ltype13Dash dash{};
    dwg13DashReset(&dash);
    dash.length = record.dashLengthAt(index);
    if (!record.shapeStyleAt(index)) return dash;

    readDashStyle(dwg, record.shapeStyleAt(index), dash);
    if (const char* text = nullptr; record.textAt(index, text) == Ozra::eOk && text) {
        setText(dash.text, text);
    } else {
        dash.text[0] = static_cast<char>(record.shapeNumberAt(index));
    }
    dash.offset = toVec(record.shapeOffsetAt(index));
    dash.scale = record.shapeScaleAt(index);
    dash.rotation = record.shapeRotationAt(index);
    return dash;
}

int loadLinetype(DwgRecord& dwg, const KxDbLinetypeTableRecord& record) {
    const std::string name = nameOf(record);
    if (platform::equalNoCase(name, "BYBLOCK") || platform::equalNoCase(name, "BYLAYER"))
        return DWG_OK;

    DwgLtype plain;
    dwgLtypeReset(&plain);
    setText(plain.name, name);
    setText(plain.description, "");
    plain.dashCount = static_cast<int16_t>(std::min<int>(record.numDashes(), DWG_MAX_DASHES));
    plain.patternLength = record.patternLength();

    ScopedLinetype full;
    ltype13InitWith(&full, &dwg, name.c_str(), "", plain.patternLength);
    for (int i = 0; i < record.numDashes(); ++i) {
        const Ltype13Dash dash = readDash(dwg, record, i);
        if (i < plain.dashCount) plain.dashes[i] = dash.length;
        if (const int status = ltype13DashAppend(&full, &dash)) return status;
    }
    if (const int status = enter(dwg.linetypes, plain)) return status;
    return ltype13TableAppend(dwg.ltypes13, &full);
}

int loadLayer(DwgRecord& dwg, const KxDbLayerTableRecord& record) {
    DwgLayer layer;
    dwgLayerReset(&layer);
    setText(layer.name, nameOf(record));
    if (record.isFrozen()) layer.flags |= DWG_LAYER_FROZEN;
    if (record.isLocked()) layer.flags |= DWG_LAYER_LOCKED;
    layer.colour = static_cast<int16_t>(record.color().colorIndex());
    if (record.isOff() && layer.colour > 0) layer.colour = static_cast<int16_t>(-layer.colour);
    if (const std::string linetype = nameOfRecord(record.linetypeObjectId()); !linetype.empty()) {
        int index = -1;
        dwgLtypeFind(&dwg, linetype.c_str(), &index);
        layer.linetype = static_cast<uint16_t>(index);
    }

    const bool replacesDefault = textOf(layer.name) == "0" && dwg.layers.find("0") == 0;
    return replacesDefault ? dwgLayerReplace(&dwg, 0, &layer) : enter(dwg.layers, layer);
}

DwgViewBlock readView(const KxDbAbstractViewTableRecord& record) {
    DwgViewBlock view{
        .height = record.height(),
        .width = record.width(),
        .centre = toVec(record.centerPoint()),
        .target = toVec(record.target()),
        .direction = toVec(record.viewDirection()),
        .lensLength = record.lensLength(),
        .twist = record.viewTwist(),
        .frontClip = record.frontClipDistance(),
        .backClip = record.backClipDistance(),
        .mode = static_cast<uint16_t>(record.perspectiveEnabled() != 0 ? 1 : 0),
    };
    ensureDirection(view);
    return view;
}

int loadView(DwgRecord& dwg, const KxDbViewTableRecord& record) {
    DwgView view{};
    setText(view.name, nameOf(record));
    if (record.isPaperspaceView()) view.flags = DWG_VIEW_PAPER_SPACE;
    view.view = readView(record);
    return appendRecord(dwg.views, view, nullptr);
}

int loadUcs(DwgRecord& dwg, const KxDbUCSTableRecord& record) {
    DwgUcs ucs{};
    setText(ucs.name, nameOf(record));
    ucs.origin = toVec(record.origin());
    ucs.xAxis = toVec(record.xAxis());
    ucs.yAxis = toVec(record.yAxis());
    return appendRecord(dwg.ucsTable, ucs, nullptr);
}

int loadVPort(DwgRecord& dwg, const KxDbViewportTableRecord& record) {
    DwgVPort port;
    dwgVPortReset(&port);
    setText(port.name, nameOf(record));
    const KxGePoint2d lowerLeft = record.lowerLeftCorner();
    const KxGePoint2d upperRight = record.upperRightCorner();
    port.corners = {lowerLeft.x, lowerLeft.y, upperRight.x, upperRight.y};
    port.view = readView(record);
    port.ucsIcon = record.iconEnabled();
    port.circleZoom = record.circleSides();
    port.fastZoom = record.fastZoomsEnabled();
    port.snap = {
        .on = record.snapEnabled(),
        .style = record.isometricSnapEnabled(),
        .isopair = static_cast<uint16_t>(record.snapPair()),
        .rotation = record.snapAngle(),
        .base = toVec(record.snapBase()),
        .spacing = toVec(record.snapIncrements()),
    };
    port.grid = {record.gridEnabled(), toVec(record.gridIncrements())};
    return appendRecord(dwg.vports, port, nullptr);
}

int loadAppid(DwgRecord& dwg, const KxDbRegAppTableRecord& record) {
    DwgAppid application{};
    setText(application.name, nameOf(record));
    if (record.isDependent()) application.flags = kDependentFlag;
    return enter(dwg.appids, application);
}

int loadDimstyle(DwgRecord& dwg, const KxDbDimStyleTableRecord& record) {
    DwgDimstyle style{};
    setText(style.name, nameOf(record));
#define LOAD_NUMBER(field, ...) style.field = static_cast<decltype(style.field)>(record.field());
#define LOAD_TEXT(field, getter, ...) \
    setText(style.field, copiedText([&](char*& text) { record.getter(text); }));
#define LOAD_COLOUR(field, ...) style.field = record.field().colorIndex();
    KXDB_DIM_REALS(LOAD_NUMBER)
    TARVOS_DIMSTYLE_BYTES(LOAD_NUMBER)
    KXDB_DIM_TEXTS(LOAD_TEXT)
    KXDB_DIM_COLORS(LOAD_COLOUR)
#undef LOAD_NUMBER
#undef LOAD_TEXT
#undef LOAD_COLOUR
    return appendRecord(dwg.dimStyles, style, nullptr);
}

int capsOf(bool square, bool round, bool innerArcs) {
    return (square ? MLINE_CAP_SQUARE : 0) | (round ? MLINE_CAP_ROUND : 0) |
           (innerArcs ? MLINE_CAP_INNER_ARCS : 0);
}

int loadMlineStyle(DwgRecord& dwg, const KxDbMlineStyle& source) {
    ScopedMlineStyle style;
    mlineStyleInitWith(
        &style, &dwg, source.name(), source.showMiters(),
        capsOf(source.startSquareCap(), source.startRoundCap(), source.startInnerArcs()),
        capsOf(source.endSquareCap(), source.endRoundCap(), source.endInnerArcs()),
        source.startAngle(), source.endAngle());
    if (source.filled()) mlineStyleSetFill(&style, source.fillColor());

    for (int i = 0; i < source.numElements(); ++i) {
        double offset = 0;
        KxCmColor colour;
        KxDbObjectId linetypeId;
        source.getElementAt(i, offset, colour, linetypeId);
        int linetype = 0;
        dwg13LtypeIndexById(&dwg, linetypeId, &linetype);
        if (const int status =
                mlineStyleElementAddValues(&style, offset, colour.colorIndex(), linetype)) {
            return status;
        }
    }
    return mlineTableAppend(dwg.mlineStyles, &style);
}

/// Shape files have no names, and are told apart by their files.
int findTwin(const SymbolTable<DwgTstyle>& table, const DwgTstyle& style) {
    if (style.name[0]) return table.find(textOf(style.name));
    const auto twin = std::ranges::find_if(table, [&](const DwgTstyle& other) {
        return !other.name[0] && platform::equalNoCase(textOf(other.font), textOf(style.font));
    });
    return twin == table.end() ? -1 : static_cast<int>(twin - table.begin());
}

int loadTextStyle(DwgRecord& dwg, const KxDbTextStyleTableRecord& record) {
    DwgTstyle style;
    dwgTstyleReset(&style);
    setText(style.name, nameOf(record));
    if (const char* file = nullptr; record.fileName(file) == Ozra::eOk && file)
        setText(style.font, file);
    if (const char* file = nullptr; record.bigFontFileName(file) == Ozra::eOk && file) {
        setText(style.bigFont, file);
    }
    if (record.isShapeFile()) style.flags |= DWG_TSTYLE_SHAPE_FILE;
    if (record.isVertical()) style.flags |= DWG_TSTYLE_VERTICAL;
    style.generation = record.flagBits();
    style.height = record.textSize();
    style.widthFactor = record.xScale();
    style.oblique = record.obliquingAngle();
    style.lastHeight = record.priorSize();

    const int twin = findTwin(dwg.textStyles, style);
    return twin >= 0 ? dwgTstyleReplace(&dwg, twin, &style)
                     : appendRecord(dwg.textStyles, style, nullptr);
}

}  // namespace

int dwg13TablesLoad(DwgRecord* dwg) {
    // Layers and multiline styles name linetypes, which therefore come before them.
    for (const auto load :
         {dwg13BlockTableLoad, dwg13LtypeTableLoad, dwg13LayerTableLoad, dwg13ViewTableLoad,
          dwg13UcsTableLoad, dwg13VPortTableLoad, dwg13PSpaceVPortLoad, dwg13AppidTableLoad,
          dwg13MlineStyleTableLoad, dwg13DimstyleTableLoad}) {
        if (const int status = load(dwg)) return status;
    }
    return DWG_OK;
}

int dwg13BlockTableLoad(DwgRecord* dwg) {
    return loadTable(dwg, &KxDbDatabase::blockTableId, loadBlock);
}

int dwg13LtypeTableLoad(DwgRecord* dwg) {
    if (!dwg->database) return DWG_FAILED;
    if (!dwg->ltypes13) dwg->ltypes13 = new Ltype13Table;
    ltype13TableInit(dwg->ltypes13, dwg);
    dwg->bridgeData->linetypes.clear();
    const int status = loadTable(dwg, &KxDbDatabase::linetypeTableId, loadLinetype);
    dwg->ltypeCache.resize(dwg->linetypes.size());
    return status;
}

int dwg13LayerTableLoad(DwgRecord* dwg) {
    return loadTable(dwg, &KxDbDatabase::layerTableId, loadLayer);
}

int dwg13ViewTableLoad(DwgRecord* dwg) {
    return loadTable(dwg, &KxDbDatabase::viewTableId, loadView);
}

int dwg13UcsTableLoad(DwgRecord* dwg) {
    return loadTable(dwg, &KxDbDatabase::ucsTableId, loadUcs);
}

int dwg13VPortTableLoad(DwgRecord* dwg) {
    return loadTable(dwg, &KxDbDatabase::viewportTableId, loadVPort);
}

int dwg13AppidTableLoad(DwgRecord* dwg) {
    return loadTable(dwg, &KxDbDatabase::regAppTableId, loadAppid);
}

int dwg13DimstyleTableLoad(DwgRecord* dwg) {
    return loadTable(dwg, &KxDbDatabase::dimStyleTableId, loadDimstyle);
}

int dwg13PSpaceVPortLoad(DwgRecord* dwg) {
    const auto paper = openBlock(*dwg, kPaperSpaceName);
    if (!paper) return DWG_FAILED;

    // A record that was not made from the template lacks the placeholder.
    auto& table = dwg->paperVports;
    if (table.size() == 0 && table.append({}) < 0) return DWG_ERR_MEMORY;
    const int first = table.size();
    const int status = forEachEntityId(*paper, [&](KxDbObjectId id) {
        if (!KxDbOpened<KxDbViewport>(id, KxDb::kForRead)) return DWG_OK;
        DwgPSpaceVPort record{};
        record.entity = entityIdOf(*dwg, id);
        return table.append(record) < 0 ? DWG_ERR_MEMORY : DWG_OK;
    });
    for (int i = first; i + 1 < table.size(); ++i)
        table[i].link = static_cast<uint16_t>(i - first + 1);
    return status != DWG_OK ? status : dwg13FixupHasPspace(dwg);
}

int dwg13MlineStyleTableLoad(DwgRecord* dwg) {
    if (!dwg->database) return DWG_FAILED;
    if (!dwg->mlineStyles) dwg->mlineStyles = new MlineStyleTable;
    mlineTableInit(dwg->mlineStyles, dwg);

    const KxDbOpened<KxDbDictionary> styles(dwg->database->mLStyleDictionaryId(), KxDb::kForRead);
    if (!styles) return DWG_FAILED;
    for (const std::unique_ptr<KxDbDictionaryIterator> walk(styles->newIterator()); !walk->done();
         walk->next()) {
        const KxDbOpened<KxDbMlineStyle> style(walk->objectId(), KxDb::kForRead);
        if (!style) continue;
        if (const int status = loadMlineStyle(*dwg, *style)) return status;
    }
    return DWG_OK;
}

int dwg13ShxLoad(DwgRecord* dwg, const char* searchPath, FileMissingHandler handler) {
    // A style that is replaced would forget the font that it holds.
    dwgTstyleFreeFonts(dwg);
    if (const int status = loadTable(dwg, &KxDbDatabase::textStyleTableId, loadTextStyle))
        return status;
    return dwgTstyleLoadFonts(dwg, searchPath, handler);
}
