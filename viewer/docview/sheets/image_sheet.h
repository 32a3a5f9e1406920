#pragma once

#include <optional>

#include "viewer/docview/sheet.h"
#include "viewer/docview/sheets/image_functions.h"

class CQvEngImg : public CQvEngHandle<QvImgObject> {
public:
    int Close() override;
    int GetFileName(std::string& name) const override;
    /// Of the loaded page, in its pixels.
    int GetExtents(Vec3& minimum, Vec3& maximum) const;
};

class CQvEngImgView : public CQvEngViewOf<CQvEngImg> {
public:
    int FreeView() override { return unbind(QvImgViewFree(view)); }
    /// One pixel of the image for each pixel of the device, centred.
    int StartView() override;
    int Extents() override;
    int Draw() override { return QvImgViewDraw(view); }
    int CurrentExtents(Rect2& extents) override;
};

class CQvImg : public CQvSheet {
public:
    bool IsImage() const override { return true; }
};

/// A file that the imaging library reads.
class CQvImgAcc : public CQvImg {
public:
    explicit CQvImgAcc(const std::string& path);
    ~CQvImgAcc() override { m_image.Close(); }

    int GetFirstPage() const override { return QvImgFirstPage(m_image.handle()); }
    int GetPageCount() const override { return QvImgPageCount(m_image.handle()); }
    int GetCurrentPage() const override { return QvImgCurrentPage(m_image.handle()); }
    bool SetPage(int page) override { return QvImgSetPage(m_image.handle(), page); }

    std::unique_ptr<CQvSheetVw> CreateSheetVw(const CQvDevice& device) override;
    /// The image fills `map`'s window, through a map of its own under that one.
    std::unique_ptr<CQvSheetVw> NewView(MapRecord* map, const CQvDevice& device) override;

    CQvEngImg m_image;
    /// Why the image was not loaded: an imaging::Status.
    int m_loadFailure = imaging::kSuccess;
};

class CQvImgAccVw : public CQvSheetVw {
public:
    CQvImgAccVw(const CQvEngImg& image, const CQvDevice& device, MapRecord* map);
    ~CQvImgAccVw() override { m_binding.FreeView(); }

    CQvEngImgView* GetEngView() override { return &m_binding; }
    int SetPaperSpace(int) override { return kModelSpaceShown; }
    int GetExtents(Vec3& minimum, Vec3& maximum) override;
    const CQvPalette* GetPalette() override;
    int Draw(const DrawRequest& request) override;

private:
    CQvEngImgView m_binding;
    std::optional<CQvPalette> m_palette;
};
