#pragma once

#include "viewer/framework/document_frame.h"
#include "viewer/shell/application.h"

class CQvBaseDoc;
class QSplitter;

/// The directory tree beside a preview of the selected file.
class CDirTreeFrame : public DocumentFrame {
public:
    CDirTreeFrame();

    /// Null when the file cannot be shown.
    CQvBaseDoc* ShowPreview(const std::string& path);
    bool ClosePreview();
    CQvBaseDoc* previewDocument() const;

    void ActivateFrame(ShowCommand command = kShowAsItIs) override;
    void destroyView(DocumentView* view) override;
    CommandRoute commandRoute() override;

protected:
    QWidget* OnCreateClient(DocumentView* tree) override;

private:
    void saveLayout() const;

    QSplitter* m_splitter = nullptr;
    QWidget* m_previewPane = nullptr;
    QPointer<DocumentView> m_preview;
    bool m_usesThumbnail;
};
