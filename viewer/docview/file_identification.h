#pragma once

#include <QString>
#include <string>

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

/// Asked by the engine during a redraw, which stops unless the answer is 0.
int QvViewAbortHandler();
