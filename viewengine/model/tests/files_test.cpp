#include <unistd.h>

#include "viewengine/model/files/crc16.h"
#include "viewengine/model/tests/test_drawing.h"

using namespace tarvos;
using namespace test;
using testing::ElementsAre;

namespace {

constexpr int kXrefFlags = int{DWG_BLOCK_XREF} | DWG_SYMBOL_USED;

/// The file of a drawing with a block, two lines and an insert.
std::string sampleFile(const ScratchFolder& folder) {
    const Drawing dwg = newDrawing();
    const int block = addBlock(dwg, "DOOR", {line({}, kXAxis)});
    add(dwg, line({}, kYAxis));
    add(dwg, line({}, kZAxis));
    add(dwg, insertOf(block));
    addPolyline(dwg, {}, {vertex(0, 0, 1), vertex(1, 1)});
    dwgSave(dwg.get(), folder.file("sample.dwg").c_str());
    return contentOf(folder.file("sample.dwg"));
}

/// Saves a drawing, without text styles to bind fonts to, that refers to one other.
void saveReferring(const std::string& path, const char* xrefPath) {
    const Drawing dwg = loadDrawing(dataFile("didedi32.eng"));
    addBlock(dwg, "OTHER", {}, kXrefFlags, xrefPath);
    dwgSave(dwg.get(), path.c_str());
}

}  // namespace

TEST(Files, TagsAreIdentified) {
    const ScratchFolder folder;
    const struct {
        const char* tag;
        int fileClass, version;
    } cases[] = {{"KX1002", 1, 5},
                 {"KX1006", 1, 10},
                 {"KX1009", 1, 12},
                 {"KX1010", 1, 13},
                 {"KX1012", 13, 13},
                 {"KX1014", 13, 14},
                 {"KX1015", 13, DWG_ERR_VERSION},
                 {"KX10A9", 0, DWG_ERR_VERSION},
                 {"KX1", 0, DWG_ERR_VERSION}};
    for (const auto& [tag, fileClass, version] : cases) {
        const std::string path = folder.write("file", tag);
        EXPECT_EQ(dwgFileIdentify(path.c_str()), fileClass) << tag;
        EXPECT_EQ(dwgFileVersion(path.c_str()), version) << tag;
    }
    EXPECT_EQ(dwgFileIdentify(folder.file("none").c_str()), -1);
}

TEST(Files, ALoadedFileIsSavedAgainByteForByte) {
    EXPECT_EQ(crc16(3, platform::asBytes("abc").data()), 0x6B39);
    const ScratchFolder folder;
    const std::string original = sampleFile(folder);
    EXPECT_EQ(dwgSave(loadDrawing(folder.file("sample.dwg")).get(), nullptr), DWG_OK);
    EXPECT_EQ(contentOf(folder.file("sample.dwg")), original);

    EXPECT_EQ(dwgSave(loadDrawing(folder.file("sample.dwg"), 0).get(), nullptr),
              DWG_ERR_NOT_IN_MEMORY);
    EXPECT_EQ(dwgSave(newDrawing().get(), folder.file("no/folder").c_str()), DWG_ERR_OPEN);
}

TEST(Files, BlocksKeepTheirOwnContentAndAnonymousOnesAreNumbered) {
    const ScratchFolder folder;
    const Drawing dwg = newDrawing();
    DwgBlock undefined;
    dwgBlockReset(&undefined);
    dwgBlockSetup(&undefined, "EMPTY", nullptr, nullptr, DWG_KEEP, DWG_KEEP, DWG_KEEP);
    dwgBlockAdd(dwg.get(), &undefined, nullptr);
    addBlock(dwg, "*U7", {line({}, kXAxis)}, DWG_BLOCK_ANONYMOUS);
    dwgSave(dwg.get(), folder.file("a.dwg").c_str());

    const Drawing loaded = loadDrawing(folder.file("a.dwg"), 0);
    EXPECT_THAT(typesIn(loaded, 0), ElementsAre(DWG_ENT_BLOCK, DWG_ENT_ENDBLK));
    int index = -1;
    dwgBlockFind(loaded.get(), "*U1", &index);
    EXPECT_THAT(typesIn(loaded, index), ElementsAre(DWG_ENT_BLOCK, DWG_ENT_LINE, DWG_ENT_ENDBLK));
}

TEST(Files, JumpsAreFollowedAndDamagedSectionsRefused) {
    const ScratchFolder folder;
    const std::string sound = sampleFile(folder);
    const uint32_t first = HeaderImage::kSize;
    const uint32_t second =
        first + DwgEntElementHeader::at(platform::asBytes(sound).data() + first).size;
    const auto loadWith = [&](uint32_t offset, const DwgEntElementHeader& head) {
        std::string file = sound;
        head.storeAt(reinterpret_cast<uint8_t*>(&file[offset]));
        return loadDrawing(folder.write("changed.dwg", file), 0);
    };
    EXPECT_EQ(typesIn(loadWith(first, DwgEntElementHeader::jumpTo(second))).size(), 6u);

    for (const auto& head :
         {DwgEntElementHeader::jumpTo(first), DwgEntElementHeader::jumpTo(second),
          DwgEntElementHeader{DWG_ENT_LINE, 0, 0, 0, 0},
          DwgEntElementHeader{DWG_ENT_LINE, 0, 900, 0, 0}}) {
        EXPECT_FALSE(loadWith(second, head));
        EXPECT_EQ(dwgGetErrno(), DWG_ERR_FORMAT);
    }
    EXPECT_FALSE(loadDrawing(folder.write("short.dwg", sound.substr(0, second))));
    EXPECT_EQ(dwgGetErrno(), DWG_ERR_READ);
}

TEST(Files, NoDamagedByteCrashesOrHangs) {
    const ScratchFolder folder;
    const std::string sound = sampleFile(folder);
    for (std::size_t offset = 0; offset < sound.size(); ++offset) {
        std::string file = sound;
        file[offset] = offset % 3 == 0 ? '\x12' : '\xff';
        const Drawing dwg =
            loadDrawing(folder.write("damaged.dwg", file), offset % 2 == 0 ? 0 : int{DWG_LOAD_ALL});
        if (!dwg) continue;
        typesIn(dwg);
        dwgDrawingExtentsAll(dwg.get());
    }
}

TEST(Files, TheHandleIndexIsKeptBesideTheDrawing) {
    const ScratchFolder folder;
    sampleFile(folder);
    const Drawing dwg = loadDrawing(folder.file("sample.dwg"), 0);
    EXPECT_EQ(dwgHIXOutOfDate(dwg.get(), nullptr), 1);
    ASSERT_EQ(dwgHIXCreate(dwg.get()), DWG_OK);
    ASSERT_EQ(dwgHIXSave(dwg.get(), nullptr), DWG_OK);
    EXPECT_EQ(contentOf(folder.file("sample.hix")).size(), 7u * 12);
    EXPECT_EQ(dwgHIXOutOfDate(dwg.get(), nullptr), 0);

    dwgHIXFree(dwg.get());
    ASSERT_EQ(dwgHIXLoad(dwg.get(), nullptr), DWG_OK);
    DwgEntId id = 0;
    dwgHIXFind(dwg.get(), "4", &id);
    EXPECT_EQ(id, DwgEntId{HeaderImage::kSize});

    const Drawing inMemory = loadDrawing(folder.file("sample.dwg"));
    dwgHIXCreate(inMemory.get());
    dwgHIXFind(inMemory.get(), "5", &id);
    for (const int count : {6, 7}) {
        dwgEntDelete(inMemory.get(), DWG_ENTITY_SECTION, id);
        EXPECT_EQ(dwgHIXCount(inMemory.get()), count);
    }
}

TEST(Xrefs, ARingIsFollowedOnceRound) {
    const ScratchFolder folder;
    saveReferring(folder.file("a.dwg"), "C:\\ELSEWHERE\\B");
    saveReferring(folder.file("b.dwg"), "a.dwg");
    const Drawing dwg = loadDrawing(folder.file("a.dwg"));
    EXPECT_EQ(dwgXrefsLoad(nullptr, dwg.get(), nullptr, nullptr), DWG_OK);

    int index = -1;
    ASSERT_EQ(dwgXrefFind(dwg.get(), "other", &index), DWG_OK);
    char found[DWG_MAX_PATH];
    DwgRecord* other = nullptr;
    dwgXrefGetAll(dwg.get(), index, nullptr, found, nullptr, nullptr, &other);
    EXPECT_EQ(found, folder.file("b.dwg"));
    EXPECT_EQ(dwgXrefCount(other), 0);
    EXPECT_EQ(dwgReopen(other), DWG_OK);
}

TEST(Xrefs, TheHandlerDecidesOnAMissingFile) {
    const ScratchFolder folder;
    saveReferring(folder.file("a.dwg"), "missing");
    static std::string substitute;
    substitute = folder.write("broken.dwg", "no drawing");
    const struct {
        FileMissingHandler handler;
        int status, slots;
    } cases[] = {
        {[](char*, char**) -> int { return FILE_MISSING_SKIP; }, DWG_OK, 0},
        {[](char*, char**) -> int { return FILE_MISSING_STOP; }, DWG_STOPPED, 0},
        {[](char* name, char**) -> int {
             copyText(name, DWG_MAX_PATH, substitute);
             return FILE_MISSING_RETRY;
         },
         DWG_ERR_FORMAT, 1},
    };
    for (const auto& [handler, status, slots] : cases) {
        const Drawing dwg = loadDrawing(folder.file("a.dwg"));
        EXPECT_EQ(dwgXrefsLoad(nullptr, dwg.get(), "", handler), status);
        EXPECT_EQ(dwgXrefCount(dwg.get()), slots);
    }
}

TEST(Paths, AreSearchedInAnyCaseAndRecombinedByPart) {
    const ScratchFolder folder;
    const std::string plan = folder.write("B/Plan.dwg", "");
    const std::string list = folder.file("A") + " ;" + folder.file("B") + " ";
    char name[DWG_MAX_PATH] = "plan.eng";
    EXPECT_EQ(close(dwgOpenFileOnPath(nullptr, list.c_str(), name, ".DWG", DWG_OPEN_READ)), 0);
    EXPECT_EQ(name, plan);

    EXPECT_STREQ(dwgPathParts("c:\\a.b\\File.ext", DWG_PATH_NAME | DWG_PATH_EXTENSION), "File.ext");
    copyText(name, sizeof name, "file");
    dwgPathComplete(name, "c:\\a.b\\x.dwg");
    dwgPathOverride(name, "d:");
    EXPECT_STREQ(name, "d:\\a.b\\file.dwg");
}
