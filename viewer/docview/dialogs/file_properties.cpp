/*
 * Fills a tabbed window with what is known about a file. The sheet makes the general page itself,
 * and SetFile fills that page from the file system; other pages come in through AddPage. The
 * drawing page gathers its contents from the engine as lists of strings and then shows them. The
 * free functions near the end put file types, sizes and numbers into words.
 */
#include "viewer/docview/dialogs/file_properties.h"

#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QTabWidget>

#include "platform/system/code_page.h"
#include "platform/system/paths.h"
#include "viewengine/include/tarvos.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/registry.h"

namespace {

constexpr std::int64_t kKilobyte = 1024;
constexpr std::int64_t kMegabyte = kKilobyte * kKilobyte;
constexpr QSize kSheetSize(520, 340);

void addValue(QFormLayout& form, const QString& label, const QString& value) {
    auto* field = new QLabel(value);
    // Plain text keeps a file name that contains markup, such as <b>, from being formatted.
    field->setTextFormat(Qt::PlainText);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    field->setWordWrap(true);
    form.addRow(label, field);
}

QString timeText(const QDateTime& time) {
    // Some file systems keep no creation time, and Qt then returns an invalid one.
    if (!time.isValid()) return "Not recorded";
    const QString date = QLocale().toString(time.date(), QLocale::LongFormat);
    // Exactly midnight is taken as a date without a time of day, so only the date is shown.
    return time.time() == QTime(0, 0) ? date : date + ", " + time.time().toString();
}

QString drawingText(const char* text) {
    // The engine's text is in the system code page, while QString expects UTF-8 from a
    // std::string.
    return QString::fromStdString(platform::CodePage::system().toUtf8(text));
}

QString releaseText(const DwgRecord* drawing) {
    char path[DWG_MAX_PATH] = "";
    dwgGetFileName(drawing, path);
    // The release is read from the file by its name, not from the open record.
    const int release = dwgFileVersion(path);
    if (release == DWG_VERSION_11 || release == DWG_VERSION_12) return text::kRelease11Or12;
    // The same number also carries failures: zero or less, and anything from DWG_ERR_MEMORY up, is
    // no release.
    if (release <= 0 || release >= DWG_ERR_MEMORY) return text::kUnknownRelease;
    return text::kRelease(release);
}

QStringList layerNames(const DwgRecord* drawing) {
    QStringList names;
    for (int i = 0; i < dwgLayerCount(drawing); ++i) {
        DwgLayer layer{};
        // A layer that cannot be read is left out, so the list can be shorter than the layer
        // count.
        if (dwgLayerGet(drawing, i, &layer) == DWG_OK) names << drawingText(layer.name);
    }
    return names;
}

QStringList blockNames(DwgRecord* drawing) {
    QStringList names;
    for (int i = 0; i < dwgBlockCount(drawing); ++i) {
        DwgEntRecord first;
        // The type is looked at only when the entity was read.
        const bool isBlock = dwgEntGet(drawing, dwgEntFirst(drawing, i), &first) == DWG_OK &&
                             first.header.type == DWG_ENT_BLOCK;
        // External references have their own list, and names that start with an asterisk are left
        // out: DOOR is listed, *U12 is not.
        if (isBlock && !(first.block.flags & DWG_BLOCK_XREF) && first.block.name[0] != '*') {
            names << drawingText(first.block.name);
        }
        // Freed on every pass, also for entities that were not listed.
        dwgEntFree(&first);
    }
    return names << text::kMainEntities();
}

QStringList xrefNames(const DwgRecord* drawing) {
    QStringList names;
    for (int i = 0; i < dwgXrefCount(drawing); ++i) {
        char path[DWG_MAX_PATH] = "";
        // The buffer starts empty on each pass, so a call that writes no path leaves it empty and
        // the reference is skipped.
        dwgXrefGet(drawing, i, path, nullptr, nullptr);
        if (*path) names << QString::fromStdString(std::string(platform::fileNameOf(path)));
    }
    return names;
}

QListWidget* addList(QBoxLayout& columns, const QString& title) {
    auto* list = new QListWidget;
    auto* label = new QLabel(title);
    // With a buddy, the letter marked in the title moves the focus to the list.
    label->setBuddy(list);
    auto* column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(list);
    columns.addLayout(column);
    return list;
}

}  // namespace

CPageGeneralFileProperties::CPageGeneralFileProperties() : m_form(new QFormLayout(this)) {
    setWindowTitle("General");
}

// Old rows go first, together with their labels, so a second call replaces the values. A folder
// gets no name row and shows its own path as the folder, whereas a file shows the path of the
// folder that holds it.
void CPageGeneralFileProperties::SetStatus(const QFileInfo& file) {
    while (m_form->rowCount() > 0) m_form->removeRow(0);
    if (!file.isDir()) addValue(*m_form, "Name:", file.fileName());
    addValue(*m_form, "Type:", file.isDir() ? text::kFolderType() : QvGetFileTypeName(file));
    addValue(*m_form, "Folder:", file.isDir() ? file.absoluteFilePath() : file.absolutePath());
    addValue(*m_form, "Size:", QvFormatFileSize(file.size()));
    addValue(*m_form, "Created:", timeText(file.birthTime()));
    addValue(*m_form, "Modified:", timeText(file.lastModified()));
    addValue(*m_form, "Accessed:", timeText(file.lastRead()));
}

CPageDWGProperties::CPageDWGProperties() : m_form(new QFormLayout) {
    setWindowTitle("Drawing");
    auto* columns = new QHBoxLayout;
    m_layers = addList(*columns, "&Layers:");
    m_blocks = addList(*columns, "&Blocks:");
    m_xrefs = addList(*columns, "E&xternal references:");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    // The stretch gives the lists whatever height is left over.
    layout->addLayout(columns, 1);
}

bool CPageDWGProperties::FillFromDrawing(DwgRecord* drawing) {
    // Everything that reads the record must stay between this call and dwgClose. The lists hold
    // copies of the strings, so they can still be changed after closing.
    dwgReopen(drawing);
    addValue(*m_form, "Format:", releaseText(drawing));
    addValue(*m_form, "Paper space:", dwgAnyPaperSpace(drawing) ? text::kYes : text::kNo);
    QvDDXListFromArray(*m_layers, layerNames(drawing));
    QvDDXListFromArray(*m_blocks, blockNames(drawing));
    QvDDXListFromArray(*m_xrefs, xrefNames(drawing));
    dwgClose(drawing);
    for (QListWidget* list : {m_layers, m_blocks, m_xrefs}) QvAddNoneIfEmpty(*list);
    return true;
}

CFilePropertySheet::CFilePropertySheet(const QString& caption, QWidget* parent)
    : FormDialog(caption, parent, QDialogButtonBox::Ok),
      m_tabs(new QTabWidget),
      m_general(new CPageGeneralFileProperties) {
    setAttribute(Qt::WA_DeleteOnClose);
    buttons().setCenterButtons(true);
    body().addWidget(m_tabs, 1);
    AddPage(m_general);
    resize(kSheetSize);
}

void CFilePropertySheet::SetFile(const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    if (file.exists()) m_general->SetStatus(file);
}

void CFilePropertySheet::AddPage(QWidget* page) {
    // The title is read once, here, so a page must have it before it is added.
    m_tabs->addTab(page, page->windowTitle());
}

QString QvGetFileTypeName(const QFileInfo& file) {
    // The class that the extension is registered with describes it best.
    const std::string extension = '.' + file.suffix().toStdString();
    // Without a suffix the key would be a lone dot, so the registry is not asked. Only the last
    // suffix counts: plan.tar.gz is looked up as .gz.
    const std::optional<std::string> fileClass =
        file.suffix().isEmpty() ? std::nullopt : QvRegQueryString(RegistryRoot::Classes, extension);
    if (fileClass) {
        // The lookup has two steps: the extension leads to a class, and the class's own value is
        // the description. If either is missing or the description is empty, the MIME type
        // decides.
        const std::optional<std::string> name = QvRegQueryString(RegistryRoot::Classes, *fileClass);
        if (name && !name->empty()) return QString::fromStdString(*name);
    }
    // A type that is declared without a description has its bare name as its comment.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    const bool isDescribed = !type.isDefault() && type.comment() != type.name();
    return isDescribed ? type.comment() : text::kUnknownType();
}

// 1536 bytes become 1.5 kilobytes, with 1,536 as the exact count. The unit is chosen before
// rounding, so 1,048,575 bytes read 1024.0 kilobytes and one byte more reads 1.0 megabytes.
QString QvFormatFileSize(std::int64_t bytes) {
    if (bytes < kKilobyte) return text::kSizeInBytes(bytes);
    const bool isLarge = bytes >= kMegabyte;
    const double units = static_cast<double>(bytes) / (isLarge ? kMegabyte : kKilobyte);
    const res::Text& wording = isLarge ? text::kSizeInMegabytes : text::kSizeInKilobytes;
    return wording(QString::number(units, 'f', 1), QvFormatThousands(bytes));
}

QString QvFormatThousands(std::int64_t number) {
    // The fixed English locale groups with commas whatever the user's settings: 1234567 gives
    // 1,234,567.
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(number));
}

void QvDDXListFromArray(QListWidget& list, const QStringList& strings) {
    list.clear();
    list.addItems(strings);
}

// Call it after filling, because the entry it adds is an ordinary item that clearing the list
// removes.
void QvAddNoneIfEmpty(QListWidget& list) {
    if (list.count() == 0) list.addItem(text::kNone());
}
