// The walk that draws a drawing with a database: from a view to its blocks, to their entities, to
// the converter of each.

#include "viewengine/bridge/views/block_drawing.h"

#include <chrono>

#include "database/include/block_reference.h"
#include "database/include/line.h"
#include "database/include/minsert_block.h"
#include "database/include/read_peek.h"
#include "database/include/viewport.h"
#include "viewengine/bridge/bridge_data.h"
#include "viewengine/bridge/bridge_state.h"
#include "viewengine/bridge/converters/converter.h"
#include "viewengine/bridge/converters/plain_line.h"
#include "viewengine/bridge/converters/polyline_converters.h"
#include "viewengine/bridge/converters/raster_image_converter.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/bridge/tables/table_indexes.h"
#include "viewengine/bridge/views/draw_order.h"
#include "viewengine/include/bridge.h"
#include "viewengine/include/header_variables.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/render/drawing/render_globals.h"
#include "viewengine/render/scoped_value.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

constexpr unsigned kEntitiesPerPoll = 64;
constexpr unsigned kEntitiesPerFlush = 2048;
/// Showing the picture as it stands copies all of it to the window, so while it grows it is shown
/// at most this often.
constexpr std::chrono::milliseconds kProgressInterval{100};
constexpr int16_t kNoColourYet = -8888;
/// The engine kind of every converter but a block reference's.
constexpr int kNoEngineKind = -1;

/// The classes that the walk treats in a way of their own.
enum class EntityKind { Ordinary, Viewport, BlockReference, Hatch, Modelled };

EntityKind kindOf(const KxRxClass* type) {
    // Most entities of a drawing are lines, which need no look at the class's name.
    if (type == KxDbLine::desc()) return EntityKind::Ordinary;
    if (type == KxDbViewport::desc()) return EntityKind::Viewport;
    if (type == KxDbBlockReference::desc() || type == KxDbMInsertBlock::desc())
        return EntityKind::BlockReference;

    const std::string_view name = type->name();
    if (name == "KxDbHatch") return EntityKind::Hatch;
    const bool isModelled = name == "KxDb3dSolid" || name == "KxDbRegion" || name == "KxDbBody";
    return isModelled ? EntityKind::Modelled : EntityKind::Ordinary;
}

bool isAtLayoutLevel(const ViewRecord& view) {
    return drawingOf(view)->curBlock == DWG_ENTITY_SECTION;
}

void useLayer(ViewRecord& view, int index) {
    if (index == view.state.layerIndex) return;
    view.state.layerIndex = index;
    const auto& layers = drawingOf(view)->layers;
    if (layers.has(index)) view.state.layer = layers[index];
}

/// Negative for the colour of a layer that is off.
int resolvedColour(const ViewRecord& view, int colour) {
    if (colour == DWG_COLOUR_BYLAYER) return view.state.layer.colour;
    if (colour != DWG_COLOUR_BYBLOCK) return std::abs(colour);
    return isAtLayoutLevel(view) ? int{DWG_COLOUR_WHITE} : view.state.byBlockColour;
}

void useColour(ViewRecord& view, int colour) {
    if (colour == view.state.colour) return;
    view.dev->ops.setColor(view.dev, colour);
    view.state.colour = static_cast<int16_t>(colour);
}

void useLinetype(ViewRecord& view, int linetype) {
    ViewRenderState& state = view.state;
    if (linetype == DWG_LTYPE_BYLAYER) {
        state.devicePattern = state.layer.linetype;
    } else {
        state.devicePattern = linetype == DWG_LTYPE_BYBLOCK ? state.byBlockLinetype : linetype;
    }
}

bool isFilteredOut(DwgRecord& dwg, EntityKind kind, int layer, bool paperSpace) {
    if (kind == EntityKind::Viewport || kind == EntityKind::BlockReference) return false;
    return !(paperSpace ? passesSheetLayerFilter(dwg, layer) : passesLayerFilter(dwg, layer));
}

void prepareToDraw(ViewRecord& view, const DwgEntHeader& header, int engineKind) {
    useLayer(view, header.layer);
    const int colour = std::abs(resolvedColour(view, header.colour));
    if (engineKind == DWG_ENT_INSERT) view.state.byBlockColour = static_cast<int16_t>(colour);
    useColour(view, colour);
    useLinetype(view, header.linetype);

    DevRecord* dev = view.dev;
    if (dev->lastEntityType != DWG_ENT_INSERT) dev->lastEntityType = header.type;
    dev->map.entityToWorld = view.map->entityToWorld;
    dev->ops.setUserHandle(dev, drawingOf(view)->bridgeArea.topLevelEntity);
}

int noteAbort(int answer) {
    if (answer != DWG_OK) bridgeState().abortAnswer = answer;
    return answer;
}

bool isTimeToShowProgress() {
    const auto now = std::chrono::steady_clock::now();
    auto& shown = bridgeState().progressShown;
    if (now - shown < kProgressInterval) return false;
    shown = now;
    return true;
}

/// Drawing a solid takes so long that the user is heard after each.
int askAfterSolid(DevRecord* dev, ViewAbortHandler handler) {
    dev->ops.end(dev);
    const int answer = handler();
    dev->ops.begin(dev);
    return noteAbort(answer);
}

/// Holds a reference to a raster image's converter for the length of one draw.
class CountedRasterConverter {
public:
    explicit CountedRasterConverter(DwgRasterImageConverter* converter) : m_converter(converter) {
        if (m_converter) m_converter->addRef();
    }
    ~CountedRasterConverter() {
        if (m_converter) m_converter->release();
    }
    CountedRasterConverter(const CountedRasterConverter&) = delete;
    CountedRasterConverter& operator=(const CountedRasterConverter&) = delete;

private:
    DwgRasterImageConverter* m_converter;
};

/// A picture draws its plain LINEs through one plain line, and converts its other LINEs with one
/// converter, which it makes for the first of them and gives each in turn, so that a LINE costs no
/// converter of its own. Other classes get one each. It also keeps what every entity of the
/// picture would look up alike.
class PictureConverters {
public:
    /// Null while the line converter is drawing one already, or when memory fails.
    DwgLineConverter* lineConverter(ViewRecord& view, KxDbEntity* line) {
        if (m_isLineConverterOut) return nullptr;
        if (m_lineConverter) {
            m_lineConverter->convertAnother(&view, line);
        } else {
            m_lineConverter = unlessOutOfMemory(
                nullptr, [&] { return std::make_unique<DwgLineConverter>(&view, line); });
            if (!m_lineConverter) return nullptr;
        }
        m_isLineConverterOut = true;
        return m_lineConverter.get();
    }

    void giveBack(const DwgEntConverter* converter) {
        if (converter == m_lineConverter.get()) m_isLineConverterOut = false;
    }

    /// The line taken into the picture's plain line; null where the line needs its converter, or
    /// while the plain line is drawing one already.
    DwgPlainLine* plainLine(ViewRecord& view, const KxDbLine& line, const DwgWalkedEntity& walked) {
        if (m_isPlainLineOut || !dwg13PlainLineRoad()) return nullptr;
        if (!m_plainLine.take(view, line, walked)) return nullptr;
        m_isPlainLineOut = true;
        return &m_plainLine;
    }

    void giveBackPlainLine() { m_isPlainLineOut = false; }

    /// Whether the view shows its model space, looked up once for the picture: nothing changes the
    /// view's list of blocks while a picture is drawn.
    bool isModelSpaceShown(const ViewRecord& view) {
        if (&view != m_viewOfShownSpace) {
            m_viewOfShownSpace = &view;
            m_isModelSpaceShown = viewDwg13GetBlockVisibilityFromName(&view, kModelSpaceName) != 0;
        }
        return m_isModelSpaceShown;
    }

private:
    std::unique_ptr<DwgLineConverter> m_lineConverter;
    bool m_isLineConverterOut = false;
    DwgPlainLine m_plainLine;
    bool m_isPlainLineOut = false;
    const ViewRecord* m_viewOfShownSpace = nullptr;
    bool m_isModelSpaceShown = true;
};

/// Those of the picture that is being drawn; null outside a picture's walk.
constinit thread_local PictureConverters* t_pictureConverters = nullptr;

bool isModelSpaceShown(const ViewRecord& view, PictureConverters* picture) {
    if (picture) return picture->isModelSpaceShown(view);
    return viewDwg13GetBlockVisibilityFromName(&view, kModelSpaceName) != 0;
}

bool isHidden(const ViewRecord& view, const KxDbEntity& entity, EntityKind kind,
              PictureConverters* picture) {
    if (kind == EntityKind::Viewport) return false;
    if (entity.visibility() == KxDb::kInvisible) return true;
    return kind != EntityKind::BlockReference && isAtLayoutLevel(view) &&
           !isModelSpaceShown(view, picture);
}

/// The converter of one entity: one of the picture's, else one made for it alone. Null when
/// memory fails.
class EntityConverter {
public:
    EntityConverter(ViewRecord& view, KxDbEntity* entity, const KxRxClass* type,
                    PictureConverters* picture)
        : m_picture(picture) {
        if (m_picture && type == KxDbLine::desc()) {
            m_converter = m_picture->lineConverter(view, entity);
        }
        if (m_converter) return;
        m_owned.reset(dwg13EntConverterNew(&view, entity));
        m_converter = m_owned.get();
    }
    ~EntityConverter() {
        if (m_picture && !m_owned) m_picture->giveBack(m_converter);
    }
    EntityConverter(const EntityConverter&) = delete;
    EntityConverter& operator=(const EntityConverter&) = delete;

    DwgEntConverter* get() const { return m_converter; }
    /// A raster image's converter is counted by its own references, and deleted by its last.
    DwgRasterImageConverter* releaseRasterImage() {
        DwgRasterImageConverter* raster = m_owned ? m_owned->asRasterImage() : nullptr;
        if (raster) m_owned.release();
        return raster;
    }

private:
    PictureConverters* m_picture;
    std::unique_ptr<DwgEntConverter> m_owned;
    DwgEntConverter* m_converter = nullptr;
};

/// The plain line of a picture for one LINE's draw, or null.
class LentPlainLine {
public:
    LentPlainLine(ViewRecord& view, const KxDbEntity& entity, const KxRxClass* type,
                  PictureConverters* picture, const DwgWalkedEntity& walked) {
        if (!picture || type != KxDbLine::desc()) return;
        m_line = picture->plainLine(view, static_cast<const KxDbLine&>(entity), walked);
        if (m_line) m_picture = picture;
    }
    ~LentPlainLine() {
        if (m_picture) m_picture->giveBackPlainLine();
    }
    LentPlainLine(const LentPlainLine&) = delete;
    LentPlainLine& operator=(const LentPlainLine&) = delete;

    DwgPlainLine* get() const { return m_line; }

private:
    PictureConverters* m_picture = nullptr;
    DwgPlainLine* m_line = nullptr;
};

/// Draws a LINE of the picture's plain line: what the rest of `drawEntity` does with its
/// converter.
int drawPlainLine(ViewRecord& view, const DwgPlainLine& line, bool paperSpace) {
    const DwgEntHeader& header = line.record().header;
    if (isFilteredOut(*drawingOf(view), EntityKind::Ordinary, header.layer, paperSpace))
        return DWG_OK;
    prepareToDraw(view, header, kNoEngineKind);
    return line.draw(view);
}

/// The picture's converters are null outside a picture's walk. `walked` is the entity's engine id
/// where the caller worked it out for `id` already, else 0.
int drawEntity(ViewRecord& view, KxDbObjectId id, bool paperSpace, PictureConverters* picture,
               DwgEntId walked = 0) {
    if (const int answer = pollBridgeAbortHandler(view.dev)) return answer;
    KxDbReadPeek entity(id);
    if (!entity) return DWG_OK;
    const KxRxClass* type = entity.type();
    const EntityKind kind = kindOf(type);
    if (isHidden(view, *entity, kind, picture)) return DWG_OK;

    DwgRecord& dwg = *drawingOf(view);
    const ScopedValue block(dwg.curBlock);
    // The primitives of a hatch or a proxy must not colour the entities after it.
    const ScopedValue byBlockColour(view.state.byBlockColour);
    const ScopedValue solidMode(view.solidControl.thirdMode);
    if (kind == EntityKind::Hatch && view.control.fill) view.solidControl.thirdMode = 1;

    const LentPlainLine plainLine(view, *entity, type, picture, {id, walked});
    if (plainLine.get()) return drawPlainLine(view, *plainLine.get(), paperSpace);
    EntityConverter converter(view, entity.get(), type, picture);
    DwgEntConverter* made = converter.get();
    if (!made) return DWG_OK;
    // A raster image's converter closes its entity, and may outlive this draw in a display list.
    DwgRasterImageConverter* raster = converter.releaseRasterImage();
    if (raster) entity.release();
    const CountedRasterConverter counted(raster);
    if (isFilteredOut(dwg, kind, made->record().header.layer, paperSpace)) return DWG_OK;
    prepareToDraw(view, made->record().header, made->engineKind());
    const int status = made->draw();
    if (kind != EntityKind::Modelled) return status;

    const ViewAbortHandler handler = renderGlobals().abortHandler;
    return handler ? askAfterSolid(view.dev, handler) : status;
}

/// All that an entity of a layout draws is filed under that entity's id.
int drawLayoutEntity(ViewRecord& view, KxDbObjectId id, bool paperSpace,
                     PictureConverters* picture) {
    DwgRecord& dwg = *drawingOf(view);
    DwgBridgeArea& area = dwg.bridgeArea;
    const ScopedValue topLevel(area.topLevelEntity);
    DwgEntId walked = 0;
    if (area.insertDepth == 0) {
        walked = entityIdOf(dwg, id);
        area.topLevelEntity = walked;
    }
    const ScopedValue depth(area.insertDepth, area.insertDepth + 1);
    return drawEntity(view, id, paperSpace, picture, walked);
}

/// An entity of a block, below its layout's entities.
int drawBlockEntity(ViewRecord& view, KxDbObjectId id, bool paperSpace,
                    PictureConverters* picture) {
    return drawEntity(view, id, paperSpace, picture);
}

int drawLayout(ViewRecord* view) {
    PictureConverters converters;
    const ScopedValue pictureConverters(t_pictureConverters, &converters);
    DwgRecord* dwg = drawingOf(*view);
    if (dwg->bridgeData) dwg->bridgeData->sheetFrozenLayers.reset();
    bridgeState().abortAnswer = DWG_OK;
    bridgeState().unreadImage.clear();
    bridgeState().progressShown = std::chrono::steady_clock::now();
    view->state.layerIndex = -1;
    view->state.colour = kNoColourYet;
    view->state.byBlockColour = DWG_COLOUR_WHITE;
    bridgeState().isDrawingPaperSpace = view->paperSpace;
    return viewDwg13BlockDrawByName(view, view->paperSpace ? kPaperSpaceName : kModelSpaceName);
}

/// Walks a block whose engine entry is found already (null for a block that the engine does not
/// know).
int drawBlockRecord(ViewRecord* view, const KxDbBlockTableRecord& block, int paperSpace,
                    DwgBlockEntry* entry);

}  // namespace

int tarvos::pollBridgeAbortHandler(DevRecord* dev) {
    // Asked for each entity drawn: both records live as long as the program, so they are found
    // once.
    static const RenderGlobals& globals = renderGlobals();
    static BridgeState& state = bridgeState();
    const ViewAbortHandler handler = globals.abortHandler;
    if (!handler) return DWG_OK;

    const unsigned count = ++state.entityCounter;
    const int answer = count % kEntitiesPerPoll == 0 ? noteAbort(handler()) : DWG_OK;
    const bool showsProgress =
        answer != DWG_OK || (count % kEntitiesPerFlush == 0 && isTimeToShowProgress());
    if (showsProgress && dev->driverId != DEV_DRIVER_PICK) dev->ops.flush(dev);
    return answer;
}

int viewDwg13Draw(ViewRecord* view) {
    if (!view || (view->type != VIEW_TYPE_DRAWING && view->type != DWG_TYPE_BRIDGE))
        return DWG_ERR_ARGUMENT;

    DevRecord* dev = view->dev;
    const FilterGuard filters(drawingOf(*view));
    std::vector<uint8_t> savedSwitches(view->layerSwitchCount);
    dev->ops.setViewHandle(dev, view->paperSpace ? DWG_PAPER_SPACE : DWG_MODEL_SPACE);
    dev->ops.begin(dev);
    viewDwg13HatchLayersSet(
        view, view->paperSpace ? DWG13_HATCH_LAYERS_SHOWN : DWG13_HATCH_LAYERS_HIDDEN);
    viewDrawSetup(view, savedSwitches.data());
    viewDrawBegin(view);

    int status = unlessOutOfMemory(DWG_ERR_MEMORY, [&] { return drawLayout(view); });
    // The rest of the drawing is drawn around an image that could not be read; the picture is
    // still not whole.
    if (status == DWG_OK && !bridgeState().unreadImage.empty()) status = DWG_ERR_READ;

    viewDrawEnd(view);
    viewDrawRestore(view, savedSwitches.data());
    dev->ops.end(dev);
    return status;
}

const char* viewDwg13UnreadImage() {
    return bridgeState().unreadImage.c_str();
}

int viewDwg13BlockDrawByName(ViewRecord* view, const char* blockName) {
    DwgRecord& dwg = *drawingOf(*view);
    const std::string_view name = orEmpty(blockName);
    const bool isLayout = name == kPaperSpaceName || name == kModelSpaceName;
    const int index = isLayout ? DWG_ENTITY_SECTION : dwg.blocks.find(name);
    if (index >= 0 && viewDwg13GetBlockVisibilityFromName(view, blockName) == 0) return DWG_OK;

    const auto block = index >= 0 ? openBlockAt(dwg, index) : openBlock(dwg, name);
    if (!block) return DWG_FAILED;
    const ScopedValue current(dwg.curBlock, index);
    return viewDwg13BlockRecordDraw(view, block.get(), name == kPaperSpaceName);
}

int viewDwg13BlockDrawById(ViewRecord* view, KxDbObjectId id) {
    const KxDbOpened<KxDbBlockTableRecord> block(id, KxDb::kForRead);
    if (!block) return DWG_FAILED;
    return viewDwg13OpenBlockDraw(view, *block);
}

int viewDwg13OpenBlockDraw(ViewRecord* view, const KxDbBlockTableRecord& block) {
    DwgRecord* dwg = drawingOf(*view);
    if (!dwg->database) return DWG_FAILED;

    const ScopedValue current(dwg->curBlock);
    const KxDbObjectId id = block.objectId();
    int index = -1;
    if (dwg13BlockIndexById(dwg, id, &index) != DWG_OK) {
        return drawBlockRecord(view, block, false, drawOrderEntryOf(dwg, block));
    }
    dwg->curBlock = index;
    return drawBlockRecord(view, block, false, &dwg->blocks[index]);
}

int viewDwg13BlockRecordDraw(ViewRecord* view, const KxDbBlockTableRecord* block, int paperSpace) {
    return drawBlockRecord(view, *block, paperSpace, drawOrderEntryOf(drawingOf(*view), *block));
}

namespace {

int drawBlockRecord(ViewRecord* view, const KxDbBlockTableRecord& block, int paperSpace,
                    DwgBlockEntry* entry) {
    DwgRecord* dwg = drawingOf(*view);
    const OpenBlock open(dwg, static_cast<int>(entityIdOf(*dwg, block.objectId())));
    if (!open) return DWG_OK;

    drawOrderBuild(block, entry);
    const auto draw = isAtLayoutLevel(*view) ? drawLayoutEntity : drawBlockEntity;
    // A picture drawn while one of these entities is drawn, as an abort handler may draw one, puts
    // back the converters of this one when it ends.
    PictureConverters* picture = t_pictureConverters;
    const BridgeState& state = bridgeState();
    for (DrawOrderIterator order(dwg, block, entry); !order.done(); order.step()) {
        const KxDbObjectId id = order.entityId();
        if (!id) continue;
        draw(*view, id, paperSpace, picture);
        if (const int answer = state.abortAnswer) return answer;
    }
    return DWG_OK;
}

}  // namespace

int viewDwg13EntDraw(ViewRecord* view, DwgEntId id, int paperSpace) {
    DwgRecord& dwg = *drawingOf(*view);
    if (dwg.bridgeArea.insertDepth == 0) {
        dwg.bridgeArea.topLevelEntity = id;
        bridgeState().abortAnswer = DWG_OK;
        bridgeState().progressShown = std::chrono::steady_clock::now();
    }
    const ScopedValue drawsDatabase(renderGlobals().isDrawingR13, true);
    return drawEntity(*view, objectIdOf(dwg, id), paperSpace, t_pictureConverters);
}

int viewDwg13SetEntityState(ViewRecord* view, int, int layer, int linetype, int colour) {
    useLayer(*view, layer);
    const int resolved = resolvedColour(*view, colour);
    view->state.byBlockColour = static_cast<int16_t>(resolved);
    useColour(*view, resolved);
    useLinetype(*view, linetype);
    return DWG_OK;
}
