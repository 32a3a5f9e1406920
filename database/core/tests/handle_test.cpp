#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "database/core/handle_sort_list.h"
#include "database/core/handle_table.h"
#include "database/core/handle_text.h"
#include "database/include/database.h"
#include "database/include/extents.h"
#include "database/include/status_text.h"

TEST(Handle, TextIsHexadecimalOrNothing) {
    const std::pair<const char*, uint64_t> cases[] = {
        {"  1F", 31},
        {"1f", 31},
        {"1F ", 0},
        {"G1", 0},
        {"", 0},
        {nullptr, 0},
        {"-1", 0},
        {"00000000000000001", 0},
        {"FFFFFFFFFFFFFFFF", UINT64_MAX},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(KxDbHandle(text).value(), value);
    EXPECT_EQ(KxDbHandle(0xA00000000).text(), "A00000000");
    EXPECT_EQ(kNullHandle.text(), "0");
}

// A text that is not terminated reads as the same characters read as a C string.
TEST(Handle, TextWithItsLengthReadsAsTheSameCString) {
    using namespace std::string_literals;
    const std::string texts[] = {
        "  1F",
        "1f",
        "1F ",
        "G1",
        "",
        "   ",
        "-1",
        "+1",
        "0x1F",
        "1F\n",
        "abcdef",
        "ABCDEF",
        "00000000000000001",
        "0000000000000001",
        "FFFFFFFFFFFFFFFF",
        "1FFFFFFFFFFFFFFFF",
        "        FFFFFFFFFFFFFFFF",
        "\t1F",
        "1F\0"s,
        "1F\0G"s,
        "\0"
        "1F"s,
        " \0 1"s,
        "FFFFFFFFFFFFFFFF\0"
        "1"s,
        "FFFFFFFFFFFFFFFF1\0"s,
        "@",
        "`",
        "/",
        ":",
        "g",
        "Z",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(kxdbHandleOfText(text), KxDbHandle(text.c_str())) << text;
    }
    // Every byte in every place of a short text.
    for (int byte = 0; byte < 256; ++byte) {
        for (const std::string& shape : {"?"s, "1?"s, "?1"s, " ?"s, "A?B"s}) {
            std::string text = shape;
            text[text.find('?')] = static_cast<char>(byte);
            EXPECT_EQ(kxdbHandleOfText(text), KxDbHandle(text.c_str())) << byte;
        }
    }
    EXPECT_EQ(kxdbHandleOfText(std::string_view("12345", 3)), KxDbHandle(0x123));
}

TEST(Handle, BytesAreSignificantOnesFirst) {
    uint8_t count = 0;
    uint8_t bytes[KxDbHandle::kMaxBytes] = {};
    KxDbHandle(0x1234).getValueBytes(&count, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + count), (std::vector<uint8_t>{0x12, 0x34}));

    KxDbHandle copy;
    KxDbHandle(0x100000002).copyToOldType(bytes);
    copy.copyFromOldType(bytes);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(copy.value(), 0x100000002u);
}

TEST(HandleTable, WalksByHandleWhateverTheOrderOfEntry) {
    KxDbHandleTable table;
    KxDbStub* stub = nullptr;
    for (const uint64_t handle : {0x100000005ul, 7ul, UINT64_MAX, 16ul, 15ul}) {
        EXPECT_EQ(table.addStub(stub, KxDbHandle(handle)), Ozra::eOk);
    }
    EXPECT_EQ(table.addStub(stub, kNullHandle), Ozra::eNullHandle);
    EXPECT_EQ(table.addStub(stub, KxDbHandle(7)), Ozra::eHandleExists);
    EXPECT_EQ(stub, table.findStub(KxDbHandle(7)));
    EXPECT_EQ(table.findStub(KxDbHandle(8)), nullptr);

    std::vector<uint64_t> walked;
    for (const KxDbStub* each : table) walked.push_back(each->handle().value());
    EXPECT_EQ(walked, (std::vector<uint64_t>{7, 15, 16, 0x100000005, UINT64_MAX}));
}

TEST(HandleTable, FindsEveryStubWhicheverLeafItFoundLast) {
    // Runs that fill leaves, lone stubs, holes, handles past 32 bits; asked in an order that finds
    // the leaf before, the same leaf, another one and none, also after a move empties a leaf.
    KxDbHandleTable table;
    std::map<uint64_t, KxDbStub*> entered;
    for (const uint64_t handle : {1ul, 2ul, 63ul, 64ul, 65ul, 127ul, 300ul, 0x100000001ul}) {
        KxDbStub* stub = nullptr;
        ASSERT_EQ(table.addStub(stub, KxDbHandle(handle)), Ozra::eOk);
        entered[handle] = stub;
    }
    const auto expectFound = [&](const char* stage) {
        SCOPED_TRACE(stage);
        const uint64_t asked[] = {1,           2,           3,   63,  64,  62,  65, 127,
                                  128,         0,           300, 301, 299, 129, 1,  0x100000001,
                                  0x100000000, 0x100000001, 2,   191, 192, 64};
        for (const uint64_t handle : asked) {
            const auto found = entered.find(handle);
            EXPECT_EQ(table.findStub(KxDbHandle(handle)),
                      found == entered.end() ? nullptr : found->second)
                << handle;
        }
    };
    expectFound("entered");
    // The lone stub of its leaf moves out of it, into a leaf of its own.
    ASSERT_EQ(table.moveStub(entered.at(300), KxDbHandle(191)), Ozra::eOk);
    entered[191] = std::exchange(entered[300], nullptr);
    entered.erase(300);
    ASSERT_EQ(table.findStub(KxDbHandle(191)), entered.at(191));
    expectFound("moved");
}

TEST(HandleTable, FindsTheStubsBelowAndAboveAnyHandle) {
    // Neighbours, lone stubs, holes of whole leaves, handles past 32 bits and at the top; asked
    // at, beside and between them, in an empty table, and after moves that empty leaves.
    KxDbHandleTable table;
    std::map<uint64_t, KxDbStub*> entered;
    const auto expectFound = [&](const char* stage) {
        SCOPED_TRACE(stage);
        const uint64_t asked[] = {0,
                                  1,
                                  2,
                                  3,
                                  63,
                                  64,
                                  65,
                                  66,
                                  127,
                                  128,
                                  129,
                                  640,
                                  641,
                                  1ul << 40,
                                  (1ul << 62) - 1,
                                  1ul << 62,
                                  (1ul << 62) + 1,
                                  UINT64_MAX - 1,
                                  UINT64_MAX};
        for (const uint64_t handle : asked) {
            const auto above = entered.upper_bound(handle);
            const auto below = entered.lower_bound(handle);
            EXPECT_EQ(table.lastStubBelow(KxDbHandle(handle)),
                      below == entered.begin() ? nullptr : std::prev(below)->second)
                << handle;
            std::vector<KxDbStub*> expected;
            for (auto each = above; each != entered.end(); ++each) expected.push_back(each->second);
            std::vector<KxDbStub*> walked;
            for (KxDbHandleTableIterator walk(table, KxDbHandle(handle)); !walk.done(); walk.next())
                walked.push_back(walk.current());
            EXPECT_EQ(walked, expected) << handle;
        }
    };
    expectFound("empty");
    for (const uint64_t handle : {1ul, 2ul, 63ul, 65ul, 127ul, 640ul, 0x100000001ul, 1ul << 62,
                                  (1ul << 62) + 64, UINT64_MAX}) {
        KxDbStub* stub = nullptr;
        ASSERT_EQ(table.addStub(stub, KxDbHandle(handle)), Ozra::eOk);
        entered[handle] = stub;
    }
    expectFound("entered");
    ASSERT_EQ(table.moveStub(entered.at(640), KxDbHandle(66)), Ozra::eOk);
    entered[66] = entered.at(640);
    entered.erase(640);
    ASSERT_EQ(table.moveStub(entered.at(1), KxDbHandle(128)), Ozra::eOk);
    entered[128] = entered.at(1);
    entered.erase(1);
    expectFound("moved");
}

TEST(HandleTable, AWalkSeesTheTableAsItIsChangedUnderIt) {
    // Runs of neighbours, lone stubs in leaves of their own, a leaf missing between two, and
    // handles past 32 bits; while the walk goes on, stubs are entered and moved, which empties
    // leaves, the walk's own among them. Each step must give the lowest handle above the stub it
    // stands on, as a map of the same handles tells.
    KxDbHandleTable table;
    std::map<uint64_t, KxDbStub*> expected;
    const auto enter = [&](uint64_t handle) {
        KxDbStub* stub = nullptr;
        if (table.addStub(stub, KxDbHandle(handle)) == Ozra::eOk) expected[handle] = stub;
    };
    for (uint64_t handle = 1; handle <= 300; ++handle) enter(handle);
    for (uint64_t handle = 1'000; handle <= 40'000; handle += 97) enter(handle);
    for (const uint64_t handle : {64'000ul, 64'130ul, 0x100000000ul, 0x100000041ul}) enter(handle);

    std::mt19937 random(7);
    const auto anyHandle = [&] {
        return std::uniform_int_distribution<uint64_t>(1, 70'000)(random);
    };
    const auto moveTo = [&](KxDbStub* stub, uint64_t handle) {
        if (table.moveStub(stub, KxDbHandle(handle)) != Ozra::eOk) return;
        std::erase_if(expected, [&](const auto& entry) { return entry.second == stub; });
        expected[handle] = stub;
    };
    int steps = 0;
    KxDbHandleTableIterator walk(table);
    ASSERT_EQ(walk.current(), expected.begin()->second);
    for (; !walk.done(); walk.next(), ++steps) {
        const uint64_t here = walk.current()->ownHandle().value();
        switch (steps % 5) {
            case 0:
                enter(anyHandle());
                break;
            case 1:
                moveTo(std::next(expected.begin(), random() % expected.size())->second,
                       anyHandle());
                break;
            case 2:
                // A lone stub of the leaf beside goes far ahead: that leaf is erased.
                enter(here + 64);
                moveTo(expected.at(here + 64), 0x200000000 + here);
                break;
            case 3:
                if (steps % 15 == 3) moveTo(walk.current(), here + 1'000);
                // The walk's stub leaves its leaf, which is erased when it was alone there, and
                // comes back to the same leaf.
                if (steps % 15 == 8 && here % 64 < 63) {
                    moveTo(walk.current(), 0x300000000 + here);
                    moveTo(walk.current(), here + 1);
                }
                break;
            default:
                enter(here + 1);
        }
        const uint64_t from = walk.current()->ownHandle().value();
        const auto next = expected.upper_bound(from);
        KxDbHandleTableIterator peek = walk;
        peek.next();
        ASSERT_EQ(peek.current(), next == expected.end() ? nullptr : next->second)
            << "step " << steps << " from " << from;
    }
    EXPECT_GT(steps, 300);
}

TEST(HandleTable, EveryStubFindsItsOwnTableAndDrawingAcrossBlocks) {
    // Three blocks' worth of stubs in each of two tables of two drawings, entered in turns.
    constexpr uint64_t kStubs = 30'000;
    KxDbDatabase firstDrawing(false);
    KxDbDatabase secondDrawing(false);
    KxDbHandleTable first(&firstDrawing);
    KxDbHandleTable second(&secondDrawing);
    std::vector<KxDbStub*> made;
    for (uint64_t handle = 1; handle <= kStubs; ++handle) {
        for (KxDbHandleTable* table : {&first, &second}) {
            KxDbStub* stub = nullptr;
            ASSERT_EQ(table->addStub(stub, KxDbHandle(handle)), Ozra::eOk);
            made.push_back(stub);
        }
    }
    EXPECT_EQ(first.count(), int32_t(kStubs));
    EXPECT_EQ(second.count(), int32_t(kStubs));
    for (size_t index = 0; index < made.size(); ++index) {
        const KxDbHandleTable& table = index % 2 == 0 ? first : second;
        const KxDbHandle handle(index / 2 + 1);
        ASSERT_EQ(made[index]->ownTable(), &table) << index;
        ASSERT_EQ(made[index]->database(), table.database()) << index;
        ASSERT_EQ(made[index]->ownHandle(), handle) << index;
        ASSERT_EQ(table.findStub(handle), made[index]) << index;
    }

    // A stub of the third block moves to a handle of more than 32 bits, and back.
    KxDbStub* moved = first.findStub(KxDbHandle(25'000));
    const KxDbHandle far(uint64_t{1} << 40);
    ASSERT_EQ(first.moveStub(moved, far), Ozra::eOk);
    EXPECT_EQ(first.findStub(KxDbHandle(25'000)), nullptr);
    EXPECT_EQ(first.findStub(far), moved);
    KxDbStub* lastWalked = nullptr;
    for (KxDbStub* each : first) lastWalked = each;
    EXPECT_EQ(lastWalked, moved);
    ASSERT_EQ(first.moveStub(moved, KxDbHandle(25'000)), Ozra::eOk);
    EXPECT_EQ(first.findStub(far), nullptr);
    EXPECT_EQ(first.findStub(KxDbHandle(25'000)), moved);

    std::sort(made.begin(), made.end());
    for (size_t index = 1; index < made.size(); ++index) {
        ASSERT_GE(reinterpret_cast<std::byte*>(made[index]) -
                      reinterpret_cast<std::byte*>(made[index - 1]),
                  std::ptrdiff_t(sizeof(KxDbStub)));
    }
}

TEST(HandleSortList, SortsAndTakesItsMarksBack) {
    KxDbHandleTable table;
    KxDbHandleSortList list;
    for (const int handle : {256, 1, 255}) {
        KxDbStub* stub = nullptr;
        table.addStub(stub, KxDbHandle(handle));
        stub->set(KxDbStub::kSortMark);
        list.append({stub, handle});
    }
    list.sortByHandle();

    std::vector<int64_t> values;
    for (const KxDbHandleSortEntry& entry : list.entries()) {
        values.push_back(entry.value);
        EXPECT_FALSE(entry.stub->has(KxDbStub::kSortMark));
    }
    EXPECT_EQ(values, (std::vector<int64_t>{1, 255, 256}));
}

TEST(HandleSortList, ALongListSortsAsAStableMergeSortWould) {
    KxDbHandleTable table;
    KxDbStub* stub = nullptr;
    table.addStub(stub, KxDbHandle(1));
    std::mt19937_64 random(11);
    // Few distinct handles, handles of every size, and handles that differ in one high byte only.
    const auto fewValues = [&] { return random() % 7; };
    const auto anyValues = [&] { return random(); };
    const auto highByte = [&] { return (random() % 3) << 56 | 0x1234; };
    const std::function<uint64_t()> kinds[] = {fewValues, anyValues, highByte};
    for (const size_t size : {size_t{511}, size_t{512}, size_t{5000}}) {
        for (const auto& handleOf : kinds) {
            KxDbHandleSortList list;
            std::vector<KxDbHandleSortEntry> expected;
            for (size_t at = 0; at < size; ++at) {
                KxDbHandleSortEntry entry(stub, static_cast<int64_t>(at));
                entry.handle = KxDbHandle(handleOf());
                list.append(entry);
                expected.push_back(entry);
            }
            std::ranges::stable_sort(expected, {}, &KxDbHandleSortEntry::handle);
            list.sortByHandle();
            ASSERT_EQ(list.entries().size(), size);
            for (size_t at = 0; at < size; ++at) {
                ASSERT_EQ(list.entries()[at].handle, expected[at].handle) << size << " " << at;
                ASSERT_EQ(list.entries()[at].value, expected[at].value) << size << " " << at;
            }
        }
    }
}

TEST(StatusText, OnlyNamedCodesHaveTheirIdentifier) {
    EXPECT_STREQ(ozraErrorStatusText(Ozra::eFileLockedByOZRA), "eFileLockedByOZRA");
    EXPECT_STREQ(ozraErrorStatusText(Ozra::eNotSupported), "Unknown error 310\n");
}

TEST(Extents, EmptyBoxesStayOutOfTheWay) {
    KxDbExtents box({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(box.set({1, 1, 1}, {0, 2, 2}), Ozra::eInvalidInput);
    box.addExt(KxDbExtents());
    box.expandBy({1, 0, -1});
    EXPECT_EQ(box.minPoint(), KxGePoint3d(0, 0, -1));
    EXPECT_EQ(box.maxPoint(), KxGePoint3d(2, 1, 1));
}
