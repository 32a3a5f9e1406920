#pragma once

#include "viewengine/include/slide.h"
#include "viewer/docview/sheet.h"
#include "viewer/docview/sheets/vector_file_view.h"

class CQvEngSld : public CQvEngHandle<SldRecord> {
public:
    int Close() override;
    int GetFileName(std::string& name) const override;
    int GetExtents(Vec3& minimum, Vec3& maximum) const;
};

/// `Draw` and `CurrentExtents` answer -1 when the file can no longer be opened.
class CQvEngSldView : public CQvEngViewOf<CQvEngSld> {
public:
    int FreeView() override;
    int Extents() override;
    int Draw() override;
    int CurrentExtents(Rect2& extents) override;
};

/// A slide, whose file is open only while it is read.
class CQvSld : public CQvSheet {
public:
    explicit CQvSld(const std::string& path);
    ~CQvSld() override { m_slide.Close(); }

    std::unique_ptr<CQvSheetVw> CreateSheetVw(const CQvDevice& device) override;
    std::unique_ptr<CQvSheetVw> NewView(MapRecord* map, const CQvDevice& device) override;

    CQvEngSld m_slide;
};

class CQvSldVw : public CQvVectorFileVw {
public:
    CQvSldVw(const CQvEngSld& slide, const CQvDevice& device, MapRecord* map);
    ~CQvSldVw() override { m_binding.FreeView(); }

    CQvEngSldView* GetEngView() override { return &m_binding; }
    int GetExtents(Vec3& minimum, Vec3& maximum) override;
    int Draw(const DrawRequest& request) override;

private:
    /// Tells the user, after the paint, that the slide can no longer be read.
    void reportUnreadableFile(int status);

    CQvEngSldView m_binding;
    bool m_bUnreadableReported = false;
};
