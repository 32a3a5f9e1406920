/*
 * Loads DWG and DXF files into sheets and prepares them for viewing. The constructors attach what
 * the reader returned, report a failure, and then have Load resolve references, fonts and units.
 * Load ends by closing the drawing, while its record stays attached; later steps that need the
 * file open reopen it for their own scope. The extents are checked after Load, because that check
 * depends on whether Load found paper space, and a DXF file without a view is then set to start at
 * those extents. A stop by the user leaves no drawing, so the steps after Load test for that
 * first.
 */
#include "viewer/docview/sheets/drawing_sheet.h"

#include <QDir>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <optional>

#include "platform/system/paths.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/dialogs/file_properties.h"
#include "viewer/docview/document.h"
#include "viewer/docview/missing_files.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/support/messages.h"

namespace {

/// The reader's sentence, to follow a place: "the object's groups ...", but "DICTIONARY is ...".
QString continuing(QString sentence) {
    // The sentence must not be empty, which loadFailureReason makes sure of. A capital in second
    // place marks a word that is written in capitals throughout and keeps its first letter.
    const bool isWord = sentence.size() < 2 || !sentence[1].isUpper();
    if (isWord) sentence[0] = sentence[0].toLower();
    return sentence;
}

/// A reason quotes either a path, which is UTF-8, or text of the drawing, which is in the code page
/// of drawing text. Text of that page with letters beyond ASCII is hardly ever valid UTF-8.
QString reasonText(std::string_view reason) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8(QByteArrayView(reason.data(), qsizetype(reason.size())));
    return utf8.hasError() ? QvDrawingText(reason) : decoded;
}

/// Why the last load failed, as its reader said, with the line or byte where; empty when the
/// reader said nothing.
QString loadFailureReason() {
    int place = DWG_FAILED_NOWHERE;
    int64_t position = 0;
    const QString reason = reasonText(dwgGetLoadFailure(&place, &position));
    if (reason.isEmpty()) return reason;
    switch (place) {
        case DWG_FAILED_AT_LINE:
            return text::kReasonAtLine(position, continuing(reason));
        case DWG_FAILED_AT_BYTE:
            return text::kReasonAtByte(position, continuing(reason));
        default:
            return reason;
    }
}

/// The sentence that a drawing cannot be read, and under it the reason.
QString notLoadedText(const std::string& path, const QString& reason) {
    QString message = text::kDrawingNotLoaded(path);
    if (!reason.isEmpty()) message += '\n' + reason;
    return message;
}

constexpr char kTemplateName[] = "didedi32.eng";
constexpr int kDxfLoadFlags = 0x1001;
constexpr int kArchitecturalUnits = 4;
constexpr int kFractionalUnits = 5;
constexpr int kFinestFraction = 8;

int shortVariable(DwgRecord* drawing, const char* name) {
    // Stays 0 if the header call writes nothing, so a variable that is absent cannot be told from
    // one that is 0.
    std::int16_t value = 0;
    dwgGetHeaderVar(drawing, name, &value);
    return value;
}

/// The name of the viewport that a drawing was last seen through.
constexpr char kActiveViewport[] = "*ACTIVE";

// Compares exactly, without a tolerance: a view made up by the same reader from the same template
// is expected to repeat the same numbers, while a nearby view may well be the file's own.
bool sameView(const DwgViewBlock& one, const DwgViewBlock& other) {
    return one.height == other.height && one.width == other.width &&
           one.centre.x == other.centre.x && one.centre.y == other.centre.y &&
           one.target.x == other.target.x && one.target.y == other.target.y &&
           one.target.z == other.target.z && one.direction.x == other.direction.x &&
           one.direction.y == other.direction.y && one.direction.z == other.direction.z;
}

/// A file with no view of its own: the reader makes one up for it.
constexpr char kFileWithoutView[] = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";

std::optional<DwgViewBlock> startViewOf(DwgRecord* drawing) {
    int paper = 0;
    DwgViewBlock view{};
    const ReopenedDrawing reopened(drawing);
    // A drawing that starts in paper space counts as having no answer here, which hasViewOfItsOwn
    // takes as a view of its own.
    if (dwgGetStartView(drawing, &paper, &view) != DWG_OK || paper != 0) return std::nullopt;
    return view;
}

std::optional<DwgViewBlock> startViewOfFileWithoutView(const std::string& templatePath) {
    // The file has to outlive the load, since the reader opens it by its path. Closing it only
    // writes the content out; it is removed when this object goes.
    QTemporaryFile file(QDir::tempPath() + "/brisca-XXXXXX.dxf");
    if (!file.open()) return std::nullopt;
    file.write(kFileWithoutView);
    file.close();
    const std::string path = file.fileName().toStdString();
    DwgRecord* empty = dxfLoad(path.c_str(), templatePath.c_str(), kDxfLoadFlags);
    if (!empty) return std::nullopt;
    std::optional<DwgViewBlock> made = startViewOf(empty);
    dwgFree(empty);
    return made;
}

/// The start view that the reader gives a file without one, worked out once it can be.
const std::optional<DwgViewBlock>& madeUpView(const std::string& templatePath) {
    // Only a success is remembered, so a failed attempt is repeated for the next file. The result
    // is not tied to the path, so every caller has to pass the same template.
    static std::optional<DwgViewBlock> view;
    if (!view) view = startViewOfFileWithoutView(templatePath);
    return view;
}

bool hasViewOfItsOwn(DwgRecord* drawing, const std::string& templatePath) {
    const std::optional<DwgViewBlock>& madeUp = madeUpView(templatePath);
    const std::optional<DwgViewBlock> view = startViewOf(drawing);
    // Whenever either view is unknown the answer is true, so that a drawing is left as it is
    // unless its view is surely the made-up one.
    return !madeUp || !view || !sameView(*view, *madeUp);
}

// Extents that were never set have a low corner above the high one. Equal corners are valid, as
// for a flat drawing or a single point.
bool hasExtents(const DwgRecord* drawing, DwgSpace space) {
    Vec3 low{};
    Vec3 high{};
    dwgGetExtents(drawing, space, &low, &high);
    return low.x <= high.x && low.y <= high.y && low.z <= high.z;
}

}  // namespace

CQvOzra::CQvOzra(CQvDoc* document) : CQvSheet(document) {
    dwgSetShxPathAndHandler(QvApp().m_dwgOptions.m_strFontPath.c_str(), ShxHandler);
}

CQvOzra::~CQvOzra() {
    // The I/O data is found through the drawing's handle, so it must be released before the
    // drawing is closed.
    if (m_drawing.handle()) brisio::releaseIOData(dwgGetIOData(m_drawing.handle()));
    m_drawing.Close();
}

void CQvOzra::Load(const std::string& path) {
    // The first call counts even if no drawing is attached, so a later call does nothing.
    if (std::exchange(m_wasLoadCalled, true) || !drawing()) return;
    if (dwgGetType(drawing()) == DWG_TYPE_BRIDGE) dwg13FixupHasPspace(drawing());
    dwgSetIOData(drawing(), 0);
    brisio::drawingBound(drawing(), QvApp().m_openParam1);
    brisio::drawingLoaded(drawing());

    // After a stop at the references the fonts are not tried, and the user is not asked again.
    // Either stop closes the drawing before any of the sheet's flags are set.
    const bool isStopped = loadXrefs(path) == DWG_STOPPED || loadFonts() == DWG_STOPPED;
    QvResumeAsking();
    if (isStopped) {
        m_drawing.Close();
        return;
    }
    dwgSetLayerFilter(drawing(), DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
    dwgSetFilterOnOff(drawing(), 1);
    readUnits();

    markLoaded(path);
    m_bHasLayers = true;
    m_bHasNamedViews = true;
    m_bHasBlocks = true;
    m_bHasXrefs = true;
    m_bHas3D = true;
    m_bModified = false;
    m_bComplete = true;
    m_bAnyPaperSpace = dwgAnyPaperSpace(drawing()) != 0;
    m_bDrawingSheet = true;
    // Everything above that reads the drawing comes before this. The record stays attached, but
    // work on the entities has to reopen the file, as checkExtents does.
    dwgClose(drawing());
}

int CQvOzra::loadXrefs(const std::string& path) {
    QvResumeAsking();
    // The drawing's own folder is searched first and the configured paths after it, parted by a
    // semicolon. The path is made absolute first, so that a bare file name has a folder too.
    std::string searchPath(platform::folderOf(platform::absolutePath(path)));
    if (const std::string& more = QvApp().m_dwgOptions.m_strXrefPath; !more.empty()) {
        searchPath += ';' + more;
    }
    const FileMissingHandler handler = m_nOpenFilter != 0 ? xrefs_handler : XrefLookupHandler;
    const int status = dwgXrefsLoadSearch(m_pDocument, drawing(), searchPath.c_str(), 1, handler);
    if (dwgXrefCount(drawing()) < 1) return status;
    // VISRETAIN 0 lets the layer settings in the references win; any other value keeps those saved
    // in this drawing.
    if (shortVariable(drawing(), "VISRETAIN") == 0) {
        dwgAddXrefLayersToBase(drawing());
    } else {
        dwgSetupXrefsFromBase(drawing());
    }
    return status;
}

int CQvOzra::loadFonts() {
    QvResumeAsking();
    const CDwgOptGroup& options = QvApp().m_dwgOptions;
    // Font files are loaded only for text drawn by strokes. Otherwise the answer is DWG_OK, so
    // that Load goes on.
    if (options.m_nFontSearch != VIEW_TEXT_BY_STROKES) return DWG_OK;
    return dwgShxLoad(drawing(), options.m_strFontPath.c_str(), ShxHandler);
}

void CQvOzra::readUnits() {
    m_nUnits = shortVariable(drawing(), "$LUNITS");
    const int precision = shortVariable(drawing(), "$LUPREC");
    if (m_nUnits != kArchitecturalUnits && m_nUnits != kFractionalUnits) {
        m_nUnitsPrecision = precision;
    } else {
        // In these two formats the header holds a power of two, and the sheet keeps the
        // denominator: 4 becomes 16, for sixteenths, and 8 becomes 256. Values outside 0 to 8 give
        // whole units.
        m_nUnitsPrecision = precision >= 0 && precision <= kFinestFraction ? 1 << precision : 1;
    }
}

bool CQvOzra::attachLoaded(DwgRecord* loaded, const std::string& path, bool wasRead) {
    m_drawing.Attach(loaded);
    if (!loaded) {
        // Without a read, the reader's last failure would belong to some other file, so no reason
        // is shown.
        const QString reason = wasRead ? loadFailureReason() : QString();
        QvMessageBox(platform::Severity::Warning, notLoadedText(path, reason));
    }
    return loaded != nullptr;
}

// Must follow checkExtents, which measures missing extents. Each step that fails leaves the start
// view as the reader made it.
void CQvOzra::startAtExtentsWithoutView(const std::string& templatePath) {
    if (!drawing() || hasViewOfItsOwn(drawing(), templatePath)) return;
    Vec3 low{};
    Vec3 high{};
    dwgGetExtents(drawing(), DWG_MODEL_SPACE, &low, &high);
    // Height is ignored here, unlike in hasExtents, since only x and y go into the view. Extents
    // from (0, 0) to (200, 100) give the centre (100, 50), a width of 200 and a height of 100.
    if (!(low.x <= high.x && low.y <= high.y)) return;
    int index = 0;
    if (dwgVPortFind(drawing(), kActiveViewport, &index) != DWG_OK) return;
    DwgVPort active{};
    if (dwgVPortGet(drawing(), index, &active) != DWG_OK) return;
    active.view.centre = {(low.x + high.x) / 2, (low.y + high.y) / 2};
    active.view.width = high.x - low.x;
    active.view.height = high.y - low.y;
    dwgVPortReplace(drawing(), index, &active);
}

void CQvOzra::checkExtents() {
    if (!drawing()) return;
    // Paper space without extents matters only if the drawing has any; otherwise it would cause a
    // measuring of the whole drawing for nothing.
    const bool isPaperValid = !m_bAnyPaperSpace || hasExtents(drawing(), DWG_PAPER_SPACE);
    if (hasExtents(drawing(), DWG_MODEL_SPACE) && isPaperValid) return;
    const ReopenedDrawing reopened(drawing());
    dwgDrawingExtents(drawing());
}

std::unique_ptr<CQvSheetVw> CQvOzra::CreateSheetVw(const CQvDevice& device) {
    std::unique_ptr<CQvSheetVw> view = newViewWithOwnMap(device);
    if (!view) return nullptr;
    CQvEngView& binding = *view->GetEngView();
    // Without paper space the engine is set to model space, while the view records kNoPaperSpace,
    // the same pairing that CQvOzraVw::SetPaperSpace keeps.
    const int space = m_bAnyPaperSpace ? binding.GetPaperSpace() : kModelSpaceShown;
    binding.SetPaperSpace(space);
    view->m_nPaperSpace = m_bAnyPaperSpace ? space : kNoPaperSpace;
    return view;
}

std::unique_ptr<CQvSheetVw> CQvOzra::NewView(MapRecord* map, const CQvDevice& device) {
    return makeView<CQvOzraVw>(m_drawing, device, map);
}

CQvDwg::CQvDwg(CQvDoc* document, const std::string& path) : CQvOzra(document) {
    const int mode = QvApp().m_dwgOptions.m_nSharedOpen ? DWG_LOAD_IN_MEMORY : DWG_LOAD_BLOCKS;
    if (!attachLoaded(dwgLoad(path.c_str(), mode), path)) return;
    dwgSetEEDFilter(drawing(), DWG_KEEP_ALL_EED);
    dwgSetControllingUnknown(drawing(), document);
    Load(path);
    checkExtents();
}

CQvDxf::CQvDxf(CQvDoc* document, const std::string& path) : CQvOzra(document) {
    const std::string templatePath = QvApp().m_szModuleDir + kTemplateName;
    // A file that is not recognised is never given to the reader. It is reported like a failed
    // load, but without a reason.
    const bool isDxf = dxfFileIdentify(path.c_str()) > 0;
    DwgRecord* loaded =
        isDxf ? dxfLoad(path.c_str(), templatePath.c_str(), kDxfLoadFlags) : nullptr;
    if (!attachLoaded(loaded, path, isDxf)) return;
    Load(path);
    // Load sets this flag to true, so it can be cleared only afterwards.
    m_bDrawingSheet = false;
    checkExtents();
    startAtExtentsWithoutView(templatePath);
}

bool CQvDwg::AddPropertyPages(CFilePropertySheet& properties) {
    auto page = std::make_unique<CPageDWGProperties>();
    if (!page->FillFromDrawing(drawing())) return false;
    // Ownership passes on here; if the page could not be filled, it is freed by the return above.
    properties.AddPage(page.release());
    return true;
}
