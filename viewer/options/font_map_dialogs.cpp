/*
 * Lets the user edit the engine's font replacements as rows of text and writes them back as a
 * whole on confirmation. The list dialog reads the map when it opens, works on its own rows, and
 * passes one row at a time to the entry dialog, which gives back a name and a replacement. Until
 * `accept` runs, the engine's map is untouched, so cancelling loses only the edited rows. One
 * separator both builds and splits a row.
 */
#include "viewer/options/font_map_dialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/desktop/boxes.h"
#include "platform/system/paths.h"
#include "viewengine/include/font_map.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/application_services.h"
#include "viewer/support/file_dialog_help.h"
#include "viewer/support/help.h"

namespace {

constexpr char kSeparator[] = " = ";
constexpr char kShapeFontPattern[] = "*.shx";
constexpr QSize kListSize(360, 260);

// Asks for index after index until the engine refuses one, which ends the list. Both buffers are
// reused in each round, so the strings are copied out before the next.
std::vector<std::pair<QString, QString>> engineFontMap() {
    std::vector<std::pair<QString, QString>> entries;
    char name[DWG_MAX_PATH];
    char replacement[DWG_MAX_PATH];
    for (int i = 0; dwgFontMapGet(i, name, replacement); ++i)
        entries.emplace_back(name, replacement);
    return entries;
}

}  // namespace

bool QvSplitFontMapEntry(const QString& text, QString& fontName, QString& replacement) {
    // In "txt = romans" the sign is at 4, so the name ends at 3 and the replacement starts at 3 +
    // 3 = 6. Without a sign `indexOf` gives -1 and `nameEnd` becomes -2, which the test refuses
    // along with an empty name.
    const qsizetype nameEnd = text.indexOf('=') - 1;
    const qsizetype replacementStart = nameEnd + QString(kSeparator).size();
    if (nameEnd <= 0 || replacementStart >= text.size()) return false;
    fontName = text.first(nameEnd);
    replacement = text.sliced(replacementStart);
    return true;
}

CFontMapDlg::CFontMapDlg(QWidget* parent)
    : FormDialog("Font Replacements", parent),
      m_list(new QListWidget),
      m_add(new QPushButton("&Add...")),
      m_edit(new QPushButton("&Edit...")),
      m_delete(new QPushButton("&Delete")) {
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setMinimumSize(kListSize);
    for (const auto& [name, replacement] : engineFontMap()) {
        const QString entry = name + kSeparator + replacement;
        // The search ignores case, so entries that differ only in case share one row, the first.
        if (m_list->findItems(entry, Qt::MatchFixedString).isEmpty()) m_list->addItem(entry);
    }
    m_list->scrollToTop();
    auto* actions = new QVBoxLayout;
    for (QPushButton* button : {m_add, m_edit, m_delete}) actions->addWidget(button);
    actions->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(m_list, 1);
    columns->addLayout(actions);
    addParagraph("Where a drawing names the first font, the second is used:");
    body().addLayout(columns, 1);
    addHelpButton(kHelpFonts);

    connect(m_list, &QListWidget::itemSelectionChanged, this, &CFontMapDlg::updateButtons);
    connect(m_add, &QPushButton::clicked, [this] { editEntry({}); });
    // Taking the first selected item relies on `updateButtons`, which enables this button only for
    // a selection of exactly one.
    connect(m_edit, &QPushButton::clicked,
            [this] { editEntry(m_list->selectedItems()[0]->text()); });
    connect(m_delete, &QPushButton::clicked, [this] {
        qDeleteAll(m_list->selectedItems());
        updateButtons();
    });
    updateButtons();
}

// Serves Add with an empty entry, where the split fails and both strings stay empty, and Edit with
// the text of the selected row.
void CFontMapDlg::editEntry(const QString& entry) {
    QString name;
    QString replacement;
    QvSplitFontMapEntry(entry, name, replacement);
    CFontMapEntryDlg dialog(this, name, replacement);
    if (!dialog.DoModal() || dialog.fontName().isEmpty() || dialog.replacement().isEmpty()) return;

    const QString start = dialog.fontName() + kSeparator;
    // Removes the rows of this font name, in upper or lower case, so that adding a known name
    // replaces its entry. The separator in `start` keeps "txt" from also matching a row for
    // "txt2".
    qDeleteAll(m_list->findItems(start, Qt::MatchStartsWith));
    m_list->addItem(start + dialog.replacement());
    m_list->scrollToBottom();
    updateButtons();
}

void CFontMapDlg::updateButtons() {
    const qsizetype selected = m_list->selectedItems().size();
    m_add->setEnabled(selected == 0);
    m_edit->setEnabled(selected == 1);
    m_delete->setEnabled(selected > 0);
}

void CFontMapDlg::accept() {
    // The rows are the full map, so the engine's is emptied first; otherwise deleted entries would
    // stay in it.
    dwgFontMapReset();
    for (int row = 0; row < m_list->count(); ++row) {
        QString name;
        QString replacement;
        if (!QvSplitFontMapEntry(m_list->item(row)->text(), name, replacement)) continue;
        dwgFontMapAdd(qUtf8Printable(name), qUtf8Printable(replacement));
    }
    QvApp().m_fontMapOptions.m_bChanged = 1;
    FormDialog::accept();
}

CFontMapEntryDlg::CFontMapEntryDlg(QWidget* parent, const QString& fontName,
                                   const QString& replacement)
    : FormDialog("Font Replacement", parent),
      m_fontName(new QLineEdit(fontName)),
      m_replacement(new QComboBox) {
    m_fontName->setReadOnly(!fontName.isEmpty());
    m_replacement->setEditable(true);
    // Offers each known replacement once. They come from the engine, so rows not yet confirmed in
    // the list dialog are not among them.
    for (const auto& [name, known] : engineFontMap()) {
        if (m_replacement->findText(known) < 0) m_replacement->addItem(known);
    }
    m_replacement->setCurrentText(replacement);
    auto* browseButton = new QPushButton("&Browse...");
    browseButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(browseButton, &QPushButton::clicked, this, &CFontMapEntryDlg::browse);

    auto* form = new QFormLayout;
    form->addRow("&Font in the drawing:", m_fontName);
    form->addRow("&Replace with:", m_replacement);
    form->addRow("", browseButton);
    body().addLayout(form);
    addHelpButton(kHelpFonts);
}

QString CFontMapEntryDlg::fontName() const {
    return m_fontName->text().trimmed();
}

QString CFontMapEntryDlg::replacement() const {
    return m_replacement->currentText().trimmed();
}

void CFontMapEntryDlg::browse() {
    QFileDialog dialog(this, text::kChooseFont);
    // Where the folder of the options is not there, the viewer's own fonts are the first choice.
    const QString fontFolder = QString::fromStdString(QvApp().m_dwgOptions.m_strFontPath);
    const bool hasFontFolder = QFileInfo(fontFolder).isDir();
    dialog.setDirectory(hasFontFolder ? fontFolder
                                      : QString::fromStdString(platform::programFolder()));
    dialog.setNameFilters({text::kShapeFontFilter(), text::kAllFilesFilter()});
    dialog.selectFile(kShapeFontPattern);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QvFileDlgHelpHook(dialog, kHelpFonts);
    if (desktop::runDialog(dialog) != Accepted) return;
    const QString path = dialog.selectedFiles().value(0);
    if (m_replacement->findText(path) < 0) m_replacement->addItem(path);
    m_replacement->setCurrentText(path);
}
