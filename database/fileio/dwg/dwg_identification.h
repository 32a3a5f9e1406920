#pragma once

// What an open drawing file is, and whether it is whole.

struct KxAfFile;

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
int kxdbReadDwgFileHeader(KxAfFile* file);

/// The file's position stays. A release that is not read has the code KxDwgVersion::kUnknown.
bool kxdbGetDwgFileVersion(KxAfFile* file, int* version, int* maintenanceVersion);
bool kxdbIsR13DwgFile(KxAfFile* file);

/// Whether the file was cut short or abandoned, or is no drawing at all.
bool kxdbDwgFileIncomplete(KxAfFile* file);
bool kxdbEndsWithIncompleteMark(KxAfFile* file);
/// Checks the trailer of a release-12 drawing, which starts at the file's position.
bool kxdbCheckR12Trailer(KxAfFile* file);
