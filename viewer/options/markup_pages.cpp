/*
 * Builds the option pages for redlines, notes and links from the add operations of the base page,
 * and decides which of their values count as a change to the picture. The redline page adds size
 * fields and a layer list of its own. Its sizes are checked in `OnKillActive` before the base runs
 * the stores, because the size stores take it for granted that the text parses.
 */
#include "viewer/options/markup_pages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <optional>

#include "viewer/resources/text/sheets.h"
#include "viewer/resources/text/shell.h"
#include "viewer/support/messages.h"

namespace {

constexpr int kMaxSize = 999999;
constexpr int kSizeDigits = 6;
constexpr int kExtensionLength = 3;
constexpr int kShortFieldWidth = 80;
constexpr double kSmallSize = 0.1;

/// Such as "2.0", "0.05" and "1.23457".
QString sizeText(double size) {
    // Small sizes use fixed notation, as 'g' would write 0.00001 as "1e-05". 0.05 gives "0.050000"
    // and then loses its trailing zeros; a size that rounds to nothing is cut to "0." and gets one
    // zero back.
    const bool isSmall = size > 0 && size < kSmallSize;
    QString text = QString::number(size, isSmall ? 'f' : 'g', kSizeDigits);
    while (isSmall && text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) return text + '0';
    // Adds ".0" only where the result stays within six characters: 1234 becomes "1234.0", 12345
    // stays as it is.
    return text.contains('.') || text.size() >= kSizeDigits - 1 ? text : text + ".0";
}

std::optional<double> parseSize(const QString& text) {
    bool isNumber = false;
    const double size = text.trimmed().toDouble(&isNumber);
    const bool isPlainZero = text.trimmed().startsWith('0');
    // The range test is negated so that "nan", which parses as a number, fails it too. A zero must
    // begin with the digit 0: "0.0" passes, "-0" and ".0" do not.
    if (!isNumber || !(size >= 0 && size <= kMaxSize) || (size == 0 && !isPlainZero)) return {};
    return size;
}

}  // namespace

CRedOptPage::CRedOptPage(const CRedOptGroup& group, const RedlineLayerLister& listLayers)
    : GroupPage("Redlines", group) {
    addColor("&Colour:", m_group.m_nColor1);
    addColor("Colour when &selected:", m_group.m_nColor2);
    addSize("&Text size (0 is automatic):", m_group.m_dTextSize);
    addSize("&Arrow head, in text heights:", m_group.m_dFactor);
    addLayer(listLayers);
    addFolder("&Folder for redlines:", m_group.m_strFolder);
    QLineEdit* extension = addText("File &extension:", m_group.m_strExtension);
    extension->setMaxLength(kExtensionLength);
    extension->setMaximumWidth(kShortFieldWidth);
    addCheck("&Open a drawing's redline with the drawing", m_group.m_nAutoOpenRedline);
    addMakeDefault(m_group);
    // Compares with the folder that the page was given. It is added after `addFolder`, whose store
    // has therefore already run.
    onLeaving([this, folder = group.m_strFolder] {
        if (m_group.m_strFolder != folder) m_group.m_bFolderLocked = 0;
    });
}

// Calls the lister only while the page is built and does not keep it. Where it is empty or fails,
// the current layer is still shown and can be typed over.
void CRedOptPage::addLayer(const RedlineLayerLister& listLayers) {
    const QString current = QString::fromStdString(m_group.m_strLayer);
    auto* layers = new QComboBox;
    layers->setEditable(true);
    if (!listLayers) {
        layers->addItem(current);
    } else if (!listLayers(*layers)) {
        QvMessageBox(platform::Severity::Error, text::kLayerListFailed);
    }
    layers->setCurrentText(current);
    form().addRow("&Layer:", layers);
    onLeaving(
        [this, layers] { m_group.m_strLayer = layers->currentText().toUpper().toStdString(); });
}

QLineEdit* CRedOptPage::addSize(const QString& label, double& value) {
    const QString shown = sizeText(value);
    QLineEdit* edit = m_sizes.emplace_back(new QLineEdit(shown));
    // A stored size may need more than six characters, as 0.012345 does, and a shorter limit would
    // cut it.
    edit->setMaxLength(std::max<int>(kSizeDigits, shown.size()));
    edit->setMaximumWidth(kShortFieldWidth);
    form().addRow(label, edit);
    onLeaving([&value, edit] {
        // Leaves the value alone while its text is unchanged, so that 1.234567, shown as
        // "1.23457", is not rounded by a mere visit. The dereference relies on the check in
        // `OnKillActive`.
        if (edit->text() != sizeText(value)) value = *parseSize(edit->text());
    });
    return edit;
}

bool CRedOptPage::OnKillActive() {
    for (QLineEdit* edit : m_sizes) {
        if (parseSize(edit->text())) continue;
        QvMessageBox(platform::Severity::Warning, text::kNotANumber(0, kMaxSize));
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return GroupPage::OnKillActive();
}

// The extension and the switch for opening redlines are not compared, so changing only those does
// not set the flag.
bool CRedOptPage::changesPicture(const CRedOptGroup& before) const {
    const auto values = [](const CRedOptGroup& group) {
        return std::tie(group.m_nColor1, group.m_nColor2, group.m_dTextSize, group.m_dFactor,
                        group.m_strFolder, group.m_strLayer);
    };
    return values(m_group) != values(before);
}

CNoteOptPage::CNoteOptPage(const CNoteOptGroup& group) : GroupPage("Notes", group) {
    addColor("&Colour:", m_group.m_nNoteColor);
    addCheck("&Show notes", m_group.m_nNoteSwitch1);
    QCheckBox* active = addCheck("Notes can be selected and &opened", m_group.m_nNoteSwitch2);
    addDependentCheck("Show a note while it is &dragged", m_group.m_nNoteDependent, active);
    addMakeDefault(m_group);
}

bool CNoteOptPage::changesPicture(const CNoteOptGroup& before) const {
    return m_group.m_nNoteColor != before.m_nNoteColor ||
           m_group.m_nNoteSwitch1 != before.m_nNoteSwitch1;
}

CLinkOptPage::CLinkOptPage(const CLinkOptGroup& group) : GroupPage("Links", group) {
    addCheck("&Show the outlines of links", m_group.m_nLinkSwitch1);
    QCheckBox* active = addCheck("Links can be selected and f&ollowed", m_group.m_nLinkSwitch2);
    addDependentCheck("Show a link while it is &dragged", m_group.m_nLinkDependent, active);
    addCheck("H&ighlight the link under the pointer", m_group.m_nLinkSwitch3);
    addCheck("&Ask before following a link", m_group.m_nLinkSwitch4);
    // A value other than 1 and 0 shows as Filled and is stored as 1.
    addRadios("Highlight", m_group.m_nLinkChoice, {{"&Filled", 1}, {"&Thick outline", 0}});
    addMakeDefault(m_group);
}

bool CLinkOptPage::changesPicture(const CLinkOptGroup& before) const {
    return m_group.m_nLinkSwitch1 != before.m_nLinkSwitch1 ||
           m_group.m_nLinkChoice != before.m_nLinkChoice;
}
