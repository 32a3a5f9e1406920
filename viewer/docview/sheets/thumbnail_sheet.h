#pragma once

#include "viewer/docview/sheet.h"
#include "viewer/docview/sheets/thumbnail_picture.h"

class CQvD13Vw;

/// The preview picture of a drawing of release 13 or later. It is read when it is to be shown.
class CQvD13 : public CQvSheet {
public:
    explicit CQvD13(const std::string& path) { markLoaded(path); }

    /// Null when the file has no picture.
    std::unique_ptr<CQvSheetVw> CreateSheetVw(const CQvDevice& device) override;
    std::unique_ptr<CQvSheetVw> NewView(MapRecord*, const CQvDevice&) override { return nullptr; }

    /// The view of the file's picture on the device, through a map of its own; null when the file
    /// has no picture.
    std::unique_ptr<CQvD13Vw> CreateThumbView(const CQvDevice& device);
};

class CQvEngD13View : public CQvEngView {
public:
    int CloseDocument() override { return 1; }
    int FreeView() override;
    CQvEngObject* GetDocument() override { return nullptr; }
    int Extents() override;
    /// On the surface that the view's device has.
    int Draw() override;
    int CurrentExtents(Rect2& extents) override;

    void paint(canvas::Surface& surface);

    std::unique_ptr<CQvThumbPicture> picture;
};

class CQvD13Vw : public CQvSheetVw {
public:
    /// Reads the picture of the file at the path; without one the view shows nothing.
    CQvD13Vw(const std::string& path, const CQvDevice& device, MapRecord* map);
    ~CQvD13Vw() override { m_binding.FreeView(); }

    bool HasPicture() const { return m_binding.picture != nullptr; }
    CQvEngD13View* GetEngView() override { return &m_binding; }
    int GetExtents(Vec3& minimum, Vec3& maximum) override;
    int Draw(const DrawRequest& request) override;

private:
    CQvEngD13View m_binding;
};
