/*
 * Declares the option pages for plots and for text files, each of which edits its own copy of a
 * group.
 */
#pragma once

#include "viewer/options/option_page.h"

class QLabel;
class QTreeWidget;

/// Its pens go straight into the table that its group shares.
class CHpglOptPage : public GroupPage<CHpglOptGroup> {
public:
    explicit CHpglOptPage(const CHpglOptGroup& group);

private:
    void addDevices();
    void addPens();
    void addPenEditor();
    void storePens();

    // Made by `addPens`, which must run before `addPenEditor` connects to it.
    QTreeWidget* m_pens = nullptr;
};

class CTextDataOptPage : public GroupPage<CTextDataOptGroup> {
public:
    explicit CTextDataOptPage(const CTextDataOptGroup& group);

private:
    QString fontDescription() const;
    void chooseFont();

    QLabel* m_description;
};
