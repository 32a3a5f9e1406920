#pragma once

#include <memory>
#include <string>

#include "viewer/docview/sheet_view.h"
#include "viewer/io/brisio.h"

class CFilePropertySheet;
class CQvDoc;
class DocumentView;

enum SaveMode { kSaveUnasked = 0, kSaveAfterAsking = 1, kSaveForSending = 3 };
enum SaveAnswer { kSaveCancelled = 2, kSaveDone = 6, kSaveNotDone = 7 };

/// The linear units of a sheet that has none of its own.
inline constexpr int kPlainUnits = 6;

/// The data of one loaded file. Its document owns it, and it outlives its sheet views.
class CQvSheet {
public:
    explicit CQvSheet(CQvDoc* document = nullptr);
    CQvSheet(const CQvSheet&) = delete;
    CQvSheet& operator=(const CQvSheet&) = delete;
    virtual ~CQvSheet() = default;

    virtual bool AddPropertyPages(CFilePropertySheet&) { return true; }
    /// An empty path stands for the sheet's own file.
    virtual int Save(const std::string& /*path*/, SaveMode) { return kSaveDone; }

    virtual int GetFirstPage() const { return 1; }
    virtual int GetPageCount() const { return 1; }
    virtual int GetCurrentPage() const { return 1; }
    virtual bool SetPage(int) { return true; }

    /// The first sheet view of a main view. It owns its map, which lies under the device's. Null
    /// on failure.
    virtual std::unique_ptr<CQvSheetVw> CreateSheetVw(const CQvDevice& device) = 0;
    /// A further sheet view, through a map that stays the caller's. May be null.
    virtual std::unique_ptr<CQvSheetVw> NewView(MapRecord* map, const CQvDevice& device) = 0;

    /// The engine's drawing; null for a sheet of another kind, or one that did not load.
    virtual DwgRecord* drawing() const { return nullptr; }
    /// True for a drawing sheet, other than that of a DWF file.
    virtual bool IsConvertible() const { return false; }
    virtual bool IsRedline() const { return false; }
    /// An image is shown on the screen device, and everything else through the display list.
    virtual bool IsImage() const { return false; }

    /// Also sets the document's flag.
    bool SetModifiedFlag(bool isModified);

    bool m_bComplete = false;
    brisio::OpenParam m_ioParam1 = 0;
    brisio::OpenParam m_ioParam2 = 0;
    std::string m_strPathName;
    std::string m_strName;
    std::string m_strTitle;
    CQvSheetVw* m_pSheetVw = nullptr;  ///< null again once that sheet view is gone
    int m_nUnits = kPlainUnits;
    int m_nUnitsPrecision = 0;  ///< decimal places, or the denominator of fractions

    /// Which of the list dialogs apply.
    bool m_bHasLayers = false;
    bool m_bHasNamedViews = false;
    bool m_bHasBlocks = false;
    bool m_bHasXrefs = false;

    bool m_bAnyPaperSpace = false;
    bool m_bLoaded = false;
    bool m_bHas3D = false;  ///< it can be seen from another view point
    bool m_bModified = false;
    bool m_bDrawingSheet = false;  ///< of a DWG file
    int m_nOpenFilter;
    std::string m_strFilePath;
    CQvDoc* m_pDocument;

protected:
    /// Notes the file, with the open parameters that the application holds for it.
    void markLoaded(const std::string& path);
    /// A map under the device's that fills its window; or null.
    static OwnedMap newMapOn(const CQvDevice& device, MapKind kind);
    /// `NewView` through a new map, which the sheet view owns.
    std::unique_ptr<CQvSheetVw> newViewWithOwnMap(const CQvDevice& device);

    template <class View, class... Arguments>
    std::unique_ptr<View> makeView(Arguments&&... arguments) {
        auto view = std::make_unique<View>(std::forward<Arguments>(arguments)...);
        view->m_pSheet = this;
        return view;
    }
};
