#pragma once

// The releases of the drawing format, by their tags and their codes.

#include <span>

namespace KxDwgVersion {
enum Code {
    kWithSidedArrowNames = 10,
    kFirstWith3dLineProperties = 12,
    kFirstWithTrailer = 14,
    kRelease12 = 16,
    kNeverReleased = 17,
    kFirstWithClasses = 18,
    kEarlyRelease14 = 20,
    kUnknown = 32766,
};
}  // namespace KxDwgVersion

struct KxDbDwgVersionEntry {
    enum Support { kReadable = 0, kTooOld = 1, kRefused = 2 };

    const char* tag;
    int code;
    Support support;
};

/// Open files note their release by its place in this table.
std::span<const KxDbDwgVersionEntry> kxdbDwgVersions();

/// KxDwgVersion::kUnknown for a text that is no tag.
int kxdbDwgVersionFromTag(const char* tag);
/// Null for a code that no release has.
const char* kxdbDwgTagFromVersion(int code);

// The same as a file header sees it, which takes an unlisted tag for the latest release.
inline const char* kxdbDwgTagForCode(int code) {
    return kxdbDwgTagFromVersion(code);
}
inline bool kxdbIsListedDwgTag(const char* tag) {
    return kxdbDwgVersionFromTag(tag) != KxDwgVersion::kUnknown;
}
int kxdbDwgCodeForTag(const char* tag);
