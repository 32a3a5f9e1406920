/*
 * Resolves a name against a directory and a list of extensions, then opens the result as a
 * buffered stream or a descriptor. Both public functions hand their way of opening to findAndOpen,
 * which reports the resolved name, prints a failure unless told to be quiet, and turns it into a
 * result.
 */
#include "database/fileio/dwg/find_file.h"

#include <algorithm>
#include <optional>

#include "database/include/resource_strings.h"
#include "database/include/search_path.h"
#include "database/runtime/buffered_file.h"
#include "database/runtime/file_path.h"
#include "database/runtime/formatted_output.h"

namespace {

enum Message { kNoFailure = 0, kCannotOpen = 15432, kIsDevice = 15433, kBadName = 18567 };

constexpr int kMaxExtensions = 32;

std::string_view firstExtensions(std::string_view list, int count) {
    // Cuts the list after `count` entries: "a;b;c" gives "a" for 1 and "a;b" for 2. A shorter list
    // comes back whole, since substr takes npos as the end.
    size_t end = list.find(';');
    while (--count > 0 && end != std::string_view::npos) end = list.find(';', end + 1);
    return list.substr(0, end);
}

bool applyExtensions(KxFilePath& path, int flags, const char* extensions) {
    // A device name gets no extension, and is not held to the test for a base name below.
    if (path.kind() == KxFilePath::kDevice) return true;
    if (extensions && *extensions) {
        // Forcing replaces an extension that is not among the first kMaxExtensions entries. A
        // listed one stays, even if it is not the first.
        const bool isForced =
            (flags & KxOpenFile::kForceExtension) &&
            !path.matchesExtensionList(firstExtensions(extensions, kMaxExtensions));
        if ((isForced || !path.extension()) &&
            path.changeExtension(firstExtensions(extensions, 1)) != KxFilePath::kDone)
            return false;
    }
    return !path.baseName().empty();
}

std::optional<KxFilePath> resolve(int flags, const char* directory, const char* name,
                                  const char* extensions) {
    // Compares addresses, not text, so another empty string does not start a search. Null or empty
    // directories leave the current directory as the folder.
    const bool searches = directory == kxdbSearchPathObject();
    KxFilePath folder = kxdbWorkingDirs().currentDirectory();
    if (!name ||
        (!searches && directory && *directory && folder.set(directory) != KxFilePath::kDone))
        return {};

    KxFilePath path;
    if (path.parse(name, &folder, true, false) != KxFilePath::kDone ||
        !applyExtensions(path, flags, extensions))
        return {};
    // The search comes after the extension has been added, so it looks for the completed name. If
    // nothing is found, the path in the current directory stands and the opening decides.
    if (std::string found; searches && kxdbFindFile(path.pathText().c_str(), found))
        path.set(found.c_str());
    return path;
}

/// `open` answers the message of its failure.
template <class Open>
KxOpenFile::Result findAndOpen(int flags, const char* directory, const char* name,
                               const char* extensions, std::string* resolvedName, Open open) {
    const std::optional<KxFilePath> path = resolve(flags, directory, name, extensions);
    if (resolvedName) *resolvedName = path ? path->newFullPath() : "";
    // `open` runs just for a resolved path; a bad name goes straight to the report.
    const Message failure = path ? open(*path) : kBadName;
    if (failure == kNoFailure) return KxOpenFile::kOpened;
    if (!(flags & KxOpenFile::kQuiet)) {
        const std::string shown = path ? path->pathText() : name ? name : "";
        kxdbPrintf("\n\"%s\"%s%s\n", shown.c_str(), ":  ", kxdbString(failure));
    }
    return path ? KxOpenFile::kNotOpened : KxOpenFile::kInvalidName;
}

}  // namespace

const char* kxdbSearchPathObject() {
    // Static, so that the address stays the same for the whole run; callers are recognized by it.
    static const char mark[] = "";
    return mark;
}

KxOpenFile::Result kxdbFindAndOpenFile(int flags, const char* directory, const char* name,
                                       const char* extensions, const char* mode, KxAfFile*& file,
                                       std::string* resolvedName) {
    // A bad name never reaches the opener, so the null must be set here.
    file = nullptr;
    return findAndOpen(flags, directory, name, extensions, resolvedName,
                       [&](const KxFilePath& path) {
                           file = path.openStream(mode);
                           if (!file) return kCannotOpen;
                           // The test needs an open stream, so an unwanted device is opened first
                           // and then closed again.
                           if ((flags & KxOpenFile::kAllowDevice) || !afischardev(file))
                               return kNoFailure;
                           afcloseHolder(&file);
                           return kIsDevice;
                       });
}

KxOpenFile::Result kxdbOpenFileDescriptor(int flags, const char* directory, const char* name,
                                          const char* extensions, bool forWriting,
                                          platform::Descriptor& file, std::string* resolvedName) {
    return findAndOpen(flags, directory, name, extensions, resolvedName,
                       [&](const KxFilePath& path) {
                           // No test for devices is made on this route, so kAllowDevice changes
                           // nothing here.
                           file = forWriting ? path.openWrite() : path.openRead();
                           return file ? kNoFailure : kCannotOpen;
                       });
}
