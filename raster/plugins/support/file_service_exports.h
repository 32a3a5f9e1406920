#pragma once

// The exports that make a module a file service of the raster library: its identification, its
// analyzer factory and its version record. Each format's sources make two modules, its reader and
// its writer; the build names the kind of each with LM_FILE_SERVICE_WRITER (0 or 1).

#include "platform/system/module_version.h"
#include "raster/image/file_service.h"

/// Use once in a module, outside any namespace, with the analyzer class and a description.
#define LM_FILE_SERVICE(AnalyzerClass, descriptionText)                                \
    BRISCA_MODULE_VERSION(.productVersion = {5, 0, 0, 0}, .fileVersion = {5, 0, 0, 0}, \
                          .productName = "Brisca", .description = descriptionText,     \
                          .moduleType = "LM Image File Service");                      \
    extern "C" const char* moduleIdentify(int32_t which) {                             \
        const char* kind = LM_FILE_SERVICE_WRITER ? kLmFileWriter : kLmFileReader;     \
        return which == 0 ? kLmFileService : which == 1 ? kind : nullptr;              \
    }                                                                                  \
    extern "C" LmFileAnalyzer* newLmFileAnalyzer() {                                   \
        return new AnalyzerClass;                                                      \
    }
