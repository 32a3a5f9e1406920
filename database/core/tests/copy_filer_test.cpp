/*
 * Tests the copy, shared copy and undo filers by writing values, seeking back to the start and
 * reading them again, since one filer serves both directions. The checks cover the stored size of
 * values, the error status that persists, which ids survive and whether chunk bytes are copied.
 */
#include "database/core/filers/copy_filer.h"

#include <gtest/gtest.h>

#include "database/core/filers/undo_filer.h"
#include "database/core/handle_table.h"
#include "database/include/memory.h"
#include "geometry/foundation/values.h"

namespace {

template <class Value>
int64_t bytesOf(Value value) {
    KxDbDwgCopyFiler filer;
    filer.write(value);
    filer.seek(0, KxDb::kSeekStart);
    EXPECT_TRUE(filer.next<Value>() == value);
    // After the read, the position equals the number of bytes the value took.
    return filer.tell();
}

/// A stub of a table of no database.
class StubOfNoDatabase {
public:
    StubOfNoDatabase() { m_table.addStub(m_stub, KxDbHandle(1)); }
    KxDbStub* get() const { return m_stub; }

private:
    KxDbHandleTable m_table;
    KxDbStub* m_stub = nullptr;
};

TEST(CopyFiler, ValuesComeBackFromTheirCompactForms) {
    const StubOfNoDatabase stub;
    // Small values take short forms: 254 needs 1 byte, but 255 and -1 need 5. The vector's 11
    // bytes match 1 + 1 + 9, with 0 and 1 short and 2 as long as 2.5.
    const std::pair<int64_t, int> cases[] = {
        {bytesOf(254), 1},
        {bytesOf(255), 5},
        {bytesOf(-1), 5},
        {bytesOf(-0.0), 1},
        {bytesOf(2.5), 9},
        {bytesOf(std::string()), 3},
        {bytesOf(std::string(70000, 'x')), 70008},
        {bytesOf(KxGeVector3d(0, 1, 2)), 11},
        {bytesOf(KxDbHandle(0x1234)), 3},
        {bytesOf(KxDbHardPointerId()), 1},
        {bytesOf(KxDbHardOwnershipId(stub.get())), 9},
    };
    for (const auto& entry : cases) EXPECT_EQ(entry.first, entry.second) << &entry - cases;
}

TEST(CopyFiler, AFailureSticksForAllButIds) {
    KxDbDwgCopyFiler filer;
    char tooMuch[600];
    // Nothing has been written yet, so this read fails and leaves the status that refuses the next
    // write.
    EXPECT_EQ(filer.readBytes(tooMuch, sizeof tooMuch), Ozra::eFilerError);
    EXPECT_EQ(filer.writeInt16(1), Ozra::eFilerError);
    KxDbObjectId id;
    EXPECT_EQ(filer.readHardPointer(id), Ozra::eOk);
    filer.resetFilerStatus();
    EXPECT_EQ(filer.writeInt16(1), Ozra::eOk);
}

TEST(CopyFiler, TheSharedOneDropsOwnership) {
    const StubOfNoDatabase stub;
    KxDbSharedCopyFiler filer;
    filer.write(KxDbSoftOwnershipId(stub.get()), KxDbSoftPointerId(stub.get()));
    filer.seek(0, KxDb::kSeekStart);
    EXPECT_TRUE(filer.next<KxDbSoftOwnershipId>().isNull());
    EXPECT_EQ(filer.next<KxDbSoftPointerId>().stub(), stub.get());
}

TEST(UndoFiler, KeepsChunksByValue) {
    KxDbDwgUndoFiler filer;
    char source[] = "abc";
    filer.writeBChunk({3, source});
    // Had the filer kept only the pointer, the chunk would now read back as "xbc".
    source[0] = 'x';
    filer.seek(0, KxDb::kSeekStart);
    kds_binary chunk;
    ASSERT_EQ(filer.readBChunk(&chunk), Ozra::eOk);
    const KxDbOwnedText owner(chunk.bytes);
    EXPECT_EQ(std::string_view(chunk.bytes, chunk.length), "abc");
}

}  // namespace
