#include <gtest/gtest.h>

#include "database/include/fatal_error.h"
#include "database/include/kds.h"
#include "database/include/library.h"
#include "database/include/resource_strings.h"
#include "database/runtime/message_file.h"
#include "database/runtime/message_format.h"
#include "platform/system/bytes.h"
#include "platform/system/message.h"
#include "platform/system/paths.h"
#include "tests/support/scratch_folder.h"

namespace {

std::string g_reports;

class MessageFile : public testing::Test {
protected:
    void TearDown() override {
        kxdbShutDown();
        kxdbStartUp();
    }

    int open(const std::string& bytes) {
        g_reports.clear();
        return xmfOpen(m_folder.write("test.xmx", bytes).c_str(),
                       [](const char* text) { g_reports += text; });
    }

    const std::string compiled = test::contentOf(platform::programFolder() + "/kxdb.xmx");

private:
    test::ScratchFolder m_folder;
};

/// One record of a message, with its body scrambled where its type asks for it.
std::string record(int number, Xmf::RecordType type, std::string body) {
    if (type != Xmf::kPlainBytes && type != Xmf::kWideText) Xmf::scramble(body);
    const size_t length = Xmf::kRecordHeaderSize + body.size();
    std::string bytes = {char(number >> 8), char(number), char(type), char(length >> 8),
                         char(length),      '\0',         '\0',       '\0'};
    bytes += body;
    if (bytes.size() % 2 != 0) bytes += '\0';
    return bytes;
}

void appendLittle(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += char(value >> 8 * i);
}

/// One module of five messages, two to a block, under a budget that any block exceeds. Only the
/// first block is pinned.
std::string fileWithBudget() {
    constexpr int kMessagesPerBlock = 2;
    constexpr int kBudget = 1;
    const std::string blocks[] = {
        record(1, Xmf::kPlainBytes, "xyz") + record(2, Xmf::kWideText, std::string("a\0b\0", 4)),
        record(3, Xmf::kText, std::string("hi", 3)) + record(4, Xmf::kScrambledBytes, "pq"),
        record(5, Xmf::kText, std::string("last", 5)),
    };
    std::string data(Xmf::kVersionOffset, '\0');
    appendLittle(data, Xmf::kVersion, 2);
    int32_t fields[Xmf::kFieldCount] = {};
    fields[Xmf::kModuleCountField] = 1;
    fields[Xmf::kMessagesPerBlockField] = kMessagesPerBlock;
    fields[Xmf::kBlockCountField] = std::size(blocks);
    fields[Xmf::kBudgetField] = kBudget;
    size_t indexOffset = Xmf::kHeaderSize;
    for (const std::string& block : blocks) indexOffset += block.size();
    fields[Xmf::kIndexOffsetField] = indexOffset;
    for (const int32_t field : fields) appendLittle(data, field, 4);
    for (const std::string& block : blocks) data += block;

    // The module's highest number and first block, then a row for each block.
    constexpr int kHighestNumber = 5;
    appendLittle(data, kHighestNumber, 2);
    appendLittle(data, 0, 4);
    size_t offset = Xmf::kHeaderSize;
    for (const std::string& block : blocks) {
        const int pinned = offset == Xmf::kHeaderSize ? Xmf::kBlockPinned : 0;
        appendLittle(data, Xmf::kBlockInUse | pinned, 2);
        appendLittle(data, block.size(), 2);
        appendLittle(data, offset, 4);
        offset += block.size();
    }
    appendLittle(data, data.size(), 4);
    return data + std::string(Xmf::kSignature.begin(), Xmf::kSignature.end());
}

TEST_F(MessageFile, ReleasesUnpinnedBlocksOverItsBudget) {
    ASSERT_EQ(open(fileWithBudget()), 0);
    int length = 0;
    const char* wide = xmfGetMessage(0, 2, &length);
    EXPECT_EQ(std::string(wide, 2 * length), std::string("a\0b\0", 4));
    const char* plain = xmfGetMessage(0, 1, &length);
    EXPECT_EQ(std::string(plain, length), "xyz");
    EXPECT_STREQ(xmfGetMessage(0, 3), "hi");
    const char* bytes = xmfGetMessage(0, 4, &length);
    EXPECT_EQ(std::string(bytes, length), "pq");

    // Loading the last block releases the second, but not the pinned first.
    EXPECT_STREQ(xmfGetMessage(0, 5), "last");
    EXPECT_EQ(xmfGetMessage(0, 1), plain);
    const char* words[1] = {};
    EXPECT_EQ(xmfGetTokens(0, 1, words, sizeof words[0], 1), 1);
    EXPECT_EQ(xmfGetTokens(0, 3, words, sizeof words[0], 1), 0);
    EXPECT_STREQ(words[0], "hi");
    EXPECT_EQ(g_reports, "");
}

TEST_F(MessageFile, FindsMessagesInDataAppendedToAnotherFile) {
    ASSERT_EQ(open("a program" + compiled), 0);
    int length = 0;
    const char* message = xmfGetMessage(0, 74, &length);
    EXPECT_EQ(xmfGetMessage(0, 74), message);
    EXPECT_EQ(std::string(message, length),
              "A text could not be converted between code pages (%s).\n");
    EXPECT_EQ(xmfGetMessage(9999, 0), nullptr);
    EXPECT_STREQ(xmfGetMessage(9999, -1), "");
    EXPECT_EQ(g_reports, "");

    EXPECT_STREQ(xmfGetMessage(0, 1), "");
    EXPECT_STREQ(xmfGetMessage(9999, 1), "");
    EXPECT_EQ(g_reports,
              "XMFLIB : 7 Invalid message number 0:1\nXMFLIB :18 Invalid module id 9999\n");
}

TEST_F(MessageFile, SplitsAListOnlyOnce) {
    ASSERT_EQ(open(compiled), 0);
    const char* words[12] = {};
    EXPECT_EQ(xmfGetTokens(0, 74, words, sizeof words[0], 12), 0);
    EXPECT_STREQ(words[1], "text");
    EXPECT_TRUE(g_reports.starts_with("XMFLIB : 9 Token count (10)")) << g_reports;
    EXPECT_EQ(xmfGetTokens(0, 74, words, sizeof words[0], 12), 1);
}

TEST_F(MessageFile, SurvivesDamage) {
    EXPECT_EQ(open(compiled + "x"), -1);
    EXPECT_TRUE(g_reports.starts_with("XMFLIB : 4 "));
    EXPECT_FALSE(xmfIsOpen());

    for (int offset = Xmf::kVersionOffset; offset < Xmf::kHeaderSize + Xmf::kRecordHeaderSize;
         ++offset) {
        std::string damaged = compiled;
        damaged[offset] = '\xFF';
        if (open(damaged) == 0) xmfGetMessage(0, 74);
    }
}

TEST(MessageFileDeathTest, TheLibrarysOwnIsNeededAndKeptWhole) {
    const test::ScratchFolder folder;
    const auto fails = testing::ExitedWithCode(EXIT_FAILURE);
    const std::string absent = folder.file("absent.xmx");
    EXPECT_EXIT(kxdbOpenMessageFile(absent.c_str()), fails,
                "Can't get messages from " + absent + "\n");
    EXPECT_EXIT(kxdbOpenMessageFile(folder.write("kxdb.xmx", "").c_str()), fails,
                "XMFLIB : 4 .*\nCan't get messages from .*kxdb.xmx");
    EXPECT_EXIT(xmfGetMessage(0, 9999), fails, "XMFLIB : 7 Invalid message number 0:9999\n");
}

TEST(ResourceStrings, MissingOnesAreEmptyOrTheDefault) {
    EXPECT_STREQ(get_rc_str_static(15005), "\xB0");
    EXPECT_STREQ(get_rc_str_short(-5), "");
    char buffer[4];
    EXPECT_EQ(kxdbLoadText(18603, nullptr, buffer, sizeof buffer, kxdbHResourceHandle()), 3);
    EXPECT_EQ(kxdbLoadText(-5, "Bold", buffer, sizeof buffer, kxdbHResourceHandle()), 4);
    EXPECT_STREQ(buffer, "Bol");
}

TEST(FatalErrorDeathTest, LogsPrintsAndFails) {
    EXPECT_EXIT(kxrx_abort("%s!", std::string(1023, 'x').c_str()),
                testing::ExitedWithCode(EXIT_FAILURE), "xxx\n");
    const std::string log = test::contentOf(kxdbErrorLogPath());
    EXPECT_TRUE(log.starts_with("--------------\n"));
    EXPECT_TRUE(log.ends_with("\n" + std::string(1023, 'x') + "\n"));

    EXPECT_EXIT(KX_ASSERT(1 > 2), testing::ExitedWithCode(EXIT_FAILURE),
                "User aborted during ASSERT");
}

TEST(Boxes, GoToTheProgramsHandlerAndDoNotNest) {
    std::vector<std::string> texts;
    const auto previous = platform::setMessageHandler([&](const platform::Message& message) {
        texts.push_back(message.text);
        if (texts.size() == 1) badassrt("inner", "b.cpp", 2);
        return platform::Answer::Ignore;
    });
    badassrt("outer", "a.cpp", 1);
    kxdbVersionDialog();
    platform::setMessageHandler(previous);

    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].starts_with("Failed:  outer.\n"));
    EXPECT_TRUE(texts[1].starts_with("Tethra drawing database 2.0, build E.0.27e\nWith light"));
}

TEST(Kds, BuildsListsOfEveryKindOfValue) {
    const double point[3] = {1, 2, 3};
    char bytes[] = "ab\0cd";
    const kds_binary chunk = {5, bytes};
    const kds_binary empty = {0, nullptr};
    resbuf* inner = kds_buildlist(-3, 1071, 70000, 310, &empty, 1007, "seven", 0);
    resbuf* list = kds_buildlist(Kds::kGroupZero, "LINE", 10, point, Kds::kChain, inner, 1004,
                                 &chunk, Kds::kAngle, 1.5, Kds::kText, "x", Kds::kNone);
    std::vector<const resbuf*> items;
    std::vector<int> codes;
    for (const resbuf* item = list; item; item = item->next) {
        items.push_back(item);
        codes.push_back(item->code);
    }
    ASSERT_EQ(codes, (std::vector{0, 10, -3, 1071, 310, 1007, 1004, 5001, 5005}));
    EXPECT_STREQ(items[0]->text(), "LINE");
    EXPECT_EQ(items[1]->value.point[2], 3);
    EXPECT_EQ(items[3]->value.int32, 70000);
    EXPECT_EQ(items[4]->value.binary.length, 0);
    EXPECT_NE(items[4]->value.binary.bytes, nullptr);
    EXPECT_STREQ(items[5]->value.text, "seven");
    EXPECT_EQ(items[6]->bytes(), std::string_view(bytes, 5));
    EXPECT_EQ(items[7]->value.real, 1.5);
    EXPECT_EQ(kds_freelist(list), Kds::kNormal);

    EXPECT_EQ(kds_buildlist(1, "text", 5011, 0), nullptr);
    EXPECT_EQ(kds_buildlist(110, 1.0, 0), nullptr);
}

TEST(Kds, EntityNamesCheckOnlyAsMade) {
    kds_name name = {1234, 0};
    EXPECT_TRUE(kds_namecheck(kds_namesetcheck(name)));
    ++name[0];
    EXPECT_FALSE(kds_namecheck(name));
    EXPECT_EQ(kxdbKdsErrorNumber, Kds::kBadEntityName);
}

}  // namespace
