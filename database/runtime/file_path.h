#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/descriptor.h"

class KxVolume;
struct KxAfFile;

/// The text without the white space and the one pair of double quotes around it, as a name may be
/// typed or stored.
std::string_view kxdbUnquotedPath(std::string_view text);

/// A checked file name, with the folder from which it counts if it is relative. A name from a
/// drawing may have backslashes, which become "/", and a drive letter or a server, which stay.
class KxFilePath {
public:
    enum Kind { kEmpty = 0, kMissing = 1, kPattern = 2, kFile = 3, kDirectory = 4, kDevice = 5 };
    enum Result { kDone = 0, kRefused = 1, kWrongKind = 2, kIsRoot = 3 };
    enum Access { kExists = 0x1, kReadable = 0x2, kWritable = 0x4, kParentWritable = 0x8 };

    void reset() { *this = {}; }
    void assign(const KxFilePath& other) { *this = other; }
    std::unique_ptr<KxFilePath> clone() const { return std::make_unique<KxFilePath>(*this); }

    /// Drops white space and one pair of double quotes around the text. A relative name needs a
    /// context. A refused text leaves the path empty.
    Result parse(std::string_view text, const KxFilePath* context, bool absoluteAllowed,
                 bool wildcardsAllowed);

    /// The same, with the library's current directory as the context.
    Result set(const char* text, bool wildcardsAllowed = false);

    Kind kind() const { return m_kind; }
    const KxVolume* volume() const { return m_volume; }
    const std::string& pathText() const { return m_text; }
    bool hasDirectory() const {
        return m_form != Form::kRelative || m_text.find('/') != std::string::npos;
    }
    bool hasDriveOrUnc() const { return m_form == Form::kDrive || m_form == Form::kServer; }
    bool isRootRelative() const { return m_form == Form::kRooted; }

    /// Without "." and ".."; empty for an empty path.
    std::string newFullPath() const;
    bool fullPath(std::string& path) const;

    std::string fileName() const;

    /// The file name without its last extension. A directory and a pattern have none.
    std::string baseName() const;

    /// What follows the file name's last dot, if it has one.
    std::optional<std::string> extension() const;

    /// The folder that holds this, or null.
    std::unique_ptr<KxFilePath> parent() const;

    /// A change that would give an invalid path is refused, and the path stays as it was.
    Result append(std::string_view name);
    Result tryExtension(std::string_view extension);
    Result changeExtension(std::string_view extension);
    Result addTrailingSeparator();
    Result removeTrailingSeparator();
    void lowerFileName();

    /// These ask the file system anew.
    void refreshKind();
    bool exists();
    /// Access bits, or 0 for a path that does not exist.
    int accessFlags() const;

    /// A separator at the end does not count.
    bool isSamePath(std::string_view text) const;

    /// Whether the extension is, in any case, one of a list separated by ";". The empty list
    /// stands for no extension.
    bool matchesExtensionList(std::string_view list) const;

    platform::Descriptor openRead() const;
    platform::Descriptor openWrite() const;
    KxAfFile* openStream(const char* mode) const;

private:
    enum class Form { kDrive, kServer, kRooted, kRelative };

    static Form formOf(std::string_view text);
    bool canChange() const { return m_kind != kEmpty && m_kind != kDevice; }
    bool isRoot() const;
    Result changeText(std::string text);
    Result addExtension(std::string_view stem, std::string_view extension);

    Kind m_kind = kEmpty;
    Form m_form = Form::kRelative;
    const KxVolume* m_volume = nullptr;
    std::string m_text;
    std::string m_contextDirectory;
};

/// A copy of the base name, for the caller to `free`.
char* kxdbPathBaseNameDup(const KxFilePath& path);

/// The folder from which relative names count, and the one for temporary files.
class KxWorkingDirs {
public:
    /// The library's own, which takes the process's current directory on first use.
    static KxWorkingDirs& instance();

    KxWorkingDirs() { setToCurrentDirectory(); }

    void setToCurrentDirectory();
    const KxFilePath& currentDirectory() const { return m_current; }

    /// False, and nothing changes, unless the text names an existing folder.
    bool setTempDir(std::string_view text);
    const std::string& tempDirText() const { return m_temporary.pathText(); }

    /// Null while none is set.
    const KxFilePath* tempDirPath() const;

private:
    KxFilePath m_current;
    KxFilePath m_temporary;
};

inline KxWorkingDirs& kxdbWorkingDirs() {
    return KxWorkingDirs::instance();
}
