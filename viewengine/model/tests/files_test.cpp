/*
 * Tests how drawing files are identified, loaded, saved and found, down to single bytes where the
 * layout matters. Input comes mainly from two sources: sampleFile has the library build and save a
 * drawing, while HandFile places values at fixed offsets without the library's writer, so a
 * mistake shared by reader and writer still shows. Results are checked by loading them again or by
 * reading the raw bytes with storedAt, hex and crc16. Tests work in a ScratchFolder when they
 * write files. Figures such as 7 entities or offset 1743 tie the tests to these helpers, so change
 * them together.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>

#include "platform/system/paths.h"
#include "tests/support/web_server.h"
#include "viewengine/include/paths.h"
#include "viewengine/model/files/crc16.h"
#include "viewengine/model/tests/test_drawing.h"

using namespace tarvos;
using namespace test;
using testing::ElementsAre;

namespace {

constexpr int kXrefFlags = int{DWG_BLOCK_XREF} | DWG_SYMBOL_USED;

/// The file of a drawing with a block, two lines and an insert.
std::string sampleFile(const ScratchFolder& folder) {
    // Yields seven entities outside the block: two lines, an insert, a polyline, its two vertices
    // and the closing seqend. Tests that expect 7 types or 7 index entries rely on this. The file
    // also stays in the folder as sample.dwg, and several tests load it again by that name.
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
    // Class and version are separate answers: KX1015 still belongs to class 13 although its
    // version is refused, while the unknown KX10A9 and the cut-off KX1 get class 0.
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
    // A missing file answers -1, which keeps it apart from the 0 of a file whose tag is not
    // recognised.
    EXPECT_EQ(dwgFileIdentify(folder.file("none").c_str()), -1);
}

TEST(Files, ALoadedFileIsSavedAgainByteForByte) {
    EXPECT_EQ(crc16(3, platform::asBytes("abc").data()), 0x6B39);
    const ScratchFolder folder;
    const std::string original = sampleFile(folder);
    // A null path saves to the file the drawing was loaded from, so the comparison below reads
    // that same file again.
    EXPECT_EQ(dwgSave(loadDrawing(folder.file("sample.dwg")).get(), nullptr), DWG_OK);
    EXPECT_EQ(contentOf(folder.file("sample.dwg")), original);

    // With load flags of 0 the entities stay in the file rather than in memory, and such a drawing
    // cannot be saved.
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
    // A block added without content still reads back with its BLOCK and ENDBLK elements, as index
    // 0 shows below.
    dwgBlockAdd(dwg.get(), &undefined, nullptr);
    addBlock(dwg, "*U7", {line({}, kXAxis)}, DWG_BLOCK_ANONYMOUS);
    dwgSave(dwg.get(), folder.file("a.dwg").c_str());

    const Drawing loaded = loadDrawing(folder.file("a.dwg"), 0);
    EXPECT_THAT(typesIn(loaded, 0), ElementsAre(DWG_ENT_BLOCK, DWG_ENT_ENDBLK));
    int index = -1;
    // The number in an anonymous name is not kept: the block added as *U7 is second in the table,
    // index 1, and so is found as *U1 after loading.
    dwgBlockFind(loaded.get(), "*U1", &index);
    EXPECT_THAT(typesIn(loaded, index), ElementsAre(DWG_ENT_BLOCK, DWG_ENT_LINE, DWG_ENT_ENDBLK));
}

TEST(Files, JumpsAreFollowedAndDamagedSectionsRefused) {
    const ScratchFolder folder;
    const std::string sound = sampleFile(folder);
    const uint32_t first = HeaderImage::kSize;
    // The second element starts where the first ends, so its offset comes from the size stored in
    // the first element's header.
    const uint32_t second =
        first + DwgEntElementHeader::at(platform::asBytes(sound).data() + first).size;
    // Overwrites one element header in a fresh copy of the good file and loads the result, so no
    // change carries over to the next case.
    const auto loadWith = [&](uint32_t offset, const DwgEntElementHeader& head) {
        std::string file = sound;
        head.storeAt(reinterpret_cast<uint8_t*>(&file[offset]));
        return loadDrawing(folder.write("changed.dwg", file), 0);
    };
    // Replacing the first header by a jump to the second element hides the first entity, which
    // leaves 6 of the 7.
    EXPECT_EQ(typesIn(loadWith(first, DwgEntElementHeader::jumpTo(second))).size(), 6u);

    // The four headers go where the second element starts. The first two jump back to the first
    // element or to themselves and would loop for ever if followed; a size of 0 would never move
    // the reader on, and 900 bytes is far more than a line takes.
    for (const auto& head :
         {DwgEntElementHeader::jumpTo(first), DwgEntElementHeader::jumpTo(second),
          DwgEntElementHeader{DWG_ENT_LINE, 0, 0, 0, 0},
          DwgEntElementHeader{DWG_ENT_LINE, 0, 900, 0, 0}}) {
        EXPECT_FALSE(loadWith(second, head));
        EXPECT_EQ(dwgGetErrno(), DWG_ERR_FORMAT);
    }
    // Cutting the file at the second element leaves the header's offsets pointing past its end,
    // which is a read error and not a format error.
    EXPECT_FALSE(loadDrawing(folder.write("short.dwg", sound.substr(0, second))));
    EXPECT_EQ(dwgGetErrno(), DWG_ERR_READ);
}

TEST(Files, NoDamagedByteCrashesOrHangs) {
    const ScratchFolder folder;
    const std::string sound = sampleFile(folder);
    for (std::size_t offset = 0; offset < sound.size(); ++offset) {
        std::string file = sound;
        // The two remainders mix the byte written with the way of loading: offset 0 gets 0x12 with
        // flags 0, offset 1 gets 0xff with everything loaded, offset 3 gets 0x12 with everything
        // loaded.
        file[offset] = offset % 3 == 0 ? '\x12' : '\xff';
        const Drawing dwg =
            loadDrawing(folder.write("damaged.dwg", file), offset % 2 == 0 ? 0 : int{DWG_LOAD_ALL});
        // Refusing a damaged file is a valid outcome. There are no expectations here: the test
        // passes if loading, walking the entities and computing extents all come back.
        if (!dwg) continue;
        typesIn(dwg);
        dwgDrawingExtentsAll(dwg.get());
    }
    // Tries every shorter length from the empty file up to one byte less than the whole.
    for (std::size_t size = 0; size < sound.size(); ++size) {
        const Drawing dwg = loadDrawing(folder.write("short.dwg", sound.substr(0, size)));
        if (dwg) typesIn(dwg);
    }
}

TEST(Files, TheHandleIndexIsKeptBesideTheDrawing) {
    const ScratchFolder folder;
    sampleFile(folder);
    const Drawing dwg = loadDrawing(folder.file("sample.dwg"), 0);
    // No index file exists yet, and that counts as out of date.
    EXPECT_EQ(dwgHIXOutOfDate(dwg.get(), nullptr), 1);
    ASSERT_EQ(dwgHIXCreate(dwg.get()), DWG_OK);
    ASSERT_EQ(dwgHIXSave(dwg.get(), nullptr), DWG_OK);
    // The index takes the drawing's name with the extension .hix and holds 12 bytes for each of
    // the 7 entities, 84 in all. Elements inside the block are not in it.
    EXPECT_EQ(contentOf(folder.file("sample.hix")).size(), 7u * 12);
    EXPECT_EQ(dwgHIXOutOfDate(dwg.get(), nullptr), 0);

    // Dropping the index in memory makes sure that the search below uses what was read from the
    // file.
    dwgHIXFree(dwg.get());
    ASSERT_EQ(dwgHIXLoad(dwg.get(), nullptr), DWG_OK);
    DwgEntId id = 0;
    dwgHIXFind(dwg.get(), "4", &id);
    // Handle 4 belongs to the first entity, whose id here equals its offset in the file, directly
    // after the header.
    EXPECT_EQ(id, DwgEntId{HeaderImage::kSize});

    const Drawing inMemory = loadDrawing(folder.file("sample.dwg"));
    dwgHIXCreate(inMemory.get());
    dwgHIXFind(inMemory.get(), "5", &id);
    // Deleting is a toggle: the first call takes the entity out of the index and leaves 6, the
    // second call with the same id brings it back to 7.
    for (const int count : {6, 7}) {
        dwgEntDelete(inMemory.get(), DWG_ENTITY_SECTION, id);
        EXPECT_EQ(dwgHIXCount(inMemory.get()), count);
    }
}

TEST(Xrefs, ARingIsFollowedOnceRound) {
    const ScratchFolder folder;
    // The stored folder does not exist and the name has no extension. The file is still found as
    // b.dwg beside the referring drawing, whatever the case of the letters.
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
    // The reference from b.dwg back to a.dwg is not loaded again, and this is what ends the ring.
    EXPECT_EQ(dwgXrefCount(other), 0);
    EXPECT_EQ(dwgReopen(other), DWG_OK);
}

TEST(Xrefs, TheHandlerDecidesOnAMissingFile) {
    const ScratchFolder folder;
    saveReferring(folder.file("a.dwg"), "missing");
    // Lambdas must capture nothing to convert to a plain function pointer, so the replacement path
    // is static, which a lambda can use without a capture.
    static std::string substitute;
    substitute = folder.write("broken.dwg", "no drawing");
    const struct {
        FileMissingHandler handler;
        int status, slots;
    } cases[] = {
        {[](char*, char**) -> int { return FILE_MISSING_SKIP; }, DWG_OK, 0},
        {[](char*, char**) -> int { return FILE_MISSING_STOP; }, DWG_STOPPED, 0},
        {[](char* name, char**) -> int {
             // The handler answers by overwriting the name in place, in a buffer taken to hold
             // DWG_MAX_PATH characters. The retry then finds a file that is no drawing, so the
             // status is a format error and the reference keeps a slot.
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
    // The first folder does not exist and blanks surround the separator and end the list, so the
    // search has to trim each entry and go on after a failure.
    const std::string list = folder.file("A") + " ;" + folder.file("B") + " ";
    char name[DWG_MAX_PATH] = "plan.eng";
    // The given extension replaces .eng, and name is rewritten with the path as it is spelt on
    // disk. Passing the result to close checks the descriptor as well as releasing it, since close
    // fails on -1.
    EXPECT_EQ(close(dwgOpenFileOnPath(nullptr, list.c_str(), name, ".DWG", DWG_OPEN_READ)), 0);
    EXPECT_EQ(name, plan);

    // The dot in the folder a.b must not be taken for the start of the extension.
    EXPECT_STREQ(dwgPathParts("c:\\a.b\\File.ext", DWG_PATH_NAME | DWG_PATH_EXTENSION), "File.ext");
    copyText(name, sizeof name, "file");
    dwgPathComplete(name, "c:\\a.b\\x.dwg");
    dwgPathOverride(name, "d:");
    EXPECT_STREQ(name, "d:\\a.b\\file.dwg");
}

namespace {

/// A release 12 file laid out field by field.
class HandFile {
public:
    static constexpr uint32_t kHeaderSize = 1743;

    // Starts as a header full of zeros with a version tag, so a field that is not put reads as
    // zero.
    HandFile() : m_bytes(kHeaderSize, '\0') { text(0, "KX1009"); }

    // The type of the value sets how many bytes are written, low byte first, so calls spell out
    // types such as uint8_t{15}. The file grows when the value passes its end, and any gap is
    // filled with zeros.
    template <class T>
    void put(std::size_t offset, T value) {
        if (m_bytes.size() < offset + sizeof value) m_bytes.resize(offset + sizeof value);
        platform::storeLittle(reinterpret_cast<uint8_t*>(&m_bytes[offset]), value);
    }

    // Writes no terminator. A name ends properly because the bytes after it are still zero.
    void text(std::size_t offset, std::string_view text) {
        if (m_bytes.size() < offset + text.size()) m_bytes.resize(offset + text.size());
        std::ranges::copy(text, m_bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    }

    /// Appends `count` zero entries for the table whose descriptor is at `descriptor`, and
    /// answers where they start.
    uint32_t table(std::size_t descriptor, uint16_t entrySize, uint32_t count) {
        // The start is taken before the descriptor is written, so the descriptor must lie in bytes
        // that already exist. Otherwise put would grow the file over the place meant for the
        // entries. Tables lie in the file in the order of the calls.
        const auto start = static_cast<uint32_t>(m_bytes.size());
        put(descriptor, entrySize);
        put(descriptor + 2, count);
        put(descriptor + 6, start);
        m_bytes.resize(start + entrySize * count);
        return start;
    }

    uint32_t size() const { return static_cast<uint32_t>(m_bytes.size()); }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Header offsets of the table descriptors, not of the tables. A descriptor is 10 bytes: entry size
// in 2, count in 4 and start in 4.
constexpr std::size_t kBlocks = 44, kLayers = 54, kLtypes = 74, kVports = 1280;

// The type cannot be deduced and must be named by the caller. Nothing checks the offset, so tests
// first assert the file's size or otherwise know that the field lies inside it.
template <class T>
T storedAt(const std::string& file, std::size_t offset) {
    return platform::loadLittle<T>(reinterpret_cast<const uint8_t*>(file.data() + offset));
}

std::string hex(const std::string& file, std::size_t offset, std::size_t size) {
    std::string digits;
    for (const char byte : file.substr(offset, size)) {
        constexpr char kDigits[] = "0123456789abcdef";
        // The cast comes first because char may be signed: 0xd6 would turn negative and give an
        // index outside the digits. As an unsigned byte it gives "d" and then "6".
        digits += kDigits[static_cast<uint8_t>(byte) >> 4];
        digits += kDigits[static_cast<uint8_t>(byte) & 0xF];
    }
    return digits;
}

/// Four blocks, three layers, a line type of 15 dashes and three viewport configurations,
/// with an empty entity section and no paper-space viewports.
HandFile handFile() {
    HandFile file;
    constexpr uint32_t kEntityStart = HandFile::kHeaderSize;
    // Start and end of the entity section are equal, which makes it empty.
    file.put(20, kEntityStart);
    file.put(24, kEntityStart);
    file.put(306, 0.0);  // LTSCALE

    const uint32_t blocks = file.table(kBlocks, 45, 4);
    const struct {
        uint8_t flags;
        // Two entries are plain anonymous blocks, one is a named block and one is anonymous with
        // the erased bit 0x80, so that numbering can be checked around an erased entry.
        const char* name;
    } blockEntries[] = {{1, "*U"}, {0, "DOOR"}, {0x81, "*U"}, {1, "*U"}};
    for (uint32_t i = 0; i < 4; ++i) {
        file.put(blocks + 45 * i, blockEntries[i].flags);
        file.text(blocks + 45 * i + 1, blockEntries[i].name);
        // All four entries store the same value, so they share the single element written at the
        // start of the block section below.
        file.put(blocks + 45 * i + 35, uint32_t{0x40000000});
    }

    const uint32_t layers = file.table(kLayers, 41, 3);
    for (uint32_t i = 0; i < 3; ++i) {
        file.put(layers + 41 * i, uint8_t(i == 1 ? 0 : 1));
        file.text(layers + 41 * i + 1, std::string("L") + char('0' + i));
        // The index is unsigned, so the subtraction wraps and the cast brings it back into range:
        // for i = 1 the stored colour is -4.
        file.put(layers + 41 * i + 35, int16_t(-3 - i));
        file.put(layers + 41 * i + 37, int16_t(i));
    }

    const uint32_t ltype = file.table(kLtypes, 191, 1);
    file.text(ltype + 1, "DASHED");
    file.put(ltype + 83, uint8_t{'A'});
    // Claims 15 dashes although the entry has room for 12: they start at byte 93 and take 96
    // bytes, up to 189 of 191. The reader has to limit the count to 12, and the last dash is 0.25
    // * 12 = 3.0.
    file.put(ltype + 84, uint8_t{15});
    file.put(ltype + 85, 3.0);
    for (uint32_t i = 0; i < 12; ++i) file.put(ltype + 93 + 8 * i, 0.25 * (i + 1));

    const uint32_t vports = file.table(kVports, 253, 3);
    for (uint32_t i = 0; i < 3; ++i) {
        // The middle entry is marked erased and must vanish on loading, so V2 moves from index 2
        // to index 1.
        file.put(vports + 253 * i, uint8_t(i == 1 ? 0x80 : 0));
        file.text(vports + 253 * i + 1, std::string("V") + char('0' + i));
        file.put(vports + 253 * i + 123, 2.0);  // height
        file.put(vports + 253 * i + 147, 1.5);  // aspect
    }

    // Every block starts with an erased element, so all are empty.
    const uint32_t blockStart = file.size();
    file.put(28, blockStart);
    file.put(blockStart, uint8_t{0x81});
    file.put(blockStart + 2, uint16_t{8});
    // Writing the last byte stretches the file to the 8 bytes that the element's size field
    // announces.
    file.put(blockStart + 7, uint8_t{0});
    // The trailer is 154 bytes: 138 zeros and a recognisable 16-byte ending, by which the test
    // sees that a save keeps the ending it loaded.
    file.text(file.size(), std::string(154 - 16, '\0') + "0123456789abcdef");
    return file;
}

}  // namespace

TEST(Files, AFileLaidOutByHandIsReadAndWrittenAsItsLayoutSays) {
    const ScratchFolder folder;
    // The temporary HandFile lives until the end of this whole statement, so the reference
    // returned by bytes() is still valid while the file is written.
    const Drawing dwg = loadDrawing(folder.write("hand.dwg", handFile().bytes()));
    ASSERT_TRUE(dwg) << dwgGetErrno();

    double ltscale = 0;
    dwgGetHeaderVar(dwg.get(), "LTSCALE", &ltscale);
    // The file stores a scale of 0, which is read as 1.
    EXPECT_EQ(ltscale, 1.0);

    std::vector<std::string> blockNames;
    for (int i = 0; i < dwgBlockCount(dwg.get()); ++i) {
        DwgBlock block{};
        dwgBlockGet(dwg.get(), i, &block);
        blockNames.emplace_back(block.name);
    }
    // The numbers fit a count of the blocks before each one, leaving out erased blocks. The erased
    // third entry has two before it and becomes *U2, and as it is not counted itself, the fourth
    // becomes *U2 too.
    EXPECT_THAT(blockNames, ElementsAre("*U0", "DOOR", "*U2", "*U2"));
    // Each block starts with an erased element, and so is empty.
    EXPECT_THAT(typesIn(dwg, 1), testing::IsEmpty());

    ASSERT_EQ(dwgLayerCount(dwg.get()), 3);
    DwgLayer layer{};
    dwgLayerGet(dwg.get(), 1, &layer);
    // The stored flags of this layer were 0, so the used bit is set on loading.
    EXPECT_EQ(layer.flags, DWG_SYMBOL_USED);
    EXPECT_EQ(layer.colour, -4);
    // The file has a single line type, index 0, yet the layer's reference to index 1 is passed on
    // as it stands.
    EXPECT_EQ(layer.linetype, 1);

    DwgLtype ltype{};
    dwgLtypeGet(dwg.get(), 0, &ltype);
    EXPECT_EQ(ltype.dashCount, 12);
    EXPECT_EQ(ltype.dashes[11], 3.0);

    ASSERT_EQ(dwgVPortCount(dwg.get()), 2);
    DwgVPort vport{};
    dwgVPortGet(dwg.get(), 1, &vport);
    EXPECT_STREQ(vport.name, "V2");
    // The width is not stored; it is height times aspect, 2.0 * 1.5.
    EXPECT_EQ(vport.view.width, 3.0);

    // The file holds no paper-space viewport, so the loader supplies one for the sheet, and there
    // is no entity that it could name.
    ASSERT_EQ(dwgPSpaceVPortCount(dwg.get()), 1);
    DwgEntId sheet = 0;
    dwgPSpaceVPortGetEntid(dwg.get(), 0, &sheet);
    EXPECT_EQ(sheet, DWG_UNKNOWN_ENTITY);

    // Written again, every part lies where the layout puts it.
    ASSERT_EQ(dwgSave(dwg.get(), folder.file("again.dwg").c_str()), DWG_OK);
    const std::string out = contentOf(folder.file("again.dwg"));
    ASSERT_GT(out.size(), 1743u + 154);
    EXPECT_EQ(out.substr(0, 6), "KX1009");
    // The checksum covers the bytes before it. Its 2 bytes and a 16-byte sentinel complete the
    // header: 1725 + 2 + 16 = 1743.
    EXPECT_EQ(storedAt<uint16_t>(out, 1725),
              crc16(1725, reinterpret_cast<const uint8_t*>(out.data())));
    EXPECT_EQ(storedAt<int32_t>(out, 20), 1743);
    EXPECT_EQ(storedAt<int32_t>(out, 24), 1743);
    EXPECT_EQ(storedAt<int32_t>(out, 32), 0x4FFFFFFF);
    EXPECT_EQ(hex(out, 1743, 32),
              "3b9197ab0791cccf9cc13e7ad5236bfedbefb3f0c73e6da6c9b6245c4c6f32cb");

    // Neighbouring sections are separated by 32 bytes, so the first table starts at 1775 and the
    // next at 1775 + 4 * 45 + 32 = 1987.
    const uint32_t blocks = 1743 + 32;
    EXPECT_EQ(storedAt<uint16_t>(out, kBlocks), 45);
    // The erased block is still written, so later blocks keep their indices, unlike the erased
    // viewport configuration further down.
    EXPECT_EQ(storedAt<uint32_t>(out, kBlocks + 2), 4u);
    EXPECT_EQ(storedAt<uint32_t>(out, kBlocks + 6), blocks);
    // The number given on loading is not written: *U0 goes out as plain *U. The explicit length
    // keeps the terminating zero in the comparison.
    EXPECT_EQ(out.substr(blocks, 4), std::string("\x01*U\0", 4));
    EXPECT_EQ(storedAt<uint16_t>(out, blocks + 33), 0);
    EXPECT_EQ(storedAt<uint32_t>(out, blocks + 35), 0x40000000u);
    EXPECT_EQ(storedAt<uint16_t>(out, blocks + 43),
              crc16(43, reinterpret_cast<const uint8_t*>(out.data() + blocks)));
    EXPECT_EQ(hex(out, blocks + 4 * 45, 32),
              "24104c0f38c192593649dba3b390cd340ec4646fbb1dd38b0049c2ef18ea6ffb");

    const uint32_t layers = blocks + 4 * 45 + 32;
    EXPECT_EQ(storedAt<uint32_t>(out, kLayers + 6), layers);
    EXPECT_EQ(storedAt<uint8_t>(out, layers + 41), DWG_SYMBOL_USED);
    EXPECT_EQ(storedAt<uint16_t>(out, layers + 41 + 33), 0xFFFF);
    EXPECT_EQ(storedAt<int16_t>(out, layers + 41 + 35), -4);
    EXPECT_EQ(storedAt<int16_t>(out, layers + 41 + 37), 1);

    // The viewport configurations that were erased are left out.
    EXPECT_EQ(storedAt<uint32_t>(out, kVports + 2), 2u);

    const std::size_t trailer = out.size() - 154;
    const auto extra = storedAt<uint32_t>(out, 36);
    // The section at this offset is empty, so its 32 bytes of sentinels run straight into the
    // trailer.
    EXPECT_EQ(extra + 32, trailer);
    EXPECT_EQ(hex(out, trailer - 32, 32),
              "2a062c44f556965932e37838117fb4e8298dd149a9731fea99de32f94d0ae019");
    EXPECT_EQ(storedAt<uint16_t>(out, trailer), 16);
    EXPECT_EQ(storedAt<uint16_t>(out, trailer + 2), 138);
    EXPECT_EQ(storedAt<int32_t>(out, trailer + 4), 1743);
    EXPECT_EQ(storedAt<int32_t>(out, trailer + 12), storedAt<int32_t>(out, 28));
    EXPECT_EQ(storedAt<uint32_t>(out, trailer + 16), extra);
    EXPECT_EQ(out.substr(trailer + 20, 10), std::string(10, '\0'));
    // Ten table records follow, each of 10 bytes: number, entry size and count in 2 bytes each,
    // then the start in 4. They fill bytes 32 to 131, so the next field is at 132. The count is
    // narrower here than in the header's descriptors.
    EXPECT_EQ(storedAt<uint16_t>(out, trailer + 30), 10);
    EXPECT_EQ(storedAt<uint16_t>(out, trailer + 32), 1);
    EXPECT_EQ(storedAt<uint16_t>(out, trailer + 34), 45);
    EXPECT_EQ(storedAt<uint16_t>(out, trailer + 36), 4);
    EXPECT_EQ(storedAt<int32_t>(out, trailer + 38), int32_t(blocks));
    EXPECT_EQ(storedAt<uint32_t>(out, trailer + 132), extra + 16);
    EXPECT_EQ(storedAt<uint16_t>(out, trailer + 136),
              crc16(136, reinterpret_cast<const uint8_t*>(out.data() + trailer)));
    EXPECT_EQ(out.substr(out.size() - 16), "0123456789abcdef");
}

TEST(Urls, ADrawingIsOpenedFromTheWebAndOnlyA200IsKept) {
    const ScratchFolder folder;
    const std::string drawing = sampleFile(folder);
    // An empty cache forces a real download from the test server.
    std::filesystem::remove_all(platform::cacheFolder());
    int controllingUnknown = 0;

    const test::WebServer found({test::WebServer::response("200 OK", drawing)});
    const Drawing dwg =
        Drawing(dwgLoadR12UsingTarvos(&controllingUnknown, found.address("/plan.dwg").c_str(), 0));
    ASSERT_TRUE(dwg);
    // The drawing was loaded with flags 0, so its entities are read before the cached file is
    // removed. The removal in turn has to come before the loop, which expects an empty cache.
    EXPECT_EQ(typesIn(dwg).size(), 7u);
    std::filesystem::remove_all(platform::cacheFolder());

    for (const char* answer : {"404 Not Found", "500 Internal Server Error"}) {
        // The body is a perfectly good drawing, so just the status can be the reason for refusing
        // it.
        const test::WebServer missing({test::WebServer::response(answer, drawing)});
        char cached[DWG_MAX_PATH] = "";
        EXPECT_EQ(urlDownloadToCache(missing.address("/plan.dwg").c_str(), cached, sizeof cached),
                  URL_DOWNLOAD_FAILED)
            << answer;
        EXPECT_FALSE(std::filesystem::exists(platform::cacheFolder()) &&
                     !std::filesystem::is_empty(platform::cacheFolder()))
            << answer;
    }
}

TEST(Templates, TheEmptyTemplateIsAHeaderLaidOutAsTheFormatSays) {
    const std::string header = contentOf(dataFile("didedi32.eng"));
    ASSERT_EQ(header.size(), 1743u);
    EXPECT_EQ(header.substr(0, 6), "KX1009");
    EXPECT_EQ(storedAt<uint8_t>(header, 12), 1);
    EXPECT_EQ(storedAt<uint16_t>(header, 13), 3);
    EXPECT_EQ(storedAt<uint16_t>(header, 15), 5);
    EXPECT_EQ(storedAt<uint16_t>(header, 17), 205);
    // All these sections start at the end of the header, which is also the end of the file, so
    // they are empty.
    for (const std::size_t section : {20, 24, 28, 36}) {
        EXPECT_EQ(storedAt<int32_t>(header, section), 1743) << section;
    }
    const std::pair<std::size_t, uint16_t> descriptors[] = {
        {44, 45},    {54, 41},    {64, 198},  {74, 191},   {84, 153},
        {1007, 109}, {1280, 253}, {1298, 37}, {1314, 324}, {1695, 43}};
    for (const auto& [descriptor, entrySize] : descriptors) {
        EXPECT_EQ(storedAt<uint16_t>(header, descriptor), entrySize) << descriptor;
        EXPECT_EQ(storedAt<uint32_t>(header, descriptor + 2), 0u) << descriptor;
    }
    EXPECT_EQ(storedAt<uint16_t>(header, 1725),
              crc16(1725, reinterpret_cast<const uint8_t*>(header.data())));
    EXPECT_EQ(hex(header, 1727, 16), "c46e6854f86e3330633ec1852adc9401");
    // This value has its high byte first, unlike the numbers read with storedAt, so it is compared
    // as hex digits.
    EXPECT_EQ(hex(header, 1262, 8), "0000000000000001");  // HANDSEED
    for (const std::size_t name : {1296, 1583, 1324}) {   // UCSNAME, PUCSNAME, DIMSTYLE
        EXPECT_EQ(storedAt<int16_t>(header, name), -1) << name;
    }
    // The smallest corner starts huge and the largest hugely negative, so the first point that
    // widens the box sets both. The maximum lies 24 bytes on, after three doubles.
    for (const std::size_t extents : {120, 1591}) {  // EXTMIN, PEXTMIN and their maxima
        EXPECT_EQ(storedAt<double>(header, extents), 1e20) << extents;
        EXPECT_EQ(storedAt<double>(header, extents + 24), -1e20) << extents;
    }

    const Drawing dwg = newDrawing();
    // Doubles and 16-bit words are kept in separate tables because each variable must be read into
    // storage of its own type.
    const struct {
        const char* name;
        double value;
    } doubles[] = {{"LTSCALE", 1}, {"DIMSCALE", 1}, {"VIEWSIZE", 1}, {"TEXTSIZE", 0.2}};
    for (const auto& [name, value] : doubles) {
        double stored = 0;
        dwgGetHeaderVar(dwg.get(), name, &stored);
        EXPECT_EQ(stored, value) << name;
    }
    const struct {
        const char* name;
        int16_t value;
    } words[] = {{"TILEMODE", 1}, {"FILLMODE", 1}, {"ATTMODE", 1},   {"HANDLING", 1},
                 {"LUNITS", 2},   {"LUPREC", 4},   {"CECOLOR", 256}, {"MAXACTVP", 16}};
    for (const auto& [name, value] : words) {
        int16_t stored = 0;
        dwgGetHeaderVar(dwg.get(), name, &stored);
        EXPECT_EQ(stored, value) << name;
    }
    Vec3 direction{};
    dwgGetHeaderVar(dwg.get(), "VIEWDIR", &direction);
    EXPECT_THAT(direction, isAt(kZAxis));
    Vec2 limit{};
    dwgGetHeaderVar(dwg.get(), "LIMMAX", &limit);
    EXPECT_EQ(limit.x, 12);
    EXPECT_EQ(limit.y, 9);
}

TEST(Templates, ADrawingMadeFromTheTemplateEndsWithTheClosingSentinel) {
    const std::string redline = contentOf(dataFile("REDLINE.ENG"));
    ASSERT_GT(redline.size(), 1743u + 154);
    EXPECT_EQ(hex(redline, redline.size() - 16, 16), "d6722eb6568ce0156621cd06b2f51fe6");
    const ScratchFolder folder;
    ASSERT_EQ(dwgSave(newDrawing().get(), folder.file("new.dwg").c_str()), DWG_OK);
    const std::string saved = contentOf(folder.file("new.dwg"));
    EXPECT_EQ(hex(saved, saved.size() - 16, 16), "d6722eb6568ce0156621cd06b2f51fe6");
}

TEST(Files, TheWriterLeavesOutWhatIsErasedAndPointsEachSeqendAtItsOwner) {
    const ScratchFolder folder;
    const Drawing dwg = newDrawing();
    const DwgEntId erased = add(dwg, line({}, kXAxis));
    addPolyline(dwg, {}, {vertex(0, 0), vertex(1, 0), vertex(1, 1)});
    // The line lay before the polyline, so leaving it out moves the polyline, and the seqend must
    // be given the new offset of its owner rather than the old one.
    dwgEntDelete(dwg.get(), DWG_ENTITY_SECTION, erased);
    ASSERT_EQ(dwgSave(dwg.get(), folder.file("a.dwg").c_str()), DWG_OK);

    const std::string file = contentOf(folder.file("a.dwg"));
    std::vector<int> types;
    std::size_t seqend = 0;
    // Walks the entity section by the size stored at byte 2 of each element, up to the end offset
    // in the header.
    for (std::size_t offset = 1743; offset < uint32_t(storedAt<int32_t>(file, 24));
         offset += storedAt<uint16_t>(file, offset + 2)) {
        types.push_back(storedAt<uint8_t>(file, offset));
        if (types.back() == DWG_ENT_SEQEND) seqend = offset;
    }
    EXPECT_THAT(types, ElementsAre(DWG_ENT_POLYLINE, DWG_ENT_VERTEX, DWG_ENT_VERTEX, DWG_ENT_VERTEX,
                                   DWG_ENT_SEQEND));
    // Offset 0 lies in the header and can never be an element, so it stands for not found.
    ASSERT_NE(seqend, 0u);
    const std::size_t end = seqend + storedAt<uint16_t>(file, seqend + 2);
    // The element ends with a 4-byte owner offset and a 2-byte checksum over everything before it.
    // The polyline is now the first entity, so the owner is at 1743.
    EXPECT_EQ(storedAt<uint32_t>(file, end - 6), 1743u);
    EXPECT_EQ(storedAt<uint16_t>(file, end - 2),
              crc16(end - 2 - seqend, reinterpret_cast<const uint8_t*>(file.data() + seqend)));
}

TEST(Files, ARelease10DrawingIsWrittenWithoutSentinelsCrcsOrTrailer) {
    const ScratchFolder folder;
    const Drawing dwg = newDrawing(DWG_VERSION_10);
    add(dwg, line({}, kXAxis));
    ASSERT_EQ(dwgSave(dwg.get(), folder.file("old.dwg").c_str()), DWG_OK);

    const std::string file = contentOf(folder.file("old.dwg"));
    EXPECT_EQ(file.substr(0, 6), "KX1006");
    EXPECT_EQ(storedAt<uint8_t>(file, 17), 0xA0);
    // The header is shorter in this release, so entities begin at 1310. Byte 1312 is the size
    // field of the single line, which therefore gives the end of the section.
    EXPECT_EQ(storedAt<int32_t>(file, 20), 1310);
    const auto entityEnd = storedAt<uint32_t>(file, 24);
    EXPECT_EQ(entityEnd, 1310 + storedAt<uint16_t>(file, 1312));
    // The tables follow the entities with no sentinel between.
    EXPECT_EQ(storedAt<uint32_t>(file, kBlocks + 6), entityEnd);
    EXPECT_EQ(storedAt<uint32_t>(file, 36), file.size());

    const Drawing loaded = loadDrawing(folder.file("old.dwg"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(dwgGetVersion(loaded.get()), DWG_VERSION_10);
    EXPECT_THAT(typesIn(loaded), ElementsAre(DWG_ENT_LINE));
}

TEST(Files, ASaveThatFailsLeavesTheOldFileWhole) {
    const ScratchFolder folder;
    const std::string original = sampleFile(folder);
    const Drawing dwg = loadDrawing(folder.file("sample.dwg"));
    for (int i = 0; i < 100; ++i) add(dwg, line({}, kXAxis));

    // The new file outgrows what the process may write.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered; keeping the hard one lets the process raise its limit again.
    // A hundred extra lines need far more than the 100 bytes allowed.
    const rlimit small{original.size() + 100, limit.rlim_max};
    // By default this signal ends the process. When it is ignored, the write that passes the limit
    // just fails and dwgSave can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const int status = dwgSave(dwg.get(), nullptr);
    // The limit is restored before any expectation runs, so that it affects neither the test
    // output nor later tests.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(status, DWG_ERR_WRITE);
    EXPECT_EQ(contentOf(folder.file("sample.dwg")), original);
    // A single entry in the folder shows that no partly written file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(Files, OlderReleasesLackTheEndOfTheHeaderAndOfTheirViews) {
    const ScratchFolder folder;
    const struct {
        const char* tag;
        uint16_t viewSize;
        uint32_t storedCount;
        double lensLength, twist;
    } cases[] = {{"KX1006", 149, 1, 35, 0.5},
                 // Before release 10, only the low half of a count counts.
                 {"KX1003", 115, 0x00030001, 50, 0}};
    for (const auto& [tag, viewSize, storedCount, lensLength, twist] : cases) {
        SCOPED_TRACE(tag);
        HandFile file;
        file.text(0, tag);
        file.put(1705, int16_t{16});  // MAXACTVP, which these releases do not have
        const uint32_t view = file.table(84, viewSize, 1);
        // Replaces the count that table() stored, although one entry exists. Read in full,
        // 0x00030001 would be 196609 entries; its low half is 1.
        file.put(84 + 2, storedCount);
        file.text(view + 1, "NORTH");
        file.put(view + 33, 7.0);       // height
        file.put(view + 65 + 16, 0.0);  // a view direction of zero
        // The target is three doubles from byte 91, so its z ends at 115, exactly where the
        // shorter view entry stops. Lens length and twist lie beyond that, and for such files they
        // must come out as 50 and 0.
        file.put(view + 91 + 16, 2.0);  // target z
        if (viewSize > 115) {
            file.put(view + 115, 35.0);  // lens length
            file.put(view + 123, 0.5);   // twist
        }
        file.put(20, file.size());
        file.put(24, file.size());

        const Drawing dwg = loadDrawing(folder.write("old.dwg", file.bytes()));
        ASSERT_TRUE(dwg) << dwgGetErrno();
        int16_t maxActive = -1;
        dwgGetHeaderVar(dwg.get(), "MAXACTVP", &maxActive);
        EXPECT_EQ(maxActive, 0);

        ASSERT_EQ(dwgViewCount(dwg.get()), 1);
        DwgView record{};
        dwgViewGet(dwg.get(), 0, &record);
        EXPECT_STREQ(record.name, "NORTH");
        EXPECT_EQ(record.view.height, 7);
        EXPECT_EQ(record.view.target.z, 2);
        // A stored direction of zero points nowhere, so it is read as the z axis.
        EXPECT_THAT(record.view.direction, isAt(kZAxis));
        EXPECT_EQ(record.view.lensLength, lensLength);
        EXPECT_EQ(record.view.twist, twist);
    }
}

TEST(Files, ThePreviewTableIsGivenAsStored) {
    const ScratchFolder folder;
    HandFile file;
    constexpr uint32_t kSection = 100;
    file.put(13, kSection);
    file.put(kSection + 20, uint8_t{3});
    // Fills three entries of 9 bytes with 1 to 27. Entries count from 0, so entry 1 begins with
    // 10.
    for (uint8_t i = 0; i < 27; ++i) file.put(kSection + 21 + i, uint8_t(i + 1));

    DwgThumbNail* thumb = d13ThumbNailLoad(folder.write("preview.dwg", file.bytes()).c_str());
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(d13ThumbNailGetCount(thumb), 3);
    uint8_t entry[DWG_THUMBNAIL_ENTRY_SIZE] = {};
    EXPECT_EQ(d13ThumbNailGetObjDesc(thumb, 1, entry), 18);
    EXPECT_EQ(entry[0], 10);
    EXPECT_EQ(d13ThumbNailFree(thumb), DWG_OK);
    EXPECT_EQ(d13ThumbNailLoad(folder.file("none").c_str()), nullptr);

    // A null drawing is refused with a status. The values 7 and 8 below differ to show that the
    // two user fields do not share storage.
    EXPECT_EQ(dwgSetUserData(nullptr, 1), DWG_FAILED);
    const Drawing dwg = newDrawing();
    int32_t value = 0;
    dwgSetUserData(dwg.get(), 7);
    dwgSetUserCount1(dwg.get(), 8);
    dwgGetUserData(dwg.get(), &value);
    EXPECT_EQ(value, 7);
    dwgGetUserCount1(dwg.get(), &value);
    EXPECT_EQ(value, 8);
}

TEST(Files, EngineFilesGoToTheOwnReaderInAnyCase) {
    const ScratchFolder folder;
    const Drawing own(dwgLoad(folder.write("plan.eng", sampleFile(folder)).c_str(), DWG_LOAD_ALL));
    ASSERT_TRUE(own);
    EXPECT_EQ(dwgGetType(own.get()), DWG_TYPE_ENGINE);
    EXPECT_EQ(dwgGetVersion(own.get()), DWG_VERSION_11);
    EXPECT_EQ(typesIn(own).size(), 7u);

    EXPECT_EQ(dwgLoad(folder.write("plan.dwg", "no drawing").c_str(), 0), nullptr);
}
