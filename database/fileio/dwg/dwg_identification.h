#pragma once

// What an open drawing file is, and whether it is whole. A release-12 file's code page is read
// from its header in the engine context given: that of the read that opens the file.

struct KxAfFile;
class KxDbLegacyContext;

namespace KxDwgFile {
enum Identity {
    kNoDrawing = -3,
    kUnreadable = -2,
    kReadable = 0,
    kTooOld = 1,
    kUnknownRelease = 2
};
}

/// Answers a KxDwgFile::Identity, and notes the release and the code page on the file.
int kxdbReadDwgFileHeader(KxDbLegacyContext& context, KxAfFile* file);

/// The file's position stays. A release that is not read has the code KxDwgVersion::kUnknown.
bool kxdbGetDwgFileVersion(KxDbLegacyContext& context, KxAfFile* file, int* version,
                           int* maintenanceVersion);
bool kxdbIsR13DwgFile(KxDbLegacyContext& context, KxAfFile* file);

/// Whether the file was cut short or abandoned, or is no drawing at all.
bool kxdbDwgFileIncomplete(KxDbLegacyContext& context, KxAfFile* file);
bool kxdbEndsWithIncompleteMark(KxAfFile* file);
/// Checks the trailer of a release-12 drawing, which starts at the file's position.
bool kxdbCheckR12Trailer(KxAfFile* file);
