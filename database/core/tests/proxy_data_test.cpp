/*
 * Checks that the bits and references a proxy keeps for an object come back unchanged after being
 * written out, once as DXF groups and once through a memory filer. Each round trip fills a block
 * with dataOf, reads it into an empty block tied to the same proxy and compares the two with
 * expectSame. Another test feeds the DXF reader hand-made group sequences and checks its answer
 * and how many bits it kept.
 */
#include <string>
#include <vector>

#include "database/core/filers/copy_filer.h"
#include "database/core/filers/resbuf_in_filer.h"
#include "database/core/proxy/zombie_data.h"
#include "database/core/proxy/zombie_impl.h"
#include "database/core/tests/drawing_fixture.h"
#include "database/fileio/dxf/resbuf_out_filer.h"

namespace {

using Reference = KxDbZombieBitData::Reference;

/// What a proxy keeps of an object of a class that nobody has registered.
class ProxyData : public test::Drawing {
protected:
    void SetUp() override {
        // One reference of each of two kinds, in a fixed order: the DXF test expects code 340 for
        // the first and 350 for the second.
        references = {{KxDb::kHardPointerRef, addNote("pointed at")},
                      {KxDb::kSoftOwnershipRef, addNote("owned")}};
    }

    /// Bits that alternate from a set first bit on, with the fixture's references.
    KxDbZombieBitData dataOf(int bitCount) {
        KxDbZombieBitData data(*proxy.imp(), KxDbZombieData::kNoClass);
        // Bits go in one at a time, so the count need not fill whole bytes: 37 bits are four full
        // bytes and five bits more.
        for (int bit = 0; bit < bitCount; ++bit) data.bits.writeBits(bit % 2 == 0, 1);
        data.references = references;
        return data;
    }

    static void expectSame(const KxDbZombieBitData& read, const KxDbZombieBitData& written) {
        // The count is compared apart from the bytes, since the same number of bytes can hold 37
        // bits or 40.
        EXPECT_EQ(read.bits.bitSize(), written.bits.bitSize());
        EXPECT_EQ(std::string(platform::asText(read.bits.bytes())),
                  std::string(platform::asText(written.bits.bytes())));
        // This must stop the check on a mismatch, because the loop below indexes both lists by the
        // size of the first.
        ASSERT_EQ(read.references.size(), written.references.size());
        for (size_t i = 0; i < read.references.size(); ++i) {
            EXPECT_EQ(read.references[i].kind, written.references[i].kind) << i;
            EXPECT_EQ(read.references[i].id, written.references[i].id) << i;
        }
    }

    KxDbZombieObject proxy;
    std::vector<Reference> references;
};

TEST_F(ProxyData, BitsGoToDxfInChunksThatEndWithASpareByteAndComeBack) {
    const struct {
        int bitCount;
        // Bytes in the 310 group, which is bitCount / 8 + 1: 37 bits give 5, and 40 bits, which
        // fill five bytes exactly, still give 6.
        size_t chunkSize;
    } cases[] = {{37, 5}, {40, 6}, {8, 2}};
    for (const auto& [bitCount, chunkSize] : cases) {
        const KxDbZombieBitData written = dataOf(bitCount);
        const auto out = kxdbNewResBufOutFiler();
        ASSERT_EQ(written.dxfOut(out.get()), Ozra::eOk);
        resbuf* first = nullptr;
        resbuf* last = nullptr;
        kxdbTakeResBufChain(*out, first, last);
        const KxDbResBufChain chain(first);

        std::vector<std::string> groups;
        for (const resbuf* group = chain.get(); group; group = group->next) {
            // A group is shown as its code, with a length for binary data and a value for the two
            // counts. The reference groups show the code only; their ids are checked after reading
            // back.
            std::string shown = std::to_string(group->code);
            if (group->code == KxDb::kDxfBinary)
                shown += ":" + std::to_string(group->bytes().size());
            if (group->code == 93 || group->code == 94)
                shown += "=" + std::to_string(group->value.int32);
            groups.push_back(shown);
        }
        const std::vector<std::string> expected = {"93=" + std::to_string(bitCount),
                                                   "310:" + std::to_string(chunkSize), "340", "350",
                                                   "94=0"};
        EXPECT_EQ(groups, expected) << bitCount;

        KxDbResBufInFiler in(chain.get());
        KxDbZombieBitData read(*proxy.imp(), KxDbZombieData::kNoClass);
        ASSERT_EQ(read.dxfIn(&in), Ozra::eOk) << bitCount;
        // The spare byte must not turn into bits: the case of 40 bits reads six bytes and still
        // has to end with a size of 40.
        expectSame(read, written);
    }
}

TEST_F(ProxyData, DxfBitsMustFollowTheirCountWithoutGaps) {
    constexpr int kChunk = KxDb::kDxfBinary;
    // A chunk is given by its length in bytes, the other groups by their value.
    const struct {
        std::vector<std::pair<int, int>> groups;
        Ozra::ErrorStatus answer;
        // Bits held afterwards, also after a failure: a count of 16 followed by a single byte is
        // refused, yet the 8 bits that came are kept.
        int64_t bitCount;
    } cases[] = {
        {{{kChunk, 1}, {94, 0}}, Ozra::eBadDxfSequence, 0},
        {{{93, 0}, {kChunk, 1}, {94, 0}}, Ozra::eBadDxfSequence, 0},
        {{{93, 8}, {94, 0}}, Ozra::eBadDxfSequence, 0},
        {{{93, 16}, {kChunk, 1}, {94, 0}}, Ozra::eBadDxfSequence, 8},
        {{{93, 16}, {kChunk, 1}, {93, 16}}, Ozra::eBadDxfSequence, 8},
        {{{93, 8}, {kChunk, 3}, {kChunk, 1}, {94, 0}}, Ozra::eOk, 8},
        {{{93, 4}, {kChunk, 1}}, Ozra::eOk, 4},
    };
    // The refused cases have a chunk before its count, a chunk after a count of zero, or chunks
    // that end too early. Surplus bytes are accepted and dropped: a count of 8 with chunks of 3
    // and 1 bytes gives 8 bits. A chain that ends right after the last chunk is accepted too.
    for (const auto& [groups, answer, bitCount] : cases) {
        KxDbResBufBuilder builder;
        for (const auto& [code, value] : groups) {
            resbuf& group = builder.append(code);
            if (code == kChunk) {
                group.setBytes(std::string(static_cast<size_t>(value), '\xA5'));
            } else {
                group.value.int32 = value;
            }
        }
        const KxDbResBufChain chain(builder.release());
        KxDbResBufInFiler in(chain.get());
        KxDbZombieBitData read(*proxy.imp(), KxDbZombieData::kNoClass);
        EXPECT_EQ(read.dxfIn(&in), answer) << groups.size() << " groups, " << bitCount;
        EXPECT_EQ(read.bits.bitSize(), bitCount) << groups.size() << " groups";
    }
}

TEST_F(ProxyData, BitsAndReferencesSurviveAMemoryFiler) {
    const KxDbZombieBitData written = dataOf(37);
    KxDbDwgCopyFiler filer;
    ASSERT_EQ(written.dwgOut(&filer), Ozra::eOk);
    // Writing leaves the filer's position behind the data, and reading starts at the position, so
    // it has to go back to the start first.
    ASSERT_EQ(filer.seek(0, KxDb::kSeekStart), Ozra::eOk);

    KxDbZombieBitData read(*proxy.imp(), KxDbZombieData::kNoClass);
    ASSERT_EQ(read.dwgIn(&filer), Ozra::eOk);
    expectSame(read, written);
}

}  // namespace
