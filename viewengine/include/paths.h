#pragma once

#include <stdio.h>

#include "viewengine/include/basics.h"

TARVOS_BEGIN_C

// Paths keep their case, and may be written with either separator. Every buffer that is written
// holds DWG_MAX_PATH characters.

enum DwgOpenMode { DWG_OPEN_READ = 0, DWG_OPEN_WRITE = 0x0002, DWG_OPEN_ALWAYS = 0x0100 };

/// Tries `name` in each folder of a list separated by ';' (none: as it stands), exactly and then
/// in any case. `extension`, when given, replaces the name's own. With a controlling object a web
/// address is downloaded first. Answers a file descriptor, and leaves the path in `name`; or -1.
int dwgOpenFileOnPath(void* controllingUnknown, const char* searchList, char* name,
                      const char* extension, int mode);
/// The same search for a stream, without downloads.
FILE* dwgFopenOnPath(const char* searchList, char* name, const char* extension, const char* mode);

enum DwgPathPart {
    DWG_PATH_DRIVE = 1,
    DWG_PATH_DIRECTORY = 2,
    DWG_PATH_NAME = 4,
    DWG_PATH_EXTENSION = 8
};

/// The chosen parts of a path. The next call overwrites the result.
const char* dwgPathParts(const char* path, int parts);
/// Every part that `other` has replaces that of `path`.
void dwgPathOverride(char* path, const char* other);
/// Every part that `path` lacks is taken from `defaults`.
void dwgPathComplete(char* path, const char* defaults);

int strIsBlank(const char* text);
char* strTrimTrailingBlanks(char* text);

#define URL_DOWNLOAD_FAILED ((int32_t)0x80004005)

/// 0, or URL_DOWNLOAD_FAILED with the reason on standard error.
int32_t urlDownloadToCache(const char* url, char* localPath, size_t size);
int32_t urlDownloadToFile(const char* url, const char* localPath);

TARVOS_END_C
