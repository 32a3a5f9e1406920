#pragma once

#include "viewer/docview/document.h"
#include "viewer/shell/framework/document_frame.h"

class CTextDataOptGroup;

/// A file that is no drawing.
class CQvOIDoc : public CQvBaseDoc {
public:
    CQvOIDoc();

protected:
    bool PrepareSendFiles(std::vector<Attachment>& attachments) override;
    const char* sendFolderSection() const override;
};

class CQvOIFrm : public DocumentFrame {
public:
    CQvOIFrm();
};

class CQvOIView : public DocumentView {
public:
    CQvOIView();

    void SetViewerOptions(const CTextDataOptGroup& options);
};
