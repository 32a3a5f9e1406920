#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;

/// Operations on paths, files, directories and drives. A drive is a mount point. A pattern is a
/// path whose last part may have `*` and `?`; "*.*" matches every name, and case does not matter.
class FileSystem {
public:
    using Path = const std::string&;
    using List = std::vector<std::string>;

    enum Attribute : unsigned {
        kReadOnly = 0x01,
        kHidden = 0x02,
        kSystem = 0x04,
        kDirectory = 0x10,
        kArchive = 0x20,
        kNormal = 0x80,
        kAnyFile = kReadOnly | kHidden | kSystem | kArchive | kNormal,
    };
    /// The piece in which files are copied and compared unless the caller says otherwise.
    static constexpr std::size_t kPieceSize = 10240;

    enum DriveType { kNoDrive = 1, kRemovableDrive, kFixedDrive, kRemoteDrive, kDiscDrive };

    struct Status {
        std::time_t creationTime;
        std::time_t modificationTime;
        std::time_t accessTime;
        std::int64_t size;
        unsigned attributes;
    };

    // The text of a path
    static std::string joinPath(Path directory, Path name);
    static std::string fileName(Path path);
    /// With the last separator.
    static std::string directoryPart(Path path, bool withDrive = true);
    /// Without the dot.
    static std::string extension(Path path);
    /// Of a path from another system: "C:\" or "C:".
    static std::string drivePart(Path path);
    static std::string baseName(Path path);
    static std::string fullPath(Path path);

    /// Nothing when the path's status cannot be read.
    static std::optional<Status> status(Path path);
    static std::optional<std::time_t> creationTime(Path path);
    static std::optional<std::time_t> modificationTime(Path path);
    static std::optional<std::time_t> accessTime(Path path);
    static std::optional<std::int64_t> size(Path path);
    static std::optional<unsigned> attributes(Path path);
    static bool fileExists(Path path) { return status(path).has_value(); }
    /// True also for a link that leads nowhere.
    static bool pathExists(Path path);
    /// Whether a new file can not be made and removed in the folder. The probe has a name of its
    /// own, so that no file of the folder is ever touched.
    static bool isDirectoryReadOnly(Path directory);

    static bool changeDirectory(Path path);
    /// The same, after taking one trailing separator away; the root stays the root.
    static bool changeDirectoryTrimmed(Path path);
    /// The current directory, or what it is inside `path`; empty if the change into `path` fails.
    /// The current directory is the same afterwards.
    static std::string currentDirectoryOf(Path path);
    static std::string currentDriveRoot();
    static bool changeDrive(Path root);
    /// The root, and the removable and remote drives.
    static List driveList();
    static bool isDriveRoot(Path text);
    static std::string volumeLabel(Path root);
    static DriveType driveType(Path root);
    /// In bytes; -1 on failure.
    static std::int64_t freeSpace(Path root);
    static std::int64_t totalSpace(Path root);

    static bool createDirectory(Path path);
    static bool createDirectoryPath(Path path);
    /// A link is removed, and never followed.
    static bool removeDirectoryTree(Path directory, bool recurse);
    static std::int64_t contentSize(Path directory, Path namePattern, bool recurse);

    /// Starts a search, or goes on for an empty pattern. Nothing when no entry is left; an empty
    /// name for an entry that has no attribute of the mask.
    std::optional<std::string> find(Path pattern, unsigned mask);
    std::optional<std::string> nextMatch(Path pattern, unsigned mask);
    static List entries(Path pattern, unsigned mask);
    /// Without links to directories.
    static List subdirectories(Path directory, bool asFullPaths);
    static List files(Path pattern, unsigned mask, bool recurse, List list = {});
    /// Answers the last index.
    static int sort(List& list, bool isCaseSensitive);
    /// The string at `position`, which then moves on; nothing past the end.
    static std::optional<std::string> nextString(const List& list, std::size_t& position);
    static void fillListBox(QListWidget& box, const List& list);
    static void fillComboBox(QComboBox& box, const List& list);

    static bool deleteFile(Path path);
    static bool deleteMatching(Path pattern, unsigned mask);
    /// Closes the file in any case; false when that reported an error.
    static bool closeFile(std::FILE* file);
    /// Copies a regular file in pieces of `pieceSize` bytes. Never over an existing file, and a
    /// failure, a source that ends early among them, leaves no part of a copy.
    static bool copyFile(Path source, Path target, std::size_t pieceSize = kPieceSize);
    static bool copyMatching(Path pattern, unsigned mask, Path targetDirectory, bool keepGoing);
    /// Whether two regular files have the same bytes, read in pieces of `pieceSize`.
    static bool compareFiles(Path first, Path second, std::size_t pieceSize = kPieceSize);
    static bool compareDirectories(Path firstPattern, Path secondPattern, bool recurse,
                                   bool compareContents, unsigned mask);
    /// Never over an existing file.
    static bool movePath(Path from, Path to);
    /// The same, for a `from` that is no link leading nowhere.
    static bool renameFile(Path from, Path to);

private:
    std::deque<std::string> m_found;
};
