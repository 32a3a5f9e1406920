#pragma once

#include <string>

#include "viewer/docview/document.h"
#include "viewer/markup/redline/redline_tools.h"
#include "viewer/shell/framework/document_view.h"

class QComboBox;

/// The window in which a `CQvDoc` is shown.
class CQvView : public DocumentView, public CQvRedlineTools {
public:
    CQvView();

    CQvSheetVw* GetFirstSheetVw() const;

    bool hasRedlineOverlay() const;
    /// Lists the layers of the redline overlay. False when they cannot be read.
    bool FillRedlineLayerCombo(QComboBox& combo);

    /// The file's own sheet view, also while the thumbnail is shown in its place.
    CQvSheetVw* mainSheetVw() const;

    /// What the window shows, and its two devices.
    canvas::Surface* windowSurface();
    const CQvDevice& screenDevice() const;
    const CQvDevice& displayListDevice() const;

    /// A `Background`.
    int GetBackgroundMode() const;
    void SetPrompt(int pane, const QString& text, bool inputMode);
    void InvalidateView(bool clearDevice);
    void ResetToPlanView();

    void FinishTool();
    void Redraw();
    void ZoomStartView();
    void ZoomDefaultView();
    void OnViewModelSpace();
    void OnViewPaperSpace();
    bool isAlternateShown() const;
    void ToggleAlternateSheetView();

    /// The commands of other programs. Numbers come as the text that was sent, such as "10 20".
    void DdeLimits();
    void DdeZoomFactor(const std::string& factor);
    void DdePanCenter(const std::string& point);
    void DdePanFactor(const std::string& factors);
    void DdeFilePrint();

    /// -1 where there is no paper space, 0 while model space is shown, 1 while paper space is.
    int m_nPaperSpace = -1;
    bool m_bReadOnly = false;

    /// The view's own copies of the application's options.
    CDwgOptGroup m_dwgOptions;
    C3DSolidOptGroup m_solidOptions;
    CDLOptGroup m_displayListOptions;
    CHpglOptGroup m_hpglOptions;
    CSettingsOptGroup m_snapOptions;
    CSettings2OptGroup m_markerOptions;
};
