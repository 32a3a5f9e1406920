/*
 * Pins down the bit layout that the filer writes and its refusal of data that cannot be right.
 * Sizes and bytes are compared with fixed expectations, while the stream below the filer is
 * compared with a plain list of bits under random writes. The random seeds are fixed, so a failure
 * repeats on the next run. The last test wraps one filer's content as a section in another and
 * damages it.
 */
#include "database/core/filers/bit_stream_filer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "database/include/color.h"
#include "database/runtime/code_page_text.h"
#include "geometry/foundation/values.h"

namespace {

using platform::Bytes;

Bytes bytesOf(const KxDbBitStreamFiler& filer) {
    return {filer.stream().bytes().begin(), filer.stream().bytes().end()};
}

/// The bits that a value takes. It must read back as it was.
template <class Value>
int64_t bitsOf(Value value) {
    // The leading boolean shifts the value off the byte boundary, and its one bit is taken off the
    // result. Zero bits left shows that reading consumed exactly what writing produced.
    KxDbBitStreamFiler filer;
    filer.write(true, value);
    filer.seek(0, KxDb::kSeekStart);
    EXPECT_TRUE(filer.next<bool>());
    EXPECT_TRUE(filer.next<Value>() == value);
    EXPECT_EQ(filer.bitsLeft(), 0);
    return filer.stream().bitSize() - 1;
}

TEST(BitStreamFiler, CommonValuesTakeFewBits) {
    const std::pair<int64_t, int> cases[] = {
        {bitsOf<int16_t>(0), 2},
        {bitsOf<int16_t>(255), 10},
        {bitsOf<int16_t>(256), 2},
        {bitsOf<int16_t>(257), 18},
        {bitsOf<int16_t>(-1), 18},
        {bitsOf<int32_t>(0), 2},
        {bitsOf<int32_t>(1), 10},
        {bitsOf<int32_t>(256), 34},
        {bitsOf(-0.0), 2},
        {bitsOf(1.0), 2},
        {bitsOf(2.0), 66},
        {bitsOf(std::string("abc")), 34},
        {bitsOf(KxGePoint2d(0, 1)), 128},
        {bitsOf(KxGePoint3d(0, 1, 2)), 70},
        {bitsOf(KxDbHandle(0x1A5)), 24},
        {bitsOf(KxCmColor(300)), 18},
    };
    for (const auto& entry : cases) EXPECT_EQ(entry.first, entry.second) << &entry - cases;
}

TEST(BitStreamFiler, BitsFillBytesFromTheTop) {
    KxDbBitStreamFiler filer;
    filer.writeInt16(257);
    // The code 00 is followed by two bytes of value 1: 00 00000001 00000001, filled up with zeros,
    // splits into 0x00, 0x40, 0x40.
    EXPECT_EQ(bytesOf(filer), (Bytes{0x00, 0x40, 0x40}));
}

TEST(BitStreamFiler, TextIsFiledInTheDrawingsCodePage) {
    KxDbBitStreamFiler filer;
    filer.controller().setCodePage(codePageIndexFromName("dos437"));
    filer.write("\xE9");
    EXPECT_EQ(bytesOf(filer), (Bytes{0x40, 0x60, 0x80}));  // the length 1 and the byte 0x82
    filer.seek(0, KxDb::kSeekStart);
    EXPECT_EQ(filer.next<std::string>(), "\xE9");
}

TEST(BitStreamFiler, RefusesWhatTheDataCannotHold) {
    const auto statusAfter = [](Bytes bytes, auto read) {
        KxDbBitStreamFiler filer;
        filer.stream().assign(bytes);
        read(filer);
        return filer.filerStatus();
    };
    using Filer = KxDbBitStreamFiler&;
    // The code 00 announces a full double of 64 bits, but only 14 bits remain.
    EXPECT_EQ(statusAfter({0x00, 0x00}, [](Filer f) { f.next<double>(); }), Ozra::eOutOfRange);
    // The bits are 01, then 11111111: a length of 255 with only six bits left behind it.
    EXPECT_EQ(statusAfter({0x7F, 0xC0}, [](Filer f) { f.next<std::string>(); }), Ozra::eOutOfRange);
    // Twelve bytes are plenty of data, so the handle itself is at fault, and the status differs
    // from that of a shortage.
    EXPECT_EQ(statusAfter(Bytes(12, 9), [](Filer f) { f.next<KxDbHandle>(); }),
              Ozra::eBrokenHandle);
    // Eight bytes hold exactly eight items of 8 bits; a ninth would need 72 bits where there are
    // 64.
    EXPECT_EQ(statusAfter(Bytes(8), [](Filer f) { f.checkCount(8, 8); }), Ozra::eOk);
    EXPECT_EQ(statusAfter(Bytes(8), [](Filer f) { f.checkCount(9, 8); }), Ozra::eOutOfRange);
    EXPECT_EQ(statusAfter(Bytes(8), [](Filer f) { f.checkCount(-1); }), Ozra::eOutOfRange);
    EXPECT_EQ(statusAfter(Bytes(8), [](Filer f) { f.setReferenceArea(65); }), Ozra::eOutOfRange);
}

TEST(BitStreamFiler, SeeksUpToTheEnd) {
    KxDbBitStreamFiler filer;
    filer.writeInt16(7);
    EXPECT_EQ(filer.seek(2, KxDb::kSeekStart), Ozra::eOk);
    // One bit beyond the end is refused, and so, in the next line, is a seek mode that does not
    // exist.
    EXPECT_EQ(filer.seek(1, KxDb::kSeekEnd), Ozra::eOutOfRange);
    EXPECT_EQ(filer.seek(0, 3), Ozra::eInvalidInput);
    filer.setFilerStatus(Ozra::eOutOfMemory);
    // The reset does not clear eOutOfMemory, so the write after it still reports that status.
    filer.resetFilerStatus();
    EXPECT_EQ(filer.writeBoolean(true), Ozra::eOutOfMemory);
}

TEST(BitStream, OverwritingAndCopyingAgreeWithAListOfBits) {
    std::mt19937 random(1);
    KxDbBitStream stream;
    std::vector<bool> model;
    for (int step = 0; step < 3000; ++step) {
        // Appends about half the time; otherwise it starts anywhere up to the end, so writes also
        // overlap old bits or run past them.
        const size_t at = random() % 2 ? model.size() : random() % (model.size() + 1);
        // From 0 to 32, so the empty write and the full word are both covered.
        const int count = static_cast<int>(random() % 33);
        const auto bits = static_cast<uint32_t>(random());
        stream.seekBit(static_cast<int64_t>(at));
        stream.writeBits(bits, count);
        model.resize(std::max(model.size(), at + count));
        // The lowest count bits are written, highest first: with a count of 3 and bits ending in
        // 110, the model receives 1, 1, 0.
        for (int i = 0; i < count; ++i) model[at + i] = bits >> (count - 1 - i) & 1;
    }
    KxDbBitStream copy;
    // Starting at bit 3 makes source and copy differ in alignment; bit 0 of the copy is bit 3 of
    // the model.
    ASSERT_EQ(stream.copyBitsTo(copy, 3, stream.bitSize()), Ozra::eOk);
    copy.trimToUsed();
    for (size_t i = 3; i < model.size(); ++i) ASSERT_EQ(copy.readBits(1), model[i]) << i;
    EXPECT_EQ(copy.bitsLeft(), 0);
}

TEST(BitStream, ByteRunsAtAnyBitAgreeWithAListOfBits) {
    // Runs of every length up to a few words, written at every offset within a byte, at the end
    // and over bits already written, which must stay as they were around the run.
    std::mt19937 random(2);
    KxDbBitStream stream;
    std::vector<bool> model;
    for (int step = 0; step < 3000; ++step) {
        const size_t at = random() % 2 ? model.size() : random() % (model.size() + 1);
        Bytes run(random() % 14);
        for (uint8_t& byte : run) byte = static_cast<uint8_t>(random());
        stream.seekBit(static_cast<int64_t>(at));
        ASSERT_EQ(stream.writeBytes(run.data(), run.size()), Ozra::eOk);
        model.resize(std::max(model.size(), at + run.size() * 8));
        // Bit 0 of a run is the top bit of its first byte, the order in which the stream fills
        // bytes.
        for (size_t i = 0; i < run.size() * 8; ++i) model[at + i] = run[i / 8] >> (7 - i % 8) & 1;
    }
    ASSERT_EQ(stream.bitSize(), std::ssize(model));
    stream.seekBit(0);
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(stream.readBits(1), model[i]) << i;
}

TEST(BitStreamFiler, SectionsAreFramedBySentinels) {
    const std::array<uint8_t, KxDbBitStreamFiler::kSentinelSize> sentinel = {1, 2, 3};
    KxDbBitStreamFiler section;
    section.write(2.5);
    KxDbBitStreamFiler file;
    ASSERT_EQ(section.writeSection(&file, sentinel, false), Ozra::eOk);

    const auto read = [&](const Bytes& bytes) {
        file.stream().assign(bytes);
        return section.readSection(&file, sentinel, false);
    };
    Bytes bytes = bytesOf(file);
    EXPECT_EQ(read(bytes), Ozra::eOk);
    EXPECT_EQ(section.next<double>(), 2.5);
    // The last bytes belong to the closing sentinel, so one flipped bit there spoils the frame and
    // not the content.
    bytes[bytes.size() - 2] ^= 1;
    EXPECT_EQ(read(bytes), Ozra::eDwgSentinelDoesNotMatch);
    bytes.resize(20);
    EXPECT_EQ(read(bytes), Ozra::eOutOfRange);
}

}  // namespace
