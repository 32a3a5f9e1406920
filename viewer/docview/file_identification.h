#pragma once

#include <QString>
#include <string>

#include "viewer/docview/abort_handlers.h"

enum FileKind {
    kFileUnknown = -1,
    kFileOldDwg = 0,  ///< before release 13
    kFileDxf = 1,
    kFileHpgl = 2,
    kFileImage = 3,
    kFileSlide = 5,
    kFileDwg = 7,
    kFileReference = 8,
    kFileHybridRaster = 9,
    kFileDwf = 10,
};

/// Looks at the content, and reports nothing.
FileKind QvIdentifyFile(const std::string& path);

void QvErrorBox(const QString& text);
/// Why a file that identifies as no kind that the viewer reads is not shown: it is empty, or of
/// no such kind.
QString QvUnknownKindText(const std::string& path);

/// "plan.dwg" and "plan" both become "plan.".
void QvCutExtension(std::string& text);
/// Leaves the folder. A text without a dot is taken for a folder already.
void QvPathOnly(std::string& text, bool dropSeparator);
void QvFileNameOnly(std::string& text);
