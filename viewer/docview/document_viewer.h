#pragma once

// Files that are no drawings, plots, slides or images.

#include <optional>

#include "platform/system/module.h"
#include "viewer/docview/document.h"
#include "viewer/framework/document_frame.h"
#include "viewer/text_viewer/protocol.h"

/// It reads nothing itself: its view hands the path to the document-viewer library.
class CQvOIDoc : public CQvBaseDoc {
public:
    bool OnOpenDocument(const std::string& path) override;

protected:
    bool PrepareSendFiles(std::vector<Attachment>& attachments) override;
    const char* sendFolderSection() const override { return "GeneralOptions"; }

private:
    void AddDocumentAttachment(std::vector<Attachment>& attachments) const;
};

class CQvOIFrm : public CQvFrame {
public:
    void OnMDIActivate(bool isActive) override { DocumentFrame::OnMDIActivate(isActive); }
};

/// The library's window. Until it is made, every message answers 0.
class CQvOIWnd {
public:
    docviewer::Param send(docviewer::Message message, docviewer::Param first = 0,
                          docviewer::Param second = 0) const;
    docviewer::Param sendRecord(docviewer::Message message, const void* record) const;

    docviewer::Param SetOption(docviewer::OptionId id, const void* value,
                               docviewer::OptionFlags flags) const;
    docviewer::Param SetOptionValue(docviewer::OptionId id, int value) const;
    int CountPages() const;

    std::unique_ptr<docviewer::Window> m_window;
    int m_displayType = docviewer::kNoDisplay;
    int m_wrapMode = docviewer::kWrapped;
};

class CQvOIView : public DocumentView {
public:
    /// One of the window's scroll bars, as it was last reported.
    struct Bar {
        std::int64_t page = 0;
        std::int64_t position = 0;
        std::int64_t minimum = 0;
        std::int64_t maximum = 0;
        bool isShown = false;

        std::int64_t lastPosition() const { return maximum - page; }
    };

    CQvOIView();
    ~CQvOIView() override;

    void OnInitialUpdate() override;
    bool PrintDirect() override;

    void SetViewerOptions(const CTextDataOptGroup& options);
    /// Handles what the window tells.
    docviewer::Param WindowProc(docviewer::Notification notification, docviewer::Param value);
    /// False when there is nothing to scroll.
    bool OnMouseWheel(bool isShiftDown, int delta);

    const Bar& verticalBar() const { return m_vertical; }
    int pageCount() const { return m_pageCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void bindZoomCommands();
    void bindScrollCommands();
    bool hasSelection() const;
    /// Closes the window that was to show the document.
    void closeFrame();
    bool showsPicture() const;
    void onPrint();
    void onGoToPage();
    void scrollToEnd(bool isLast);
    void openRequestedFile(const docviewer::FileRequest& request);

    CQvOIWnd m_viewer;
    Bar m_horizontal;
    Bar m_vertical;
    int m_pageCount = 0;
};

/// Nothing when the library is not in that folder.
std::optional<platform::Module> QvLoadDocViewerLib(const std::string& directory);
/// The program's own folder, with its separator.
std::string QvGetModuleDirectory();
/// Whether the name says that the file is of a kind that the program reads itself. The document
/// viewer shows no such file: where its content was not recognised, it says why.
bool QvIsNamedAsOwnKind(const std::string& path);
