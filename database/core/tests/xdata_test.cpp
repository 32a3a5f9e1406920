/*
 * Runs KxDbXData through the forms it can take: result buffer chains, the drawing and DXF filers,
 * and an older byte form. Tests write their input as Groups, pairs of group code and text; chainOf
 * makes a chain of them and groupsOf turns the data back into Groups, so a round trip is checked
 * with one comparison. The fixture holds a database because application names, layers and handles
 * are looked up in it.
 */
#include "database/include/xdata.h"

#include <gtest/gtest.h>

#include "database/core/filers/bit_stream_filer.h"
#include "database/core/filers/resbuf_in_filer.h"
#include "database/core/object_impl.h"
#include "database/core/xdata/xdata_records.h"
#include "database/include/database.h"
#include "database/include/id_mapping.h"
#include "database/include/opened.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/handle_translation.h"

namespace {

using Groups = std::vector<std::pair<int, std::string>>;

// Text, binary and int16 codes get their value from the text; for other codes the text is ignored.
KxDbResBufChain chainOf(const Groups& groups) {
    KxDbResBufBuilder builder;
    for (const auto& [code, text] : groups) {
        resbuf& item = builder.append(code);
        if (kxdbGroupCodeToType(code) == KxDb::kDwgText) item.setText(text);
        if (code == KxDb::kDxfXDataBinary) item.setBytes(text);
        if (code == KxDb::kDxfXDataInt16) item.value.int16 = static_cast<int16_t>(std::stoi(text));
    }
    return KxDbResBufChain(builder.release());
}

// What is neither text nor binary is read as an int16, so the expected lists keep to these three
// kinds.
Groups groupsOf(const KxDbXData& data) {
    resbuf* head = nullptr;
    EXPECT_EQ(data.toResBufs(head), Ozra::eOk);
    // The list from toResBufs belongs to the caller; chain takes it over and frees it on return.
    const KxDbResBufChain chain(head);
    Groups groups;
    for (const resbuf* item = head; item; item = item->next) {
        std::string text = std::to_string(item->value.int16);
        if (kxdbGroupCodeToType(item->code) == KxDb::kDwgText) text = item->text();
        if (item->code == KxDb::kDxfXDataBinary) text = item->bytes();
        groups.emplace_back(item->code, text);
    }
    return groups;
}

const Groups kSample = {{1001, "OZRA"},     {1002, "{"}, {1000, "abc"}, {1003, "0"},
                        {1004, "\x01\x02"}, {1005, "C"}, {1070, "-7"},  {1002, "}"}};

class XData : public testing::Test {
protected:
    Ozra::ErrorStatus set(const Groups& groups) {
        // The temporary chain is gone after this statement, so the data must not keep pointers
        // into it.
        return m_data.setFromResBufs(chainOf(groups).get(), &m_database, nullptr);
    }

    /// Reads one list, as a drawing file holds it.
    Ozra::ErrorStatus readList(KxDbObjectId application, std::string_view bytes) {
        KxDbBitStreamFiler filer(&m_database);
        // A list is a 16-bit length, a hard pointer to its application and then the bytes; the
        // length 0 written below ends the reading.
        filer.write(static_cast<uint16_t>(bytes.size()), KxDbHardPointerId(application));
        filer.writeBytes(bytes.data(), bytes.size());
        filer.writeUInt16(0);
        filer.seek(0, KxDb::kSeekStart);
        return m_data.dwgIn(&filer, &m_database);
    }

    KxDbDatabase m_database;
    KxDbXData m_data;
};

TEST_F(XData, SurvivesADrawingFiler) {
    ASSERT_EQ(set(kSample), Ozra::eOk);
    KxDbBitStreamFiler filer(&m_database);
    ASSERT_EQ(m_data.dwgOut(&filer), Ozra::eOk);
    filer.seek(0, KxDb::kSeekStart);
    KxDbXData copy;
    ASSERT_EQ(copy.dwgIn(&filer, &m_database), Ozra::eOk);
    EXPECT_EQ(groupsOf(copy), kSample);

    // An application name without values after it removes the list of that application. The name
    // is found whatever its case.
    EXPECT_EQ(set({{-3, ""}, {1001, "ozra"}}), Ozra::eOk);
    EXPECT_TRUE(m_data.isEmpty());
}

TEST_F(XData, IsReadFromDxfUpToTheNextObject) {
    Groups groups = kSample;
    // Group 0 begins the next object, so reading has to stop there and leave it out of the data.
    groups.emplace_back(0, "LINE");
    const KxDbResBufChain chain = chainOf(groups);
    KxDbResBufInFiler filer(chain.get());
    filer.haltAtClassBoundries(true);
    ASSERT_EQ(m_data.dxfIn(&filer, &m_database, nullptr), Ozra::eOk);
    EXPECT_EQ(groupsOf(m_data), kSample);
    EXPECT_TRUE(filer.atEndOfObject());
}

TEST_F(XData, ARefusedChainKeepsTheOldData) {
    // A text of this length is accepted and one character more is not, so five bytes of the limit
    // go to something other than the characters.
    constexpr int kLongestText = KxDbXData::kMaxByteSize - 5;
    EXPECT_EQ(set({{1001, "OZRA"}, {1000, std::string(kLongestText, 'x')}}), Ozra::eOk);
    ASSERT_EQ(set(kSample), Ozra::eOk);
    const std::pair<Groups, Ozra::ErrorStatus> cases[] = {
        {{{1001, "OZRA"}, {1000, std::string(kLongestText + 1, 'x')}}, Ozra::eXdataSizeExceeded},
        {{{1001, "OZRA"}, {1004, std::string(256, 'x')}}, Ozra::eInvalidInput},
        {{{1001, "OZRA"}, {1003, "NO_LAYER"}}, Ozra::eInvalidInput},
        {{{1001, "OZRA"}, {1070, "1"}, {1001, "OZRA"}, {1001, "NOBODY"}}, Ozra::eRegappIdNotFound},
        {{{1000, "text"}}, Ozra::eBadDxfSequence},
    };
    // The data holds kSample in each round, so a chain must be accepted as a whole before anything
    // changes. The fourth case has good lists ahead of the unregistered name, and even these must
    // not be applied.
    for (const auto& [groups, status] : cases) {
        EXPECT_EQ(set(groups), status);
        EXPECT_EQ(groupsOf(m_data), kSample);
    }
}

TEST_F(XData, DamagedListsGiveAStatus) {
    using namespace std::string_view_literals;
    const KxDbObjectId application = kxdbFindXDataApplication(&m_database, "OZRA");
    // The sv suffix keeps zero bytes, at which a plain literal would end. The byte \x46 is 70, for
    // group 1070, whose value needs two bytes and here gets one.
    for (const std::string_view bytes : {"\x63"sv, "\x00\xFF\xFF\x01x"sv, "\x46\x01"sv, "\x04"sv}) {
        EXPECT_EQ(readList(application, bytes), Ozra::eInvalidInput);
    }
    // An unknown layer handle is dropped with a good status, whereas an unknown layer name in a
    // chain is refused.
    EXPECT_EQ(readList(application, "\x03\0\0\0\0\0\x7F\0\0"sv), Ozra::eOk);
    EXPECT_TRUE(m_data.isEmpty()) << "the unknown layer was all of the list";
}

TEST_F(XData, AListWithoutAnApplicationGetsOne) {
    // The second round gets _APP0 again, so the application made for the first one is reused. The
    // value bytes 01 01 are 256 + 1 = 257.
    for (int object = 0; object < 2; ++object) {
        ASSERT_EQ(readList({}, "\x46\x01\x01"), Ozra::eOk);
        EXPECT_EQ(groupsOf(m_data), (Groups{{1001, "_APP0"}, {1070, "257"}}));
    }
}

TEST_F(XData, ReadsTheFormOfRelease12) {
    using namespace std::string_view_literals;
    // The legacy call takes no database, so the data must know its own before names can be looked
    // up.
    m_data.setDatabase(&m_database);
    const int codePage = codePageIndexFromName("dos437");
    // The bytes go in threes: 01 with index 0 for the application, 00 with the length 1 and the
    // character 82, and 03 with index 0 for the layer. In code page 437, 82 is an e with an acute
    // accent, which comes out as E9. The first five bytes end after the length, so the character
    // it announces is not there.
    const std::string_view bytes = "\x01\0\0\x00\x01\x82\x03\0\0"sv;
    ASSERT_EQ(m_data.readFromLegacyBytes(bytes, codePage), Ozra::eOk);
    EXPECT_EQ(groupsOf(m_data), (Groups{{1001, "OZRA"}, {1000, "\xE9"}, {1003, "0"}}));
    EXPECT_EQ(m_data.readFromLegacyBytes(bytes.substr(0, 5), codePage), Ozra::eFilerError);
}

TEST_F(XData, AHandleOutsideTheMappingBecomesNull) {
    ASSERT_EQ(set({{1001, "OZRA"}, {1003, "0"}, {1005, "C"}}), Ozra::eOk);
    KxDbIdMapping mapping;
    // Translation is refused until the mapping has a destination database.
    EXPECT_EQ(m_data.translateIds(mapping), Ozra::eInvalidKey);
    mapping.setDestDb(&m_database);
    ASSERT_EQ(m_data.translateIds(mapping), Ozra::eOk);
    EXPECT_EQ(groupsOf(m_data), (Groups{{1001, "OZRA"}, {1003, "0"}, {1005, "0"}}));
}

TEST_F(XData, FollowsEntitiesThatGotNewHandles) {
    const KxDbObjectId id = kxdbFindXDataObject(&m_database, KxDbHandle(0xC));
    const KxDbResBufChain chain = chainOf({{1001, "OZRA"}, {1005, "AA"}, {1005, "BB"}});
    // The temporary closes the object at the end of this statement, so it can be opened again
    // later.
    ASSERT_EQ(KxDbOpened<>(id, KxDb::kForWrite)->setXData(chain.get()), Ozra::eOk);

    KxDbHandleTranslation translation;
    // Pairs are taken only after the open, and the first pair for a handle stays: the second one,
    // refused below, would have turned AA into 1 and not C.
    EXPECT_EQ(kxdbXhndInsert(translation, KxDbHandle(0xAA), id.handle(), id), -1);
    kxdbXhndOpen(translation);
    EXPECT_EQ(kxdbXhndInsert(translation, KxDbHandle(0xAA), id.handle(), id), 0);
    EXPECT_EQ(kxdbXhndInsert(translation, KxDbHandle(0xAA), KxDbHandle(1), id), -1);

    // A read in the middle of this one keeps pairs of its own.
    KxDbHandleTranslation inner;
    kxdbXhndOpen(inner);
    kxdbXhndClose(inner);
    KxDbHandle found;
    EXPECT_TRUE(kxdbXhndLookup(translation, KxDbHandle(0xAA), found));
    kxdbDxfFixupXdataHandles(translation);
    kxdbXhndClose(translation);

    const KxDbOpened<> object(id, KxDb::kForRead);
    // AA had a pair and became C; BB had none and stays as it was.
    EXPECT_EQ(groupsOf(*object->imp()->extendedData()),
              (Groups{{1001, "OZRA"}, {1005, "C"}, {1005, "BB"}}));
}

}  // namespace
