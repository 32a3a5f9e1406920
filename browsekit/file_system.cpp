#include "browsekit/file_system.h"

#include <unistd.h>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QListWidget>
#include <QStorageInfo>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/system/ascii.h"
#include "platform/system/paths.h"
#include "platform/system/temporary.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSeparators[] = "/\\";
constexpr char kEveryName[] = "*.*";

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

unsigned attributesOf(const QFileInfo& file) {
    unsigned attributes = file.isDir() ? FileSystem::kDirectory : FileSystem::kArchive;
    if (file.isDir()) return attributes;
    if (!file.isWritable()) attributes |= FileSystem::kReadOnly;
    if (file.isHidden()) attributes |= FileSystem::kHidden;
    if (!file.isFile()) attributes |= FileSystem::kSystem;
    return attributes;
}

bool hasAttribute(const std::string& path, unsigned mask) {
    return attributesOf(QFileInfo(qt(path))) & mask;
}

FileSystem::List matchingPaths(const std::string& pattern) {
    const std::string directory = FileSystem::directoryPart(pattern);
    const std::string name = FileSystem::fileName(pattern);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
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

}  // namespace

std::string FileSystem::joinPath(Path directory, Path name) {
    return directory.empty() || directory.ends_with('/') ? directory + name
                                                         : directory + '/' + name;
}

std::string FileSystem::fileName(Path path) {
    return path.substr(path.find_last_of(kSeparators) + 1);
}

std::string FileSystem::directoryPart(Path path, bool withDrive) {
    const std::string directory = path.substr(0, path.find_last_of(kSeparators) + 1);
    return withDrive ? directory : directory.substr(directory.find(':') + 1);
}

std::string FileSystem::extension(Path path) {
    const std::string name = fileName(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
}

std::string FileSystem::drivePart(Path path) {
    const std::size_t root = path.find(":\\");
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
    if (!file.exists()) return std::nullopt;
    const QDateTime created = file.birthTime().isValid() ? file.birthTime() : file.lastModified();
    return Status{created.toSecsSinceEpoch(), file.lastModified().toSecsSinceEpoch(),
                  file.lastRead().toSecsSinceEpoch(), file.size(), attributesOf(file)};
}

bool FileSystem::pathExists(Path path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool FileSystem::isDirectoryReadOnly(Path directory) {
    return !platform::TemporaryPath::makeFile(".999", fullPath(directory));
}

bool FileSystem::changeDirectory(Path path) {
    return chdir(path.c_str()) == 0;
}

std::string FileSystem::currentDirectoryOf(Path path) {
    const QFileInfo directory(path.empty() ? "." : qt(path));
    return directory.isDir() && directory.isExecutable()
               ? directory.canonicalFilePath().toStdString()
               : "";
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
        if (!volume.isRoot() && driveType(root) > kNoDrive && driveType(root) != kFixedDrive) {
            roots.push_back(root);
        }
    }
    return roots;
}

bool FileSystem::isDriveRoot(Path text) {
    return std::ranges::count(driveList(), text) > 0;
}

std::string FileSystem::volumeLabel(Path root) {
    return QStorageInfo(qt(root)).name().toStdString();
}

FileSystem::DriveType FileSystem::driveType(Path root) {
    if (!platform::isFolder(root)) return kNoDrive;
    const QByteArray format = QStorageInfo(qt(root)).fileSystemType();
    if (format == "iso9660" || format == "udf") return kDiscDrive;
    for (const char* remote : {"nfs", "cifs", "smb", "fuse.sshfs"}) {
        if (format.startsWith(remote)) return kRemoteDrive;
    }
    for (const char* place : {"/media/", "/run/media/", "/mnt/"}) {
        if (root.starts_with(place)) return kRemovableDrive;
    }
    return kFixedDrive;
}

std::int64_t FileSystem::freeSpace(Path root) {
    return QStorageInfo(qt(root)).bytesAvailable();
}

std::int64_t FileSystem::totalSpace(Path root) {
    return QStorageInfo(qt(root)).bytesTotal();
}

bool FileSystem::createDirectory(Path path) {
    std::error_code error;
    return fs::create_directory(path, error);
}

bool FileSystem::createDirectoryPath(Path path) {
    return !pathExists(path) && QDir().mkpath(qt(path));
}

bool FileSystem::removeDirectoryTree(Path directory, bool recurse) {
    std::error_code error;
    if (!platform::isFolder(directory)) return false;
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
        const List paths = matchingPaths(pattern);
        m_found.assign(paths.begin(), paths.end());
    }
    if (m_found.empty()) return std::nullopt;
    const std::string path = m_found.front();
    m_found.pop_front();
    return hasAttribute(path, mask) ? fileName(path) : "";
}

std::optional<std::string> FileSystem::nextMatch(Path pattern, unsigned mask) {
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
        std::ranges::stable_sort(list, platform::LessNoCase());
    }
    return static_cast<int>(list.size()) - 1;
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
    for (const std::string& path : entries(pattern, mask)) deletedAll &= deleteFile(path);
    return deletedAll;
}

bool FileSystem::copyFile(Path source, Path target) {
    return platform::isRegularFile(source) && QFile::copy(qt(source), qt(target));
}

bool FileSystem::copyMatching(Path pattern, unsigned mask, Path targetDirectory, bool keepGoing) {
    bool copiedAll = true;
    for (const std::string& path : entries(pattern, mask)) {
        copiedAll &= copyFile(path, joinPath(targetDirectory, fileName(path)));
        if (!copiedAll && !keepGoing) break;
    }
    return copiedAll;
}

bool FileSystem::compareFiles(Path first, Path second) {
    if (!platform::isRegularFile(first) || !platform::isRegularFile(second)) return false;
    using Bytes = std::istreambuf_iterator<char>;
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    return a && b && std::equal(Bytes(a), Bytes(), Bytes(b), Bytes());
}

bool FileSystem::compareDirectories(Path firstPattern, Path secondPattern, bool recurse,
                                    bool compareContents, unsigned mask) {
    if (firstPattern == secondPattern) return true;
    const List names = relativeNames(firstPattern, mask, recurse);
    if (names != relativeNames(secondPattern, mask, recurse)) return false;
    return !compareContents || std::ranges::all_of(names, [&](Path name) {
        const std::string first = directoryPart(firstPattern) + name;
        return platform::isFolder(first) ||
               compareFiles(first, directoryPart(secondPattern) + name);
    });
}

bool FileSystem::movePath(Path from, Path to) {
    if (from == to) return true;
    return pathExists(from) && !pathExists(to) && QDir().rename(qt(from), qt(to));
}
