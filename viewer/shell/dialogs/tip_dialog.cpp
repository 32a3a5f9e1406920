/*
 * Shows one tip at a time from a text file and starts over at its end. The constructor must call
 * readTipsFile before nextTip, because it fills the text and the position that nextTip works on.
 * The destructor stores the position in the profile, where the next dialog picks it up.
 */
#include "viewer/shell/dialogs/tip_dialog.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "platform/system/files.h"
#include "viewer/resources/text/shell.h"
#include "viewer/shell/application.h"
#include "viewer/shell/dialogs/about_dialog.h"
#include "viewer/support/messages.h"

namespace {

constexpr char kSection[] = "Tip";
// Holds the opposite of the check box, so a missing entry, read as 0, means that tips are shown.
constexpr char kNotAtStartupKey[] = "StartUp";
constexpr char kPositionKey[] = "FilePos";
constexpr char kTimeStampKey[] = "TimeStamp";
constexpr QSize kTipSize(420, 110);
constexpr int kTipMargin = 12;

// Lines that begin with a blank, a tab or ';' are no tips. The '\r' catches empty lines in files
// with CR LF endings.
bool isTip(std::string_view line) {
    return !line.empty() && std::string_view(" \t\r;").find(line.front()) == std::string_view::npos;
}

}  // namespace

CQvTipDlg::CQvTipDlg(QWidget* parent)
    : FormDialog("Tip of the Day", parent, QDialogButtonBox::Close) {
    const bool hasFile = readTipsFile();
    body().addLayout(QvMakeHeading("tip", text::kTipHeading));
    QLabel* tip = addParagraph(nextTip());
    tip->setAlignment(Qt::AlignTop);
    tip->setMinimumSize(kTipSize);
    tip->setMargin(kTipMargin);
    tip->setFrameShape(QFrame::StyledPanel);
    tip->setBackgroundRole(QPalette::Base);
    tip->setAutoFillBackground(true);
    body().setStretchFactor(tip, 1);

    auto* atStartup = new QCheckBox("&Show tips when Brisca starts");
    atStartup->setChecked(showsAtStartup());
    body().addWidget(atStartup);
    connect(atStartup, &QCheckBox::toggled,
            [](bool isShown) { QvApp().m_profile.WriteInt(kSection, kNotAtStartupKey, !isShown); });

    QPushButton* next = buttons().addButton("&Next Tip", QDialogButtonBox::ActionRole);
    next->setEnabled(hasFile);
    connect(next, &QPushButton::clicked, [this, tip] { tip->setText(nextTip()); });
    buttons().button(QDialogButtonBox::Close)->setDefault(true);
}

CQvTipDlg::~CQvTipDlg() {
    // Without text there is no new position, and the stored one stays.
    if (m_tips.empty()) return;
    QvApp().m_profile.WriteInt(kSection, kPositionKey, static_cast<int>(m_position));
}

bool CQvTipDlg::showsAtStartup() {
    return QvApp().m_profile.GetInt(kSection, kNotAtStartupKey, 0) == 0;
}

bool CQvTipDlg::readTipsFile() {
    const std::string path = QvApp().m_szModuleDir + "tips.txt";
    const std::optional<std::string> content = platform::readTextFile(path);
    if (!content) return false;
    m_tips = *content;

    Profile& profile = QvApp().m_profile;
    const std::string stamp =
        QFileInfo(QString::fromStdString(path)).lastModified().toString().toStdString();
    // The position is an offset into the text and fits only the same file, so a changed time stamp
    // starts again at 0. The old stamp must be read before the new one is written.
    const bool isSameFile = stamp == profile.GetString(kSection, kTimeStampKey);
    const int position = isSameFile ? profile.GetInt(kSection, kPositionKey, 0) : 0;
    profile.WriteString(kSection, kTimeStampKey, stamp);
    if (position < 0) QvMessageBox(platform::Severity::Warning, text::kTipsDamaged);
    m_position = std::max(position, 0);
    return true;
}

QString CQvTipDlg::nextTip() {
    // `passed` ends the search after one round, so a file without tips gives kNoTips. In
    // "a\n;b\nc" the first call returns "a" and leaves position 2, the second skips ";b" and
    // returns "c" at position 7, and the third wraps to 0.
    for (std::size_t passed = 0; passed <= m_tips.size();) {
        if (m_position >= m_tips.size()) m_position = 0;
        const std::string line =
            m_tips.substr(m_position, m_tips.find('\n', m_position) - m_position);
        m_position += line.size() + 1;
        passed += line.size() + 1;
        if (isTip(line)) return QString::fromStdString(line).trimmed();
    }
    return text::kNoTips;
}
