#pragma once

// Opens a file that the user or a drawing has named.

#include <string>

#include "platform/system/descriptor.h"

struct KxAfFile;

namespace KxOpenFile {
enum Flag {
    kQuiet = 0x02,           ///< A failure is not printed.
    kForceExtension = 0x08,  ///< An extension that is not listed gives way to the first one.
    kAllowDevice = 0x10,
};
enum Result { kOpened = 0, kInvalidName = 1, kNotOpened = 2 };
}  // namespace KxOpenFile

/// As a directory, this very pointer stands for the library's search path.
const char* kxdbSearchPathObject();

/// The directory may be null. A name without an extension gets the first of `extensions`, a list
/// separated by ";" or null. `resolvedName` is left empty for an invalid name.
KxOpenFile::Result kxdbFindAndOpenFile(int flags, const char* directory, const char* name,
                                       const char* extensions, const char* mode, KxAfFile*& file,
                                       std::string* resolvedName = nullptr);
KxOpenFile::Result kxdbOpenFileDescriptor(int flags, const char* directory, const char* name,
                                          const char* extensions, bool forWriting,
                                          platform::Descriptor& file,
                                          std::string* resolvedName = nullptr);
