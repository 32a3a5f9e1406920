/*
 * Gives both drawings of a comparison a handle index, from a file beside the drawing or computed
 * in memory. QvCompareLoadIndexes turns the job away unless both drawings have handles, then
 * passes each in turn to QvPrepareDrawingIndex, which falls back from loading to computeIndex. The
 * filters are state of the drawing itself, so computeIndex swaps them and puts them back around
 * the engine call. Progress goes to the job's callback as texts, and a null text ends them on
 * success.
 */
#include "viewer/markup/compare/drawing_index.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "viewengine/include/tarvos.h"

namespace {

constexpr char kIndexExtension[] = ".hix";
constexpr char kLoadingMessage[] = "Loading drawing index file %s";
constexpr char kCalculatingMessage[] = "Calculating indices for drawing %s";
constexpr char kSaveErrorMessage[] = "Error saving file %s";
/// Leaves out entities on layers that are off or frozen, except viewports.
constexpr int kIndexLayerFilter =
    DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS | DWG_FILTER_EXEMPT_VIEWPORTS;

void tell(CompareMessageCallback callback, const char* format, const std::string& path) {
    if (!callback) return;
    // The first call only measures. The string gets one character more for the terminator, which
    // pop_back then drops.
    const int length = std::snprintf(nullptr, 0, format, path.c_str());
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, path.c_str());
    text.pop_back();
    callback(text.c_str());
}

bool hasHandles(DwgRecord* drawing) {
    std::int16_t handling = 0;
    dwgGetHeaderVar(drawing, "HANDLING", &handling);
    return handling != 0;
}

std::string fileNameOf(const DwgRecord* drawing) {
    char path[DWG_MAX_PATH] = {};
    dwgGetFileName(drawing, path);
    return path;
}

/// Computes the index of the main entities of both spaces that the drawing's layer filter lets
/// through, and of every viewport, with the drawing's filters as they were afterwards.
int computeIndex(DwgRecord* drawing) {
    // Set before the other filters are read, so `previous` does not hold the drawing's own layer
    // filter; that one is kept apart and restored last.
    const int previousLayerFilter = dwgSetLayerFilter(drawing, kIndexLayerFilter);
    const DwgFilters previous = dwgSetFilters(drawing, nullptr);
    DwgFilters forIndex{};
    forIndex.filtersOn = 1;
    forIndex.spaceFilter = 0;
    // The drawing's own layer filter decides, with viewports always taken.
    forIndex.layerFilter =
        static_cast<std::uint8_t>(previousLayerFilter | DWG_FILTER_EXEMPT_VIEWPORTS);
    forIndex.eedFilter = DWG_KEEP_ALL_EED;
    forIndex.sequenceFilter = 1;
    dwgSetFilters(drawing, &forIndex);
    // Filter functions could hold entities back from the index, so the chain is detached while it
    // is made.
    DwgFilterChain* chain = dwgFilterFuncListReplace(drawing, nullptr);

    // The status is kept instead of returned here, because the filters must be restored after a
    // failure too.
    const int status = dwgHIXCreate(drawing);

    dwgFilterFuncListReplace(drawing, chain);
    dwgSetFilters(drawing, &previous);
    // The layer filter that the drawing had before its index was made, not the index's own.
    dwgSetLayerFilter(drawing, previousLayerFilter);
    return status;
}

}  // namespace

std::string QvDrawingIndexPath(const std::string& drawingPath) {
    return std::filesystem::path(drawingPath).replace_extension(kIndexExtension).string();
}

int QvCompareLoadIndexes(QvCompareJob& job) {
    if (!hasHandles(job.drawingA) || !hasHandles(job.drawingB)) return kCompareNoHandles;
    for (DwgRecord* drawing : {job.drawingA, job.drawingB}) {
        const int status = QvPrepareDrawingIndex(drawing, fileNameOf(drawing), job.useIndexFiles,
                                                 job.saveIndexFiles, job.messageCallback);
        if (status != 0) return status;
    }
    return 0;
}

int QvPrepareDrawingIndex(DwgRecord* drawing, const std::string& drawingPath, bool useIndexFiles,
                          bool saveIndexFiles, CompareMessageCallback callback) {
    const std::string indexPath = QvDrawingIndexPath(drawingPath);
    bool isLoaded = false;
    if (useIndexFiles && dwgHIXOutOfDate(drawing, indexPath.c_str()) == 0) {
        tell(callback, kLoadingMessage, indexPath);
        // A file that fails to load is no error: isLoaded stays false and the index is computed.
        isLoaded = dwgHIXLoad(drawing, indexPath.c_str()) == DWG_OK && dwgHIXLoaded(drawing) == 1;
    }
    if (!isLoaded) {
        tell(callback, kCalculatingMessage, indexPath);
        const int status = computeIndex(drawing);
        if (status != DWG_OK) return status;
        // A failed save is only reported, since the index in memory serves the comparison without
        // its file.
        if (saveIndexFiles && dwgHIXSave(drawing, indexPath.c_str()) != DWG_OK) {
            tell(callback, kSaveErrorMessage, indexPath);
        }
    }
    if (callback) callback(nullptr);
    return 0;
}
