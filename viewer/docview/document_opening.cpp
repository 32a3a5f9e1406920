// How a document turns files into sheets.

#include <algorithm>
#include <cmath>

#include "platform/system/paths.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/drawing_sheet.h"
#include "viewer/docview/sheets/dwf_sheet.h"
#include "viewer/docview/sheets/image_sheet.h"
#include "viewer/docview/sheets/plot_sheet.h"
#include "viewer/docview/sheets/raster_sheets.h"
#include "viewer/docview/sheets/slide_sheet.h"
#include "viewer/docview/sheets/thumbnail_sheet.h"
#include "viewer/markup/redline_loading.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/support/messages.h"

namespace {

// The last resort, when neither the options nor the file give a usable text size.
constexpr double kDefaultTextSize = 0.2;
constexpr double kPlotWidth = 10.5;
constexpr double kPlotHeight = 8.0;
constexpr double kPlotTextSize = 300.0;
/// Of a slide or a raster.
constexpr double kTextSizePerSlideHeight = 0.04;
/// An automatic text size of a drawing interchange file, as a share of the smaller side of what
/// the drawing shows at first: its header's text size is often the template's, whatever the scale.
constexpr double kTextSizePerDrawingSide = 1.0 / 250;

/// A drawing sheet reports its own failure.
template <class Sheet>
std::unique_ptr<CQvSheet> loadDrawing(CQvDoc* document, const std::string& path) {
    // The sheet loads in its constructor, and a missing drawing is the sign of failure.
    auto sheet = std::make_unique<Sheet>(document, path);
    if (!sheet->drawing()) return nullptr;
    return sheet;
}

// Overload resolution in loadPicture picks by the static sheet type: CQvImgAcc gets the version
// below, other pictures this one.
QString failureText(const CQvSheet&, const std::string& path) {
    return text::kFileNotLoaded(path);
}

/// A sound image of a kind that is not read is no damaged file.
QString failureText(const CQvImgAcc& sheet, const std::string& path) {
    if (sheet.m_loadFailure == imaging::kKindNotRead) return text::kImageKindNotRead(path);
    return text::kFileNotLoaded(path);
}

// For sheets that record success in m_bLoaded. The failure is reported here, so callers just pass
// the null on.
template <class Sheet>
std::unique_ptr<CQvSheet> loadPicture(const std::string& path) {
    auto sheet = std::make_unique<Sheet>(path);
    if (sheet->m_bLoaded) return sheet;
    QvErrorBox(failureText(*sheet, path));
    return nullptr;
}

/// The sheet has told the user what went wrong, unless the file could not be opened at all.
std::unique_ptr<CQvSheet> loadDwf(CQvDoc* document, const std::string& path) {
    auto sheet = std::make_unique<CQvDwf>(document);
    if (!sheet->Open(path)) return nullptr;
    return sheet;
}

/// A hybrid, when the options ask for one and the file pairs with a drawing or a raster.
std::unique_ptr<CQvSheet> loadHybrid(CQvDoc* document, const std::string& path) {
    // Null is no error here and no message is shown: the caller goes on to load the file in the
    // plain way.
    if (!QvApp().m_dwgOptions.m_nAutopasteHybrids) return nullptr;
    auto sheet = std::make_unique<CQvLMHybrid>(document, path);
    if (!sheet->drawing()) return nullptr;
    return sheet;
}

/// A raster that the hybrid-raster module cannot make a drawing of may still be an image.
std::unique_ptr<CQvSheet> loadRaster(CQvDoc* document, const std::string& path) {
    auto sheet = std::make_unique<CQvLMRaster>(document, path);
    if (sheet->drawing()) return sheet;
    return loadPicture<CQvImgAcc>(path);
}

std::unique_ptr<CQvSheet> loadPreviewOfNewerDrawing(const std::string& path) {
    // Tested before the sheet is made, so the user is told either that only a preview is shown or
    // that there is none, never both.
    if (!QvLoadThumbnail(path)) {
        QvErrorBox(text::kNewerWithoutPreview(path));
        return nullptr;
    }
    QvMessageBox(platform::Severity::Information, text::kOnlyPreviewShown(path));
    return std::make_unique<CQvD13>(path);
}

// What a drawing shows when it is opened, read once and kept as plain values.
struct StartOfDrawing {
    DwgViewBlock view{};
    Box3 extents{};  ///< of the space in which the drawing was saved

    explicit StartOfDrawing(DwgRecord* drawing) {
        // Lives until the constructor ends, so both reads below fall within its lifetime.
        const ReopenedDrawing reopened(drawing);
        int space = DWG_MODEL_SPACE;
        // Must come before the extents, as it sets the space whose extents are asked for.
        dwgGetStartView(drawing, &space, &view);
        dwgGetExtents(drawing, space, &extents.min, &extents.max);
    }

    double width() const { return extents.max.x - extents.min.x; }
    double height() const { return extents.max.y - extents.min.y; }
    bool hasExtents() const {
        // Extents turned inside out mean that there are none: a minimum x of 1e20 with a maximum
        // of -1e20 gives a negative width. A flat drawing, with zero on an axis, still counts as
        // having extents.
        return width() >= 0 && height() >= 0 && extents.min.z <= extents.max.z;
    }
};

/// A layer that only the redline template and the redlines made from it hold.
constexpr char kRedlineNoteLayer[] = "BRMKNOTE";

// A text size of 0 stands for automatic. A size that the user chose, say 2.5, passes through
// unchanged, and so does one that an earlier call has filled in; calls can therefore be chained
// from the best source to the last resort.
void setIfAutomatic(double& textSize, double value) {
    if (textSize == 0) textSize = value;
}

}  // namespace

bool QvIsRedlineDrawing(const DwgRecord* drawing) {
    int noteLayer = 0;
    // Only whether the layer is found matters; its index is not used. A null drawing is no
    // redline.
    return drawing && dwgLayerFind(drawing, kRedlineNoteLayer, &noteLayer) == DWG_OK;
}

int QvInitialViewOf(const DwgRecord* drawing, int optionsView) {
    return QvIsRedlineDrawing(drawing) ? kInitialViewExtents : optionsView;
}

int CQvDoc::initialView() const {
    const CQvSheet* first = GetFirstSheet();
    // Without a first sheet, or with one that has no drawing, the option decides.
    return QvInitialViewOf(first ? first->drawing() : nullptr, QvApp().m_dwgOptions.m_nInitialView);
}

bool CQvDoc::OnOpenDocument(const std::string& path) {
    if (!Document::OnOpenDocument(path)) return false;
    // The document works on its own copy, because takeSizes below replaces automatic and relative
    // sizes with values that suit this file. The application's options stay as they were for the
    // next document.
    m_redOptions = QvApp().m_redOptions;

    const FileKind kind = QvIdentifyFile(path);
    // Drawings newer than release 14 are not read; at most their preview picture is shown.
    const bool isNewer = kind == kFileDwg && dwgFileVersion(path.c_str()) > DWG_VERSION_14;
    std::unique_ptr<CQvSheet> sheet =
        isNewer ? loadPreviewOfNewerDrawing(path) : loadSheet(kind, path);
    if (!sheet) return false;
    if (kind == kFileDwg && !isNewer) m_pThumbnail = std::make_unique<CQvD13>(path);

    // Done while the sheet is still held here; the pointer is empty once it has moved into the
    // list.
    takeSizes(kind, *sheet);
    m_nUnits = sheet->m_nUnits;
    m_nUnitsPrecision = sheet->m_nUnitsPrecision;
    sheet->m_strPathName = path;
    sheet->m_strTitle = platform::fileNameOf(path);
    // Goes into the list directly rather than through AddSheet, so no view is sent the hint for an
    // added sheet.
    m_sheets.push_back(std::move(sheet));

    SetPathName(path, !m_bPreview);
    // Asks for the path again, so it has to follow SetPathName.
    QvApp().SetWorkDirOf(GetPathName());
    return true;
}

int CQvDoc::AddFileSheet(const std::string& path) {
    // When loading fails, AddSheet receives null and leaves the list and the views untouched.
    if (checkReadable(path)) AddSheet(loadSheet(QvIdentifyFile(path), path));
    return 0;
}

std::unique_ptr<CQvSheet> CQvDoc::loadSheet(FileKind kind, const std::string& path) {
    // The wait cursor lasts until the method returns, whichever case is taken.
    const CWaitCursor waiting;
    switch (kind) {
        case kFileOldDwg:
        case kFileDwg:
            // The hybrid is tried first because the plain loader would accept the same file
            // without its partner.
            if (auto hybrid = loadHybrid(this, path)) return hybrid;
            return loadDrawing<CQvDwg>(this, path);
        case kFileHybridRaster:
            if (auto hybrid = loadHybrid(this, path)) return hybrid;
            return loadRaster(this, path);
        case kFileDxf:
            return loadDrawing<CQvDxf>(this, path);
        case kFileDwf:
            return loadDwf(this, path);
        case kFileHpgl:
            return loadPicture<CQvHpgl>(path);
        case kFileSlide:
            return loadPicture<CQvSld>(path);
        case kFileImage:
            return loadPicture<CQvImgAcc>(path);
        default:
            QvErrorBox(QvUnknownKindText(path));
            return nullptr;
    }
}

// Sets the drawing size and the redline text size and height from the first sheet. The order of
// the tests matters: hybrids and rasters also have a drawing, so they are picked out by class
// before the general drawing case. A plain image matches no case and gets the default text size at
// the end.
void CQvDoc::takeSizes(FileKind kind, CQvSheet& sheet) {
    double& textSize = m_redOptions.m_dTextSize;
    if (dynamic_cast<CQvLMHybrid*>(&sheet)) {
        // A hybrid keeps the drawing size unset.
    } else if (dynamic_cast<CQvLMRaster*>(&sheet)) {
        if (textSize == 0) takeRasterSize(sheet.drawing());
    } else if (DwgRecord* drawing = sheet.drawing()) {
        // The size comes first, since the text size of an interchange file is a share of it. The
        // text height comes last, since it may be a multiple of the text size.
        takeDrawingSize(drawing);
        if (kind == kFileDxf) {
            takeInterchangeTextSize();
        } else {
            takeDrawingTextSize(drawing);
        }
        takeDrawingTextHeight(drawing);
    } else if (kind == kFileHpgl) {
        m_drawingWidth = kPlotWidth;
        m_drawingHeight = kPlotHeight;
        setIfAutomatic(textSize, kPlotTextSize);
    } else if (kind == kFileSlide) {
        Vec3 minimum{};
        Vec3 maximum{};
        static_cast<CQvSld&>(sheet).m_slide.GetExtents(minimum, maximum);
        m_drawingWidth = maximum.x - minimum.x;
        m_drawingHeight = maximum.y - minimum.y;
        // A slide 400 high gets a text size of 0.04 * 400 = 16. One without height gives 0, which
        // still counts as automatic and becomes 0.2 at the end.
        setIfAutomatic(textSize, kTextSizePerSlideHeight * m_drawingHeight);
    }
    setIfAutomatic(textSize, kDefaultTextSize);
}

void CQvDoc::takeRasterSize(DwgRecord* drawing) {
    Vec3 minimum{};
    Vec3 maximum{};
    dwgGetExtents(drawing, DWG_MODEL_SPACE, &minimum, &maximum);
    m_drawingWidth = maximum.x - minimum.x;
    m_drawingHeight = maximum.y - minimum.y;
    const double size = kTextSizePerSlideHeight * m_drawingHeight;
    // A raster 1000 high gets 40. Empty or inverted extents give no positive size, so the default
    // is used.
    m_redOptions.m_dTextSize = size > 0 ? size : kDefaultTextSize;
}

// Takes the size of what the drawing shows at first: the saved view or the extents, as the option
// says, with redlines going by their extents. Any other initial view leaves the size as it was.
void CQvDoc::takeDrawingSize(DwgRecord* drawing) {
    const StartOfDrawing start(drawing);
    const int initialView = QvInitialViewOf(drawing, QvApp().m_dwgOptions.m_nInitialView);
    if (initialView == kInitialViewSaved) {
        m_drawingWidth = start.view.width;
        m_drawingHeight = start.view.height;
    } else if (initialView == kInitialViewExtents) {
        m_drawingWidth = start.width();
        m_drawingHeight = start.height();
    }
}

void CQvDoc::takeDrawingTextSize(DwgRecord* drawing) {
    double& size = m_redOptions.m_dTextSize;
    // If the header yields nothing, or 0, the size is still automatic and the next line settles
    // it.
    if (size == 0) dwgGetHeaderVar(drawing, "TEXTSIZE", &size);
    setIfAutomatic(size, kDefaultTextSize);
}

void CQvDoc::takeInterchangeTextSize() {
    // The absolute values allow for inverted extents. A drawing that shows 400 by 250 gets 250 /
    // 250 = 1.0; a side that is zero or not finite leads to the default.
    const double side = std::min(std::abs(m_drawingWidth), std::abs(m_drawingHeight));
    if (std::isfinite(side) && side > 0) {
        setIfAutomatic(m_redOptions.m_dTextSize, kTextSizePerDrawingSide * side);
    }
    setIfAutomatic(m_redOptions.m_dTextSize, kDefaultTextSize);
}

// Replaces a relative height with one in drawing units, in place. It must run once for each copy
// of the options, since a second run would scale the result again. Other units leave the height
// alone.
void CQvDoc::takeDrawingTextHeight(DwgRecord* drawing) {
    const double size = m_redOptions.m_dTextSize;
    double& height = m_redOptions.m_dTextHeight;
    if (m_redOptions.m_nTextHeightUnit == kHeightPercent) {
        const StartOfDrawing start(drawing);
        // A height of 3 percent in a drawing of 200 by 100 becomes 3 * 0.01 * 100 = 3. Without
        // extents there is nothing to take a share of, and the height is 1.0.
        height = start.hasExtents() ? height * 0.01 * std::min(start.width(), start.height()) : 1.0;
    } else if (m_redOptions.m_nTextHeightUnit == kHeightTimesTextSize) {
        // A factor of 2 with a text size of 0.2 gives 0.4.
        height *= size;
    }
}

// With the pattern "%s-red" and the extension "rdl", the drawing plan.dwg gives plan-red.rdl. The
// placeholder is replaced as plain text, at its first place only. A pattern without one gives the
// same name for every drawing.
std::string CQvDoc::proposedRedlineName() const {
    const std::string path = GetSheetPathName(0);
    constexpr std::string_view kPlaceholder = "%s";
    std::string name = m_redOptions.m_strNamePattern;
    if (const std::size_t place = name.find(kPlaceholder); place != std::string::npos) {
        name.replace(place, kPlaceholder.size(), platform::stemOf(path));
    }
    return name + '.' + m_redOptions.m_strExtension;
}

int CQvDoc::OpenRedline() {
    const std::string base(platform::folderOf(GetSheetPathName(0)));
    std::string folder = base + '/';
    m_redOptions.ResolveFolder(folder);
    std::string refused;
    // The folder of the redline options is tried first, and the drawing's own only if nothing was
    // attached from there. An unreadable file in the first folder goes unmentioned when the second
    // one supplies a redline.
    if (!attachProposedRedline(folder, refused) && !attachProposedRedline(base, refused)) {
        // A damaged redline is said once, also when both folders are one.
        if (!refused.empty()) {
            QvMessageBox(platform::Severity::Warning, text::kRedlineUnreadable(refused));
        }
        // Finding no redline at all is normal and ends here without a message.
        return -1;
    }

    // Markup lies in the plane of the drawing.
    auto* view = dynamic_cast<CQvView*>(firstView());
    // The redline is attached by now, so these cases still answer 0; they merely leave the view as
    // it is.
    if (!view || view->m_nPaperSpace == kPaperSpaceShown || view->isAlternateShown()) return 0;
    CQvSheetVw* shown = view->GetFirstSheetVw();
    // A view in 3D is turned to plan, so the markup is seen in its own plane.
    if (shown && mapGetType(shown->GetEngView()->viewMap) == MAP_3D) view->ResetToPlanView();
    return 0;
}

bool CQvDoc::attachProposedRedline(const std::string& folder, std::string& refused) {
    // The record carries the proposal in and the file found out. It has to outlive the reference
    // to the file taken below.
    brisio::DialogRecord dialog{.owner = firstView(),
                                .folder = folder,
                                .fileName = proposedRedlineName(),
                                .defaultExtension = m_redOptions.m_strExtension};
    if (!brisio::findProposedRedline(dialog)) return false;
    const brisio::ChosenFile& file = dialog.file();
    std::unique_ptr<CQvSheet> sheet = QvLoadRedline(*this, file.path);
    if (!sheet) {
        // Set only for a file that was found, which lets the caller tell a damaged redline from a
        // missing one.
        refused = file.path;
        return false;
    }
    // The names and the parameter are filled in before attaching, because AttachSheet tells the
    // views at once.
    sheet->m_ioParam1 = file.params.first;
    sheet->m_strTitle = file.title;
    sheet->m_strName = file.title;
    sheet->m_strPathName = file.path;
    return AttachSheet(std::move(sheet)) == 0;
}

int CQvDoc::OpenRedlineFile(const std::string& path) {
    std::unique_ptr<CQvSheet> sheet = QvLoadRedline(*this, path);
    // Here the user named the file, so a failure is reported at once, whereas
    // attachProposedRedline leaves that to its caller.
    if (!sheet) {
        QvMessageBox(platform::Severity::Warning, text::kRedlineUnreadable(path));
        return -1;
    }
    sheet->m_strPathName = path;
    sheet->m_strName = path;
    sheet->m_strTitle = path;
    return AttachSheet(std::move(sheet));
}
