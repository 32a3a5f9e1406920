/*
 * Declares the view that fills the left side of the directory tree window, and its document, which
 * adds nothing to the base class and serves to carry the window title.
 */
#pragma once

#include <QTimer>

#include "viewer/framework/document_view.h"

class CDirTreeCtrl;
class CDirTreeFrame;
class QComboBox;
class QMenu;

class CDirTreeDoc : public Document {};

/// The directory tree under its list of file types.
class CDirTreeView : public DocumentView {
public:
    CDirTreeView();
    ~CDirTreeView() override;

    void OnInitialUpdate() override;

protected:
    bool event(QEvent* event) override;

private:
    void bindCommands();
    CDirTreeFrame& frame() const;
    std::string selectedPath() const;
    void onSelectionChanged();
    void previewSelection();
    bool openSelectedFile();
    void openInOwnProgram();
    void showProperties();
    bool adjustContextMenu(QMenu& menu) const;

    QComboBox* m_filters;
    CDirTreeCtrl* m_tree;
    // Restarted by each change of selection, so that only the last one is previewed.
    QTimer m_previewDelay;
};
