#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "viewer/docview/file_identification.h"
#include "viewer/docview/sheet.h"
#include "viewer/framework/document.h"
#include "viewer/services/option_groups.h"

class CFilePropertySheet;
class CQvItem;

/// A file to be mailed or copied, and the name under which it goes.
struct Attachment {
    std::string path;
    std::string fileName;
};

/// What drawings and the document viewer's files have in common.
class CQvBaseDoc : public Document {
public:
    CQvBaseDoc();

    virtual bool AddPropertyPages(CFilePropertySheet&) { return true; }

    /// The address under which a container shows the document. There are no containers.
    std::optional<std::string> GetSourceURL() const { return std::nullopt; }

    void OnFileProperties();
    void OnOpenInAssociatedProgram();
    void OnFileSendMail();
    void OnSendToFolder();

    /// Set for the document that the directory tree previews.
    bool m_bPreview = false;

protected:
    /// Asks which files go. False when the user cancels.
    virtual bool PrepareSendFiles(std::vector<Attachment>& attachments) = 0;
    /// The section of the profile that remembers where files were copied to.
    virtual const char* sendFolderSection() const = 0;
};

/// A redline opened on its own keeps the view of the template that it was made from, which shows
/// none of its markup: it opens with its extents, whatever the option says. Any other drawing
/// opens with `optionsView`, an InitialView of the drawing options.
int QvInitialViewOf(const DwgRecord* drawing, int optionsView);
/// Whether a drawing is a redline: only the redline template and the redlines made from it hold
/// its note layer.
bool QvIsRedlineDrawing(const DwgRecord* drawing);

/// A drawing, plot, slide or image: the sheet of its file, and after it those laid over it.
class CQvDoc : public CQvBaseDoc {
public:
    CQvDoc();
    ~CQvDoc() override;

    /// The document of the active window, if it is a `CQvDoc`.
    static CQvDoc* GetActive();

    /// Each takes a sheet and tells the views, the first that it is a redline. -1 for null.
    int AttachSheet(std::unique_ptr<CQvSheet> sheet);
    int AddSheet(std::unique_ptr<CQvSheet> sheet);
    /// Its sheet views must be gone. True also for an empty list.
    bool DeleteSheet(int index);

    /// An index with no sheet gives null or an empty text, and sets nothing.
    int GetSheetCount() const { return static_cast<int>(m_sheets.size()); }
    CQvSheet* GetSheet(int index) const;
    CQvSheet* GetFirstSheet() const { return GetSheet(0); }
    std::string GetSheetPathName(int index) const;
    std::string GetSheetName(int index) const;
    std::string GetSheetTitle(int index) const;
    void SetSheetPathName(int index, const std::string& path);
    void SetSheetName(int index, const std::string& name);
    void SetSheetTitle(int index, const std::string& title);
    /// -1 and 0 for an index with no sheet.
    brisio::OpenParam GetSheetIOParam(int index) const;
    brisio::OpenParam GetSheetIOParam2(int index) const;
    void SetSheetIOParam(int index, brisio::OpenParam value);
    void SetSheetIOParam2(int index, brisio::OpenParam value);

    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    /// Lays a further file over the first. A failure has been reported.
    int AddFileSheet(const std::string& path);

    /// These two answer 0 when a redline was attached, else -1. The first looks for the drawing's
    /// own.
    int OpenRedline();
    int OpenRedlineFile(const std::string& path);
    /// The name that the redline options give this drawing's redline, without a folder.
    std::string proposedRedlineName() const;
    /// The view that the first sheet opens with: an InitialView of the drawing options.
    int initialView() const;

    /// False when the user cancels.
    bool SaveSheets(bool prompt);
    bool SaveModified() override;
    bool CanCloseFrame(DocumentFrame* frame) override;
    /// Each sheet saves to its own file.
    bool OnSaveDocument();
    void DeleteContents() override;

    bool AddPropertyPages(CFilePropertySheet& properties) override;
    std::unique_ptr<CQvItem> OnGetEmbeddedItem();

    /// The preview picture of a drawing of release 13 or 14.
    std::unique_ptr<CQvSheet> m_pThumbnail;
    bool m_bReadOnly = false;
    CRedOptGroup m_redOptions;  ///< with the text size and height that suit this file
    double m_drawingWidth = 1.0;
    double m_drawingHeight = 1.0;
    int m_nUnits = kPlainUnits;
    int m_nUnitsPrecision = 0;

protected:
    bool PrepareSendFiles(std::vector<Attachment>& attachments) override;
    const char* sendFolderSection() const override { return "General Options"; }

private:
    /// Attaches the redline proposed for the drawing in a folder. A file that is found there but
    /// cannot be read is named in `refused`.
    bool attachProposedRedline(const std::string& folder, std::string& refused);
    void OnFileSaveAs();

    int appendSheet(std::unique_ptr<CQvSheet> sheet, UpdateHint hint);
    std::unique_ptr<CQvSheet> loadSheet(FileKind kind, const std::string& path);
    void takeSizes(FileKind kind, CQvSheet& sheet);
    void takeRasterSize(DwgRecord* drawing);
    void takeDrawingSize(DwgRecord* drawing);
    /// An automatic text size from the drawing's header.
    void takeDrawingTextSize(DwgRecord* drawing);
    /// An automatic text size from the size the drawing shows at first.
    void takeInterchangeTextSize();
    /// The redline text height by its unit, from the text size or the drawing's extents.
    void takeDrawingTextHeight(DwgRecord* drawing);

    std::vector<std::unique_ptr<CQvSheet>> m_sheets;
};
