/*
 * Works on paths as text, on single files and on whole folder trees, through Qt, std::filesystem
 * and POSIX calls. Wildcard work runs through one chain: matchingPaths lists a folder, entries
 * filters the list by attribute mask, and files repeats that in subfolders for contentSize and the
 * tree comparison. Copying and comparing open and check the files here, then leave the reading to
 * the piecewise helpers. An object's own state is the queue of find and nextMatch, while the
 * folder changes act on the current directory that the whole process shares.
 */
#include "browsekit/file_system.h"

#include "browsekit/file_pieces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QListWidget>
#include <QStorageInfo>
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/system/ascii.h"
#include "platform/system/descriptor.h"
#include "platform/system/paths.h"

namespace {

namespace fs = std::filesystem;

// Either slash ends a folder part, so "C:\x\y.txt" and "/x/y.txt" both have the name "y.txt".
constexpr char kSeparators[] = "/\\";
// Taken literally, this wildcard would demand a dot in the name; matchingPaths replaces it with
// "*" so that names without one match too.
constexpr char kEveryName[] = "*.*";
/// The probe of a folder's write access: a fresh name in place of the six X, never an old file.
constexpr char kProbeName[] = "xxxxtestXXXXXX.999";
// The length of ".999", which mkostemps needs in order to find the six X before it. It must change
// together with the probe name.
constexpr int kProbeSuffixLength = 4;

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// A folder answers kDirectory alone, even when hidden or write-protected, and a link to a folder
// counts as one because QFileInfo follows links. Anything else starts from kArchive: a plain
// writable file gives 0x20, a hidden write-protected one 0x20 | 0x01 | 0x02 = 0x23.
unsigned attributesOf(const QFileInfo& file) {
    unsigned attributes = file.isDir() ? FileSystem::kDirectory : FileSystem::kArchive;
    if (file.isDir()) return attributes;
    if (!file.isWritable()) attributes |= FileSystem::kReadOnly;
    if (file.isHidden()) attributes |= FileSystem::kHidden;
    if (!file.isFile()) attributes |= FileSystem::kSystem;
    return attributes;
}

// One shared bit is enough. As every non-folder carries kArchive, kAnyFile lets all of them
// through and keeps folders out.
bool hasAttribute(const std::string& path, unsigned mask) {
    return attributesOf(QFileInfo(qt(path))) & mask;
}

enum class Dots { kListed, kLeftOut };

// Each result keeps the pattern's directory in front, so it can be opened as it stands. A pattern
// without a directory lists the current one.
FileSystem::List matchingPaths(const std::string& pattern, Dots dots = Dots::kLeftOut) {
    const std::string directory = FileSystem::directoryPart(pattern);
    const std::string name = FileSystem::fileName(pattern);
    // System brings in what is neither file nor folder, such as pipes and links leading nowhere.
    // CaseSensitive is left out, which makes "*.TXT" match "a.txt".
    QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System;
    if (dots == Dots::kLeftOut) all |= QDir::NoDotAndDotDot;
    FileSystem::List paths;
    for (const QString& entry :
         QDir(qt(directory)).entryList({name == kEveryName ? "*" : qt(name)}, all)) {
        paths.push_back(directory + entry.toStdString());
    }
    return paths;
}

/// The matching files, named from the pattern's directory.
FileSystem::List relativeNames(const std::string& pattern, unsigned mask, bool recurse) {
    FileSystem::List names = FileSystem::files(pattern, mask, recurse);
    for (std::string& name : names) name.erase(0, FileSystem::directoryPart(pattern).size());
    FileSystem::sort(names, true);
    return names;
}

/// Opens a regular file for reading; none for anything else, which could block or never end.
platform::Descriptor openRegularFile(const std::string& path, struct stat& status) {
    // The type is checked on the open descriptor, so the check and the later reading concern the
    // same file even if the path changes meanwhile. Opening therefore comes first, and O_NONBLOCK
    // keeps it from waiting on a pipe that has no writer.
    platform::Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file && (fstat(file.number(), &status) != 0 || !S_ISREG(status.st_mode))) {
        return platform::Descriptor();
    }
    return file;
}

/// A regular file moves to another file system as a copy; a folder cannot.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (QDir().rename(qt(from), qt(to))) return true;
    return platform::isRegularFile(from) && QFile::rename(qt(from), qt(to));
}

std::string currentDirectory() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    // The current directory may have been deleted or be out of reach; that gives empty text
    // instead of an exception.
    return error ? "" : current.native();
}

}  // namespace

std::string FileSystem::joinPath(Path directory, Path name) {
    // An empty directory adds no slash, because that would turn a relative name into one below the
    // root.
    return directory.empty() || directory.ends_with('/') ? directory + name
                                                         : directory + '/' + name;
}

std::string FileSystem::fileName(Path path) {
    // Without a separator the search gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name. directoryPart counts on the same wrap to give an empty directory.
    return path.substr(path.find_last_of(kSeparators) + 1);
}

std::string FileSystem::directoryPart(Path path, bool withDrive) {
    const std::string directory = path.substr(0, path.find_last_of(kSeparators) + 1);
    // "C:\a\" becomes "\a\". Without a colon, npos + 1 is 0 and nothing is cut.
    return withDrive ? directory : directory.substr(directory.find(':') + 1);
}

std::string FileSystem::extension(Path path) {
    const std::string name = fileName(path);
    const std::size_t dot = name.rfind('.');
    // A leading dot marks a hidden name, not an extension, so ".profile" has none. Searching the
    // name alone keeps the dot of "/a.b/c" out of it.
    return dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
}

std::string FileSystem::drivePart(Path path) {
    const std::size_t root = path.find(":\\");
    // In "C:\a" the ":\" is at 1, so three characters remain; in "C:a" the colon alone leaves two.
    // With no colon at all, npos + 1 gives length 0.
    return path.substr(0, root != std::string::npos ? root + 2 : path.find(':') + 1);
}

std::string FileSystem::baseName(Path path) {
    const std::string name = fileName(path);
    return name.substr(0, name.rfind('.'));
}

std::string FileSystem::fullPath(Path path) {
    return platform::absolutePath(path);
}

std::optional<FileSystem::Status> FileSystem::status(Path path) {
    const QFileInfo file(qt(path));
    // exists() follows links, so a link leading nowhere has no status. fileExists inherits this,
    // and pathExists differs from it in just this case.
    if (!file.exists()) return std::nullopt;
    // Not every file system records a birth time; the last modification stands in for it.
    const QDateTime created = file.birthTime().isValid() ? file.birthTime() : file.lastModified();
    return Status{created.toSecsSinceEpoch(), file.lastModified().toSecsSinceEpoch(),
                  file.lastRead().toSecsSinceEpoch(), file.size(), attributesOf(file)};
}

// This and the readers below each take a fresh status. Values that must belong to the same moment
// should come from one call of status.
std::optional<std::time_t> FileSystem::creationTime(Path path) {
    const std::optional<Status> found = status(path);
    return found ? std::optional(found->creationTime) : std::nullopt;
}

std::optional<std::time_t> FileSystem::modificationTime(Path path) {
    const std::optional<Status> found = status(path);
    return found ? std::optional(found->modificationTime) : std::nullopt;
}

std::optional<std::time_t> FileSystem::accessTime(Path path) {
    const std::optional<Status> found = status(path);
    return found ? std::optional(found->accessTime) : std::nullopt;
}

std::optional<std::int64_t> FileSystem::size(Path path) {
    const std::optional<Status> found = status(path);
    return found ? std::optional(found->size) : std::nullopt;
}

std::optional<unsigned> FileSystem::attributes(Path path) {
    const std::optional<Status> found = status(path);
    return found ? std::optional(found->attributes) : std::nullopt;
}

bool FileSystem::pathExists(Path path) {
    std::error_code error;
    // symlink_status looks at the link itself, not its goal. An error leaves the type unknown,
    // which counts as not existing.
    return fs::exists(fs::symlink_status(path, error));
}

bool FileSystem::isDirectoryReadOnly(Path directory) {
    std::string probe = joinPath(directory, kProbeName);
    // mkostemps writes the name it chose into `probe`, so the buffer must be changeable and the
    // unlink below removes exactly the file made here.
    const platform::Descriptor file(mkostemps(probe.data(), kProbeSuffixLength, O_CLOEXEC));
    // A folder that does not exist ends here too, and so counts as read-only.
    if (!file) return true;
    return unlink(probe.c_str()) != 0;
}

bool FileSystem::changeDirectory(Path path) {
    return chdir(path.c_str()) == 0;
}

bool FileSystem::changeDirectoryTrimmed(Path path) {
    // The size test protects "/", which would otherwise become an empty path.
    const bool isTrimmed = path.size() > 1 && path.find_last_of(kSeparators) == path.size() - 1;
    return changeDirectory(isTrimmed ? path.substr(0, path.size() - 1) : path);
}

std::string FileSystem::currentDirectoryOf(Path path) {
    if (path.empty()) return currentDirectory();
    // A descriptor leads back even if the folder is renamed meanwhile, and O_PATH does not need
    // read permission on it. Until the return, relative paths in the whole process resolve inside
    // `path`.
    const platform::Descriptor noted(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!noted || !changeDirectory(path)) return "";
    const std::string current = currentDirectory();
    const bool isBack = fchdir(noted.number()) == 0;
    return isBack ? current : "";
}

std::string FileSystem::currentDriveRoot() {
    return QStorageInfo(QDir::current()).rootPath().toStdString();
}

bool FileSystem::changeDrive(Path root) {
    return isDriveRoot(root) && changeDirectory(root);
}

FileSystem::List FileSystem::driveList() {
    List roots{"/"};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const std::string root = volume.rootPath().toStdString();
        // The root is already in the list, hence the isRoot test. The comparison relies on
        // kNoDrive being the lowest value of the enum; it drops mount points that are no folders.
        if (!volume.isRoot() && driveType(root) > kNoDrive && driveType(root) != kFixedDrive) {
            roots.push_back(root);
        }
    }
    return roots;
}

bool FileSystem::isDriveRoot(Path text) {
    // The text must equal a listed root exactly, so "/media/x/" is no match for "/media/x".
    // changeDrive refuses whatever fails here.
    return std::ranges::count(driveList(), text) > 0;
}

std::string FileSystem::volumeLabel(Path root) {
    return QStorageInfo(qt(root)).name().toStdString();
}

FileSystem::DriveType FileSystem::driveType(Path root) {
    if (!platform::isFolder(root)) return kNoDrive;
    // The format is asked before the place, so a disc under /media is a disc drive and a network
    // share under /mnt a remote one.
    const QByteArray format = QStorageInfo(qt(root)).fileSystemType();
    if (format == "iso9660" || format == "udf") return kDiscDrive;
    for (const char* remote : {"nfs", "cifs", "smb", "fuse.sshfs"}) {
        // Comparing the beginning also catches variants such as "nfs4".
        if (format.startsWith(remote)) return kRemoteDrive;
    }
    for (const char* place : {"/media/", "/run/media/", "/mnt/"}) {
        if (root.starts_with(place)) return kRemovableDrive;
    }
    return kFixedDrive;
}

std::int64_t FileSystem::freeSpace(Path root) {
    // This is what the current user may still write, which can be less than all free bytes.
    return QStorageInfo(qt(root)).bytesAvailable();
}

std::int64_t FileSystem::totalSpace(Path root) {
    return QStorageInfo(qt(root)).bytesTotal();
}

bool FileSystem::createDirectory(Path path) {
    std::error_code error;
    // An existing folder gives false as well, though it is no error.
    return fs::create_directory(path, error);
}

bool FileSystem::createDirectoryPath(Path path) {
    // The added slash closes the last level, so each separator found marks the end of one: "/a/b/"
    // gives "", "/a" and "/a/b".
    const std::string levels = joinPath(path, "");
    bool isLastMade = false;
    for (std::size_t end = levels.find_first_of(kSeparators); end != std::string::npos;
         end = levels.find_first_of(kSeparators, end + 1)) {
        const std::string level = levels.substr(0, end);
        if (level.empty() || level.ends_with(':')) continue;
        // Each level overwrites the answer, since upper levels that exist already give false
        // without harm. The result is true when the last level was newly made.
        isLastMade = createDirectory(level);
    }
    return isLastMade;
}

bool FileSystem::removeDirectoryTree(Path directory, bool recurse) {
    std::error_code error;
    if (!platform::isFolder(directory)) return false;
    // Without recursion a folder that still has content stays, and the answer is false.
    if (!recurse) return fs::remove(directory, error);
    fs::remove_all(directory, error);
    return !error;
}

std::int64_t FileSystem::contentSize(Path directory, Path namePattern, bool recurse) {
    std::int64_t size = 0;
    for (const std::string& file : files(joinPath(directory, namePattern), kAnyFile, recurse)) {
        size += QFileInfo(qt(file)).size();
    }
    return size;
}

std::optional<std::string> FileSystem::find(Path pattern, unsigned mask) {
    if (!pattern.empty()) {
        const List paths = matchingPaths(pattern, Dots::kListed);
        // The listing is taken once and replaces what an earlier search left. Attributes, in
        // contrast, are read when an entry's turn comes.
        m_found.assign(paths.begin(), paths.end());
    }
    if (m_found.empty()) return std::nullopt;
    const std::string path = m_found.front();
    m_found.pop_front();
    return hasAttribute(path, mask) ? fileName(path) : "";
}

std::optional<std::string> FileSystem::nextMatch(Path pattern, unsigned mask) {
    // The pattern goes in once; repeating it in the loop would restart the search at the first
    // entry.
    std::optional<std::string> name = find(pattern, mask);
    while (name && name->empty()) name = find({}, mask);
    return name;
}

FileSystem::List FileSystem::entries(Path pattern, unsigned mask) {
    List paths = matchingPaths(pattern);
    std::erase_if(paths, [mask](Path path) { return !hasAttribute(path, mask); });
    return paths;
}

FileSystem::List FileSystem::subdirectories(Path directory, bool asFullPaths) {
    List found;
    for (const std::string& path : entries(joinPath(directory, kEveryName), kDirectory)) {
        // Leaving links out keeps the recursion of files inside the tree and free of circles.
        if (!QFileInfo(qt(path)).isSymLink()) found.push_back(asFullPaths ? path : fileName(path));
    }
    return found;
}

FileSystem::List FileSystem::files(Path pattern, unsigned mask, bool recurse, List list) {
    std::ranges::move(entries(pattern, mask), std::back_inserter(list));
    if (!recurse) return list;
    for (const std::string& directory : subdirectories(directoryPart(pattern), true)) {
        list = files(joinPath(directory, fileName(pattern)), mask, true, std::move(list));
    }
    return list;
}

int FileSystem::sort(List& list, bool isCaseSensitive) {
    if (isCaseSensitive) {
        std::ranges::sort(list);
    } else {
        // Stable, so names that differ in case alone keep their order.
        std::ranges::stable_sort(list, platform::LessNoCase());
    }
    // An empty list gives -1.
    return static_cast<int>(list.size()) - 1;
}

std::optional<std::string> FileSystem::nextString(const List& list, std::size_t& position) {
    if (position >= list.size()) return std::nullopt;
    return list[position++];
}

void FileSystem::fillListBox(QListWidget& box, const List& list) {
    for (const std::string& text : list) box.addItem(qt(text));
}

void FileSystem::fillComboBox(QComboBox& box, const List& list) {
    for (const std::string& text : list) box.addItem(qt(text));
}

bool FileSystem::deleteFile(Path path) {
    return unlink(path.c_str()) == 0;
}

bool FileSystem::deleteMatching(Path pattern, unsigned mask) {
    bool deletedAll = true;
    // The loop goes on after a failure, and a pattern without matches counts as success.
    for (const std::string& path : entries(pattern, mask)) deletedAll &= deleteFile(path);
    return deletedAll;
}

bool FileSystem::closeFile(std::FILE* file) {
    return std::fclose(file) == 0;
}

bool FileSystem::copyFile(Path source, Path target, std::size_t pieceSize) {
    struct stat sourceStatus {};
    const platform::Descriptor from = openRegularFile(source, sourceStatus);
    // A piece of zero bytes would never get the copy forward.
    if (pieceSize == 0 || !from) return false;
    return browse::copyIntoNewFile(from, sourceStatus.st_size, target, pieceSize);
}

bool FileSystem::copyMatching(Path pattern, unsigned mask, Path targetDirectory, bool keepGoing) {
    bool copiedAll = true;
    for (const std::string& path : entries(pattern, mask)) {
        copiedAll &= copyFile(path, joinPath(targetDirectory, fileName(path)));
        if (!copiedAll && !keepGoing) break;
    }
    return copiedAll;
}

bool FileSystem::compareFiles(Path first, Path second, std::size_t pieceSize) {
    struct stat firstStatus {};
    struct stat secondStatus {};
    const platform::Descriptor a = openRegularFile(first, firstStatus);
    const platform::Descriptor b = openRegularFile(second, secondStatus);
    // Different sizes settle the matter without reading, and samePieces needs one length that
    // holds for both.
    if (pieceSize == 0 || !a || !b || firstStatus.st_size != secondStatus.st_size) return false;
    return browse::samePieces(a, b, firstStatus.st_size, pieceSize);
}

bool FileSystem::compareDirectories(Path firstPattern, Path secondPattern, bool recurse,
                                    bool compareContents, unsigned mask) {
    if (firstPattern == secondPattern) return true;
    const List names = relativeNames(firstPattern, mask, recurse);
    // Equal name lists come first, so that one list can then serve both sides. The names must
    // agree in case as well.
    if (names != relativeNames(secondPattern, mask, recurse)) return false;
    return !compareContents || std::ranges::all_of(names, [&](Path name) {
        const std::string first = directoryPart(firstPattern) + name;
        // Folders appear in the list when the mask has kDirectory. Their names have matched
        // already, and compareFiles would refuse them.
        return platform::isFolder(first) ||
               compareFiles(first, directoryPart(secondPattern) + name);
    });
}

bool FileSystem::movePath(Path from, Path to) {
    if (from == to) return true;
    // pathExists sees links themselves, so a link leading nowhere can be moved, and one at `to`
    // counts as taken.
    return pathExists(from) && !pathExists(to) && renameWithoutReplacing(from, to);
}

bool FileSystem::renameFile(Path from, Path to) {
    if (from == to) return true;
    return fileExists(from) && !fileExists(to) && renameWithoutReplacing(from, to);
}
