#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QSize>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/image_surface.h"
#include "viewengine/include/rubber_band.h"
#include "viewer/docview/document.h"
#include "viewer/docview/print_layout.h"
#include "viewer/framework/document_view.h"
#include "viewer/markup/measure/measuring_tools.h"
#include "viewer/markup/redline/redline_tools.h"

class QComboBox;
class CQvPrintPreviewView;
class QContextMenuEvent;
class QPrinter;
struct DrawingOptionGroups;
struct DrawingOptionPages;
struct devWIN2Local;

/// The keys that a mouse step is told about.
enum MouseKeys : unsigned {
    kNoKeys = 0,
    kLeftButtonHeld = 0x01,
    kShiftHeld = 0x04,
    kControlHeld = 0x08
};

/// What Zoom Previous can restore.
enum PreviousView {
    kNoPreviousView = 0,
    kPreviousModelView = 1,
    kPreviousPaperView = 2,
    // 3 to 7 name the last image orientation command.
};

/// The window in which a `CQvDoc` is shown. It draws into an image of its own, which its paint
/// event shows; rubber bands are drawn into that image in exclusive-or, between paints.
///
/// The view owns its sheet views and its devices. Its first sheet view is drawn first, and its
/// engine view is the current one: every drawing, zoom and pick goes through it.
///
/// The mouse works through tools, each a command id (`SetTool`). A press, the moves and a release
/// or a second click go to the current tool's case in `OnLButtonDown`, `OnMouseMove`,
/// `OnLButtonUp`, `OnLButtonDblClk` and `FinishTool`.
class CQvView : public DocumentView, public CQvRedlineTools, public CQvMeasuring {
public:
    CQvView();
    ~CQvView() override;

    CQvDoc* GetDocument() const;

    // The framework's calls.
    void OnInitialUpdate() override;
    void OnUpdate(DocumentView* sender, UpdateHint hint, CQvSheet* sheet) override;
    void OnActivateView(bool isActive) override;

    // The sheet views.
    /// Appends; answers 1.
    int AddSheetView(std::unique_ptr<CQvSheetVw> view);
    /// 1 also for an empty list; 0 for an index that is not in it.
    int RemoveSheetView(int index);
    CQvSheetVw* GetFirstSheetVw() const;
    int GetSheetVwCount() const { return static_cast<int>(m_sheetViews.size()); }
    CQvSheetVw* GetSheetVw(int index) const;
    /// The file's own sheet view, also while the thumbnail is shown in its place.
    CQvSheetVw* mainSheetVw() const { return m_pMainSheetVw; }
    CQvEngView* GetEngView() const { return m_pEngView; }

    bool hasRedlineOverlay() const { return m_nRedlineOverlay != -1; }
    CQvSheetVw* redlineOverlay() const;
    static void addDrawnPixels(CQvEngView& shown, Rect2& pixels);
    /// Fits the window to the first sheet's extents and to what a redline draws, with the margin.
    void fitExtents();
    /// The pixels of the extents, and of what a redline over the drawing, or the drawing when it
    /// is a redline, draws.
    Rect2 extentsPixels(const Vec3& minimum, const Vec3& maximum, bool isRedline);
    /// Shows the pixels' window; false, with the view's centre moved there, for a point.
    bool showPixels(const Rect2& pixels);
    /// Lists the layers of the redline overlay. False when they cannot be read.
    bool FillRedlineLayerCombo(QComboBox& combo);

    /// The size of the window in its own pixels, which are the device's: on a dense screen there
    /// are more of them than the window has units. Every pixel of the view is one of these.
    QSize clientSize() const;
    double pixelRatio() const;

    /// What the window shows, and its two devices.
    canvas::Surface* windowSurface() { return &m_window; }
    const canvas::ImageSurface& windowImage() const { return m_window; }
    const CQvDevice& screenDevice() const { return m_screenDevice; }
    const CQvDevice& displayListDevice() const;

    // Tools.
    /// Answers the tool that was current.
    int SetTool(int tool);
    int GetTool() const { return m_nTool; }
    int GetDefaultTool() const { return m_nDefaultTool; }
    /// Cancels a running rubber band.
    void FinishTool();
    static bool ToolNeedsRedline(const CQvView& view, int tool);
    bool isTracking() const { return m_bTracking; }
    void SetPrompt(int pane, const QString& text, bool inputMode);
    /// Keeps the zoom window at the proportions of the window.
    void ConstrainZoomWindow(Vec2& end) const;
    /// Copy a part of the window, in its pixels, to the clipboard.
    void CopyWindowBitmap(const Rect2& area);
    void CopyWindowMetafile(const Rect2& area);

    // Drawing.
    void OnDraw(canvas::Surface& surface);
    void Redraw();
    void OnRebuildDisplayList();
    bool NeedsRedraw() const;
    /// Whether the window shows a picture that was drawn to its end and asks for no other.
    bool isPictureFinished() const { return m_bPainted && !m_bPainting && !m_bWindowInvalid; }
    void OnSize(int width, int height);
    /// Asks for a paint; with `clearDevice`, of a picture that starts blank.
    void InvalidateView(bool clearDevice);
    /// Whether the next paint clears the device before it draws: the view changed, and no paint
    /// or print is under way that would show the window as it is.
    bool isClearedByNextPaint() const;

    // Palette and background.
    /// A `Background`.
    int GetBackgroundMode() const;
    int GetPrintColorMode() const;
    int GetPrintBlackBackground() const;
    int OnQueryNewPalette();
    void OnToggleForcedBackground();
    bool isBackgroundForced() const { return m_bForcedBackground; }
    void OnToggleInvert();
    bool canInvert() const;
    void OnImageStartView();
    bool canShowImageStartView() const;
    void ClearRedlineSelection();

    // Scrolling, zoom and pan.
    void UpdateScrollBars();
    int PanFactor(double fx, double fy, bool redraw);
    /// Mode 0 zoom in, 1 zoom out, 2 zoom window. True when refused.
    bool ZoomLimitReached(int mode);
    /// Answers -1 without an engine view.
    int SavePreviousView();
    int GetPreviousViewKind() const { return m_nPreviousView; }
    void ZoomExtents();
    void OnZoomRecalcExtents();
    void OnViewLimits();
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomPrevious();
    void OnViewStartView();
    void ZoomStartView();
    void ZoomDefaultView();

    // Real-time pan and wheel zoom.
    /// Whether a burst of wheel steps waits for its full repaint.
    bool isWheelZooming() const { return m_wheelTimer.isActive(); }
    void DrawRealtimeFrame(double centreX, double centreY, bool drawMarker);
    /// Answers 1, or 0 when the bitmap cannot be drawn.
    int DrawBitmapAt(int anchor, int x, int y, int bitmap, bool transparent);

    // Used by the rest of the view.
    void ResetToPlanView();
    void RefreshPlanFlag();
    /// Switches to the other space when `leaving` names the space that is shown.
    void SetPaperSpace(int leaving);
    void OnToggleSpace();
    void OnViewModelSpace();
    void OnViewPaperSpace();
    bool isAlternateShown() const { return m_bAlternateShown; }
    void ToggleAlternateSheetView();

    /// The commands of other programs. Numbers come as the text that was sent, such as "10 20".
    void DdeLimits();
    void DdeZoomFactor(const std::string& factor);
    void DdePanCenter(const std::string& point);
    void DdePanFactor(const std::string& factors);
    void DdeFilePrint();

    /// -1 where there is no paper space, 0 while model space is shown, 1 while paper space is.
    int m_nPaperSpace = kNoPaperSpace;
    bool m_bReadOnly = false;
    /// 1 when the current map is 2D or looks straight down.
    bool m_bPlanView = false;
    /// The next paint rebuilds the display list.
    bool m_bViewChanged = true;

    /// The view's own copies of the application's options.
    CDwgOptGroup m_dwgOptions;
    C3DSolidOptGroup m_solidOptions;
    CRastOptGroup m_rasterOptions;
    CDLOptGroup m_displayListOptions;
    CHpglOptGroup m_hpglOptions;
    CSettingsOptGroup m_snapOptions;
    CSettings2OptGroup m_markerOptions;

    /// World units for each pixel of an image at its own resolution, as calibration found it.
    double m_dImageScale = 1.0;

    // Printing, and the print area.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    void OnPrintArea();
    /// With no dialog, on the application's printer. False when nothing was printed.
    bool PrintDirect() override;
    /// The steps of a print job. False from the first ends it.
    bool OnPreparePrinting(CPrintInfo& info);
    void OnBeginPrinting(CPrintInfo& info);
    bool OnPrint(canvas::Surface& surface, CPrintInfo& info);
    void OnEndPrinting(CPrintInfo& info);
    std::string ExpandPrintStamp(const std::string& stamp) const;
    /// The window about the current one's centre that fills the port at a fixed scale.
    Rect2 ComputeScaleWindow(const Rect2& port, const PrintPage& page, double factor) const;

    // The smaller commands.
    void OnEditCopy();
    void OnEditCut();
    bool OnUpdateEditCopy() const;
    bool OnUpdateEditCut() const;
    /// Drawings are never saved from here: says so.
    void OnFileClose();
    void OnIgnoredCommand();
    void OnLayers();
    void OnNamedViews();
    void OnBlocks();
    void OnXrefs();
    /// Moves the drawing by fractions of the window.
    void OnPanStep(double fx, double fy);
    void OnViewOptions();

    // Pages, and a further file.
    void SetPage(int page);
    void OnNextPage();
    void OnPreviousPage();
    void OnFirstPage();
    void OnLastPage();
    void OnGoToPage();
    void OnAddDrawingFile();

    // View points and orientation.
    void OnViewPoint();
    void SetViewDirection(double x, double y, double z);
    void RotateView90();
    void RotateView180();
    void RotateView270();
    void MirrorView1();
    void MirrorView2();

    // Cursors, object snap, the context menu and entity information.
    /// Shows the cursor of the current tool.
    void OnSetCursor();
    /// Toggles one bit of the snap modes.
    void OnSnapMode(std::uint16_t bit);
    void OnContextMenu(const QPoint& screenPoint);
    void OnEntityInfoTool();
    /// Describes the block references at a point of the window to the partner program.
    void OnEntityInfoClick(const Vec2& point);
    void OnCalibrateImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    /// Whether a rubber band or a measuring gesture waits for its next point.
    bool isGestureRunning() const;
    bool finishGestureByKey();
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// Goes to the view that `change` sets, and rebuilds the list when the eye has turned.
    void changeStoredView(int (CQvEngView::*change)());

    // The markup tools' share of the mouse.
    bool startMarkupTool(unsigned keys, Vec2 point);
    bool updateMarkupBand(Vec2 previous);
    void completeMarkupTool(unsigned keys, bool isRelease);
    void completeMarkupDrag(unsigned keys);
    void takeOutlineCorner(Vec2 point, bool isRelease);
    void addOutlineCorner(Vec2 point);
    bool finishMarkupPolyline(bool closed, float bulge);
    void closeOutlineByDoubleClick();
    void markupDoubleClick(Vec2 point);
    void trackMarkupHover(Vec2 point);
    void clearMarkupHover();

    // Set-up, and the list.
    void bindViewCommands();
    void bindNavigationCommands();
    void bindToolCommands();
    bool createDevices();
    void createSheetViews();
    void applyInitialView();
    void leaveExtentsMargin();
    void appendSheetView(std::unique_ptr<CQvSheetVw> view);
    void addFirstSheetView(CQvSheet& sheet);
    void addRedlineSheetView(CQvSheet& sheet);
    bool isDrawingSheetView(const CQvSheetVw* view) const;
    bool isRedlineSheetView(const CQvSheetVw* view) const;
    bool isImageSheetView(const CQvSheetVw* view) const;
    bool showsImage() const;

    // Drawing.
    enum class DrawOutcome { Drawn, Failed, NoticeShown };
    bool isDisplayListPaint() const;
    DrawOutcome drawSheetViews(canvas::Surface& surface, bool isPrinting);
    /// Says on standard error which image a print could not read whole.
    void reportUnreadImage();
    DrawOutcome finishDrawing(canvas::Surface& surface, bool isPrinting);
    DrawOutcome replaySheetViews(canvas::Surface& surface);
    bool showUndrawnNotice();
    void eraseBackground(canvas::Surface& surface);
    void resetDevices(int width, int height);
    void keepScaleAndCentre(const Rect2& oldWindow, int width, int height);
    void askForRepopulation();
    void applyDisplaySettingsToAll();
    /// Draws every sheet view straight into the window, with raster images left out.
    void drawQuickly();
    void bindWindowDevice();
    void showWindowPixels() { viewport()->update(); }

    // Scrolling.
    void onScrollAction(Qt::Orientation orientation, int action);
    void onScrollThumbReleased(Qt::Orientation orientation);
    void endScroll(Qt::Orientation orientation);
    bool extentsAndCentreInPixels(Rect2& extents, Vec2& centre, Rect2& window);
    void setScrollBar(Qt::Orientation orientation, double minimum, double maximum, double value);
    void setSpaceOfOverlay(int state);
    /// The start view once more before the first paint, in the space shown now.
    void showStartViewAgain();
    void restorePreviousMap();
    void markChanged();

    // Real-time pan and wheel zoom.
    void OnMButtonDown(const QPoint& point);
    void OnMButtonUp();
    int RealtimePanTrack(const QPoint& point);
    void RealtimePanStep();
    int OnMouseWheel(int delta, const QPoint& point);
    bool hasValidDisplayList() const;

    // Mouse and tools.
    void OnLButtonDown(unsigned keys, Vec2 point);
    void OnLButtonUp(unsigned keys, Vec2 point);
    void OnMouseMove(unsigned keys, Vec2 point);
    void OnLButtonDblClk(unsigned keys, Vec2 point);
    void OnRButtonDown(unsigned keys, Vec2 point);
    void OnKillFocus();
    void startCalibration(Vec2 point);
    void completeCalibration(unsigned keys);
    Vec3 markCalibrationPoint(Vec2& pixel, const Vec3* fromPoint);
    void startCredits();
    void stepCredits();
    void startTool(unsigned keys, Vec2 point);
    void completeTool(unsigned keys, bool isRelease);
    void cancelRubberBand();
    void updateBandOf(int tool);
    void endBandOf(int tool);
    void updateRubberBand(unsigned keys, Vec2 previous);
    void applyShiftConstraint(unsigned keys, Vec2& point) const;
    bool followPointerOutside(Vec2 point);
    void showPointerCoordinates(Vec2 point);
    /// After the picture changed under a pointer that stayed where it was.
    void showCoordinatesUnderPointer();
    void completeZoomWindow();
    void completeCopyWindow();
    void completePan(bool isRelease, bool remember);
    void panWithPointer(Vec2 previous);
    void zoomWithPointer();
    void endTracking();
    void setCapture();
    void releaseCapture();
    void setToolCursor(const QCursor& cursor);
    void restoreSavedCursor();

    QSize m_clientSize;
    bool m_bInPaintEvent = false;
    /// For each status pane, how many texts the view has given it: a text that a paint had to
    /// leave for later shows only if no newer text has come meanwhile.
    static constexpr int kStatusPaneCount = 4;  ///< the prompt and the three coordinates
    std::array<unsigned, kStatusPaneCount> m_paneTextCounts{};
    bool m_bWindowInvalid = true;
    bool m_bEraseAsked = true;
    canvas::ImageSurface m_window{canvas::Image(), canvas::SurfaceKind::Window};

    CQvDevice m_screenDevice;
    std::unique_ptr<CQvDevice> m_pDisplayListDevice;
    std::unique_ptr<CQvDevice> m_pPrinterDevice;
    CQvEngView* m_pEngView = nullptr;

    int m_nPreviousView = kNoPreviousView;
    MapView3D m_savedModelView;
    MapView3D m_savedPaperView;

    bool m_bAlternateShown = false;
    CQvSheetVw* m_pAlternateSheetVw = nullptr;
    CQvSheetVw* m_pMainSheetVw = nullptr;
    /// The one of the main and alternate sheet views that is not in the list.
    std::unique_ptr<CQvSheetVw> m_pOffListSheetVw;

    int m_nDefaultTool;
    int m_nTool;
    int m_nPendingFirstStep = 0;
    bool m_bForcedBackground = false;
    bool m_bInverted = false;
    int m_nRedlineOverlay = -1;

    bool m_bTracking = false;
    bool m_bMoved = false;
    bool m_bCaptured = false;
    Vec2 m_rubberStart{};
    Vec2 m_rubberEnd{};
    Vec2 m_dragStart{};
    Rect2 m_lastZoomWindow{};
    Vec3 m_calibrationStart{};
    RubPolyline m_polyline{};
    /// The press that just gave an outline its corner, which the release must not give again.
    bool m_bCornerPressed = false;
    Vec2 m_cornerPress{};
    std::vector<std::uint8_t> m_toolWorkBuffer;
    QCursor m_savedCursor;
    QCursor m_outsideCursor;

    /// The pointer position that tool tracking drew at last; -1, -1 for none.
    Vec2 m_lastTracked{-1.0, -1.0};
    bool m_bMarkerShown = false;

    bool m_bPainted = false;
    bool m_bPainting = false;
    bool m_bPrinting = false;
    Rect2 m_printWindow{};

    std::vector<std::unique_ptr<CQvSheetVw>> m_sheetViews;

    bool m_bContextMenuAllowed = true;
    bool m_bContextMenuOpen = false;

    QPoint m_panPress;
    bool m_bPanActive = false;
    bool m_bPanTimerRunning = false;
    double m_dPanSpeed = 0.0;
    double m_dPanDirection = 0.0;
    unsigned m_nLastFrameTime = 50;
    QBasicTimer m_glideTimer;
    QBasicTimer m_wheelTimer;
    QBasicTimer m_creditsTimer;
    int m_nCreditsOffset = 0;

    const CQvPalette* m_pPalette = nullptr;

    // Printing.
    struct PrintedDevices {
        CQvDevice engine;
        CQvDevice overlay;
    };
    void bindPrintCommands();
    bool printDocument(bool isDirect);
    bool DoPreparePrinting(CPrintInfo& info);
    bool printPages(QPrinter& printer, CPrintInfo& info);
    void reportNotPrinted() const;
    void reportUnavailable(const QPrinter& printer);
    void goToPrintedPage(int page);
    PrintedDevices moveToPrinter(const devWIN2Local& block);
    void moveBackFromPrinter(const PrintedDevices& screen);
    void setPrintPens();
    void printStamps(canvas::Surface& surface, const Rect2& port) const;
    void choosePrintedArea(const Rect2& port, const PrintPage& page);
    void showPrintedNamedView(const std::string& name);
    std::uint32_t fillPrintBackground(canvas::Surface& surface, const Rect2& port) const;
    void setPrintColors(std::uint32_t background);
    void drawFrameAndShadow(canvas::Surface& surface, const Rect2& port,
                            std::uint32_t background) const;
    void setPrintClip(canvas::Surface& surface, const Rect2& port, const CPrintInfo& info) const;
    /// While the preview is open over the view.
    CQvPrintPreviewView* m_pPrintPreview = nullptr;
    OwnedMap m_pSavedPrintMap;
    int m_nSavedPrintPage = 1;
    bool m_bPrintCancelled = false;
    /// The drawing of the page being printed failed: the page does not show all of it.
    bool m_bPrintDrawFailed = false;

    // The smaller commands, and the options of this view.
    /// Of each group of the options: whether it is the view's own (1) or the application's (-1).
    struct ViewOptionScopes {
        int drawing = kMakeDefaultHidden;
        int solid = kMakeDefaultHidden;
        int displayList = kMakeDefaultHidden;
        int plot = kMakeDefaultHidden;
        int redline = kMakeDefaultHidden;
    };
    void bindListCommands();
    bool hasList(bool CQvSheet::*isAvailable) const;
    void repopulateIfNeeded();
    void prepareOptionGroups(DrawingOptionGroups& groups, ViewOptionScopes& scopes) const;
    /// True when the picture is to be drawn anew.
    bool writeBackOptions(const DrawingOptionPages& pages, const ViewOptionScopes& scopes);
    bool writeBackMarkupOptions(const DrawingOptionPages& pages, const ViewOptionScopes& scopes);

    // Pages.
    void bindSpaceCommands();
    CQvSheet* pagedSheet() const;
    void showPagePrompt(int page, int last);
    /// A page other than the first is shown, so the document cannot be marked up.
    bool m_bPageLocked = false;
    bool m_bReadOnlyBeforePaging = false;

    // View points.
    void bindViewPointCommands();
    int shownViewType() const;
    bool canSetViewPoint() const;
    bool canTurn() const;
    void showNewViewPoint();
    void turnView(int command);
    void turnImage(int command);
    void turnDrawing(int command);

    // Cursors, snapping and information.
    void bindSnapCommands();
    bool canSnap() const;
    /// Null where the default cursor serves.
    const QCursor* toolCursor() const;
    bool canDescribeEntities() const;
    bool isDrawingFile() const;
    mutable std::string m_identifiedPath;
    mutable int m_identifiedKind = -1;
    /// False when nobody takes the information.
    bool connectInformationClient();
};

/// The active view of the main window, if it is a `CQvView`.
CQvView* QvGetActiveView();
