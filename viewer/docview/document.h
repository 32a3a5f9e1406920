#pragma once

#include <memory>

#include "viewer/docview/sheet.h"
#include "viewer/shell/framework/document.h"

class CFilePropertySheet;

/// What drawings and the document viewer's files have in common.
class CQvBaseDoc : public Document {
public:
    virtual bool AddPropertyPages(CFilePropertySheet&) { return true; }

    /// Set for the document that the directory tree previews.
    bool m_bPreview = false;
};

/// A drawing, plot, slide or image: the sheet of its file, and after it those laid over it.
class CQvDoc : public CQvBaseDoc {
public:
    CQvDoc();

    /// Takes a redline sheet and tells the views.
    int AttachSheet(std::unique_ptr<CQvSheet> sheet);

    /// An index with no sheet gives null or an empty text, and sets nothing.
    CQvSheet* GetSheet(int index) const;
    CQvSheet* GetFirstSheet() const;
    std::string GetSheetTitle(int index) const;
    void SetSheetPathName(int index, const std::string& path);
    void SetSheetName(int index, const std::string& name);
    void SetSheetTitle(int index, const std::string& title);
    void SetSheetIOParam(int index, brisio::OpenParam value);
    void SetSheetIOParam2(int index, brisio::OpenParam value);

    int OpenRedline();
    int OpenRedlineFile(const std::string& path);

    bool m_bReadOnly = false;
};
