/*
 * Runs the dialogs around a comparison and moves the choices between the compare options, the job
 * and the controls. CCompareDlg loads the options in its constructor, takes its controls over in
 * accept and writes the options back in its destructor. The categories take a path of their own:
 * the settings dialog copies them from the job into rows, and OnSettings brings the rows back
 * after OK. A colour counts from 1 in the job and the options, but from 0 as a list position in
 * the rows. CCompareResultDlg works on a copy of a finished job and changes nothing.
 */
#include "viewer/markup/compare/compare_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <iterator>
#include <limits>

#include "viewer/markup/redline/item_drawing.h"
#include "viewer/resources/text/measure.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/option_groups.h"
#include "viewer/support/color_combo.h"

namespace {

/// The settings dialog passes names of at most this many characters.
constexpr int kEditedNameLength = 32;
constexpr int kColourCount = 8;

/// Where each category is kept in the compare options.
struct CategoryOption {
    CompareCategoryIndex category;
    std::string CCompareOptGroup::*name;
    int CCompareOptGroup::*colour;
};

// The constructor of CCompareDlg reads through this table and its destructor writes through it. A
// category left out would be neither loaded nor saved.
constexpr CategoryOption kCategoryOptions[] = {
    {kCategoryUnchanged, &CCompareOptGroup::m_strNoChgName, &CCompareOptGroup::m_nNoChgColor},
    {kCategoryOnlyInA, &CCompareOptGroup::m_strInAName, &CCompareOptGroup::m_nInAColor},
    {kCategoryOnlyInB, &CCompareOptGroup::m_strInBName, &CCompareOptGroup::m_nInBColor},
    {kCategoryChangedA, &CCompareOptGroup::m_strChgAName, &CCompareOptGroup::m_nChgAColor},
    {kCategoryChangedB, &CCompareOptGroup::m_strChgBName, &CCompareOptGroup::m_nChgBColor},
};

/// The rows of the settings dialog, in the order that it shows them.
struct CategoryRow {
    CompareCategoryIndex category;
    const res::Text* label;
    const res::Text* offText;
};

// m_controls is filled from these rows, and CCompareSetDlg::accept reads the controls of every
// category. A category without a row would leave null pointers there.
constexpr CategoryRow kCategoryRows[] = {
    {kCategoryOnlyInA, &text::kOnlyInA, &text::kOnlyInFirstLayer},
    {kCategoryOnlyInB, &text::kOnlyInB, &text::kOnlyInSecondLayer},
    {kCategoryChangedA, &text::kChangedA, &text::kChangedInFirstLayer},
    {kCategoryChangedB, &text::kChangedB, &text::kChangedInSecondLayer},
    {kCategoryUnchanged, &text::kUnchanged, &text::kUnchangedLayer},
};

QCheckBox* addSwitch(QVBoxLayout& layout, const QString& label, bool isOn) {
    auto* box = new QCheckBox(label);
    box->setChecked(isOn);
    layout.addWidget(box);
    return box;
}

QComboBox* addDrawingList(QFormLayout& form, const QString& label, const QStringList& drawings,
                          int position) {
    auto* list = new QComboBox;
    list->addItems(drawings);
    // Position 1 in a list of one drawing fails the test and becomes -1, which shows no choice.
    list->setCurrentIndex(position < list->count() ? position : -1);
    form.addRow(label, list);
    return list;
}

}  // namespace

// The settings.

CCompareSetDlg::CCompareSetDlg(const CCompareDlg* source, QWidget* parent)
    : FormDialog(text::kCompareSettingsTitle, parent), m_nMode(source ? 1 : 0) {
    if (source) takeFrom(source->m_job);
    auto* grid = new QGridLayout;
    int line = 0;
    for (const CategoryRow& row : kCategoryRows) {
        Controls& controls = m_controls[row.category];
        controls.onOff = new QCheckBox(*row.label);
        controls.name = new QLineEdit;
        controls.name->setMaxLength(kEditedNameLength);
        controls.colour = new CQvColorCombo;
        controls.colour->AddStandardColors();
        grid->addWidget(controls.onOff, line, 0);
        grid->addWidget(controls.name, line, 1);
        grid->addWidget(controls.colour, line, 2);
        const CompareCategoryIndex category = row.category;
        // clicked comes from the user and not from setChecked, so filling the rows in showEvent
        // does not call switchRow and move the focus.
        QObject::connect(controls.onOff, &QCheckBox::clicked, this,
                         [this, category](bool isOn) { switchRow(category, isOn); });
        ++line;
    }
    body().addLayout(grid);
}

void CCompareSetDlg::takeFrom(const QvCompareJob& job) {
    for (int i = 0; i < kCategoryCount; ++i) {
        const QvCompareCategory& category = job.categories[i];
        m_rows[i].name = QString::fromLatin1(category.name);
        // Colour 1 becomes position 0 and colour 8 position 7. Values outside are pulled in: 0
        // gives position 0 and 200 gives 7.
        m_rows[i].colourPosition = std::clamp(category.colour - 1, 0, kColourCount - 1);
        // The job has no switch for a category: an empty name means that it is off.
        m_rows[i].isOn = category.name[0] != '\0';
    }
}

// The controls are filled from the rows at each showing. Cancel does not write to the rows, so
// edits that it dropped are gone the next time.
void CCompareSetDlg::showEvent(QShowEvent* event) {
    for (const CategoryRow& row : kCategoryRows) {
        const Row& values = m_rows[row.category];
        const Controls& controls = m_controls[row.category];
        controls.onOff->setChecked(values.isOn);
        controls.colour->setCurrentIndex(values.colourPosition);
        controls.colour->setEnabled(values.isOn);
        const bool editsName = m_nMode != 0 && values.isOn;
        controls.name->setText(editsName ? values.name : QString(*row.offText));
        controls.name->setEnabled(editsName);
        controls.onOff->setEnabled(m_nMode != 0);
    }
    FormDialog::showEvent(event);
}

// The name field keeps its text. A row that was off when shown therefore starts from its off text
// once it is switched on.
void CCompareSetDlg::switchRow(CompareCategoryIndex category, bool isOn) {
    const Controls& controls = m_controls[category];
    controls.colour->setEnabled(isOn);
    controls.name->setEnabled(isOn);
    if (isOn) controls.name->setFocus();
}

void CCompareSetDlg::accept() {
    for (int i = 0; i < kCategoryCount; ++i) {
        m_rows[i].isOn = m_controls[i].onOff->isChecked();
        m_rows[i].name = m_controls[i].name->text().left(kEditedNameLength);
        // A list without a choice gives -1; position 0 takes its place, so the colour that
        // OnSettings works out is never below 1.
        m_rows[i].colourPosition = std::max(m_controls[i].colour->currentIndex(), 0);
    }
    FormDialog::accept();
}

// The choice of the drawings.

CCompareDlg::CCompareDlg(CCompareOptGroup& options, const QStringList& drawings, QWidget* parent)
    : FormDialog(text::kCompareTitle, parent), m_options(options) {
    // The categories must be filled before the settings dialog is made below, since it copies its
    // rows from this job at construction.
    for (const CategoryOption& option : kCategoryOptions) {
        QvCompareCategory& category = m_job.categories[option.category];
        QvSetCategoryName(category, (options.*option.name).c_str());
        category.colour = options.*option.colour;
    }
    m_bGeometryOnly = options.m_nGeometryOnly != 0;
    m_bLimit = options.m_nMaxAbort != 0;
    m_nLimit = options.m_nMaxDiffs;
    // This dialog is both the source and the Qt parent. The unique_ptr member is destroyed before
    // the widget base, so the settings dialog has left its parent by the time the base deletes its
    // children.
    m_settings = std::make_unique<CCompareSetDlg>(this, this);

    auto* form = new QFormLayout;
    m_first = addDrawingList(*form, text::kFirstDrawing, drawings, m_nFirst);
    m_second = addDrawingList(*form, text::kSecondDrawing, drawings, m_nSecond);
    body().addLayout(form);
    m_geometryOnly = addSwitch(body(), text::kGeometryOnly, m_bGeometryOnly);
    m_useIndexFiles = addSwitch(body(), text::kUseIndexFiles, m_bUseIndexFiles);
    m_saveIndexFiles = addSwitch(body(), text::kSaveIndexFiles, m_bSaveIndexFiles);
    auto* limitRow = new QHBoxLayout;
    m_limitSwitch = new QCheckBox(text::kStopAtLimit);
    m_limitSwitch->setChecked(m_bLimit);
    m_limit = new QLineEdit(QString::number(m_nLimit));
    m_limit->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), m_limit));
    limitRow->addWidget(m_limitSwitch);
    limitRow->addWidget(m_limit);
    limitRow->addWidget(new QLabel(text::kDifferences));
    body().addLayout(limitRow);
    auto* settings = new QPushButton(text::kSettingsButton);
    body().addWidget(settings);
    QObject::connect(m_limitSwitch, &QCheckBox::toggled, m_limit, &QWidget::setEnabled);
    QObject::connect(settings, &QPushButton::clicked, this, [this] { OnSettings(); });
}

// This runs after OK and Cancel alike. Cancel leaves the members as they were loaded, because only
// accept changes them, but rows taken by OnSettings are already in the job and are stored either
// way. The index file switches are not kept in the options. The options must outlive the dialog.
CCompareDlg::~CCompareDlg() {
    for (const CategoryOption& option : kCategoryOptions) {
        const QvCompareCategory& category = m_job.categories[option.category];
        m_options.*option.name = category.name;
        m_options.*option.colour = category.colour;
    }
    m_options.m_nGeometryOnly = m_bGeometryOnly;
    m_options.m_nMaxAbort = m_bLimit;
    m_options.m_nMaxDiffs = m_nLimit;
}

void CCompareDlg::showEvent(QShowEvent* event) {
    // The toggled signal reports changes only, so the field's first state has to be set here.
    m_limit->setEnabled(m_limitSwitch->isChecked());
    FormDialog::showEvent(event);
}

void CCompareDlg::OnSettings() {
    if (!m_settings->DoModal()) return;
    for (int i = 0; i < kCategoryCount; ++i) {
        const CCompareSetDlg::Row& row = m_settings->m_rows[i];
        QvCompareCategory& category = m_job.categories[i];
        category.colour = row.colourPosition + 1;
        // An off row is passed on as an empty name, which takeFrom reads back as off. The local
        // array keeps the bytes alive while constData is in use.
        const QByteArray name = row.isOn ? row.name.left(kEditedNameLength).toLatin1() : "";
        QvSetCategoryName(category, name.constData());
    }
}

void CCompareDlg::accept() {
    m_nFirst = m_first->currentIndex();
    m_nSecond = m_second->currentIndex();
    m_bGeometryOnly = m_geometryOnly->isChecked();
    m_bUseIndexFiles = m_useIndexFiles->isChecked();
    m_bSaveIndexFiles = m_saveIndexFiles->isChecked();
    m_bLimit = m_limitSwitch->isChecked();
    // toInt gives 0 for an empty field and for a number too large for int.
    m_nLimit = m_limit->text().toInt();
    m_job.geometryOnly = m_bGeometryOnly;
    m_job.useIndexFiles = m_bUseIndexFiles;
    m_job.saveIndexFiles = m_bSaveIndexFiles;
    m_job.spareFlag = m_bSpare;
    m_job.limitEnabled = m_bLimit;
    // A negative value would wrap in the cast: -1 would become 4294967295.
    m_job.differenceLimit = static_cast<std::uint32_t>(std::max(m_nLimit, 0));
    // The run itself resets only differenceCount; the other counts go on from whatever they hold
    // here.
    m_job.differenceCount = 0;
    m_job.totalCount = 0;
    m_job.unchangedCount = 0;
    m_job.unreadableCount = 0;
    FormDialog::accept();
}

// The result.

CCompareResultDlg::CCompareResultDlg(const QvCompareJob& job, QWidget* parent)
    : FormDialog(text::kCompareResultTitle, parent, QDialogButtonBox::Ok), m_job(job) {
    const std::pair<const res::Text*, std::uint32_t> counts[] = {
        {&text::kCountedObjects, job.totalCount},
        {&text::kCountedDifferences, job.differenceCount},
        {&text::kCountedUnchanged, job.unchangedCount},
        {&text::kCountedUnreadable, job.unreadableCount},
    };
    for (const auto& [label, count] : counts) {
        body().addWidget(new QLabel(QString(*label) + QString::number(count)));
    }
    // This is the test of the run's checkLimit, worked out again from the counts. It also holds
    // when the very last entity brought the count to the limit.
    const bool limitReached = job.limitEnabled && job.differenceCount >= job.differenceLimit;
    const bool hasUnreadable = job.unreadableCount != 0;
    if (hasUnreadable) addParagraph(text::kSomeUnreadable);
    if (limitReached) addParagraph(text::kLimitReached);
    if (!limitReached && !hasUnreadable) addParagraph(text::kCompareComplete);
    addLegend();
}

void CCompareResultDlg::addLegend() {
    // The meanings are looked up by category index, so there must be one for each category.
    static_assert(std::size(text::kCategoryMeanings) == kCategoryCount);
    if (std::ranges::none_of(m_job.categories, &QvCompareCategory::isOn)) return;
    addParagraph(text::kCompareLegend);
    auto* legend = new QGridLayout;
    for (int index = 0; index < kCategoryCount; ++index) {
        const QvCompareCategory& category = m_job.categories[index];
        if (!category.isOn()) continue;
        const int row = legend->rowCount();
        legend->addWidget(swatchOf(category.colour), row, 0);
        const QString name = QString::fromLatin1(category.name);
        legend->addWidget(new QLabel(text::kCategoryMeanings[index](name)), row, 1);
    }
    legend->setColumnStretch(1, 1);
    body().addLayout(legend);
}

QLabel* CCompareResultDlg::swatchOf(int colour) {
    constexpr int kSwatchSide = 14;
    const canvas::Color shown = QvBasicColor(colour);
    QPixmap swatch(kSwatchSide, kSwatchSide);
    swatch.fill(QColor(canvas::redOf(shown), canvas::greenOf(shown), canvas::blueOf(shown)));
    auto* label = new QLabel;
    label->setPixmap(swatch);
    // A pixmap carries no text, so the colour number is given as the name that a screen reader can
    // read out.
    label->setAccessibleName(QString::number(colour));
    return label;
}
