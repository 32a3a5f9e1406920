/*
 * Tests how an xrecord packs a chain of result buffers into bytes and unpacks it again. The
 * fixture opens one xrecord in a new drawing; a test fills the chain, stores it and reads it back
 * through values(), or files in damaged bytes directly.
 */
#include "database/include/xrecord.h"

#include "database/tables/tests/new_drawing.h"
#include "database/tables/xrecord_impl.h"

namespace {

using namespace Ozra;

class Xrecord : public NewDrawing {
protected:
    // Checks the status and wraps the chain at once. The local pointer hides the member of the
    // same name, which holds the input.
    KxDbResBufChain values(ErrorStatus expected = eOk) {
        resbuf* chain = nullptr;
        EXPECT_EQ(xrecord->rbChain(&chain), expected);
        return KxDbResBufChain(chain);
    }

    KxDbOpened<KxDbXrecord> xrecord = addOpen<KxDbXrecord>();
    KxDbResBufBuilder chain;
};

TEST_F(Xrecord, ValuesArePackedAndComeBack) {
    chain.append(1).setText("abc");
    chain.append(280).value.int16 = 200;
    chain.append(10).setPoint({1, 2, 3});
    chain.append(330).setObjectId(db.clayer());
    ASSERT_EQ(xrecord->setFromRbChain(chain.head()), eOk);
    // Each value takes two bytes for its code plus its data: 26 is 2 + 3 * 8 for the point, and 3
    // is 2 + 1 for the small integer.
    EXPECT_EQ(xrecord->imp()->bytes().size(), 8u + 3 + 26 + 10);

    const KxDbResBufChain read = values();
    EXPECT_STREQ(read->text(), "abc");
    EXPECT_EQ(read->next->value.int16, 200);
    EXPECT_EQ(read->next->next->point3d(), KxGePoint3d(1, 2, 3));
    EXPECT_EQ(read->next->next->next->objectId(), db.clayer());
}

TEST_F(Xrecord, AValueThatCannotBeStoredIsLeftOutAndReported) {
    const KxDbObjectId owned = add<KxDbDictionary>();
    chain.append(360).setObjectId(add<KxDbEntity>());
    chain.append(310).setBytes(std::string(256, 'x'));
    chain.append(5000);
    chain.append(360).setObjectId(owned);
    // One refused value does not stop the rest: the status reports it, yet the last value is
    // stored and its object gets the xrecord as owner.
    EXPECT_EQ(xrecord->setFromRbChain(chain.head()), eInvalidInput);

    const KxDbResBufChain read = values();
    EXPECT_EQ(read->objectId(), owned);
    EXPECT_EQ(read->next, nullptr);
    EXPECT_EQ(KxDbOpened<>(owned, KxDb::kForRead)->ownerId(), xrecord->objectId());
}

TEST_F(Xrecord, DamagedBytesGiveAStatus) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes, at which a plain C string would end.
    const std::pair<std::string, ErrorStatus> cases[] = {
        {"\x01\x00\xFF\xFF\x1Eshort"s, eInvalidInput},
        {"\x0A\x00\x01"s, eInvalidInput},
        {"\x46"s, eInvalidInput},
        {"\x88\x13"s, eInvalidDxfCode},
    };
    for (const auto& [bytes, status] : cases) {
        KxDbDwgCopyFiler filer;
        // Writes the part of the base class first, because dwgInFields reads it before the bytes.
        xrecord->imp()->KxDbImpObject::dwgOutFields(&filer);
        filer.writeInt32(int32_t(bytes.size()));
        filer.writeBytes(bytes.data(), bytes.size());
        filer.seek(0, KxDb::kSeekStart);
        // Reading accepts the damaged bytes; the error appears when they are unpacked.
        ASSERT_EQ(xrecord->dwgInFields(&filer), eOk);
        EXPECT_FALSE(values(status));
    }
}

}  // namespace
