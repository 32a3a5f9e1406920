// A ".hix" handle index beside a release-12 drawing whose entities stay on file: loaded, each
// entity that it names read and found by its handle, and the index saved again.

#include <fstream>
#include <string>

#include "tests/fuzz/support/drawing_road.h"
#include "tests/fuzz/support/fuzz_case.h"
#include "viewengine/include/tarvos.h"

namespace {

/// The entries whose entities are read; a longer index is only loaded and saved.
constexpr int kEntriesRead = 256;

/// The drawing lives for the whole run: it is what every index is beside.
DwgRecord* indexedDrawing() {
    static DwgRecord* const dwg = [] {
        const std::string path = fuzz::outputPath("indexed.dwg");
        std::ofstream(path, std::ios::binary)
            << test::sampleFile(test::FileKind::kRelease12Dwg, fuzz::scratchFolder());
        return dwgLoadR12UsingTarvos(nullptr, path.c_str(), 0);
    }();
    return dwg;
}

void useEntries(DwgRecord* dwg) {
    const int count = dwgHIXCount(dwg);
    for (int index = 0; index < count && index < kEntriesRead; ++index) {
        DwgEntId id = 0;
        uint8_t handle[DWG_HANDLE_SIZE] = {};
        if (dwgHIXGet(dwg, index, &id, handle) != DWG_OK) continue;
        DwgEntRecord record{};
        dwgEntGet(dwg, id, &record);
        dwgEntFree(&record);
        char text[DWG_HANDLE_TEXT_SIZE] = {};
        dwgHandleUnpack(handle, text);
        DwgEntId found = 0;
        dwgHIXFind(dwg, text, &found);
        dwgEntFindByHandle(dwg, text, &found);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startEngineOnce();
    DwgRecord* dwg = indexedDrawing();
    if (!dwg) return 0;
    const std::string path = fuzz::writeInput(data, size, "indexed.hix");
    dwgReopen(dwg);
    if (dwgHIXLoad(dwg, path.c_str()) == DWG_OK) {
        useEntries(dwg);
        dwgHIXSave(dwg, fuzz::outputPath("written-back.hix").c_str());
    }
    dwgHIXFree(dwg);
    dwgClose(dwg);
    return 0;
}
