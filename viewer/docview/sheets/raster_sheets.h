#pragma once

// Sheets that the hybrid-raster module makes of raster files: a raster sheet shows a raster file
// as a drawing made of its image; a hybrid sheet shows a drawing of an older release together
// with the correlated raster file that belongs to it.

#include <optional>
#include <string>

#include "viewer/docview/sheets/drawing_sheet.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/services/palette.h"

class KxDbDatabase;

/// A raster file as a drawing of one image, one drawing unit a pixel. It is drawn straight onto
/// the screen device, never through a display list, and is never saved.
class CQvLMRaster : public CQvDwg {
public:
    /// Loads the file through the hybrid-raster module. Without a drawing afterwards, the
    /// document takes the sheet for not loaded.
    CQvLMRaster(CQvDoc* document, const std::string& path);

    int Save(const std::string& path, SaveMode mode) override;
    int GetFirstPage() const override { return 1; }
    int GetPageCount() const override { return m_nPageCount; }
    int GetCurrentPage() const override { return m_nCurrentPage; }
    /// Shows the page (from 1); a page outside the file is ignored. Always true.
    bool SetPage(int page) override;
    bool IsImage() const override { return true; }

    std::unique_ptr<CQvSheetVw> CreateSheetVw(const CQvDevice& device) override;
    std::unique_ptr<CQvSheetVw> NewView(MapRecord* map, const CQvDevice& device) override;

private:
    int m_nCurrentPage = 1;
    int32_t m_nPageCount = 1;
};

class CQvLMRasterVw : public CQvOzraVw {
public:
    CQvLMRasterVw(const CQvEngDwg& drawing, const CQvDevice& device, MapRecord* map);

    /// The raster view never replays a display list.
    bool IsDisplayListValid() override { return false; }
    /// The raster's own palette, else the application's.
    const CQvPalette* GetPalette() override;
    /// Draws the image straight onto the screen device.
    int Draw(const DrawRequest& request) override;

    /// Zooms so that one raster pixel covers one screen pixel, about the same centre.
    void ZoomOneToOne();
    /// 1 when the raster has one bit a pixel.
    int IsBitonal();

protected:
    bool alwaysShowsImages() const override { return true; }

private:
    KxDbDatabase* database() const;

    std::optional<CQvPalette> m_palette;
};

/// An older drawing with the raster file that is correlated to it, merged into one drawing by the
/// hybrid-raster module. A file that pairs with nothing leaves the sheet without a drawing.
class CQvLMHybrid : public CQvDwg {
public:
    CQvLMHybrid(CQvDoc* document, const std::string& path);

    /// Answers kSaveDone, kSaveNotDone or kSaveCancelled.
    int Save(const std::string& path, SaveMode mode) override;

    std::unique_ptr<CQvSheetVw> CreateSheetVw(const CQvDevice& device) override;
    std::unique_ptr<CQvSheetVw> NewView(MapRecord* map, const CQvDevice& device) override;

    const std::string& rasterPath() const { return m_strRasterPath; }
    const std::string& drawingPath() const { return m_strDrawingPath; }

private:
    void pairFiles(const std::string& path);
    void loadHybrid();

    std::string m_strRasterPath;
    std::string m_strDrawingPath;
    /// Handed to the module as it is: always empty.
    std::string m_strReserved;
    /// Cleared when the hybrid loads; a hybrid with it clear is not saved.
    int32_t m_nSaveable = 1;
};

class CQvLMHybridVw : public CQvOzraVw {
public:
    using CQvOzraVw::CQvOzraVw;
};

/// Where a companion file of `base` (a path whose extension is replaced) with the extension
/// lies: beside it, then by its name in the base's folder and along the search path (folders
/// separated by ';'). Empty when none is found.
std::string QvFindCompanionFile(const std::string& base, const std::string& extension,
                                const std::string& searchPath);
