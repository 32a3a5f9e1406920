#pragma once

// The exports that make a module a file service of the raster library: its identification, its
// analyzer factory and its version record.

#include "platform/system/module_version.h"
#include "raster/image/file_service.h"

/// Use once in a module, outside any namespace, with the analyzer class and a description.
#define LM_FILE_SERVICE(AnalyzerClass, descriptionText)                                  \
    BRISCA_MODULE_VERSION(.productVersion = {5, 0, 0, 0}, .fileVersion = {5, 0, 0, 0},   \
                          .productName = "Brisca", .description = descriptionText,       \
                          .moduleType = "LM Image File Service");                        \
    extern "C" const char* moduleIdentify(int32_t which) {                               \
        return which == 0 ? kLmFileService : which == 1 ? kLmFileReaderWriter : nullptr; \
    }                                                                                    \
    extern "C" LmFileAnalyzer* newLmFileAnalyzer() {                                     \
        return new AnalyzerClass;                                                        \
    }
