/*
 * Builds markup layers over a document's drawing, either from a template or from an existing
 * redline file, writes them back and makes views on them. Both constructors read the drawing and
 * pass it through `Load`, which binds it to the sheet and resets the state flags. Both forms of
 * `Save` lead to one of two routes, the redline's own name or a name picked in a dialog, and both
 * routes end in `write`. Around the actual save, `write` adds model-space twins of paper-space
 * entities and takes them out again, so between saves the drawing in memory is meant to hold only
 * the markup itself.
 */
#include "viewer/markup/redline/redline_sheet.h"

#include <QApplication>
#include <cctype>

#include "platform/system/paths.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/document.h"
#include "viewer/docview/missing_files.h"
#include "viewer/markup/redline/entity_guard.h"
#include "viewer/markup/redline/redline_sheet_view.h"
#include "viewer/markup/redline/redline_text.h"
#include "viewer/markup/redline_loading.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/messages.h"

namespace {

constexpr char kTemplateName[] = "REDLINE.ENG";
constexpr char kNoteLayer[] = "BRMKNOTE";
constexpr char kMenuVariable[] = "MENU";
constexpr int kShapeFontsLoaded = 2;

// Compares without regard to case. The sizes are checked first because `std::equal` would
// otherwise read past a shorter `b`, and the casts are needed because `toupper` is undefined for
// negative `char` values.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// A layer that can't be read counts as not being the copies layer, so `RemovePaperSpaceCopies`
// never deletes an entity on the strength of a failed lookup.
bool isOnCopiesLayer(DwgRecord* drawing, const DwgEntRecord& entity) {
    DwgLayer layer;
    return dwgLayerGet(drawing, entity.header.layer, &layer) == DWG_OK &&
           sameName(layer.name, kPaperSpaceCopiesLayer);
}

/// Turns the layer filter off while it lives, so that the walk sees every layer.
class LayerFilterOff {
public:
    explicit LayerFilterOff(DwgRecord* drawing)
        : m_drawing(drawing), m_previous(dwgSetLayerFilter(drawing, 0)) {}
    ~LayerFilterOff() {
        // A previous value of 0 means the filter was already off, so there is nothing to put back.
        if (m_previous != 0) dwgSetLayerFilter(m_drawing, m_previous & 0xFF);
    }
    LayerFilterOff(const LayerFilterOff&) = delete;
    LayerFilterOff& operator=(const LayerFilterOff&) = delete;

private:
    DwgRecord* m_drawing;
    int m_previous;
};

/// The layer of the twins, made from the layer of the first entity that needs one; -1 on failure.
int copiesLayer(DwgRecord* drawing, const DwgEntRecord& entity) {
    // Stays -1 unless the find or the add below fills it in, which is how a failure reaches the
    // caller.
    int index = -1;
    if (dwgLayerFind(drawing, kPaperSpaceCopiesLayer, &index) == DWG_OK && index >= 0) {
        return index;
    }
    DwgLayer layer;
    if (dwgLayerGet(drawing, entity.header.layer, &layer) != DWG_OK) dwgLayerReset(&layer);
    // The name is replaced and the frozen flag is added to the flags the source layer had. `Load`
    // filters out frozen layers, so code that has to meet the twins must first lift that filter
    // with `LayerFilterOff`.
    dwgLayerSetup(&layer, kPaperSpaceCopiesLayer, DWG_KEEP, DWG_KEEP,
                  layer.flags | DWG_LAYER_FROZEN);
    dwgLayerAdd(drawing, &layer, &index);
    return index;
}

std::string folderWithSeparator(const std::string& path) {
    const std::string folder(platform::folderOf(path));
    // An empty folder stays empty, because adding the separator would turn it into the root "/". A
    // folder "/a" becomes "/a/".
    return folder.empty() ? folder : folder + '/';
}

}  // namespace

bool QvIsPaperSpaceCopiesLayer(DwgRecord* drawing, int layer) {
    DwgLayer record;
    return dwgLayerGet(drawing, layer, &record) == DWG_OK &&
           sameName(record.name, kPaperSpaceCopiesLayer);
}

// Making and reading

CQvRed::CQvRed(CQvDoc* document) : CQvOzra(document) {
    const CWaitCursor waiting;
    const std::string path = QvApp().m_szModuleDir + kTemplateName;
    m_drawing.Attach(dwgLoadR12UsingTarvos(document, path.c_str(), DWG_LOAD_ALL));
    if (!drawing()) {
        dwgGetErrno();
        return;
    }
    Load(path);
    dwgSetEEDFilter(drawing(), DWG_KEEP_ALL_EED);
    // Must follow `Load`, which sets this flag to false and also stores the template's path as the
    // file path that is cleared below.
    m_bRedline = true;
    // The first save asks for a name.
    dwgSetFileName(drawing(), nullptr);
    m_strFilePath.clear();
    dwgClose(drawing());
}

CQvRed::CQvRed(CQvDoc* document, const std::string& path) : CQvOzra(document) {
    if (path.empty()) return;
    const CWaitCursor waiting;
    m_drawing.Attach(dwgLoadR12UsingTarvos(document, path.c_str(), DWG_LOAD_ALL));
    if (!drawing()) return;
    // Only drawings of the engine's own model are redlines.
    if (dwgGetType(drawing()) != DWG_TYPE_ENGINE) {
        // Leaves the sheet without a drawing, which `QvLoadRedline` takes as failure.
        m_drawing.Close();
        return;
    }
    dwgReopen(drawing());
    Load(path);
    dwgSetEEDFilter(drawing(), DWG_KEEP_ALL_EED);
    {
        // `Load` has just hidden off and frozen layers, and notes or links on them would be
        // missed. The block ends the guard's life, and so restores the filter, before the drawing
        // is closed.
        const LayerFilterOff everyLayer(drawing());
        m_notes.Load(drawing());
        if (QvApp().m_linkOptions.m_nLinkSupport) m_links.Load(drawing());
    }
    m_bRedline = true;
    dwgClose(drawing());
}

CQvRed::~CQvRed() {
    // The second argument is true when no write has succeeded during this sheet's life.
    brisio::redlineClosed({m_ioParam1, m_ioParam2}, !m_bSaved);
}

void CQvRed::Load(const std::string& path) {
    dwgSetIOData(drawing(), 0);
    // Taken from the application object, so the open parameters must be in place there before a
    // redline is constructed. A save under a new name replaces them.
    m_ioParam1 = QvApp().m_openParam1;
    m_ioParam2 = QvApp().m_openParam2;
    dwgSetIOData(drawing(), static_cast<uintptr_t>(m_ioParam1));
    brisio::drawingBound(drawing(), m_ioParam1);
    brisio::drawingLoaded(drawing());
    if (QvApp().m_dwgOptions.m_nFontSearch == kShapeFontsLoaded) {
        dwgShxLoad(drawing(), QvApp().m_dwgOptions.m_strFontPath.c_str(), ShxHandler);
    }
    dwgSetLayerFilter(drawing(), DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
    dwgSetFilterOnOff(drawing(), 1);
    m_strFilePath = path;
    m_bLoaded = true;
    m_bHasLayers = true;
    m_bHasBlocks = true;
    m_bComplete = true;
    m_bRedline = false;
    m_bModified = false;
    // Read once here; `CreateSheetVw` relies on it later.
    m_bAnyPaperSpace = dwgAnyPaperSpace(drawing()) != 0;
}

std::unique_ptr<CQvSheet> QvLoadRedline(CQvDoc& document, const std::string& path) {
    auto sheet = std::make_unique<CQvRed>(&document, path);
    // A constructor can't return a result, so a missing drawing is the sign of an empty path, a
    // failed read or a drawing of another type.
    if (!sheet->drawing()) return nullptr;
    return sheet;
}

// Saving

int CQvRed::Save(const std::string& path, SaveMode mode) {
    return Save(path, mode == kSaveUnasked ? 0u : unsigned{kSaveAskFirst});
}

int CQvRed::Save(const std::string& path, unsigned flags) {
    std::string fileName = path;
    if (fileName.empty()) m_drawing.GetFileName(fileName);
    // With `kSaveNewName` the dialog route is taken even if a path was given, and that path is not
    // passed on. A redline fresh from the template has had its stored name cleared, so an empty
    // path leads it to the dialog too.
    if (!fileName.empty() && !(flags & kSaveNewName)) return saveUnderOwnName(fileName, flags);
    return saveUnderNewName(flags);
}

bool CQvRed::write(const std::string& fileName) {
    AddPaperSpaceCopies();
    const int status = dwgSave(drawing(), fileName.c_str());
    // Runs before the status is looked at, so the twins are taken out after a failed save as well.
    RemovePaperSpaceCopies();
    if (status != DWG_OK) {
        QvMessageBox(platform::Severity::Warning, text::kRedlineNotWritten(fileName));
        return false;
    }
    m_bModified = false;
    m_bSaved = true;
    return true;
}

namespace {

/// A Yes, No or Cancel question, as the answer of a save.
int askSave(const QString& question) {
    using namespace platform;
    const Answer answer =
        ask({Severity::Question, {}, question.toStdString(), Buttons::YesNoCancel, Answer::Cancel});
    // Yes is answered as "written" before anything has been written; callers read it as leave to
    // go on. Any answer but Yes or No counts as cancelled.
    if (answer == Answer::Yes) return kRedlineWritten;
    return answer == Answer::No ? kRedlineDeclined : kRedlineCancelled;
}

}  // namespace

int CQvRed::saveUnderOwnName(const std::string& fileName, unsigned flags) {
    if (flags & kSaveAskFirst) {
        const int answer = askSave(text::kAskSaveRedline(m_strTitle));
        if (answer != kRedlineWritten) return answer;
    }
    // A failed write is answered as cancelled, the same value as when the user backs out.
    return write(fileName) ? kRedlineWritten : kRedlineCancelled;
}

std::string CQvRed::DefaultName(const CQvDoc& document) {
    // Every volume here allows long names, so the name pattern always applies.
    return document.proposedRedlineName();
}

int CQvRed::saveUnderNewName(unsigned flags) {
    if (flags & kSaveAskFirst) {
        const int answer = askSave(text::kAskSaveNewRedline(m_pDocument->GetTitle()));
        if (answer != kRedlineWritten) return answer;
    }
    const std::string drawingFolder = folderWithSeparator(m_pDocument->GetSheetPathName(0));
    std::string folder = drawingFolder;
    m_pDocument->m_redOptions.ResolveFolder(folder);

    brisio::DialogRecord dialog{.owner = QvApp().mainFrame(),
                                .folder = folder,
                                .fileName = DefaultName(*m_pDocument),
                                .defaultExtension = m_pDocument->m_redOptions.m_strExtension};
    if (!brisio::chooseRedlineToSave(dialog) || dialog.files.empty()) return kRedlineCancelled;
    const brisio::ChosenFile chosen = dialog.file();

    // Done before the write so that the file carries the current extents.
    RecalcExtents();
    if (const CQvSheet* first = m_pDocument->GetFirstSheet();
        first && dynamic_cast<const CQvOzra*>(first) && first->drawing()) {
        char menu[DWG_MAX_PATH] = {};
        if (dwgGetHeaderVar(first->drawing(), kMenuVariable, menu) > 0) {
            dwgSetHeaderVar(drawing(), kMenuVariable, menu);
        }
    }
    // The sheet takes its new name and parameters only further down, so a failed write leaves the
    // old ones in force.
    if (!write(chosen.path)) return kRedlineCancelled;
    if (!brisio::fileWritten(dialog)) return kRedlineDeclined;

    dwgSetFileName(drawing(), chosen.path.c_str());
    m_ioParam1 = chosen.params.first;
    m_ioParam2 = chosen.params.second;
    m_strPathName = chosen.path;
    m_strFilePath = chosen.path;
    m_strName = std::string(platform::fileNameOf(chosen.path));
    m_strTitle = chosen.title;
    return kRedlineWritten;
}

void CQvRed::RecalcExtents() {
    dwgDrawingExtents(drawing());
}

// Paper-space twins

int CQvRed::AddPaperSpaceCopies() {
    // Clears twins left from an earlier run, which would otherwise be doubled.
    RemovePaperSpaceCopies();
    DwgRecord* dwg = drawing();
    const LayerFilterOff everyLayer(dwg);
    for (DwgEntId id = dwgEntFirst(dwg, DWG_ENTITY_SECTION); id; id = dwgEntNext(dwg)) {
        DwgEntId current = id;
        EntityReading entity(dwg, id);
        if (!entity.isRead()) continue;
        const DwgEntHeader& header = entity->header;
        // Viewports get no twin, and entities with `paperSpace` 0 are in model space already.
        if (header.type == DWG_ENT_VIEWPORT || header.paperSpace == 0) continue;
        if (isOnCopiesLayer(dwg, *entity)) continue;
        const int layer = copiesLayer(dwg, *entity);
        if (layer < 0) continue;
        // Only the copy that was read is changed; it is then added as a new entity, and the
        // original is not updated.
        entity->header.layer = static_cast<uint16_t>(layer);
        entity->header.paperSpace = 0;
        dwgEntAdd(dwg, DWG_ENTITY_SECTION, &entity.record());
        // Adding moves the drawing's current entity, so the walk is set back to the source before
        // `dwgEntNext` goes on from there.
        dwgEntGoto(dwg, DWG_ENTITY_SECTION, current);
    }
    return 0;
}

int CQvRed::RemovePaperSpaceCopies() {
    DwgRecord* dwg = drawing();
    // The twins' layer is made frozen, so under the usual filter this walk would pass them by.
    const LayerFilterOff everyLayer(dwg);
    for (DwgEntId id = dwgEntFirst(dwg, DWG_ENTITY_SECTION); id; id = dwgEntNext(dwg)) {
        const EntityReading entity(dwg, id);
        if (entity.isRead() && isOnCopiesLayer(dwg, *entity)) {
            dwgEntDelete(dwg, DWG_ENTITY_SECTION, id);
        }
    }
    return 0;
}

// Sheet views

std::unique_ptr<CQvSheetVw> CQvRed::NewView(MapRecord* map, const CQvDevice& device) {
    auto view = makeView<CQvRedVw>(m_drawing, device, map);
    int layer = -1;
    // The note layer is switched off in this view alone; the drawing's own layer record is not
    // touched.
    if (view->GetEngView()->view && dwgLayerFind(drawing(), kNoteLayer, &layer) == DWG_OK) {
        viewDwgSetLayer(view->GetEngView()->view, layer, VIEW_LAYER_OFF);
    }
    return view;
}

std::unique_ptr<CQvSheetVw> CQvRed::CreateSheetVw(const CQvDevice& device) {
    OwnedMap map = newMapOn(device, MAP_3D);
    if (!map) return nullptr;
    // Kept as a plain pointer because `map` is empty once the view has taken ownership, and the
    // map's type is still to be set.
    MapRecord* shownMap = map.get();
    auto view = makeView<CQvRedVw>(m_drawing, device, shownMap);
    view->takeMap(std::move(map));
    view->SetPaperSpace(m_bAnyPaperSpace ? kModelSpaceShown : kNoPaperSpace);
    Vec3 low{};
    Vec3 high{};
    view->GetExtents(low, high);
    // The map is flat only if both heights are exactly 0. Extents from z 0 to 5 give a 3D map, and
    // so does a flat drawing lying at z 5.
    mapSetType(shownMap, low.z == 0.0 && high.z == 0.0 ? MAP_2D : MAP_3D);
    return view;
}
