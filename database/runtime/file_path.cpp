/*
 * Checks, edits and compares file names, and asks the file system what they stand for. Parsing
 * sorts a text by its form, looks it up on disk and lets the volume validate a name that does not
 * exist. Most edits then go through one function that validates the whole new path before it
 * replaces the old text. The working folders supply the context from which relative names count.
 */
#include "database/runtime/file_path.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "database/runtime/buffered_file.h"
#include "database/runtime/volume.h"
#include "platform/system/ascii.h"
#include "platform/system/paths.h"

namespace {

constexpr char kSeparator = '/';
// The process's umask takes bits away from this.
constexpr mode_t kNewFileMode = 0666;
using platform::kDriveLength;

std::string withSeparator(std::string text) {
    if (!text.ends_with(kSeparator)) text += kSeparator;
    return text;
}

bool hasAccess(const std::string& path, int mode) {
    return ::access(path.c_str(), mode) == 0;
}

}  // namespace

std::string_view kxdbUnquotedPath(std::string_view text) {
    text = platform::trimmed(text);
    // The length test keeps a lone quote from counting as both ends of a pair.
    const bool isQuoted = text.size() > 1 && text.starts_with('"') && text.ends_with('"');
    return isQuoted ? platform::trimmed(text.substr(1, text.size() - 2)) : text;
}

KxFilePath::Form KxFilePath::formOf(std::string_view text) {
    // This must come before the rooted test, which a server name would pass too. Backslashes must
    // already have been replaced.
    if (text.starts_with("//")) return Form::kServer;
    if (text.starts_with(kSeparator)) return Form::kRooted;
    return platform::hasDriveLetter(text) ? Form::kDrive : Form::kRelative;
}

KxFilePath::Result KxFilePath::parse(std::string_view text, const KxFilePath* context,
                                     bool absoluteAllowed, bool wildcardsAllowed) {
    KxFilePath path;
    path.m_text = kxdbUnquotedPath(text);
    std::ranges::replace(path.m_text, '\\', kSeparator);
    path.m_form = formOf(path.m_text);
    const bool isRelative = path.m_form == Form::kRelative;
    const bool hasContext = context && context->canChange();
    if (isRelative && hasContext) path.m_contextDirectory = context->newFullPath();
    if (path.m_form == Form::kDrive) path.m_text[0] = platform::asciiUpper(path.m_text[0]);

    // The text and the context's folder have been copied by now, so both may belong to this very
    // path. From here on a refusal leaves it empty.
    reset();
    // A relative name depends on the context alone, and absoluteAllowed decides for the other
    // forms.
    if (path.m_text.empty() || !(isRelative ? hasContext : absoluteAllowed)) return kRefused;
    // While the kind is kEmpty, refreshKind does nothing and newFullPath leaves out the context,
    // so a provisional kind has to be set first.
    path.m_kind = kMissing;
    path.refreshKind();
    const std::string full = path.newFullPath();
    path.m_volume = kxdbVolumeOfPath(full);
    if (path.m_kind == kDevice && !absoluteAllowed) return kRefused;
    // Only a name that is not on disk is validated. If it fails as a plain name but passes with
    // wildcards, it becomes a pattern.
    if (path.m_kind == kMissing && !path.m_volume->validatePath(full, false)) {
        if (!wildcardsAllowed || !path.m_volume->validatePath(full, true)) return kRefused;
        path.m_kind = kPattern;
    }
    *this = std::move(path);
    return kDone;
}

KxFilePath::Result KxFilePath::set(const char* text, bool wildcardsAllowed) {
    return parse(text ? text : "", &KxWorkingDirs::instance().currentDirectory(), true,
                 wildcardsAllowed);
}

std::string KxFilePath::newFullPath() const {
    // Drive and server names come back as written. Others are joined and normalized: "../a.dwg"
    // counted from "/work/" gives "/a.dwg".
    if (m_kind == kEmpty || hasDriveOrUnc()) return m_text;
    return std::filesystem::path(platform::joinPath(m_contextDirectory, m_text)).lexically_normal();
}

bool KxFilePath::fullPath(std::string& path) const {
    path = newFullPath();
    return !path.empty();
}

std::string KxFilePath::fileName() const {
    return std::string(platform::fileNameOf(m_text));
}

std::string KxFilePath::baseName() const {
    if (m_kind == kDirectory || m_kind == kPattern) return {};
    return std::string(platform::stemOf(m_text));
}

std::optional<std::string> KxFilePath::extension() const {
    const std::string_view dotted = platform::extensionOf(m_text);
    if (dotted.empty()) return std::nullopt;
    return std::string(dotted.substr(1));
}

bool KxFilePath::isRoot() const {
    // "//server/share/" is the longest root.
    constexpr int kServerRootSeparators = 4;
    switch (m_form) {
        case Form::kDrive:
            // A drive is a root both alone and with one separator, as in "C:" and "C:/".
            return m_text.size() == kDriveLength || m_text.substr(kDriveLength) == "/";
        case Form::kServer:
            // With its closing separator "//server/share" has four and is a root, while
            // "//server/share/a" has five and is not.
            return std::ranges::count(withSeparator(m_text), kSeparator) <= kServerRootSeparators;
        default:
            return m_text == "/";
    }
}

std::unique_ptr<KxFilePath> KxFilePath::parent() const {
    if (!canChange() || isRoot()) return nullptr;
    std::unique_ptr<KxFilePath> folder = clone();
    std::string& text = folder->m_text;
    // The separator at the end goes first, or the file name would be empty: "/a/b/" becomes "/a/b"
    // and then "/a/".
    if (text.ends_with(kSeparator)) text.pop_back();
    text.resize(text.size() - platform::fileNameOf(text).size());
    // A bare relative name lies in its context folder, which now becomes the text. It is taken out
    // of the context so that it is not joined to itself later.
    if (text.empty()) text = std::exchange(folder->m_contextDirectory, {});
    if (text.empty()) return nullptr;
    folder->m_form = formOf(text);
    folder->m_kind = kDirectory;
    return folder;
}

KxFilePath::Result KxFilePath::changeText(std::string text) {
    if (!canChange()) return kWrongKind;
    const std::string full = platform::joinPath(m_contextDirectory, text);
    // A path that can change has been through parse, so its volume is set. Validation comes before
    // the assignment, which is what leaves a refused path as it was.
    if (!m_volume->validatePath(full, m_kind == kPattern)) return kRefused;
    m_text = std::move(text);
    // The new text has not been looked up, so the kind stays kMissing until refreshKind or exists
    // asks the disk.
    m_kind = kMissing;
    return kDone;
}

KxFilePath::Result KxFilePath::append(std::string_view name) {
    return changeText(withSeparator(m_text).append(name));
}

KxFilePath::Result KxFilePath::addExtension(std::string_view stem, std::string_view extension) {
    if (!canChange()) return kWrongKind;
    if (!m_volume->validateName(extension, m_kind == kPattern)) return kRefused;
    // Both "dwg" and ".dwg" give "a.dwg" from the stem "a", and an empty extension gives the bare
    // stem.
    const bool needsDot = !extension.empty() && !extension.starts_with('.');
    return changeText(std::string(stem).append(needsDot ? "." : "").append(extension));
}

// Adds to the extension already there: "a.dwg" with "bak" gives "a.dwg.bak", where changeExtension
// gives "a.bak".
KxFilePath::Result KxFilePath::tryExtension(std::string_view extension) {
    return addExtension(m_text, extension);
}

KxFilePath::Result KxFilePath::changeExtension(std::string_view extension) {
    const size_t stemLength = m_text.size() - platform::extensionOf(m_text).size();
    return addExtension(std::string_view(m_text).substr(0, stemLength), extension);
}

KxFilePath::Result KxFilePath::addTrailingSeparator() {
    if (!canChange()) return kWrongKind;
    if (m_text.ends_with(kSeparator) || isRoot()) return kDone;
    // A known folder merely gains the separator below and keeps its kind. Anything else is
    // validated as a new text.
    if (m_kind != kDirectory) return changeText(m_text + kSeparator);
    m_text += kSeparator;
    return kDone;
}

KxFilePath::Result KxFilePath::removeTrailingSeparator() {
    if (!canChange()) return kWrongKind;
    if (!m_text.ends_with(kSeparator)) return kDone;
    if (isRoot()) return kIsRoot;
    m_text.pop_back();
    m_kind = kMissing;
    return kDone;
}

void KxFilePath::lowerFileName() {
    const std::string name = platform::lowerCased(fileName());
    // The tail is measured by the lowered name, so this relies on lowering keeping the number of
    // bytes.
    m_text.replace(m_text.size() - name.size(), name.size(), name);
}

void KxFilePath::refreshKind() {
    // A pattern names no single file, so it is not looked up and exists gives false for it.
    if (m_kind == kEmpty || m_kind == kPattern) return;
    std::error_code ignored;
    // Links are followed, so a link to a folder is a directory and a dangling link is missing. A
    // failed query counts as missing too.
    const std::filesystem::file_status status = std::filesystem::status(newFullPath(), ignored);
    if (std::filesystem::is_directory(status)) {
        m_kind = kDirectory;
    } else if (std::filesystem::is_regular_file(status)) {
        m_kind = kFile;
    } else {
        m_kind = std::filesystem::exists(status) ? kDevice : kMissing;
    }
}

bool KxFilePath::exists() {
    refreshKind();
    return m_kind == kFile || m_kind == kDirectory || m_kind == kDevice;
}

int KxFilePath::accessFlags() const {
    const std::string path = newFullPath();
    if (!hasAccess(path, F_OK)) return 0;
    int flags = kExists;
    if (hasAccess(path, R_OK)) flags |= kReadable;
    // Writable here means readable as well.
    if (hasAccess(path, R_OK | W_OK)) flags |= kWritable;
    const std::unique_ptr<KxFilePath> folder = parent();
    if (folder && hasAccess(folder->newFullPath(), W_OK)) flags |= kParentWritable;
    return flags;
}

bool KxFilePath::isSamePath(std::string_view text) const {
    if (m_kind == kEmpty || text.empty()) return false;
    // Both sides get a closing separator, so "/a" equals "/a/". The given text is not joined to a
    // context or freed of dots, so it should be a full path.
    std::string other = withSeparator(std::string(text));
    std::ranges::replace(other, '\\', kSeparator);
    if (formOf(other) == Form::kDrive) other[0] = platform::asciiUpper(other[0]);
    return m_volume->isSameText(withSeparator(newFullPath()), other);
}

bool KxFilePath::matchesExtensionList(std::string_view list) const {
    const std::optional<std::string> own = extension();
    if (list.empty() || !own) return list.empty() && !own;
    // Separators around the list and the extension make whole entries match: "DWG;dxf" becomes
    // ";dwg;dxf;", in which ";dw;" is not found. An extension with a semicolon of its own could
    // span two entries, so it is turned down.
    const std::string entries = ';' + platform::lowerCased(list) + ';';
    return own->find(';') == std::string::npos &&
           entries.find(';' + platform::lowerCased(*own) + ';') != std::string::npos;
}

platform::Descriptor KxFilePath::openRead() const {
    return platform::Descriptor(::open(newFullPath().c_str(), O_RDONLY | O_CLOEXEC));
}

platform::Descriptor KxFilePath::openWrite() const {
    // An existing file loses its contents as soon as it is opened.
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    return platform::Descriptor(::open(newFullPath().c_str(), flags, kNewFileMode));
}

KxAfFile* KxFilePath::openStream(const char* mode) const {
    return m_kind == kEmpty ? nullptr : afopen(newFullPath().c_str(), mode, true);
}

char* kxdbPathBaseNameDup(const KxFilePath& path) {
    return strdup(path.baseName().c_str());
}

KxWorkingDirs& KxWorkingDirs::instance() {
    static KxWorkingDirs dirs;
    return dirs;
}

void KxWorkingDirs::setToCurrentDirectory() {
    std::error_code ignored;
    // This runs in the constructor, so it must not use set, which asks for the instance still
    // being built. If the current folder cannot be read, the path stays empty and relative names
    // are refused.
    m_current.parse(std::filesystem::current_path(ignored).string(), nullptr, true, false);
    m_current.addTrailingSeparator();
}

bool KxWorkingDirs::setTempDir(std::string_view text) {
    KxFilePath path;
    path.parse(text, &m_current, true, false);
    // A refused text leaves the path empty, so this one test covers refusals as well as names that
    // are not folders.
    if (path.kind() != KxFilePath::kDirectory) return false;
    m_temporary = path;
    return true;
}

const KxFilePath* KxWorkingDirs::tempDirPath() const {
    return m_temporary.kind() == KxFilePath::kEmpty ? nullptr : &m_temporary;
}
