/*
 * Finds a file's kind by putting its content to one test after another, and holds small helpers
 * for error texts and paths. QvIdentifyFile asks the engine's tests and those of separately loaded
 * libraries in a fixed order, and the first that accepts decides. A file that none accepts is a
 * reference, by its extension and an option, or unknown.
 */
#include "viewer/docview/file_identification.h"

#include <filesystem>

#include "platform/system/ascii.h"
#include "platform/system/paths.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/sheets/image_functions.h"
#include "viewer/docview/sheets/pxmrast_library.h"
#include "viewer/docview/sheets/vecload_library.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/support/messages.h"

namespace {

/// The DWF import knows a DWF within its first bytes.
bool isDwf(const std::string& path) {
    CFile::OpenError error = CFile::kNone;
    const std::unique_ptr<CFile> file = CFile::Open(path, error);
    CQvVecloadLib& library = QvVecloadLib();
    if (!file || !library.Load()) return false;
    VecloadHandle reader = library.VecloadOpenUsing(file.get());
    if (!reader) return false;
    const bool isValid = library.VecloadValidate(reader) != 0;
    // The reader was opened on `file`, so it is closed before the return destroys the file.
    library.VecloadClose(&reader);
    return isValid;
}

/// An unbound hybrid-raster module skips the test.
bool isHybridRaster(const std::string& path) {
    CQvPXMRastLib& library = QvPXMRastLib();
    return library.Load() && library.PXMfileIdentify(path.c_str()) != 0;
}

bool isImage(const std::string& path) {
    return QvImgBind(platform::programFolder()) && QvImgIdentify(path) > 0;
}

}  // namespace

FileKind QvIdentifyFile(const std::string& path) {
    // Reading from a pipe or a device might never end.
    if (platform::isRegularFile(path)) {
        const int drawingClass = dwgFileIdentify(path.c_str());
        // R13 and later classes share one kind, while R12 is matched exactly; any other class goes
        // on to the tests below.
        if (drawingClass >= DWG_FILE_R13) return kFileDwg;
        if (drawingClass == DWG_FILE_R12) return kFileOldDwg;
        if (dxfFileIdentify(path.c_str()) > 0) return kFileDxf;
        if (isHybridRaster(path)) return kFileHybridRaster;
        if (sldFileIdentify(path.c_str()) > 0) return kFileSlide;
        if (hpglFileIdentify(path.c_str()) > 0) return kFileHpgl;
        if (isDwf(path)) return kFileDwf;
        if (isImage(path)) return kFileImage;
    }
    // Paths that are not regular files come here too, as only the tests of the content are skipped
    // for them.
    const bool isReference = platform::equalNoCase(platform::extensionOf(path), ".REF");
    return isReference && QvApp().m_hybridOptions.m_nEnable ? kFileReference : kFileUnknown;
}

void QvErrorBox(const QString& text) {
    QvMessageBox(platform::Severity::Error, text);
}

QString QvUnknownKindText(const std::string& path) {
    std::error_code error;
    // The overloads with an error code do not throw. A missing file is not a regular one, so it
    // gets the text for an unsupported type, not the one for an empty file.
    const bool isEmpty = std::filesystem::is_regular_file(path, error) &&
                         std::filesystem::file_size(path, error) == 0 && !error;
    return isEmpty ? text::kFileEmpty(path) : text::kFileTypeUnsupported(path);
}

void QvCutExtension(std::string& text) {
    // A dot in the name of a folder starts no extension.
    text.resize(text.size() - platform::extensionOf(text).size());
    text += '.';
}

void QvPathOnly(std::string& text, bool dropSeparator) {
    if (text.find('.') == std::string::npos) return;
    const std::size_t separator = text.find_last_of("\\/");
    if (separator == std::string::npos) return text.clear();
    // "set\plan.dwg" becomes "set" with `dropSeparator` and "set\" without it; "plan.dwg" has no
    // folder and was cleared above.
    text.resize(dropSeparator ? separator : separator + 1);
}

void QvFileNameOnly(std::string& text) {
    text = std::string(platform::fileNameOf(text));
}
