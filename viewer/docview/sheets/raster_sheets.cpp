/*
 * Turns raster files, and older drawings paired with a raster, into engine drawings by way of the
 * hybrid-raster module. Both sheets take the same path: the module yields a KxDbDatabase, the
 * engine makes a DwgRecord of it, and m_drawing takes the record; if a step fails, the sheet is
 * left without a drawing. Page changes, palette, bit depth and one-to-one width are asked of the
 * module through the database of that same drawing. The hybrid sheet first has to find its two
 * files. Each use of the module begins with Load, since the entry points may be null.
 */
#include "viewer/docview/sheets/raster_sheets.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <memory>
#include <sstream>
#include <vector>

#include "database/include/database.h"
#include "platform/system/paths.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/document.h"
#include "viewer/docview/sheets/pxmrast_library.h"
#include "viewer/resources/text/measure.h"
#include "viewer/services/application_services.h"
#include "viewer/services/registry.h"
#include "viewer/support/messages.h"

namespace {

/// The key that the correlation software reads its settings from.
constexpr char kRasterOverlayKey[] = R"(SOFTWARE\Korvane\Brisca\2.0\Ostrel compatibility)";
constexpr char kConfigurationSubkey[] = "Configuration";
constexpr char kSearchOrderValue[] = "ResourceSearchOrder";
constexpr char kResourceDirectoryValue[] = "ResourceDirectory";
constexpr char kCompanionDrawingExtension[] = ".DWG";
/// The name that a hybrid's save proposes where the folder allows no long names.
constexpr char kShortHybridName[] = "hybrid00.dwg";
constexpr int kBitonalDepth = 1;

/// Drawings of release 14 carry their images themselves.
bool isRelease14(const std::string& path) {
    return dwgFileVersion(path.c_str()) == DWG_VERSION_14;
}

// Splits at any run of white space, so "  .tif   .cit " gives two words and a blank text none.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Empty parts are dropped: "a;;b;" gives a and b, and an empty search path gives no folders.
std::vector<std::string> foldersOf(const std::string& searchPath) {
    std::vector<std::string> folders;
    std::string folder;
    std::istringstream stream(searchPath);
    while (std::getline(stream, folder, ';')) {
        if (!folder.empty()) folders.push_back(folder);
    }
    return folders;
}

/// The state that a loaded drawing sheet of the engine's own drawing is left in.
void markRasterLoaded(CQvSheet& sheet) {
    sheet.m_strFilePath.clear();
    sheet.m_bModified = false;
    sheet.m_bDrawingSheet = false;
    sheet.m_bLoaded = true;
    sheet.m_bHas3D = true;
    sheet.m_bHasLayers = false;
    sheet.m_bHasNamedViews = true;
    sheet.m_bHasBlocks = false;
    sheet.m_bHasXrefs = false;
    sheet.m_bComplete = true;
    sheet.m_bAnyPaperSpace = false;
}

/// A sheet view in model space of a map of its own, as the raster and hybrid sheets show.
std::unique_ptr<CQvSheetVw> inModelSpace(std::unique_ptr<CQvSheetVw> view) {
    if (!view) return nullptr;
    view->GetEngView()->SetPaperSpace(kModelSpaceShown);
    view->m_nPaperSpace = kNoPaperSpace;
    return view;
}

}  // namespace

// The extension is appended as it stands and must bring its own dot. For "/p/plan.dwg" and ".tif"
// the tries are "/p/plan.tif", then "plan.tif" resolved against "/p", then "plan.tif" in each
// search folder in turn; the first hit wins.
std::string QvFindCompanionFile(const std::string& base, const std::string& extension,
                                const std::string& searchPath) {
    const std::string stem =
        std::string(platform::folderOf(base)) + '/' + std::string(platform::stemOf(base));
    const std::string name = std::string(platform::stemOf(base)) + extension;
    if (const auto beside = platform::resolveFile(stem + extension)) return *beside;
    if (const auto inFolder = platform::resolveFile(name, platform::folderOf(base))) {
        return *inFolder;
    }
    return platform::searchFile(name, foldersOf(searchPath)).value_or(std::string());
}

// The raster sheet

CQvLMRaster::CQvLMRaster(CQvDoc* document, const std::string& path) : CQvDwg(document) {
    const CWaitCursor waiting;
    CQvPXMRastLib& library = QvPXMRastLib();
    // The module writes the number of pages into m_nPageCount, the upper limit that SetPage checks
    // against. Without the module the count stays 1.
    KxDbDatabase* database =
        library.Load() ? library.LoadPXMRaster(path.c_str(), &m_nPageCount) : nullptr;
    DwgRecord* drawing = database ? dwg13LoadFromKxdbDatabasePtr(database) : nullptr;
    // Without an engine drawing nobody else owns the database.
    if (database && !drawing) delete database;
    m_drawing.Attach(drawing);
    // The local variable hides the method of the same name, so `this->` is needed to ask what the
    // sheet now holds. Everything below needs an engine drawing.
    if (!this->drawing()) return;
    markRasterLoaded(*this);
    m_drawing.SetFileName({});
    readUnits();
}

int CQvLMRaster::Save(const std::string&, SaveMode) {
    return kSaveDone;
}

bool CQvLMRaster::SetPage(int page) {
    KxDbDatabase* database = dwg13GetKxdbDatabasePtr(drawing());
    CQvPXMRastLib& library = QvPXMRastLib();
    // A page before the first would leave the current page naming a page that is not shown.
    const bool isAPage = page >= GetFirstPage() && page <= m_nPageCount;
    // The current page changes only together with the call to the module, so GetCurrentPage keeps
    // its old answer when the page is out of range or the module is missing.
    if (isAPage && library.Load()) {
        library.SetPXMRasterPage(database, page);
        m_nCurrentPage = page;
    }
    return true;
}

std::unique_ptr<CQvSheetVw> CQvLMRaster::CreateSheetVw(const CQvDevice& device) {
    return inModelSpace(newViewWithOwnMap(device));
}

std::unique_ptr<CQvSheetVw> CQvLMRaster::NewView(MapRecord* map, const CQvDevice& device) {
    return makeView<CQvLMRasterVw>(m_drawing, device, map);
}

// The raster sheet's view

CQvLMRasterVw::CQvLMRasterVw(const CQvEngDwg& drawing, const CQvDevice& device, MapRecord* map)
    : CQvOzraVw(drawing, device, map) {
    // A view that goes through inModelSpace has this replaced by kNoPaperSpace.
    m_nPaperSpace = kModelSpaceShown;
}

KxDbDatabase* CQvLMRasterVw::database() const {
    return dwg13GetKxdbDatabasePtr(this->drawing());
}

const CQvPalette* CQvLMRasterVw::GetPalette() {
    // Only a palette read from the raster is cached. The application's palette is handed out
    // without being stored, so the next call asks the module again.
    if (m_palette) return &*m_palette;
    CQvPXMRastLib& library = QvPXMRastLib();
    // The triples belong to the caller: the array is released with delete[] when this method
    // returns, after the colours have been copied out.
    const std::unique_ptr<uint8_t[]> triples(library.Load() ? library.PXMGetPalette(database())
                                                            : nullptr);
    if (!triples) return QvApp().GetPalette();
    std::array<QRgb, CQvPalette::kColorCount> colours{};
    for (int index = 0; index < CQvPalette::kColorCount; ++index) {
        // Three bytes a colour, in the order red, green, blue: colour 2 is read from bytes 6, 7
        // and 8.
        const uint8_t* triple = &triples[3 * index];
        colours[index] = qRgb(triple[0], triple[1], triple[2]);
    }
    m_palette.emplace(colours);
    return &*m_palette;
}

int CQvLMRasterVw::Draw(const DrawRequest& request) {
    viewSetHandler(QvViewAbortHandler);
    // The engine device must have this request's attributes and output before the binding draws,
    // because the binding's Draw is given neither.
    devWIN2SetDC(m_binding.device.device, request.attributes, request.output);
    return m_binding.Draw();
}

void CQvLMRasterVw::ZoomOneToOne() {
    CQvPXMRastLib& library = QvPXMRastLib();
    if (!library.Load()) return;
    MapRecord* map = m_binding.viewMap;
    Rect2 port{};
    Rect2 window{};
    mapGetPort(map, &port);
    mapGetWindow(map, &window);
    const auto pixels = static_cast<int32_t>(port.x1 - port.x0);
    // The width in pixels is a divisor below, so a port without width leaves the zoom as it was.
    if (pixels <= 0) return;
    double worldWidth = 0;
    library.PXMGetWorldWidthfor1to1(database(), pixels, &worldWidth);
    const double portHeight = port.y1 - port.y0;
    // The height follows from the port's proportions, which keeps pixels square. A port of 800 by
    // 600 with a world width of 1600 gives a window of 1600 by 1600 * (600 / 800) = 1200.
    const Rect2 oneToOne{0, 0, worldWidth, worldWidth * (portHeight / pixels)};
    // Taken from the window as it was read, before it is replaced. The new window starts at the
    // origin, and the pan then brings it back to this centre.
    const Vec2 centre{(window.x0 + window.x1) * 0.5, (window.y0 + window.y1) * 0.5};
    mapSetWindow(map, &oneToOne);
    mapPanCenter(map, &centre);
}

int CQvLMRasterVw::IsBitonal() {
    CQvPXMRastLib& library = QvPXMRastLib();
    // The && binds before the ?:, so a missing module answers 0 just as any other depth does.
    return library.Load() && library.PXMGetBitDepth(database()) == kBitonalDepth ? 1 : 0;
}

// The hybrid sheet

CQvLMHybrid::CQvLMHybrid(CQvDoc* document, const std::string& path) : CQvDwg(document) {
    const CWaitCursor waiting;
    m_strPathName = path;
    // A release 14 drawing needs no companion, so the sheet stops here with its path name set but
    // no drawing.
    if (isRelease14(path)) return;
    const CDwgOptGroup& options = QvApp().m_dwgOptions;
    // Both settings are written before pairFiles, which makes this sheet's first calls to the
    // module.
    QvRegWriteDword(RegistryRoot::LocalMachine, kRasterOverlayKey, kConfigurationSubkey,
                    kSearchOrderValue, static_cast<uint32_t>(options.m_nSearchResourceDirFirst));
    QvRegWriteString(RegistryRoot::LocalMachine, kRasterOverlayKey, kConfigurationSubkey,
                     kResourceDirectoryValue, options.m_strResourceFilesDir);
    pairFiles(path);
    // pairFiles reports through these two paths alone: either one left empty means that no pair
    // was found.
    if (m_strDrawingPath.empty() || m_strRasterPath.empty()) return;
    loadHybrid();
}

void CQvLMHybrid::pairFiles(const std::string& path) {
    const CDwgOptGroup& options = QvApp().m_dwgOptions;
    CQvPXMRastLib& library = QvPXMRastLib();
    const int version = dwgFileVersion(path.c_str());
    // A version in this range marks the path as the drawing of the pair, and its raster has to be
    // found. The constructor has already turned release 14 away, so what falls through is a file
    // with no positive version or with a later one, and it is taken for the raster.
    if (version > 0 && version < DWG_VERSION_14) {
        m_strDrawingPath = path;
        // The order of the extensions in the option is their priority: the first companion with a
        // valid correlation is taken and the rest are not looked at.
        for (const std::string& extension : wordsOf(options.m_strHybridRasterExtensions)) {
            const std::string raster = QvFindCompanionFile(path, extension, options.m_strXrefPath);
            // A companion that is missing, or that cannot be checked for want of the module, only
            // ends this round; the next extension is still tried.
            if (raster.empty() || !library.Load()) continue;
            if (library.HasValidCorrelation(raster.c_str()) != 0) {
                m_strRasterPath = raster;
                return;
            }
        }
        return;
    }
    // Set before any check, so rasterPath names the file even if it has no correlation. In that
    // case the drawing path stays empty, which is what stops the constructor.
    m_strRasterPath = path;
    if (!library.Load() || library.HasValidCorrelation(path.c_str()) == 0) return;
    const std::string drawing =
        QvFindCompanionFile(path, kCompanionDrawingExtension, options.m_strXrefPath);
    // A release 14 companion is refused here, as the constructor's own test saw only the raster's
    // path.
    if (!drawing.empty() && !isRelease14(drawing)) m_strDrawingPath = drawing;
}

void CQvLMHybrid::loadHybrid() {
    CQvPXMRastLib& library = QvPXMRastLib();
    if (!library.Load()) return;
    KxDbDatabase* database = library.LoadStrenlyHybrid(
        m_strDrawingPath.c_str(), m_strRasterPath.c_str(), m_strReserved.c_str());
    if (!database) return;
    DwgRecord* drawing = dwg13LoadFromKxdbDatabasePtr(database);
    // The database is deleted only when the engine made no drawing of it; otherwise the drawing
    // uses it and it must stay.
    if (!drawing) delete database;
    m_drawing.Attach(drawing);
    if (!this->drawing()) return;
    m_nSaveable = 0;
    m_drawing.SetFileName({});
    dwgSetEEDFilter(this->drawing(), 1);
    dwgSetControllingUnknown(this->drawing(), m_pDocument);
    Load(m_strDrawingPath);
    // These flags come after Load so that they hold whatever Load has left in them: the merged
    // sheet starts out unmodified.
    m_bModified = false;
    m_bAnyPaperSpace = true;
    m_bDrawingSheet = true;
}

int CQvLMHybrid::Save(const std::string& path, SaveMode mode) {
    // An unmodified hybrid leaves quietly when the save would have asked first; in other modes the
    // user is told below that it cannot be saved.
    if (!m_bModified && mode == kSaveAfterAsking) return kSaveNotDone;
    // The word is cleared whenever a hybrid loads, so a loaded hybrid ends here.
    if (m_nSaveable == 0) {
        QvMessageBox(platform::Severity::Warning, text::kDrawingNotSavable());
        return kSaveNotDone;
    }
    const std::string proposed =
        QvAllowsLongNames(QvApp().m_szWorkDir) ? m_strTitle + ".dwg" : kShortHybridName;
    return saveAsChosenDwg(path, mode, m_strTitle, proposed);
}

std::unique_ptr<CQvSheetVw> CQvLMHybrid::CreateSheetVw(const CQvDevice& device) {
    return inModelSpace(newViewWithOwnMap(device));
}

std::unique_ptr<CQvSheetVw> CQvLMHybrid::NewView(MapRecord* map, const CQvDevice& device) {
    return makeView<CQvLMHybridVw>(m_drawing, device, map);
}
