/*
 * Opens a DWF file by letting the import library build a database, which the engine then wraps as
 * the drawing that the base class shows. During the reading the library calls OnEntityRead, and
 * the progress dialog's answer decides whether it goes on. After a stop the reader, the file and
 * the database stay, so that ReadRest can append to the same database; a reading that ends
 * otherwise closes the reader and the file. Failures inside ReadDrawing are thrown as SheetFailure
 * and caught in the same method, which stores the status and tells the user.
 */
#include "viewer/docview/sheets/dwf_sheet.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/document.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/sheets/vecload_library.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

namespace {

constexpr int kRefreshMilliseconds = 500;
constexpr char kImageFolderPattern[] = "BRSXXXXXX";
// A status holds its category in the upper 16 bits and its code in the lower 16. The first
// category handed out is 2, so kNoImageFolder becomes 0x20007.
constexpr int kCategoryShift = 16;

// The codes of the sheet's own failures.
enum SheetCode : uint16_t {
    kNoReader = 0,
    kNoDrawing = 1,
    kNoImageFolder = 7,
    kNoDatabase = 8,
};

// The statuses of a file that could not be opened.
constexpr uint32_t kFileNotFound = 0x20000;
constexpr uint32_t kBadPath = 0x30000;
constexpr uint32_t kAccessDenied = 0x40000;
constexpr uint32_t kOtherFileError = 0x50000;

uint16_t nextCategory() {
    static uint16_t last = 1;
    return ++last;
}

/// The category of the sheet's statuses, numbered when it is first used.
uint16_t sheetCategory() {
    static const uint16_t category = nextCategory();
    return category;
}

/// A failure of the sheet, caught where the reading started.
struct SheetFailure {
    uint32_t status;
};

[[noreturn]] void fail(SheetCode code) {
    throw SheetFailure{static_cast<uint32_t>(sheetCategory()) << kCategoryShift | code};
}

uint32_t fileStatus(CFile::OpenError error) {
    switch (error) {
        case CFile::kFileNotFound:
            return kFileNotFound;
        case CFile::kBadPath:
            return kBadPath;
        case CFile::kAccessDenied:
            return kAccessDenied;
        default:
            return kOtherFileError;
    }
}

QWidget* mainWindow() {
    return QvApp().mainFrame();
}

}  // namespace

CQvDwf::CQvDwf(CQvDoc* document) : CQvOzra(document), m_progress(QString(), kRefreshMilliseconds) {}

CQvDwf::~CQvDwf() {
    // The order matters: the reader goes before the file it was opened on, the drawing's IO data
    // is released while the handle is still there to find it, and the image folder goes once the
    // drawing is closed.
    closeReader();
    m_file.reset();
    m_progress.DestroyWindow();
    if (m_drawing.handle()) brisio::releaseIOData(dwgGetIOData(m_drawing.handle()));
    m_drawing.Close();
    DeleteImageDirectory();
}

uint32_t& CQvDwf::LastStatus() {
    static uint32_t status = 0;
    return status;
}

void CQvDwf::storeStatus(uint32_t status) {
    // Zero means that nothing has failed yet. The value is shared by the sheets and not reset
    // here, so a later failure does not replace the first.
    if (LastStatus() == 0) LastStatus() = status;
}

int CQvDwf::Open(const std::string& path) {
    m_strFilePath = path;
    CFile::OpenError error = CFile::kNone;
    m_file = CFile::Open(path, error);
    if (!m_file) {
        storeStatus(fileStatus(error));
        return 0;
    }
    return ReadDrawing();
}

void CQvDwf::makeImageDirectory() {
    // A folder of our own that nobody else may enter, which the import fills with the images.
    const std::string cache = platform::cacheFolder();
    if (platform::makePrivateFolders(cache)) fail(kNoImageFolder);
    std::string pattern = platform::joinPath(cache, kImageFolderPattern);
    // mkdtemp creates the folder, open to its owner alone, and writes the real name over the X's
    // in pattern. The member is set only after that, so DeleteImageDirectory never works on a name
    // that was not created.
    if (!::mkdtemp(pattern.data())) fail(kNoImageFolder);
    m_strImageDirectory = pattern;
}

void CQvDwf::closeReader() {
    if (m_reader && QvVecloadLib().VecloadClose) QvVecloadLib().VecloadClose(&m_reader);
    m_reader = nullptr;
}

void CQvDwf::finishReading() {
    closeReader();
    m_progress.DestroyWindow();
    m_file.reset();
}

int CQvDwf::ReadDrawing() {
    CQvVecloadLib& library = QvVecloadLib();
    bool isDamaged = false;
    try {
        makeImageDirectory();
        if (!library.Load()) fail(kNoReader);
        m_reader = library.VecloadOpenUsing(m_file.get());
        if (!m_reader) fail(kNoReader);
        library.VecloadSetImageDirectory(m_reader, m_strImageDirectory.c_str());
        library.VecloadSetEntityCallback(m_reader, OnEntityRead, this);
        m_progress.Create(this, mainWindow());

        // This call lasts until the file is read, damaged or stopped by the user; the user
        // interface stays alive meanwhile through Step.
        const int isWhole = library.VecloadMakeDatabase(m_reader, &m_database);
        const int status = isWhole ? eVecloadOk : library.VecloadGetLastStatus();
        // What was read up to a damage is shown as well, and the damage is told once.
        isDamaged = status == eVecloadReadFailed && m_database;
        // A stop by the user passes both tests: the reader stays open for Continue, and what was
        // read so far is shown below.
        if (isWhole || isDamaged) finishReading();
        if (!isWhole && !isDamaged && status != eVecloadStopped) fail(kNoDatabase);

        m_engineDrawing = dwg13LoadFromKxdbDatabasePtr(m_database);
        if (!m_engineDrawing) fail(kNoDrawing);
        m_drawing.Attach(m_engineDrawing);
        dwgSetControllingUnknown(drawing(), m_pDocument);
        Load(m_strFilePath);
        // Whether Load worked is judged by the drawing still being there.
        if (!drawing()) fail(kNoDrawing);
        checkExtents();
    } catch (const SheetFailure& failure) {
        // Once there is a drawing, the database is the drawing's. Without one the viewer, which
        // knows no database, cannot free it.
        m_database = nullptr;
        m_drawing.Close();
        // This closes the dialog and enables the main window before the message box comes up.
        finishReading();
        storeStatus(failure.status);
        QvErrorBox(text::kDwfNotRead(m_strFilePath));
        return 0;
    }
    if (isDamaged) QvErrorBox(text::kDwfPartlyRead(m_strFilePath));
    return 1;
}

int CQvDwf::ReadRest() {
    CQvVecloadLib& library = QvVecloadLib();
    // After a whole or damaged reading m_reader is null, so Continue then merely closes the
    // dialog.
    if (!m_reader || !m_database || !drawing()) {
        m_progress.DestroyWindow();
        return 0;
    }
    const int isWhole = library.VecloadAppendToDatabase(m_reader, m_database);
    const int status = isWhole ? eVecloadOk : library.VecloadGetLastStatus();
    // A second stop keeps the reader and the file, so Continue can be pressed again and again.
    if (status != eVecloadStopped) finishReading();
    {
        // The braces end the reopening before the views are told to rebuild. Both tables are
        // loaded again because the appended entities may have brought new layers and blocks.
        const ReopenedDrawing reopened(drawing());
        dwg13LayerTableLoad(drawing());
        dwg13BlockTableLoad(drawing());
    }
    m_pDocument->UpdateAllViews(nullptr, kHintRebuildDisplayList, this);
    if (isWhole || status == eVecloadStopped) return 1;
    // What was appended before the failure stays in the drawing, and the views have already been
    // told of it.
    storeStatus(static_cast<uint32_t>(sheetCategory()) << kCategoryShift | kNoDrawing);
    QvErrorBox(text::kDwfRestNotRead(m_strFilePath));
    return 0;
}

int CQvDwf::OnEntityRead(KxDbEntity*, void* sheet) {
    return static_cast<CQvDwf*>(sheet)->m_progress.Step();
}

void CQvDwf::DeleteImageDirectory() {
    if (m_strImageDirectory.empty()) return;
    std::error_code error;
    // Only the folder's direct entries are removed, and a subfolder only when it is empty. Errors
    // of the removals are ignored, and clearing the name makes a second call do nothing.
    for (const auto& entry : std::filesystem::directory_iterator(m_strImageDirectory, error)) {
        std::filesystem::remove(entry.path(), error);
    }
    std::filesystem::remove(m_strImageDirectory, error);
    m_strImageDirectory.clear();
}
