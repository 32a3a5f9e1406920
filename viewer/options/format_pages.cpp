/*
 * Builds the option pages for plots and text files, whose controls show the values of the page's
 * own group and store them when the page is left. The plot page keeps pen edits as text in its
 * table and writes them to the shared pens only on leaving; the editor row below works on the
 * current table row. This page sets the changed flag in its stores, as it does not override
 * `changesPicture`. On the text page, a chosen font goes into the group at once.
 */
#include "viewer/options/format_pages.h"

#include <QFontDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "platform/desktop/boxes.h"
#include "viewer/resources/text/shell.h"
#include "viewer/support/color_combo.h"

namespace {

enum PenColumn { kNumberColumn, kColorColumn, kWidthColumn };

constexpr int kMaxPenWidth = 9;
constexpr int kHalfPointsInPoint = 2;

QTreeWidget* newTable(const QStringList& headings) {
    auto* table = new QTreeWidget;
    table->setHeaderLabels(headings);
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    table->header()->setStretchLastSection(false);
    table->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    return table;
}

}  // namespace

CHpglOptPage::CHpglOptPage(const CHpglOptGroup& group) : GroupPage("HPGL Plots", group) {
    addDevices();
    addPens();
    addPenEditor();
    // Comes after `addPenEditor`, because selecting the row is what fills the editor through its
    // connection.
    m_pens->setCurrentItem(m_pens->topLevelItem(group.m_nCurrentPen));
    addMakeDefault(m_group);
}

void CHpglOptPage::addDevices() {
    std::vector<Choice> devices;
    for (const QvPlotDevice& device : QvPlotDevices()) {
        const std::string label = device.description + ", " + kPlotPaperNames[device.paper];
        // The value is the device's place in `QvPlotDevices`: the size is read before the push, so
        // the first device gets 0.
        devices.push_back({QString::fromStdString(label), static_cast<int>(devices.size())});
    }
    if (devices.empty()) return addNote("No plotters are known: plotdev.eng is missing.");
    const int before = m_group.m_nDevice;
    addList("&Plotter and paper:", m_group.m_nDevice, devices);
    // Stores run in the order they were added, so this one sees the number that the list has just
    // stored. `before` stays the number the page opened with.
    onLeaving([this, before] { m_bChanged |= m_group.m_nDevice != before; });
}

void CHpglOptPage::addPens() {
    m_pens = newTable({"Pen", "Colour", "Width"});
    form().addRow(m_pens);
    // Without a pen table no store is registered, as `storePens` would follow the null pointer.
    if (!m_group.m_pPens) return;
    int number = 0;
    for (const QvHpglPen& pen : *m_group.m_pPens) {
        new QTreeWidgetItem(m_pens, {QString::number(++number), QString::number(pen.color),
                                     QString::number(pen.width)});
    }
    onLeaving([this] { storePens(); });
}

void CHpglOptPage::addPenEditor() {
    auto* color = new CQvColorCombo;
    color->AddStandardColors();
    auto* width = new QSpinBox;
    width->setRange(0, kMaxPenWidth);
    width->setPrefix("Width ");
    auto* apply = new QPushButton("&Set Pen");
    auto* row = new QHBoxLayout;
    row->addWidget(color, 1);
    row->addWidget(width);
    row->addWidget(apply);
    form().addRow("Selected pen:", row);

    connect(m_pens, &QTreeWidget::currentItemChanged, color, [=](const QTreeWidgetItem* pen) {
        if (!pen) return;
        // Colours count from 1 and list rows from 0, so colour 7 is row 6. Colour 0 gives -1, no
        // selection, and Set Pen then leaves the colour text as it was.
        color->setCurrentIndex(pen->text(kColorColumn).toInt() - 1);
        // The box holds 0 to 9, so a width of 12 shows as 9; the table keeps 12 until Set Pen is
        // pressed.
        width->setValue(pen->text(kWidthColumn).toInt());
    });
    connect(apply, &QPushButton::clicked, [this, color, width] {
        QTreeWidgetItem* pen = m_pens->currentItem();
        if (!pen) return;
        const int colorNumber = color->currentIndex() + 1;
        if (colorNumber > 0) pen->setText(kColorColumn, QString::number(colorNumber));
        pen->setText(kWidthColumn, QString::number(width->value()));
    });
}

// Relies on the table still having one row for each pen, in the order in which `addPens` filled
// it.
void CHpglOptPage::storePens() {
    int row = 0;
    for (QvHpglPen& pen : *m_group.m_pPens) {
        const QTreeWidgetItem& item = *m_pens->topLevelItem(row++);
        // The table does not show the pen's flag, so it is carried over.
        const QvHpglPen edited{item.text(kColorColumn).toInt(), item.text(kWidthColumn).toInt(),
                               pen.flag};
        // Writes the pen and compares it with its former state in one step; once set, the changed
        // flag stays set.
        m_bChanged |= std::exchange(pen, edited) != edited;
    }
}

// The base copies the group before `m_description` is made, which `fontDescription` needs because
// it reads `m_group`.
CTextDataOptPage::CTextDataOptPage(const CTextDataOptGroup& group)
    : GroupPage("Text Files", group), m_description(new QLabel(fontDescription())) {
    auto* change = new QPushButton("&Font...");
    connect(change, &QPushButton::clicked, this, &CTextDataOptPage::chooseFont);
    auto* row = new QHBoxLayout;
    row->addWidget(m_description, 1);
    row->addWidget(change);
    form().addRow("Font:", row);

    addList("&Encoding:", m_group.m_nDisplayOption1,
            {{"Automatic", kEncodingAutomatic},
             {"Western (1252)", kEncodingWestern},
             {"ASCII", kEncodingAscii},
             {"Unicode (UTF-16)", kEncodingUtf16},
             {"Macintosh", kEncodingMacintosh},
             {"Console (437)", kEncodingConsole},
             {"Unicode (UTF-8)", kEncodingUtf8}});
    addList("&Layout:", m_group.m_nDisplayOption2,
            {{"Wrap long lines", kLayoutWrapped},
             {"Keep long lines", kLayoutUnwrapped},
             {"As on the page", kLayoutPages},
             {"Hexadecimal", kLayoutHex}});
    addCheck("Show the &grid lines of tables", m_group.m_nTextSwitch1);
    addCheck("&Print the headings of tables", m_group.m_nTextSwitch2);
    addMakeDefault(m_group);
}

QString CTextDataOptPage::fontDescription() const {
    QStringList styles;
    if (m_group.m_wStyle & kTextBold) styles << text::kBold();
    if (m_group.m_wStyle & kTextItalic) styles << text::kItalic();
    if (styles.isEmpty()) styles << text::kRegular();
    // The size is stored in half points: 24 reads as 12 points.
    return QString::fromStdString(m_group.m_szFace) + " - " +
           QString::number(m_group.m_wSize / kHalfPointsInPoint) + text::kPoints() + " - " +
           styles.join(' ');
}

void CTextDataOptPage::chooseFont() {
    QFont font(QString::fromStdString(m_group.m_szFace), m_group.m_wSize / kHalfPointsInPoint);
    font.setBold(m_group.m_wStyle & kTextBold);
    font.setItalic(m_group.m_wStyle & kTextItalic);
    QFontDialog dialog(font, this);
    if (desktop::runDialog(dialog) != QDialog::Accepted) return;

    font = dialog.selectedFont();
    m_group.m_szFace = font.family().toStdString();
    m_group.m_wSize = static_cast<std::int16_t>(font.pointSize() * kHalfPointsInPoint);
    // Semibold and heavier faces are not the bold that the document viewer knows.
    const bool isBold = font.weight() == QFont::Bold;
    m_group.m_wStyle = (font.italic() ? kTextItalic : 0) | (isBold ? kTextBold : 0);
    m_description->setText(fontDescription());
}
