#include <gtest/gtest.h>

#include "database/core/filers/bit_stream_filer.h"
#include "database/core/id_handle_map.h"
#include "database/core/stub.h"
#include "database/include/database.h"
#include "database/include/kds.h"
#include "database/include/object.h"

namespace {

using platform::Bytes;

class FiledReferences : public testing::Test {
protected:
    KxDbObjectId idOf(int handle) {
        KxDbObjectId id;
        if (handle != 0) m_database.getKxDbObjectId(id, true, KxDbHandle(handle));
        return id;
    }

    KxDbDatabase m_database{false};
};

TEST_F(FiledReferences, TakeTheirShortestForm) {
    const struct {
        int handle;
        KxDb::ReferenceKind kind;
        Bytes bytes;
    } cases[] = {
        {0x1A5, KxDb::kHardPointerRef, {0x52, 0x01, 0xA5}},
        {0, KxDb::kSoftOwnershipRef, {0x20}},
        {0x501, KxDb::kRelativeRef, {0x60}},
        {0x4FF, KxDb::kRelativeRef, {0x80}},
        {0x510, KxDb::kRelativeRef, {0xA1, 0x10}},
        {0x4F0, KxDb::kRelativeRef, {0xC1, 0x10}},
        {0x70, KxDb::kRelativeRef, {0x41, 0x70}},
        {0, KxDb::kRelativeRef, {0x40}},
    };
    for (const auto& [handle, kind, bytes] : cases) {
        KxDbBitStreamFiler filer(&m_database);
        filer.setReferringStub(idOf(0x500).stub());
        filer.writeId(idOf(handle), kind);
        EXPECT_TRUE(std::ranges::equal(filer.stream().bytes(), bytes)) << handle;

        KxDbObjectId id;
        filer.seek(0, KxDb::kSeekStart);
        EXPECT_EQ(filer.readId(id, kind), Ozra::eOk);
        EXPECT_EQ(id, idOf(handle));
    }
}

TEST_F(FiledReferences, LieBehindTheData) {
    KxDbBitStreamFiler filer(&m_database);
    filer.collectReferences();
    filer.setSeparateReferences(true);
    filer.write(KxDbHardPointerId(idOf(0x70)), 5, KxDbSoftPointerId(idOf(0x71)), true);
    const int64_t dataEnd = filer.stream().bitPosition();
    ASSERT_EQ(filer.writeReferences(), Ozra::eOk);

    filer.seek(0, KxDb::kSeekStart);
    filer.setReferenceArea(dataEnd);
    EXPECT_EQ(filer.next<KxDbHardPointerId>(), idOf(0x70));
    EXPECT_TRUE(idOf(0x70)->has(KxDbStub::kReferenced));
    EXPECT_EQ(filer.next<int>(), 5);

    KxDbBitStream data;
    KxDbBitStream references;
    EXPECT_EQ(filer.copyDataTo(data), Ozra::eOk);
    EXPECT_EQ(data.bitSize(), 1);
    EXPECT_EQ(filer.copyReferencesTo(references), Ozra::eOk);
    references.seekBit(0);
    EXPECT_EQ(references.readRaw<uint8_t>(), KxDb::kSoftPointerRef);
    EXPECT_EQ(references.readRaw<intptr_t>(), idOf(0x71).asOldId());
    EXPECT_EQ(references.bitsLeft(), 0);
}

TEST_F(FiledReferences, OnlyAnUnknownHandleDoesNotFailTheFiler) {
    KxDbBitStreamFiler filer(&m_database);
    filer.stream().assign(Bytes{0x41, 0x77, 0x49, 0xA9, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    KxDbObjectId id;
    EXPECT_EQ(filer.readSoftPointer(id), Ozra::eUnknownHandle);
    EXPECT_EQ(filer.readSoftPointer(id), Ozra::eOk);
    EXPECT_EQ(filer.readSoftPointer(id), Ozra::eBrokenHandle);
    EXPECT_FALSE(filer.isOk());
}

TEST_F(FiledReferences, AnIdMapIsWalkedByHandle) {
    KxDbIdHandleMap map;
    for (const int handle : {0x900, 0x70, 0x300})
        map.insert({idOf(handle), KxDbHandle(handle + 1)});
    EXPECT_EQ(map.insert({idOf(0x70), KxDbHandle(5)}), Ozra::eDuplicateKey);
    EXPECT_TRUE(map.remove(idOf(0x300)));

    std::string handles;
    map.forEach([&](const KxDbIdHandlePair& pair) {
        handles += pair.handle.text() + ' ';
        return Ozra::eOk;
    });
    EXPECT_EQ(handles, "71 901 ");
}

TEST(ObjectFromResBufs, BuildsByTheNameOfTheClass) {
    const auto build = [](const char* type) {
        KxDbResBufBuilder chain;
        resbuf& head = chain.append(KxDb::kDxfObjectType);
        head.setText(type);
        chain.append(KxDb::kDxfSubclass).setText("KxDbDictionary");
        return std::unique_ptr<KxDbObject>(kxdbObjectFromResBufs(&head, nullptr));
    };
    EXPECT_TRUE(build("dictionary")) << kxdbKdsErrorNumber;
    EXPECT_FALSE(build("NOTHING"));
    EXPECT_EQ(kxdbKdsErrorNumber, 36);
    EXPECT_FALSE(build("GROUP"));
    EXPECT_EQ(kxdbKdsErrorNumber, 1003);
}

}  // namespace
