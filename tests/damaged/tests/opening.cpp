/*
 * Opens a file with the reader that fits its kind and draws it on a 320 by 240 picture, answering
 * true once it was shown and false when a step refused it. openAndDraw picks the path. Drawings of
 * every origin meet in drawDrawing, while plots and slides make views of their own; all of them
 * draw through Screen::show. A drawing is open only while it is read or drawn: prepare and
 * openRedline close it, and drawDrawing reopens it for each space.
 */
#include "tests/damaged/tests/opening.h"

#include <memory>
#include <optional>

#include "database/include/database.h"
#include "dwfimport/include/vecload.h"
#include "platform/canvas/image_surface.h"
#include "platform/system/module.h"
#include "pxmrast/include/pxmrast.h"
#include "tests/damaged/tests/raster_files.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/sheets/thumbnail_picture.h"
#include "viewer/markup/redline/notes_links.h"

namespace test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
/// The reader's flags of the viewer for a DXF file.
constexpr int kDxfLoadFlags = 0x1001;
constexpr int kCircleSegments = 64;

/// A device of the display list over a picture, as a view of the viewer has, and a map onto it.
class Screen {
public:
    // The device draws on m_surface, which as a member exists before this body runs. The map is
    // built over the device's own map, so it stays null when either step fails, and operator bool
    // needs to test the map alone.
    Screen() {
        const VelithDevLocal local{
            &m_surface, &m_surface, &m_surface, {0, 0, kWidth - 1, kHeight - 1}, 0, 0, nullptr};
        dev = devVelithNew(&local);
        map = dev ? mapNew3D(nullptr, devGetMap(dev)) : nullptr;
    }
    ~Screen() {
        // Freed in the reverse order of making, since the map was made from the device's map.
        if (map) mapFree(map);
        if (dev) devFree(dev);
    }
    // A copy would free the same device and map twice, and its device would still point at the
    // surface of the first Screen.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    explicit operator bool() const { return map != nullptr; }

    /// Fills the display list with what `draw` sends, then shows the list on the picture.
    template <class Draw>
    void show(ViewRecord* view, Draw draw) {
        // The order matters: the list is emptied, opened for filling, filled, marked valid or not,
        // and closed again before it is zoomed and drawn. `draw` must answer DWG_OK for success,
        // as any other status leaves the list marked invalid.
        devClear(dev);
        VelithDLSetPopulate(view, 1);
        const int status = draw();
        VelithDLSetValid(view, status == DWG_OK ? 1 : 0);
        VelithDLSetPopulate(view, 0);
        const Rect2 window{0, 0, kWidth - 1.0, kHeight - 1.0};
        if (VelithDLZoomWindow(view, &window) == DWG_OK) VelithDLDraw(view);
    }

    DevRecord* dev = nullptr;
    MapRecord* map = nullptr;

private:
    canvas::ImageSurface m_surface{canvas::Image(kWidth, kHeight)};
};

struct FreeDrawing {
    void operator()(DwgRecord* dwg) const { dwgFree(dwg); }
};
using OpenDrawing = std::unique_ptr<DwgRecord, FreeDrawing>;

/// As a view of the viewer draws: linetypes, fills and widths, nothing left out as too small.
void drawInFullDetail(ViewRecord* view) {
    ViewControl control{};
    // Reads the present settings first, so that the fields not set below keep their values.
    viewGetViewControl(view, &control);
    control.circleSegments = kCircleSegments;
    control.linetypes = VIEW_LINETYPES_ON;
    control.fill = 1;
    control.polylineWidths = VIEW_WIDTHS_ON;
    control.textOutline = 0;
    control.cull = 0;
    viewSetViewControl(view, &control);
}

bool hasExtents(const DwgRecord* dwg, int space) {
    Vec3 low{};
    Vec3 high{};
    dwgGetExtents(dwg, space, &low, &high);
    // Extents with low above high on some axis count as missing, and so does a NaN, which fails
    // each comparison. Equal values pass: a flat drawing with z from 0 to 0 has extents.
    return low.x <= high.x && low.y <= high.y && low.z <= high.z;
}

/// The steps of the viewer's drawing sheet once a drawing is read: xrefs, fonts, the layer
/// filter and the extents.
void prepare(DwgRecord* dwg, const CaseFiles& files) {
    if (dwgGetType(dwg) == DWG_TYPE_BRIDGE) dwg13FixupHasPspace(dwg);
    dwgXrefsLoadSearch(nullptr, dwg, files.folder.c_str(), 1, nullptr);
    dwgShxLoad(dwg, files.folder.c_str(), nullptr);
    dwgSetLayerFilter(dwg, DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
    dwgSetFilterOnOff(dwg, 1);
    // Asked before the drawing is closed, and used after it.
    const bool anyPaperSpace = dwgAnyPaperSpace(dwg) != 0;
    dwgClose(dwg);
    const bool isPaperValid = !anyPaperSpace || hasExtents(dwg, DWG_PAPER_SPACE);
    // Stored extents are trusted only if model space has them and paper space, where there is any,
    // has them too. Otherwise they are computed anew, for which the drawing is opened again. Both
    // ways out leave it closed.
    if (hasExtents(dwg, DWG_MODEL_SPACE) && isPaperValid) return;
    dwgReopen(dwg);
    dwgDrawingExtents(dwg);
    dwgClose(dwg);
}

/// Draws model space, and paper space when there is any, each at its extents.
bool drawDrawing(DwgRecord* dwg, const AfterShowing& afterShowing) {
    // Declared before the view, which uses its device and map, so it is destroyed after
    // viewDwgFree.
    Screen screen;
    if (!screen) return false;
    ViewRecord* view = viewDwgNew(dwg, screen.dev, screen.map);
    if (!view) return false;
    drawInFullDetail(view);
    // Without paper space the loop runs once, for model space.
    const int lastSpace = dwgAnyPaperSpace(dwg) ? DWG_PAPER_SPACE : DWG_MODEL_SPACE;
    for (int space = DWG_MODEL_SPACE; space <= lastSpace; ++space) {
        viewDwgSetPaperSpace(view, space);
        dwgReopen(dwg);
        viewDwgExtents(view);
        screen.show(view, [&] { return viewDwgDraw(view); });
        // Called while the drawing is open and the view still holds this space, so the callback
        // can look at both.
        if (afterShowing) afterShowing(dwg, view);
        dwgClose(dwg);
    }
    viewDwgFree(view);
    // True means that a view was made and shown. The status of each draw only decides whether its
    // display list is marked valid.
    return true;
}

DwgRecord* loadDrawing(FileKind kind, const CaseFiles& files) {
    const char* path = files.file.c_str();
    if (kind == FileKind::kTextDxf || kind == FileKind::kBinaryDxf) {
        if (dxfFileIdentify(path) <= 0) return nullptr;
        return dxfLoad(path, files.templatePath.c_str(), kDxfLoadFlags);
    }
    // A file that is not recognised, or whose version is above 14, is refused before dwgLoad reads
    // it; the case then ends as an error.
    if (dwgFileIdentify(path) <= 0 || dwgFileVersion(path) > DWG_VERSION_14) return nullptr;
    DwgRecord* dwg = dwgLoad(path, DWG_LOAD_BLOCKS);
    if (dwg) dwgSetEEDFilter(dwg, DWG_KEEP_ALL_EED);
    return dwg;
}

/// The viewer keeps the preview of a drawing file, to show in place of the drawing.
void drawPreview(const std::string& path) {
    const std::unique_ptr<CQvThumbPicture> picture = QvLoadThumbnail(path);
    // A missing preview does not change the ending, which the drawing alone decides.
    if (!picture) return;
    canvas::ImageSurface surface{canvas::Image(kWidth, kHeight)};
    picture->Draw(surface, {0, 0, kWidth, kHeight});
}

bool openDrawing(FileKind kind, const CaseFiles& files, const AfterShowing& afterShowing) {
    if (kind == FileKind::kRelease12Dwg || kind == FileKind::kRelease14Dwg) {
        drawPreview(files.file);
    }
    const OpenDrawing dwg(loadDrawing(kind, files));
    if (!dwg) return false;
    prepare(dwg.get(), files);
    return drawDrawing(dwg.get(), afterShowing);
}

/// As the viewer reads a redline: the engine's own reader, then its notes and links.
bool openRedline(const CaseFiles& files, const AfterShowing& afterShowing) {
    const OpenDrawing dwg(dwgLoadR12UsingTarvos(nullptr, files.file.c_str(), DWG_LOAD_ALL));
    if (!dwg || dwgGetType(dwg.get()) != DWG_TYPE_ENGINE) return false;
    dwgReopen(dwg.get());
    dwgSetEEDFilter(dwg.get(), DWG_KEEP_ALL_EED);
    dwgShxLoad(dwg.get(), files.folder.c_str(), nullptr);
    // The notes and links are read with the filter off; the former setting is kept here and put
    // back after both loads.
    const int filtering = dwgSetFilterOnOff(dwg.get(), 0);
    CQvNoteStore notes;
    notes.Load(dwg.get());
    CQvLinkStore links;
    links.Load(dwg.get());
    dwgSetFilterOnOff(dwg.get(), filtering);
    dwgSetLayerFilter(dwg.get(), DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
    dwgClose(dwg.get());
    return drawDrawing(dwg.get(), afterShowing);
}

bool openPlot(const CaseFiles& files, const AfterShowing& afterShowing) {
    if (hpglFileIdentify(files.file.c_str()) <= 0) return false;
    HpglRecord* plot = hpglLoad(files.file.c_str(), 0);
    if (!plot) return false;
    Screen screen;
    ViewRecord* view = screen ? viewHpglNew(plot, screen.dev, screen.map) : nullptr;
    if (view) {
        viewHpglRange(view);
        // A negative answer of viewHpglDraw is the success here, so it is turned into the DWG_OK
        // that show expects.
        screen.show(view, [&] { return viewHpglDraw(view) < 0 ? int{DWG_OK} : int{DWG_FAILED}; });
        if (afterShowing) afterShowing(nullptr, view);
        // The view goes before the plot it was made from.
        viewHpglFree(view);
    }
    hpglFree(plot);
    return view != nullptr;
}

bool openSlide(const CaseFiles& files, const AfterShowing& afterShowing) {
    if (sldFileIdentify(files.file.c_str()) <= 0) return false;
    SldRecord* slide = sldLoad(files.file.c_str(), 0);
    if (!slide) return false;
    // Closed at once after loading; the draw below opens the slide only for as long as it runs,
    // and a failed reopening marks the list invalid.
    sldClose(slide);
    Screen screen;
    ViewRecord* view = screen ? viewSldNew(slide, screen.dev, screen.map) : nullptr;
    if (view) {
        viewSldRange(view);
        screen.show(view, [&] {
            if (sldReopen(slide) != DWG_OK) return int{DWG_FAILED};
            const int status = viewSldDraw(view);
            sldClose(slide);
            return status;
        });
        if (afterShowing) afterShowing(nullptr, view);
        viewSldFree(view);
    }
    sldFree(slide);
    return view != nullptr;
}

/// The damaged font lies beside a drawing whose texts use it.
bool openFont(const CaseFiles& files, const AfterShowing& afterShowing) {
    // Only the drawing's path changes. The folder stays, so prepare's font search in it meets the
    // damaged font, and the answer is that of the drawing.
    CaseFiles drawing = files;
    drawing.file = files.fontDrawing;
    return openDrawing(FileKind::kRelease12Dwg, drawing, afterShowing);
}

/// As the viewer opens a DWF: one reader knows it, a fresh one builds the drawing, and what was
/// read up to a damage is drawn too.
bool openDwf(const CaseFiles& files, const AfterShowing& afterShowing) {
    CFile::OpenError error = CFile::kNone;
    std::unique_ptr<CFile> file = CFile::Open(files.file, error);
    if (!file) return false;
    VecloadHandle validator = VecloadOpenUsing(file.get());
    const bool isDwf = VecloadValidate(validator) != 0;
    // Closed before `file` is replaced below, because the validator was opened on that object by
    // raw pointer.
    VecloadClose(&validator);
    if (!isDwf) return false;
    file = CFile::Open(files.file, error);
    VecloadHandle reader = file ? VecloadOpenUsing(file.get()) : nullptr;
    if (!reader) return false;
    const std::string images = files.folder + "images";
    VecloadSetImageDirectory(reader, images.c_str());
    KxDbDatabase* database = nullptr;
    // The result is not looked at: whatever database was built goes on to the next step, so a
    // damage halfway does not end the case here.
    VecloadMakeDatabase(reader, &database);
    VecloadClose(&reader);
    const OpenDrawing dwg(dwg13LoadFromKxdbDatabasePtr(database));
    if (!dwg) {
        // No drawing was made, so the database is still this function's to delete; once there is
        // one, it is left alone.
        delete database;
        return false;
    }
    return drawDrawing(dwg.get(), afterShowing);
}

/// As the viewer opens a raster file: as a drawing of its image, made by the hybrid-raster
/// module, each page drawn in turn.
bool openRasterDrawing(const CaseFiles& files, const AfterShowing& afterShowing) {
    // Static, so the module is loaded once in a process and stays loaded while its functions and
    // the database are in use.
    static const std::optional<platform::Module> module = platform::Module::load("libpxmrast.so");
    if (!module) return false;
    const auto load = module->function<decltype(::LoadPXMRaster)>("LoadPXMRaster");
    const auto setPage = module->function<decltype(::SetPXMRasterPage)>("SetPXMRasterPage");
    // Starts at one, so that only the first page is drawn unless the loader sets another count.
    int32_t pages = 1;
    KxDbDatabase* database = load(files.file.c_str(), &pages);
    if (!database) return false;
    const OpenDrawing dwg(dwg13LoadFromKxdbDatabasePtr(database));
    if (!dwg) {
        delete database;
        return false;
    }
    bool isDrawn = drawDrawing(dwg.get(), afterShowing);
    // Pages count from one, and the first is drawn as loaded: with 3 pages, setPage is called for
    // 2 and 3. It changes the database under the same drawing, which is then drawn again.
    for (int32_t page = 2; page <= pages; ++page) {
        setPage(database, page);
        // drawDrawing stands on the left of the &&, so a page is drawn even when an earlier one
        // failed.
        isDrawn = drawDrawing(dwg.get(), afterShowing) && isDrawn;
    }
    return isDrawn;
}

}  // namespace

bool openAndDraw(FileKind kind, const CaseFiles& files, const AfterShowing& afterShowing) {
    switch (kind) {
        case FileKind::kTextDxf:
        case FileKind::kBinaryDxf:
        case FileKind::kRelease12Dwg:
        case FileKind::kRelease14Dwg:
            return openDrawing(kind, files, afterShowing);
        case FileKind::kRedline:
            return openRedline(files, afterShowing);
        case FileKind::kPlot:
            return openPlot(files, afterShowing);
        case FileKind::kSlide:
            return openSlide(files, afterShowing);
        case FileKind::kShapeFont:
            return openFont(files, afterShowing);
        case FileKind::kDwf:
            return openDwf(files, afterShowing);
        default:
            // The raster kinds. readRaster has to succeed first; if it fails, the raster module
            // never gets the file and the case is an error.
            return readRaster(files.file) && openRasterDrawing(files, afterShowing);
    }
}

}  // namespace test
