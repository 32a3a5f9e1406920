/*
 * Counts entities while a DWF reading runs and decides, after each one, whether the reading goes
 * on. The reader's callback ends in Step, which runs the event loop, so a button pressed there can
 * change m_stop before Step answers. Create resets the state and disables the owner window; a
 * stop, or DestroyWindow, enables it again. Continue clears the stop and calls back into the
 * sheet, which reads the rest while the click is still being handled.
 */
#include "viewer/docview/sheets/dwf_progress_dialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "dwfimport/include/vecload.h"
#include "viewer/docview/sheets/dwf_sheet.h"
#include "viewer/resources/text/sheets.h"

CQvDwfProgressDlg::CQvDwfProgressDlg(QString captionSuffix, int refreshMilliseconds)
    : m_captionSuffix(std::move(captionSuffix)), m_refreshInterval(refreshMilliseconds) {
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(text::kDwfEntitiesRead), 0, 0);
    m_countLabel = new QLabel("0");
    m_countLabel->setObjectName(QString::number(kCount));
    layout->addWidget(m_countLabel, 0, 1);
    m_stopButton = new QPushButton(text::kDwfStop);
    m_continue = new QPushButton(text::kDwfContinue);
    m_stopAndClose = new QPushButton(text::kDwfStopAndClose);
    layout->addWidget(m_stopButton, 1, 0);
    layout->addWidget(m_continue, 1, 1);
    layout->addWidget(m_stopAndClose, 1, 2);
    connect(m_stopButton, &QPushButton::clicked, this, [this] { OnStop(); });
    connect(m_continue, &QPushButton::clicked, this, [this] { OnContinue(); });
    connect(m_stopAndClose, &QPushButton::clicked, this, [this] { OnStopAndClose(); });
    // Closing the window is stopping and closing.
    connect(this, &QDialog::rejected, this, [this] { OnStopAndClose(); });
}

QPushButton& CQvDwfProgressDlg::button(Control control) const {
    switch (control) {
        case kContinue:
            return *m_continue;
        case kStopAndClose:
            return *m_stopAndClose;
        default:
            return *m_stopButton;
    }
}

void CQvDwfProgressDlg::Create(CQvDwf* sheet, QWidget* owner) {
    m_ownerSheet = sheet;
    m_ownerWindow = owner;
    OnInitDialog();
    show();
    m_isWindow = true;
}

void CQvDwfProgressDlg::OnInitDialog() {
    setWindowTitle(QString(text::kDwfProgressCaption) + m_captionSuffix);
    m_count = 0;
    m_stop = 0;
    showCount();
    m_continue->setEnabled(false);
    m_stopButton->setEnabled(true);
    m_lastRefresh.start();
    enableOwner(false);
}

void CQvDwfProgressDlg::DestroyWindow() {
    // The owner is enabled even when the dialog is already closed, so no path out of a reading
    // leaves it disabled.
    enableOwner(true);
    if (!m_isWindow) return;
    m_isWindow = false;
    hide();
}

void CQvDwfProgressDlg::enableOwner(bool enabled) {
    if (m_ownerWindow) m_ownerWindow->setEnabled(enabled);
}

void CQvDwfProgressDlg::showCount() {
    m_countLabel->setText(QString::number(m_count));
}

int CQvDwfProgressDlg::Step() {
    ++m_count;
    // Rewriting the label for each entity would slow the reading, so it may lag behind m_count by
    // about one interval.
    if (m_lastRefresh.elapsed() > m_refreshInterval) {
        m_lastRefresh.restart();
        showCount();
    }
    if (m_stop == 0) {
        m_isStepping = true;
        QCoreApplication::processEvents();
        m_isStepping = false;
    }
    // m_stop is tested a second time because the handlers run by processEvents may just have set
    // it.
    if (m_stop == 0) return kVecloadGoOn;
    // The label may be behind, so a stop shows the exact count, unless the stop also closed the
    // dialog.
    if (m_isWindow) showCount();
    enableOwner(true);
    return kVecloadStop;
}

void CQvDwfProgressDlg::OnStop() {
    m_continue->setEnabled(true);
    m_stopButton->setEnabled(false);
    m_stop = 1;
}

void CQvDwfProgressDlg::OnContinue() {
    m_stopButton->setEnabled(true);
    m_continue->setEnabled(false);
    m_stop = 0;
    enableOwner(false);
    setEnabled(true);
    // Stop and Continue pressed while one entity was read: the reading has not stopped yet, and
    // it goes on as it is. Reading the rest now would read inside the reading.
    if (m_isStepping) return;
    // m_count is not reset here, so the count goes on from where the reading stopped.
    if (m_ownerSheet) m_ownerSheet->ReadRest();
}

void CQvDwfProgressDlg::OnStopAndClose() {
    m_stop = 1;
    DestroyWindow();
}
