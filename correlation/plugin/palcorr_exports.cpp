// The exports through which the raster library accepts the plug-in as a file service.

#include <new>

#include "correlation/plugin/correlation_context.h"
#include "platform/system/module_version.h"

BRISCA_MODULE_VERSION(.productVersion = {5, 1, 0, 0}, .fileVersion = {5, 0, 0, 0},
                      .productName = "Brisca", .description = "Image Correlation",
                      .moduleType = "LM Image File Service");

extern "C" const char* moduleIdentify(int32_t which) {
    if (which == 0) return kLmFileService;
    if (which == 1) return kLmFileReaderWriter;
    return nullptr;
}

extern "C" LmFileAnalyzer* newLmFileAnalyzer() {
    return new (std::nothrow) palcorr::CorrelationAnalyzer;
}
