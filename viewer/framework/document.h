#pragma once

#include <string>
#include <vector>

#include "viewer/services/command_target.h"

class CQvSheet;
class DocumentFrame;
class DocumentTemplate;
class DocumentView;

/// What a document tells its views.
enum UpdateHint {
    kHintSheetAdded = 0,
    kHintRedlineAdded = 1,
    kHintViewChanged = 2,
    kHintViewChangedRepaint = 3,
    kHintRepaint = 4,
    kHintDisplaySettings = 5,
    kHintRebuildDisplayList = 6,
    kHintEndTool = 22,
};

/// An open file. Its template owns it, and it closes when its last view goes.
class Document : public CommandTarget {
public:
    Document();

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title);

    const std::string& GetPathName() const { return m_pathName; }
    /// Also makes the file's name the title.
    void SetPathName(const std::string& path, bool addToRecentFiles = true);

    bool IsModified() const { return m_isModified; }
    void SetModifiedFlag(bool isModified = true);

    DocumentTemplate* GetDocTemplate() const { return m_template; }
    const std::vector<DocumentView*>& views() const { return m_views; }
    DocumentView* firstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    void AddView(DocumentView& view);

    /// Tells every view but the sender.
    void UpdateAllViews(DocumentView* sender = nullptr, UpdateHint hint = kHintSheetAdded,
                        CQvSheet* sheet = nullptr);

    virtual bool OnNewDocument();
    /// The base checks that the file can be read. A failure has been reported to the user.
    virtual bool OnOpenDocument(const std::string& path);
    /// Lets go of what was loaded: before each load, and before the document is destroyed.
    virtual void DeleteContents();
    /// False when the user wants to keep working on unsaved changes.
    virtual bool SaveModified();
    /// True at once while another frame shows the document; otherwise `SaveModified`.
    virtual bool CanCloseFrame(DocumentFrame* frame);

    /// Destroys the views and then the document, without asking.
    void OnCloseDocument();

    /// Tells the user why, if the file cannot be read.
    static bool checkReadable(const std::string& path);

private:
    friend class DocumentTemplate;
    friend class DocumentView;

    void RemoveView(DocumentView& view);
    void updateFrameTitles();

    DocumentTemplate* m_template = nullptr;
    std::vector<DocumentView*> m_views;
    std::string m_title;
    std::string m_pathName;
    bool m_isModified = false;
    bool m_isClosing = false;
};
