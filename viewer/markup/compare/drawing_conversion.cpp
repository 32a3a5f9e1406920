/*
 * Converts an open drawing to a DWG or DXF file. QvFileConvert lists the convertible documents,
 * lets CConvertDlg fill in a document position and ConvertSettings, asks for the target file and
 * passes both to QvConvertSheet. That function writes a comparison from memory and other sheets
 * from a fresh copy of their file, which it frees again. A written file must still pass
 * brisio::fileWritten before the command reports success.
 */
#include "viewer/markup/compare/drawing_conversion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>

#include "viewengine/include/tarvos.h"
#include "viewer/docview/document.h"
#include "viewer/docview/sheets/drawing_sheet.h"
#include "viewer/io/brisio.h"
#include "viewer/markup/compare/comparison_sheet.h"
#include "viewer/resources/text/measure.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/messages.h"

namespace {

constexpr char kTemplateDrawing[] = "didedi32.eng";
constexpr char kDxfDescription[] = "dxfgroups.txt";
// Indexed by the format value, so the order must match kConvertToDwg and kConvertToDxf.
constexpr const char* kExtensions[] = {"dwg", "dxf"};

/// What the file dialog offers for a format: files of that format, or all files.
std::string targetFilter(int format) {
    const res::Text& name = format == kConvertToDwg ? text::kDwgFilterName : text::kDxfFilterName;
    // Pairs of description and pattern, closed by a double bar: with the names N and All, DWG
    // gives "N|*.dwg|All|*||".
    return QString("%1|*.%2|%3|*||")
        .arg(QString(name), QString(kExtensions[format]), QString(text::kAllFilesFilter))
        .toStdString();
}

/// A drawing that the conversion loaded, and frees again.
class LoadedCopy {
public:
    explicit LoadedCopy(DwgRecord* drawing) : m_drawing(drawing) {}
    // Null is allowed: QvConvertSheet passes it for a drawing that belongs to the sheet, which
    // must not be freed here.
    ~LoadedCopy() {
        if (!m_drawing) return;
        dwgClose(m_drawing);
        dwgFree(m_drawing);
    }
    LoadedCopy(const LoadedCopy&) = delete;
    LoadedCopy& operator=(const LoadedCopy&) = delete;

    DwgRecord* get() const { return m_drawing; }

private:
    DwgRecord* m_drawing;
};

std::string fileOf(const CQvSheet& sheet) {
    return sheet.m_strPathName.empty() ? sheet.m_strFilePath : sheet.m_strPathName;
}

/// A fresh copy of a sheet's drawing from its file; null when there is none.
DwgRecord* loadCopy(const CQvSheet& sheet) {
    const std::string path = fileOf(sheet);
    if (path.empty()) return nullptr;
    // This branch returns in either case, so a CQvDxf never reaches the DWG loader below. Both
    // branches load only a file that the engine identifies with a value above 0.
    if (dynamic_cast<const CQvDxf*>(&sheet)) {
        if (dxfFileIdentify(path.c_str()) <= 0) return nullptr;
        return dxfLoad(path.c_str(), QvModuleFile(kTemplateDrawing).c_str(), DWG_LOAD_ALL);
    }
    if (!dynamic_cast<const CQvDwg*>(&sheet) || dwgFileIdentify(path.c_str()) <= 0) return nullptr;
    DwgRecord* copy = dwgLoad(path.c_str(), DWG_LOAD_IN_MEMORY);
    if (!copy) return nullptr;
    dwgShxLoad(copy, QvApp().m_dwgOptions.m_strFontPath.c_str(), nullptr);
    // The copy is handed back closed; QvConvertSheet reopens it before writing.
    dwgClose(copy);
    return copy;
}

int write(DwgRecord* drawing, const std::string& path, const ConvertSettings& settings) {
    if (settings.format == kConvertToDwg) return dwgSave(drawing, path.c_str());
    // The dialog checks the range as well, but QvConvertSheet can be called with settings that
    // never went through it.
    const int decimals = std::clamp(settings.decimals, 0, kLargestDxfDecimals);
    if (dwgGetType(drawing) == DWG_TYPE_BRIDGE) {
        return dxfSave(drawing, path.c_str(), settings.isBinary, decimals, 0);
    }
    // The engine's own drawings have no database to write them: the engine writes release 12.
    dxfInit(QvModuleFile(kDxfDescription).c_str());
    // The status is kept so that dxfTerm runs after a failed save too, and each dxfInit has its
    // counterpart.
    const int status = dxfSave(drawing, path.c_str(), settings.isBinary, decimals, 1);
    dxfTerm();
    return status;
}

std::string folderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

}  // namespace

// The sheet itself is never changed or freed: its drawing is either borrowed (a comparison) or
// loaded anew. The answer tells a drawing that could not be had, kConvertNoDrawing, from one that
// could not be written, kConvertWriteFailed.
int QvConvertSheet(const CQvSheet& sheet, const std::string& path,
                   const ConvertSettings& settings) {
    DwgRecord* inMemory = nullptr;
    if (const auto* comparison = dynamic_cast<const CQvComp*>(&sheet)) {
        inMemory = comparison->drawing();
    }
    // Lives until the function returns, so the drawing outlasts the write. It stays empty when the
    // comparison's own drawing is used.
    const LoadedCopy copy(inMemory ? nullptr : loadCopy(sheet));
    DwgRecord* drawing = inMemory ? inMemory : copy.get();
    if (!drawing) return kConvertNoDrawing;
    if (copy.get()) dwgReopen(copy.get());
    int status = DWG_OK;
    {
        const CWaitCursor wait;
        status = write(drawing, path, settings);
    }
    return status == DWG_OK ? kConvertWritten : kConvertWriteFailed;
}

std::vector<CQvDoc*> QvConvertList() {
    std::vector<CQvDoc*> documents;
    for (CQvDoc* document : QvApp().drawingDocuments()) {
        const CQvSheet* sheet = document->GetFirstSheet();
        // The null test here is what lets QvFileConvert dereference the first sheet of a listed
        // document.
        if (sheet && sheet->IsConvertible()) documents.push_back(document);
    }
    return documents;
}

std::string QvProposedConversionName(const CQvSheet& sheet, int format) {
    // Every volume here allows long names.
    const res::Text& name =
        format == kConvertToDwg ? text::kConvertedDwgName : text::kConvertedDxfName;
    // The title's own extension would stand in the middle of the new name.
    const std::string base = std::filesystem::path(sheet.m_strTitle).stem().string();
    return name(base.empty() ? sheet.m_strTitle : base).toStdString() + "." + kExtensions[format];
}

CConvertDlg::CConvertDlg(const QStringList& drawings, QWidget* parent)
    : FormDialog(text::kConvertTitle, parent) {
    auto* form = new QFormLayout;
    m_document = new QComboBox;
    m_document->addItems(drawings);
    form->addRow(text::kConvertDrawing, m_document);
    body().addLayout(form);

    auto* group = new QGroupBox(text::kConvertFormat);
    auto* rows = new QVBoxLayout(group);
    auto* dwg = new QRadioButton(text::kConvertToDwg);
    auto* dxf = new QRadioButton(text::kConvertToDxf);
    m_format = new QButtonGroup(this);
    // The button ids are the format values, so checkedId() and idClicked deliver a format without
    // translation.
    m_format->addButton(dwg, kConvertToDwg);
    m_format->addButton(dxf, kConvertToDxf);
    rows->addWidget(dwg);
    rows->addWidget(dxf);
    auto* decimalsRow = new QHBoxLayout;
    m_decimalsLabel = new QLabel(text::kConvertDecimals);
    m_decimals = new QLineEdit;
    // The validator still lets unfinished text stand, such as an empty field, so accept() checks
    // the number again.
    m_decimals->setValidator(new QIntValidator(0, kLargestDxfDecimals, m_decimals));
    m_decimalsLabel->setBuddy(m_decimals);
    decimalsRow->addWidget(m_decimalsLabel);
    decimalsRow->addWidget(m_decimals);
    rows->addLayout(decimalsRow);
    m_binary = new QCheckBox(text::kConvertBinary);
    rows->addWidget(m_binary);
    body().addWidget(group);
    // idClicked answers to the user's clicks only, not to setChecked, which is why showEvent sets
    // the enabled state itself.
    QObject::connect(m_format, &QButtonGroup::idClicked, this,
                     [this](int id) { enableDxfControls(id == kConvertToDxf); });
}

// The controls take their values here and not in the constructor, so a caller sets m_settings and
// m_nDocument after construction and before DoModal. A position past the end of the list falls
// back to the first drawing.
void CConvertDlg::showEvent(QShowEvent* event) {
    m_format->button(m_settings.format)->setChecked(true);
    m_decimals->setText(QString::number(m_settings.decimals));
    m_binary->setChecked(m_settings.isBinary);
    m_document->setCurrentIndex(m_nDocument < m_document->count() ? m_nDocument : 0);
    enableDxfControls(m_settings.format == kConvertToDxf);
    FormDialog::showEvent(event);
}

void CConvertDlg::enableDxfControls(bool isDxf) {
    m_decimalsLabel->setEnabled(isDxf);
    m_decimals->setEnabled(isDxf);
    m_binary->setEnabled(isDxf);
}

// Writes the controls back to m_settings and m_nDocument, which the caller reads after DoModal.
// Decimals matter to DXF only: an empty field keeps the dialog open for DXF, while for DWG the
// dialog closes and the earlier number stays.
void CConvertDlg::accept() {
    bool isNumber = false;
    const int decimals = m_decimals->text().toInt(&isNumber);
    const bool isDxf = m_format->checkedId() == kConvertToDxf;
    if (isDxf && (!isNumber || decimals < 0 || decimals > kLargestDxfDecimals)) {
        m_decimals->setFocus();
        return;
    }
    m_settings.format = isDxf ? kConvertToDxf : kConvertToDwg;
    if (isNumber) m_settings.decimals = decimals;
    m_settings.isBinary = m_binary->isChecked();
    m_nDocument = m_document->currentIndex();
    FormDialog::accept();
}

void QvFileConvert() {
    CMainFrameServices* frame = QvApp().mainFrame();
    const std::vector<CQvDoc*> documents = QvConvertList();
    QStringList titles;
    // Stays 0, the first entry, when the active document is not among the convertible ones.
    int activePosition = 0;
    CQvDoc* active = CQvDoc::GetActive();
    for (std::size_t i = 0; i < documents.size(); ++i) {
        titles.append(QString::fromStdString(documents[i]->GetSheetTitle(0)));
        if (documents[i] == active) activePosition = static_cast<int>(i);
    }
    CConvertDlg dialog(titles, frame);
    if (documents.empty()) {
        QvMessageBox(platform::Severity::Error, text::kConvertNothing);
        return;
    }
    const CQvSheet* activeSheet = active ? active->GetFirstSheet() : nullptr;
    // Proposes the other format: DXF for an active CQvDwg, else DWG. The cast of a null sheet
    // gives null, so having no active document also leads to DWG.
    dialog.m_settings.format =
        dynamic_cast<const CQvDwg*>(activeSheet) ? kConvertToDxf : kConvertToDwg;
    dialog.m_nDocument = activePosition;
    if (!dialog.DoModal()) return;
    // The combo box answers -1 when nothing is selected, so the position is checked before it
    // indexes the list.
    if (dialog.m_nDocument < 0 || dialog.m_nDocument >= int(documents.size())) return;
    CQvDoc& document = *documents[dialog.m_nDocument];
    const CQvSheet& sheet = *document.GetFirstSheet();

    const std::string sourcePath = document.GetSheetPathName(0);
    brisio::DialogRecord target;
    target.owner = frame;
    target.folder = folderOf(sourcePath);
    target.fileName = QvProposedConversionName(sheet, dialog.m_settings.format);
    target.defaultExtension = kExtensions[dialog.m_settings.format];
    target.filter = targetFilter(dialog.m_settings.format);
    // False ends the command without a message, before anything is written.
    if (!brisio::chooseConversionTarget(target)) return;
    const std::string path = target.file().path;

    const int status = QvConvertSheet(sheet, path, dialog.m_settings);
    if (status == kConvertNoDrawing) {
        QvMessageBox(platform::Severity::Warning, text::kConvertNotLoaded);
        return;
    }
    if (status == kConvertWriteFailed) {
        QvMessageBox(platform::Severity::Warning, text::kConvertNotWritten);
        return;
    }
    bool isRegistered = false;
    {
        const CWaitCursor wait;
        // Must follow a successful write. Only when it answers true does the path enter the recent
        // files and the success message appear.
        isRegistered = brisio::fileWritten(target);
    }
    if (!isRegistered) {
        QvMessageBox(platform::Severity::Warning, text::kConvertNotCompleted);
        return;
    }
    QvApp().m_recentFiles.add(path);
    QvMessageBox(platform::Severity::Information, text::kConverted(QString::fromStdString(path)));
}
