/*
 * Builds four pages of the options dialog and ties their radio buttons and boxes to copies that
 * the pages hold, so the program's settings stay as they were until CQvApp::ApplyOptions reads the
 * copies back. Tool bars are the exception: the page keeps pointers to the live bars, and its OnOK
 * shows or hides them directly.
 */
#include "viewer/shell/options/general_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QToolBar>

#include "viewer/docview/document_viewer.h"
#include "viewer/shell/application.h"
#include "viewer/shell/frames/main_frame.h"

namespace {

constexpr int kBarColumns = 2;

// These numbers are what m_nClipFormat holds, from 0 to 2, so a new order would change the meaning
// of a choice already made.
enum ClipFormat { kClipPlainText, kClipTabbedText, kClipFormattedText };

}  // namespace

CScreenOptPage::CScreenOptPage(const CScreenOptGroup& group) : GroupPage("Screen", group) {
    // The document viewer is always white, and leaves the stored choice alone.
    const bool isFixed = dynamic_cast<CQvOIView*>(QvMainFrame().GetActiveView()) != nullptr;
    // When fixed, the buttons work on the page's own white value, so m_group.m_nBackground comes
    // back from the page unchanged. With no active view the cast gives null and the choice is
    // open.
    QButtonGroup* backgrounds =
        addRadios("Background", isFixed ? m_documentViewerBackground : m_group.m_nBackground,
                  {{"&Black", kBackgroundBlack},
                   {"&White", kBackgroundWhite},
                   {"Light &grey", kBackgroundGrey}});
    for (QAbstractButton* button : backgrounds->buttons()) button->setEnabled(!isFixed);
    addCheck("Show the &status bar", m_group.m_nStatusBar);
    addCheck("Show sc&roll bars", m_group.m_nScrollBars);
    addCheck("Give a &zoom window the proportions of the view", m_group.m_nMouseOption);
}

// The other fields are not compared: a change of the status bar alone gives false.
bool CScreenOptPage::changesPicture(const CScreenOptGroup& before) const {
    return m_group.m_nBackground != before.m_nBackground ||
           m_group.m_nScrollBars != before.m_nScrollBars;
}

CClipOptPage::CClipOptPage(const CScreenOptGroup& group) : GroupPage("Clipboard", group) {
    addRadios("Copy drawings as", m_group.m_nClipOption, {{"&Vectors", 1}, {"A &bitmap", 0}});
    addRadios("Copy documents as", m_group.m_nClipFormat,
              {{"&Plain text", kClipPlainText},
               {"Text with &tabs", kClipTabbedText},
               {"&Formatted text", kClipFormattedText}});
}

CToolbarOptPage::CToolbarOptPage(const CToolBarSet& bars, int showsToolTips)
    : OptionPage("Tool Bars"), m_nToolTips(showsToolTips) {
    auto* frame = new QGroupBox("Show");
    auto* grid = new QGridLayout(frame);
    // GetNextBar moves the position on by itself and ends the loop with null. The in-place bar
    // gets no box, so OnOK never touches it.
    for (int position = 1; QToolBar* bar = bars.GetNextBar(position);) {
        if (CToolBarSet::idOf(*bar) == cmd::kInPlaceBar) continue;
        auto* box = new QCheckBox(bar->windowTitle());
        // Asks isHidden because isVisible would also be false for a bar whose window is not on the
        // screen.
        box->setChecked(!bar->isHidden());
        // Counts the boxes made so far, not the bars, so a skipped bar leaves no gap. The fourth
        // box has count 3 and goes to row 1, column 1.
        const int count = static_cast<int>(m_boxes.size());
        grid->addWidget(box, count / kBarColumns, count % kBarColumns);
        m_boxes.emplace_back(bar, box);
    }
    form().addRow(frame);
    addCheck("Show tool &tips", m_nToolTips);
}

void CToolbarOptPage::OnOK() {
    for (const auto& [bar, box] : m_boxes) bar->setVisible(box->isChecked());
}

CPageNotifications::CPageNotifications(const CNotifyOptGroup& group)
    : GroupPage("Notifications", group) {
    addLockedCheck("Ask about missing &fonts", m_group.m_nAskMissingFonts, m_group.m_bFontsLocked);
    addLockedCheck("Ask about missing e&xternal references", m_group.m_nAskMissingXrefs,
                   m_group.m_bXrefsLocked);
    addLockedCheck("Tell when &objects cannot be drawn", m_group.m_nDrawNotice,
                   m_group.m_bNoticeLocked);
    addCheck("Tell when a &plot has unsupported instructions", m_group.m_nHpglNotice);
}

void CPageNotifications::addLockedCheck(const QString& label, int& value, int& lock) {
    addCheck(label, value);
    // Keeps the value from when the page was built and compares on leaving. A box that went from 1
    // to 0 clears its lock; one that was ticked back to 1 leaves it alone. The references name
    // fields of m_group, so they outlive this call.
    onLeaving([&value, &lock, before = value] {
        if (value != before) lock = 0;
    });
}
