/*
 * Declares the sheet for HPGL plots, its view and the engine bindings they use. The sheet owns the
 * loaded plot and closes it when destroyed; a view is created from the plot's handle and frees its
 * own engine view.
 */
#pragma once

#include "viewengine/include/hpgl.h"
#include "viewer/docview/sheet.h"
#include "viewer/docview/sheets/vector_file_view.h"

class CQvEngHpgl : public CQvEngHandle<HpglRecord> {
public:
    int Close() override;
    int GetFileName(std::string& name) const override;
};

class CQvEngHpglView : public CQvEngViewOf<CQvEngHpgl> {
public:
    int FreeView() override;
    int Extents() override;
    int Draw() override;
    int CurrentExtents(Rect2& extents) override;
};

/// An HPGL plot file.
class CQvHpgl : public CQvSheet {
public:
    explicit CQvHpgl(const std::string& path);
    ~CQvHpgl() override { m_plot.Close(); }

    std::unique_ptr<CQvSheetVw> CreateSheetVw(const CQvDevice& device) override;
    std::unique_ptr<CQvSheetVw> NewView(MapRecord* map, const CQvDevice& device) override;

    // Closed by the destructor. Its handle is null if loading failed, and then the sheet is not
    // marked as loaded.
    CQvEngHpgl m_plot;
};

class CQvHpglVw : public CQvVectorFileVw {
public:
    CQvHpglVw(const CQvEngHpgl& plot, const CQvDevice& device, MapRecord* map);
    ~CQvHpglVw() override { m_binding.FreeView(); }

    CQvEngHpglView* GetEngView() override { return &m_binding; }
    /// A plot has no extents of its own: only the minimum's x and y are set.
    int GetExtents(Vec3& minimum, Vec3& maximum) override;
    /// Replaces the binding's engine view.
    int ApplyDisplaySettings() override;
    int Draw(const DrawRequest& request) override;

private:
    void suitPenToPaper();
    void suitPenToScreen();
    void showNotice();

    // The engine view in here changes when display settings are applied, so a ViewRecord pointer
    // taken from it must not be kept across that call.
    CQvEngHpglView m_binding;
    bool m_wasNoticeShown = false;
};
