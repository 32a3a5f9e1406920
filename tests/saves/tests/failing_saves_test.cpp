// Every kind of file that the system writes, saved while one file call after the other fails:
// the first, then the second, and so on until the save no longer meets a failing call. Each
// time the save must either report failure and leave the old file whole, or report success and
// leave the new file whole; it must leave no temporary file and change nothing else in the
// folder. Then once more with the disk full at each write.

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "correlation/record/correlation_record.h"
#include "correlation/sources/resource_file.h"
#include "correlation/sources/world_file.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/entries.h"
#include "modeler/kernel/kxil.h"
#include "platform/system/files.h"
#include "platform/system/key_store.h"
#include "platform/system/paths.h"
#include "tests/damaged/tests/raster_files.h"
#include "tests/damaged/tests/sample_files.h"
#include "tests/saves/tests/file_faults.h"
#include "tests/support/scratch_folder.h"
#include "viewengine/include/tarvos.h"

namespace test {
namespace {

namespace fs = std::filesystem;

/// More calls than any save here makes: a loop that reaches it has lost its way.
constexpr int64_t kMostCalls = 20000;
constexpr char kOldContent[] = "the old file, which a failed save leaves as it is\n";
constexpr int kDxfDecimals = 6;

using Save = std::function<bool(const std::string& path)>;

struct SaveKind {
    const char* name;
    const char* extension;
    Save save;
    /// What lies at the path before the save; kOldContent unless the writer reads it first.
    std::function<std::string()> oldContent = [] { return std::string(kOldContent); };
    /// For a writer whose files differ from save to save (they hold the time): whether the file
    /// at the path reads back whole.
    std::function<bool(const std::string& path)> readsBack = nullptr;
};

using Folder = std::map<std::string, std::string>;

/// The names and contents of the files in a folder.
Folder snapshot(const fs::path& folder) {
    Folder files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = contentOf(entry.path());
    }
    return files;
}

struct FreeDrawing {
    void operator()(DwgRecord* dwg) const { dwgFree(dwg); }
};
using Drawing = std::unique_ptr<DwgRecord, FreeDrawing>;

/// The drawings and files that the saves write, made once by our own writers.
class Sources {
public:
    Sources() {
        dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
        dwgInit();
        dxfInit(platform::joinPath(platform::programFolder(), "dxfgroups.txt").c_str());
        m_databaseDrawing = load(FileKind::kRelease14Dwg, "database.dwg", [](const char* path) {
            return dwgLoad(path, DWG_LOAD_IN_MEMORY);
        });
        m_engineDrawing = load(FileKind::kRelease12Dwg, "engine.dwg", [](const char* path) {
            return dwgLoadR12UsingTarvos(nullptr, path, DWG_LOAD_ALL);
        });
        m_redline = load(FileKind::kRedline, "markup.red", [](const char* path) {
            return dwgLoadR12UsingTarvos(nullptr, path, DWG_LOAD_ALL);
        });
        const std::string onFile =
            m_folder.write("indexed.dwg", sampleFile(FileKind::kRelease12Dwg, m_folder.path()));
        m_indexedDrawing.reset(dwgLoadR12UsingTarvos(nullptr, onFile.c_str(), 0));
        if (m_indexedDrawing) dwgHIXCreate(m_indexedDrawing.get());
        m_image = m_folder.write("source.bmp", sourceBitmap(false));
        m_bitonalImage = m_folder.write("bitonal.bmp", sourceBitmap(true));
        if (kxdbIsModelerAvailable()) {
            kxil::BODY* box = nullptr;
            kxil::api_make_cuboid({1, 2, 3}, {4, 6, 8}, box);
            m_box.reset(box);
        }
    }
    ~Sources() {
        m_databaseDrawing.reset();
        m_engineDrawing.reset();
        m_redline.reset();
        m_indexedDrawing.reset();
        m_box.reset();
        dxfTerm();
        dwgTerm();
    }

    DwgRecord* databaseDrawing() const { return m_databaseDrawing.get(); }
    DwgRecord* engineDrawing() const { return m_engineDrawing.get(); }
    DwgRecord* redline() const { return m_redline.get(); }
    /// With its entities on file, as the comparison of drawings indexes them.
    DwgRecord* indexedDrawing() const { return m_indexedDrawing.get(); }
    const std::string& image() const { return m_image; }
    /// Of one bit a pixel, as CALS files hold.
    const std::string& bitonalImage() const { return m_bitonalImage; }
    /// A solid in the positive octant, as STL files need.
    kxil::BODY* box() const { return m_box.get(); }
    const ScratchFolder& folder() const { return m_folder; }

private:
    template <class Load>
    Drawing load(FileKind kind, const char* name, Load loadPath) const {
        const std::string path = m_folder.write(name, sampleFile(kind, m_folder.path()));
        Drawing dwg(loadPath(path.c_str()));
        if (dwg) dwgSetEEDFilter(dwg.get(), DWG_KEEP_ALL_EED);
        return dwg;
    }

    ScratchFolder m_folder;
    Drawing m_databaseDrawing;
    Drawing m_engineDrawing;
    Drawing m_redline;
    Drawing m_indexedDrawing;
    std::string m_image;
    std::string m_bitonalImage;
    std::unique_ptr<kxil::BODY> m_box;
};

/// The drawings and files that the saves write, made once for every case.
Sources& sources() {
    static Sources made;
    return made;
}

palcorr::CorrelationRecord placement() {
    palcorr::CorrelationRecord record;
    record.kind = 1;
    record.densityX = 2;
    record.width = 30;
    record.height = 20;
    return record;
}

/// The modeler's entry that writes a body as an STL file.
using StlWrite = int(const char* path, int ascii, void* body);
constexpr int kStlEntry = 24;

bool saveStl(kxil::BODY* body, bool ascii, const std::string& path) {
    const auto write = reinterpret_cast<StlWrite*>(kxdbModelerResolve(kStlEntry));
    return write && body && write(path.c_str(), ascii ? 1 : 0, body) == Ozra::eOk;
}

/// A store whose flush failed keeps its changes, and flushes them again when it goes; it is kept
/// aside until the checks of its save are done.
std::vector<std::unique_ptr<platform::KeyStore>> g_storesToFlush;

bool saveSettings(const std::string& path) {
    auto store = std::make_unique<platform::KeyStore>(path);
    store->setText("Software\\Brisca\\Viewer", "LastFolder", "/home/plans");
    store->setNumber("Software\\Brisca\\Viewer", "Zoom", 3);
    const bool saved = !store->flush();
    if (!saved) g_storesToFlush.push_back(std::move(store));
    return saved;
}

std::string oldSettings() {
    const ScratchFolder folder;
    {
        platform::KeyStore store(folder.file("old.ini"));
        store.setText("Software\\Brisca\\Viewer", "LastFolder", "/home/old");
    }
    return contentOf(folder.file("old.ini"));
}

bool readsBackAsDrawing(const std::string& path) {
    const Drawing dwg(dwgLoad(path.c_str(), DWG_LOAD_IN_MEMORY));
    return dwg != nullptr;
}

bool readsBackAsDxf(const std::string& path) {
    if (dxfFileIdentify(path.c_str()) <= 0) return false;
    const std::string templatePath = platform::joinPath(platform::programFolder(), "didedi32.eng");
    const Drawing dwg(dxfLoad(path.c_str(), templatePath.c_str(), DWG_LOAD_ALL));
    return dwg != nullptr;
}

std::vector<SaveKind> saveKinds() {
    std::vector<SaveKind> kinds = {
        {"release-14 drawing", ".dwg",
         [](const std::string& path) {
             return dwg13SaveAs(sources().databaseDrawing(), path.c_str()) == 1;
         },
         [] { return std::string(kOldContent); }, readsBackAsDrawing},
        {"text DXF", ".dxf",
         [](const std::string& path) {
             return dwg13DxfSave(sources().databaseDrawing(), path.c_str(), kDxfDecimals) == DWG_OK;
         },
         [] { return std::string(kOldContent); }, readsBackAsDxf},
        {"binary DXF", ".dxf",
         [](const std::string& path) {
             return dwg13DxfSave(sources().databaseDrawing(), path.c_str(),
                                 DWG13_BINARY_PRECISION) == DWG_OK;
         },
         [] { return std::string(kOldContent); }, readsBackAsDxf},
        {"release-12 drawing from the engine", ".dwg",
         [](const std::string& path) {
             return dwgSave(sources().engineDrawing(), path.c_str()) == DWG_OK;
         }},
        {"redline", ".red",
         [](const std::string& path) {
             return dwgSave(sources().redline(), path.c_str()) == DWG_OK;
         }},
        {"drawing converted by the engine's own DXF writer", ".dxf",
         [](const std::string& path) {
             return dxfSave(sources().engineDrawing(), path.c_str(), 0, kDxfDecimals, 1) == DWG_OK;
         }},
        {"handle index", ".hix",
         [](const std::string& path) {
             return dwgHIXSave(sources().indexedDrawing(), path.c_str()) == DWG_OK;
         }},
        {"settings store", ".ini", saveSettings, oldSettings},
        {"world file", ".tfw",
         [](const std::string& path) { return palcorr::writeWorldFile(path, placement()) == 1; }},
        {"text STL", ".stl",
         [](const std::string& path) { return saveStl(sources().box(), true, path); }},
        {"binary STL", ".stl",
         [](const std::string& path) { return saveStl(sources().box(), false, path); }},
        {"resource file", ".res",
         [](const std::string& path) {
             return palcorr::writeResourceFile(path, placement()) == 1;
         }},
    };
    for (const char* format :
         {kBmpFormat, kTiffFormat, kJpegFormat, kPngFormat, kTgaFormat, kPcxFormat, kCalsFormat}) {
        const bool isBitonal = std::string_view(format) == kCalsFormat;
        kinds.push_back({format, ".image", [isBitonal, format](const std::string& path) {
                             const Sources& made = sources();
                             const std::string& source =
                                 isBitonal ? made.bitonalImage() : made.image();
                             return writeRaster(source, format, path);
                         }});
    }
    return kinds;
}

const std::vector<SaveKind>& kinds() {
    static const std::vector<SaveKind> all = saveKinds();
    return all;
}

class FailingSaves : public testing::TestWithParam<size_t> {
protected:
    static const SaveKind& kind() { return kinds()[GetParam()]; }

    /// The file that a save without faults writes.
    std::string referenceOf(const SaveKind& kind) const {
        const ScratchFolder folder;
        const std::string path = folder.file(std::string("reference") + kind.extension);
        std::ofstream(path, std::ios::binary) << kind.oldContent();
        EXPECT_TRUE(kind.save(path)) << kind.name;
        g_storesToFlush.clear();
        return contentOf(path);
    }

    /// Saves with each call in turn failing, until a save meets no failing call.
    void failEachCall(const SaveKind& kind, int error, CountedCalls counted) const {
        const std::string reference = referenceOf(kind);
        const bool isSameEachTime = reference == referenceOf(kind);
        const std::string old = kind.oldContent();
        ASSERT_NE(reference, old) << kind.name;
        const ScratchFolder folder;
        const std::string path = folder.file(std::string("target") + kind.extension);
        std::ofstream(folder.file("neighbour.txt")) << "a file beside it\n";
        for (int64_t nth = 1; nth < kMostCalls; ++nth) {
            ASSERT_FALSE(platform::replaceFile(path, std::string_view(old)));
            const Folder before = snapshot(folder.path());
            bool isSaved = false;
            bool hasFired = false;
            {
                const FileFault fault(nth, error, counted);
                isSaved = kind.save(path);
                hasFired = fault.hasFired();
            }
            Folder after = snapshot(folder.path());
            const std::string written = after[fs::path(path).filename().string()];
            const std::string expected = isSaved ? reference : old;
            const std::string where = std::string(kind.name) + ", call " + std::to_string(nth);
            if (isSameEachTime || !isSaved) {
                EXPECT_EQ(written, expected) << where << (isSaved ? " saved" : " failed");
            } else {
                ASSERT_TRUE(kind.readsBack) << kind.name << " writes other bytes each time";
                EXPECT_TRUE(kind.readsBack(path)) << where << " saved a file that is not whole";
            }
            after[fs::path(path).filename().string()] = old;
            EXPECT_EQ(after, before) << where << ": a file was left or changed";
            g_storesToFlush.clear();
            if (!hasFired) {
                EXPECT_TRUE(isSaved) << where << ": no call failed";
                EXPECT_GT(nth, 1) << kind.name << ": the save made no file call that was seen";
                return;
            }
            if (HasFailure()) return;
        }
        FAIL() << kind.name << " made more than " << kMostCalls << " file calls";
    }
};

TEST_P(FailingSaves, EachFailingCallLeavesTheOldFileOrTheNew) {
    failEachCall(kind(), EIO, CountedCalls::kEvery);
}

TEST_P(FailingSaves, AFullDiskLeavesTheOldFile) {
    failEachCall(kind(), ENOSPC, CountedCalls::kWrites);
}

std::string testNameOf(const testing::TestParamInfo<size_t>& info) {
    std::string name;
    for (const char character : std::string_view(kinds()[info.param].name)) {
        if (std::isalnum(static_cast<unsigned char>(character))) name += character;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailingSaves, testing::Range(size_t{0}, kinds().size()),
                         testNameOf);

}  // namespace
}  // namespace test
