/*
 * Writes drawings as drawing files, reads them back, and compares contents, single bytes and
 * statuses. Checksums, object maps and headers are worked out by helpers of this file, so a
 * mistake that the library's writer and reader share still shows. The fixture fills db from text
 * DXF before each test; savedDwg gives the bytes of db as a file, and readDwg reads such bytes
 * back. What a test compares with must therefore be taken before it reads another file.
 */
#include <random>

#include "database/fileio/dwg/file_filer.h"
#include "database/fileio/dwg/object_map_section.h"
#include "database/fileio/tests/file_fixture.h"
#include "database/include/current_drawing.h"
#include "database/include/memory.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/drawing_save.h"
#include "database/runtime/preview_file.h"

namespace {

using namespace std::string_literals;

class Dwg : public FileTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test itself from running, so no test works on a
        // half-read sample.
        ASSERT_EQ(readDxf(dxfText(release12Groups(kSampleEntities))), Ozra::eOk) << messages;
    }
};

// The low byte comes first in the file: the two bytes 34 12 give 0x1234. Past the end, at()
// throws, which fails the test.
uint32_t numberAt(const std::string& bytes, size_t offset, int size = 4) {
    uint32_t value = 0;
    while (size-- > 0) value = value << 8 | static_cast<uint8_t>(bytes.at(offset + size));
    return value;
}

// Goes bit by bit, with the low bit first and no table. The value starts at 0xC0C1, so that is
// also the sum of no bytes, and it stays within 16 bits.
uint32_t bitwiseCrc(std::string_view bytes) {
    uint32_t crc = 0xC0C1;
    for (const uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? crc >> 1 ^ 0xA001 : crc >> 1;
    }
    return crc;
}

TEST_F(Dwg, HasTheLayoutOfTheFormat) {
    // Fixes the third byte of section 4, which is compared below.
    db->setMeasurement(KxDb::kMetric);
    const std::string file = savedDwg();
    // A locator has 9 bytes: a number, a position and a size. The first begins at 25, so position
    // and size of section 0 are at 26 and 30, and those of section 3 at 53 and 57.
    const auto section = [&](int number) {
        return file.substr(numberAt(file, 26 + 9 * number), numberAt(file, 30 + 9 * number));
    };
    EXPECT_EQ(file.substr(0, 13), "KX1014\0\0\0\0\0\x05\x01"s);
    // Holds the code page 0x1E at 19, the count of 5 locators at 21, and the first locator, whose
    // section begins at 0x58 = 88, right behind the header.
    EXPECT_EQ(file.substr(17, 13), "\0\0\x1E\0\x05\0\0\0\0\x58\0\0\0"s);
    // Five locators end at 25 + 5 * 9 = 70. The sum takes 2 bytes and the marker 16, which makes
    // the 88.
    EXPECT_EQ(numberAt(file, 70, 2), bitwiseCrc(file.substr(0, 70)));
    EXPECT_EQ(file.substr(72, 4), "\x95\xA0\x4E\x28");
    // The map ends with an empty section: its length of 2 and its checksum, both with the high
    // byte first.
    EXPECT_TRUE(section(2).ends_with("\0\x02\x01\xD0"s));
    EXPECT_EQ(section(3).size(), 53u);
    EXPECT_EQ(section(4), "\0\0\x01\0"s);
    // The terms add up to 126 bytes from the position stored at 13 to the end of the file.
    EXPECT_EQ(file.size() - numberAt(file, 13), 16 + 4 + 1 + 9 + 80 + 16u);

    // The second header follows section 3, whose size of 53 was checked above.
    const size_t second = numberAt(file, 26 + 9 * 3) + 53;
    const uint32_t size = numberAt(file, second + 16);
    EXPECT_EQ(file.substr(second, 2), "\xD4\x7B");
    // The size behind the marker counts from its own first byte. The checksum stands 10 bytes
    // before the end of that stretch and covers what precedes it there.
    EXPECT_EQ(numberAt(file, second + 16 + size - 10, 2),
              bitwiseCrc(file.substr(second + 16, size - 10)));
    EXPECT_EQ(file.substr(second + 16 + size, 2), "\x2B\x84");
}

/// A drawing file's object map, coded and decoded here with nothing of the library's.
struct MapEntry {
    uint64_t handle;
    uint32_t offset;
};

// Each section gives differences that start again from zero, so handle and offset are declared
// inside the loop over sections.
std::vector<MapEntry> decodedMap(const std::string& file, size_t at) {
    std::vector<MapEntry> entries;
    const auto number = [&](size_t& place, bool isSigned) {
        uint64_t value = 0;
        // Each byte brings seven bits, the lowest first, and its top bit says that more follow. In
        // the last byte of a signed number, 0x40 is the sign: E4 00 is 100, and E4 40 is -100.
        for (int shift = 0;; shift += 7) {
            const uint8_t byte = file.at(place++);
            const bool isLast = !(byte & 0x80);
            const uint8_t bits = isLast && isSigned ? byte & 0x3F : byte & 0x7F;
            value |= uint64_t{bits} << shift;
            if (isLast)
                return isSigned && (byte & 0x40) ? -static_cast<int64_t>(value)
                                                 : static_cast<int64_t>(value);
        }
    };
    // Lengths in the map have their high byte first, unlike the numbers that numberAt reads.
    const auto bigWord = [&](size_t place) {
        return static_cast<uint8_t>(file.at(place)) << 8 | static_cast<uint8_t>(file.at(place + 1));
    };
    // The length counts its own two bytes but not the checksum, hence the step of length + 2. A
    // length of 2 is an empty section and ends the map.
    for (size_t length; (length = bigWord(at)) > 2; at += length + 2) {
        uint64_t handle = 0;
        uint32_t offset = 0;
        for (size_t place = at + 2; place < at + length;) {
            handle += number(place, false);
            // A negative difference wraps around as an unsigned number, and the sum still comes
            // out right.
            offset += static_cast<uint32_t>(number(place, true));
            entries.push_back({handle, offset});
        }
    }
    return entries;
}

// Expects the entries in rising order of handles, since the differences of handles are coded
// without a sign.
std::string codedMap(const std::vector<MapEntry>& entries) {
    const auto number = [](std::string& bytes, int64_t value, bool isSigned) {
        uint64_t magnitude = value < 0 ? -value : value;
        // The last byte of a signed number has room for six bits beside the sign. So 100, which
        // needs seven, takes two bytes, E4 00, while 5 takes one.
        const int lastBits = isSigned ? 6 : 7;
        for (; magnitude >> lastBits != 0; magnitude >>= 7)
            bytes += static_cast<char>((magnitude & 0x7F) | 0x80);
        bytes += static_cast<char>(magnitude | (value < 0 ? 0x40 : 0));
    };
    const auto section = [](std::string body) {
        const size_t length = body.size() + 2;
        body.insert(0, {static_cast<char>(length >> 8), static_cast<char>(length)});
        // The length is in front by now, so the sum covers it too.
        const uint32_t crc = bitwiseCrc(body);
        return body + static_cast<char>(crc >> 8) + static_cast<char>(crc);
    };
    std::string map;
    std::string body;
    MapEntry last = {0, 0};
    for (const MapEntry& entry : entries) {
        number(body, static_cast<int64_t>(entry.handle - last.handle), false);
        number(body, int64_t{entry.offset} - last.offset, true);
        last = entry;
        // An entry takes at most 10 bytes for the handle and 5 for the offset, so a body ends at
        // 1915 bytes or fewer, within the 2048 of a section.
        if (body.size() > 1900) {
            map += section(body);
            body.clear();
            // A reader starts each section from zero, so the next differences must do so too.
            last = {0, 0};
        }
    }
    if (!body.empty()) map += section(body);
    return map + section("");
}

// The reverse of numberAt, with the low byte first.
std::string littleWord(uint32_t value, int size = 4) {
    std::string bytes;
    for (int index = 0; index < size; ++index) bytes += static_cast<char>(value >> 8 * index);
    return bytes;
}

// A file with two sections that the library does not know, and a map and a header laid out here.
TEST_F(Dwg, CarriesUnknownSectionsAndKeptFieldsThroughASave) {
    const std::string original = contents();
    const std::string file = savedDwg();
    constexpr uint32_t kShift = 18;  // two more locators
    const std::string extras[] = {"first unknown section", "second"};
    // Gives the place of a locator's number; its position is 1 byte further on and its size 5.
    const auto locatorAt = [&](int number) { return 21 + 4 + 9 * number; };

    std::string body = file.substr(88);
    const size_t section4 = numberAt(file, locatorAt(4) + 1) - 88;
    body[section4 + 2] = 5;  // a measurement that is neither of the two
    std::vector<MapEntry> map = decodedMap(file, numberAt(file, locatorAt(2) + 1));
    ASSERT_GT(map.size(), 20u);
    // The map holds positions in the file, and everything behind the header moves by the 18 bytes.
    for (MapEntry& entry : map) entry.offset += kShift;
    // Taken before the new map is appended, so it is where that map will begin. The old map stays
    // in the body, but no locator names it.
    const uint32_t mapStart = 106 + static_cast<uint32_t>(body.size());
    body += codedMap(map);
    const uint32_t extraStart = 106 + static_cast<uint32_t>(body.size());
    body += extras[0] + extras[1];

    // The bytes at 17, 18 and 20 get values of their own, to be looked for after the save; the
    // code page at 19 has to stay valid. The count of locators becomes 7.
    std::string header = file.substr(0, 13) + littleWord(numberAt(file, 13) + kShift) + "\x34\x12" +
                         file[19] + "\x56" + littleWord(7);
    for (int number = 0; number < 5; ++number) {
        const uint32_t offset = numberAt(file, locatorAt(number) + 1);
        const uint32_t size = numberAt(file, locatorAt(number) + 5);
        header += static_cast<char>(number);
        // Section 2 is the map, which was laid out anew at the end. The others have just moved.
        header += littleWord(number == 2 ? mapStart : offset + kShift);
        header += littleWord(number == 2 ? static_cast<uint32_t>(codedMap(map).size()) : size);
    }
    header += "\x05" + littleWord(extraStart) + littleWord(extras[0].size());
    header += "\x06" + littleWord(extraStart + extras[0].size()) + littleWord(extras[1].size());
    header += littleWord(bitwiseCrc(header), 2) + file.substr(72, 16);
    // Seven locators end at 25 + 63 = 88; the sum and the marker add 18.
    ASSERT_EQ(header.size(), 106u);

    ASSERT_EQ(readDwg(header + body), Ozra::eOk);
    // The value 5 is neither measurement, and the reader takes it as English.
    EXPECT_EQ(db->measurement(), KxDb::kEnglish);
    EXPECT_TRUE(contents() == original);
    const std::string saved = savedDwg();
    EXPECT_EQ(saved.substr(17, 8), "\x34\x12"s + file[19] + "\x56" + littleWord(7));
    for (int extra = 0; extra < 2; ++extra) {
        const uint32_t offset = numberAt(saved, locatorAt(5 + extra) + 1);
        const uint32_t size = numberAt(saved, locatorAt(5 + extra) + 5);
        EXPECT_EQ(saved.substr(offset, size), extras[extra]);
    }
    // With the two unknown sections kept, the saved header has seven locators as well, so its sum
    // stands at 88 and not at 70.
    EXPECT_EQ(numberAt(saved, 88, 2), bitwiseCrc(saved.substr(0, 88)));
}

TEST(DwgFileFiler, MovesPlainBytesAndKeepsItsFirstFailure) {
    const KxAfFilePtr file(afopentemp("filer", true));
    KxDbDwgFileFiler filer;
    filer.setFile(file.get());
    KxDbDwgVersion version{};
    KxDb::MaintenanceReleaseVersion maintenance{};
    filer.dwgVersion(version, maintenance);
    // The filer has a file but no version yet, and answers with these high values.
    EXPECT_EQ(std::pair(int{version}, int{maintenance}), std::pair(0x7FFF, 0x7F));

    filer.controller().startCrc();
    filer.writeString("");
    filer.writeBoolean(true);
    filer.writeKxDbHandle(KxDbHandle(0x1234));
    const std::string big(40000, 'b');
    filer.writeBytes(big.data(), big.size());
    // The empty text is a count of 1 and its terminator, 3 bytes; the boolean takes 4; the handle
    // is a count of 2 and its bytes, the high one first. The sum runs on over the large block.
    EXPECT_EQ(filer.controller().crc(), bitwiseCrc("\x01\0\0\x01\0\0\0\x02\x12\x34"s + big));
    filer.controller().stopCrc();
    afrewind(file.get());
    std::string bytes(10, '\0');
    ASSERT_EQ(afread(bytes.data(), 1, bytes.size(), file.get()), 10u);
    EXPECT_EQ(bytes, "\x01\0\0\x01\0\0\0\x02\x12\x34"s);

    filer.seek(-4, KxDb::kSeekEnd);
    int32_t number = 0;
    EXPECT_EQ(filer.readInt32(&number), Ozra::eOk);
    // The read before took the last four bytes, so this one fails.
    EXPECT_EQ(filer.readInt32(&number), Ozra::eFilerError);
    filer.seek(0, KxDb::kSeekStart);
    // The failure sticks: going back to the start does not lift it, and the read leaves the
    // position at 0. Reading works again after resetFilerStatus.
    EXPECT_EQ(filer.readInt32(&number), Ozra::eFilerError);
    EXPECT_EQ(filer.tell(), 0);
    filer.resetFilerStatus();
    char* text = nullptr;
    EXPECT_EQ(filer.readString(&text), Ozra::eOk);
    EXPECT_STREQ(KxDbOwnedText(text).get(), "");

    filer.seek(8, KxDb::kSeekStart);  // a count of 0x12 bytes is more than a handle holds
    KxDbHandle handle;
    EXPECT_EQ(filer.readKxDbHandle(&handle), Ozra::eFilerError);
}

// The handle 200 becomes C8 01 and the offset 100 becomes E4 00. Then come the differences 1 and
// -100 (E4 40), and 1 and 5. These nine bytes and the length's own two make the 11 in front.
TEST(ObjectMapSection, CodesDifferences) {
    KxDbObjectMapSection section;
    section.appendEntry(KxDbHandle(200), 100);
    section.appendEntry(KxDbHandle(201), 0);
    section.appendEntry(KxDbHandle(202), 5);
    EXPECT_TRUE(std::ranges::equal(section.finishForWrite(),
                                   std::vector{0, 11, 0xC8, 1, 0xE4, 0, 1, 0xE4, 0x40, 1, 5}));
}

TEST_F(Dwg, KeepsALargeDrawingInEveryModeAndRelease) {
    std::string entities = kSampleEntities;
    // An entry of the map takes at least two bytes, so 3000 points need more than one section of
    // 2048.
    for (int index = 0; index < 3000; ++index)
        entities += " 0=POINT 8=0 10=1 20=" + std::to_string(index);
    ASSERT_EQ(readDxf(dxfText(release12Groups(entities))), Ozra::eOk);
    const std::string original = contents();
    ASSERT_EQ(kxdbReplaceDrawingFile(*db, pathOf("13.dwg").c_str(), kDwgVersionR13, 6), Ozra::eOk);
    // Both files are taken before the loop reads anything, since each read replaces what db holds.
    for (const std::string& file : {savedDwg(), bytesOf("13.dwg")}) {
        for (const int mode : {16, 32, 64}) {
            ASSERT_EQ(readDwg(file, mode), Ozra::eOk);
            // Mode 64 keeps no filer on the file that was read, so save has nowhere to write and
            // says so. The other two modes keep one, and their contents must outlast the save.
            EXPECT_EQ(db->inputFiler() != nullptr, mode != 64);
            EXPECT_EQ(db->save(), mode == 64 ? Ozra::eNoInputFiler : Ozra::eOk);
            EXPECT_TRUE(contents() == original) << mode;
            EXPECT_EQ(db->limmax(), KxGePoint2d(42, 30));
        }
    }
}

TEST_F(Dwg, WritesRelease13WithItsCodePageAndNoCheckBlock) {
    // The second header begins where section 3 ends, and its size stands behind a marker of 16
    // bytes.
    const auto secondHeaderSize = [](const std::string& file) {
        const size_t second = numberAt(file, 26 + 9 * 3) + numberAt(file, 30 + 9 * 3);
        return numberAt(file, second + 16);
    };
    const std::string release14 = savedDwg();
    // Another drawing is current during the call, which must write db all the same and leave the
    // other one current.
    const auto other = std::make_unique<KxDbDatabase>();
    kxdbMakeDatabaseCurrent(other.get());
    const int codePage = currentCodePage();
    // The file must name 25 instead, at byte 19, while the page in force stays 40.
    setCurrentCodePage(40);  // a page of a later release

    ASSERT_EQ(kxdbWblockAsR13(db.get(), pathOf("13.dwg").c_str()), Ozra::eOk);
    EXPECT_EQ(currentCodePage(), 40);
    setCurrentCodePage(codePage);
    EXPECT_EQ(kxdbCurDwg(), other.get());
    const std::string release13 = bytesOf("13.dwg");
    EXPECT_EQ(release13.substr(0, 13), "KX1012\0\0\0\0\0\x06\x01"s);
    EXPECT_EQ(release13[19], 25);
    // The second header of release 14 is longer by 8 bytes, which release 13 does without.
    EXPECT_EQ(secondHeaderSize(release14) - secondHeaderSize(release13), 8u);
}

TEST_F(Dwg, RefusesWhatItCannotRead) {
    const std::string file = savedDwg();
    // Overwrites as many bytes as it is given, so nothing moves. The header's checksum is not
    // renewed; the statuses expected below are those of the changed fields.
    const auto changed = [&](size_t offset, const std::string& bytes) {
        return std::string(file).replace(offset, bytes.size(), bytes);
    };
    // The modes 16, 32 and 64 are accepted elsewhere in these tests; 48 is none of them.
    EXPECT_EQ(readDwg(file, 48), Ozra::eInvalidInput);
    EXPECT_EQ(readDwg(std::string(500, 'x')), Ozra::eBadDwgTrailer);
    EXPECT_EQ(readDwg(file.substr(0, 88)), Ozra::eInvalidDwgVersion);
    // Makes the name KX1013 and sets the byte at 11 to 3.
    EXPECT_EQ(readDwg(changed(5, "3\0\0\0\0\0\x03"s)), Ozra::eInvalidDwgVersion);
    EXPECT_EQ(readDwg(changed(19, "\x2D")), Ozra::eBadCodePage);
    EXPECT_EQ(readDwg(changed(72, "x")), Ozra::eDwgSentinelDoesNotMatch);
    // With this file beside the drawing, mode 32 cannot open it, whereas mode 64 reads it
    // regardless.
    writeFile("in.dwk", "");
    EXPECT_EQ(readDwg(file, 32), Ozra::eFileInternalErr);
    EXPECT_EQ(readDwg(file, 64), Ozra::eOk);
}

TEST_F(Dwg, AFailedSaveLeavesTheOldFile) {
    const std::string drawing = savedDwg();
    const std::string text = savedDxf();
    // The entity stays open for write until the test ends, so both saves must fail, and the files
    // written before must keep their bytes.
    const KxDbOpened<> inTheWay(modelSpace().front(), KxDb::kForWrite);
    EXPECT_NE(db->saveAs(pathOf("out.dwg").c_str()), Ozra::eOk);
    EXPECT_NE(db->dxfOut(pathOf("out.dxf").c_str(), 6), Ozra::eOk);
    EXPECT_TRUE(bytesOf("out.dwg") == drawing && bytesOf("out.dxf") == text);
}

TEST_F(Dwg, SavesThePreview) {
    KxPreviewBitmap bitmap;
    bitmap.width = bitmap.height = 10;
    bitmap.bitCount = 8;
    bitmap.colors.resize(256);
    // A row of 10 pixels at 8 bits is filled up to 12 bytes, a multiple of four, so ten rows take
    // 120.
    bitmap.rows.assign(120, 7);
    ASSERT_EQ(db->setThumbnailBitmap(bitmap.packed().data()), Ozra::eOk);
    EXPECT_TRUE(KxDbOwnedText(static_cast<char*>(db->getThumbnailBitmap())));
    savedDwg();
    EXPECT_EQ(KxPreviewFile().readDib(pathOf("out.dwg").c_str()).value().rows, bitmap.rows);
}

TEST_F(Dwg, ASaveThatClearsThePreviewLeavesTheExtentsEmpty) {
    const KxGePoint3d low(1, 2, 0);
    const KxGePoint3d high(10, 5, 0);
    for (const bool clears : {true, false}) {
        // The round before has replaced db by the file it saved, so each round starts from the
        // sample again.
        ASSERT_EQ(readDxf(dxfText(release12Groups(kSampleEntities))), Ozra::eOk) << messages;
        db->setExtmin(low);
        db->setExtmax(high);
        // The first round leaves the setting as a new database has it, and that is to clear.
        if (!clears) db->setThumbnailClearOnSave(false);
        ASSERT_EQ(readDwg(savedDwg()), Ozra::eOk) << clears;
        // Extents are empty if the low corner lies beyond the high one, here in both x and y.
        const bool isEmpty = db->extmin().x > db->extmax().x && db->extmin().y > db->extmax().y;
        EXPECT_EQ(isEmpty, clears);
        const bool isKept = db->extmin() == low && db->extmax() == high;
        EXPECT_EQ(isKept, !clears);
    }
}

TEST_F(Dwg, AnswersForAnyDamagedFile) {
    // The fixed seed gives the same damage in every run, so a failure can be repeated.
    std::mt19937 random(1);
    const std::string whole = savedDwg();
    for (int round = 0; round < 1000; ++round) {
        std::string damaged = whole;
        // Flips a single bit of a single byte.
        damaged[random() % whole.size()] ^= static_cast<char>(1 << random() % 8);
        // The status itself is not judged: the test passes if each call returns. Writing a drawing
        // that was accepted makes the library go through what it read.
        if (readDwg(damaged) == Ozra::eOk) db->dxfOut(pathOf("out.dxf").c_str(), 6);
        // Cuts the file at any length from 0 to one byte short of the whole.
        readDwg(whole.substr(0, random() % whole.size()));
    }
}

}  // namespace
