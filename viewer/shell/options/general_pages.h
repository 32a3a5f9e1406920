/*
 * Declares the general pages of the options dialog, which are built from the current settings and
 * read back through m_group or m_nToolTips once the dialog is confirmed.
 */
#pragma once

#include "viewer/options/option_page.h"

class CToolBarSet;
class QToolBar;

class CScreenOptPage : public GroupPage<CScreenOptGroup> {
public:
    explicit CScreenOptPage(const CScreenOptGroup& group);

protected:
    bool changesPicture(const CScreenOptGroup& before) const override;

private:
    /* Bound to the radio buttons in place of the group's background while a document viewer is
       active. */
    int m_documentViewerBackground = kBackgroundWhite;
};

class CClipOptPage : public GroupPage<CScreenOptGroup> {
public:
    explicit CClipOptPage(const CScreenOptGroup& group);
};

class CToolbarOptPage : public OptionPage {
public:
    CToolbarOptPage(const CToolBarSet& bars, int showsToolTips);
    void OnOK() override;

    int m_nToolTips;

private:
    /* Each shown bar with its box; the bars belong to the frame. */
    std::vector<std::pair<QToolBar*, QCheckBox*>> m_boxes;
};

class CPageNotifications : public GroupPage<CNotifyOptGroup> {
public:
    explicit CPageNotifications(const CNotifyOptGroup& group);

private:
    void addLockedCheck(const QString& label, int& value, int& lock);
};
