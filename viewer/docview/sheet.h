#pragma once

#include <string>

#include "viewer/io/brisio.h"

class CQvSheetVw;
class CQvView;
class DocumentView;

/// The data of one loaded file.
class CQvSheet {
public:
    virtual ~CQvSheet() = default;

    /// The engine's drawing; null for a sheet of another kind, or one that did not load.
    virtual DwgRecord* drawing() const { return nullptr; }
    /// True for a drawing sheet, other than that of a DWF file.
    virtual bool IsConvertible() const { return false; }

    brisio::OpenParam m_ioParam1 = 0;
    brisio::OpenParam m_ioParam2 = 0;
    std::string m_strPathName;
    std::string m_strName;
    std::string m_strTitle;
    CQvSheetVw* m_pSheetVw = nullptr;
    bool m_bLoaded = false;
};

enum NamedItemKind { kNamedViews, kNamedUcss, kNamedViewports };

/// A sheet as one main view shows it.
class CQvSheetVw {
public:
    virtual ~CQvSheetVw() = default;

    /// 0 for model space, 1 for paper space, -1 where there is no paper space.
    virtual void SetPaperSpace(int flag) = 0;
    virtual int ApplyNamedItem(CQvView* view, NamedItemKind kind, int index) = 0;

    CQvSheet* m_pSheet = nullptr;
    CQvView* m_pView = nullptr;
};
