/*
 * Exercises the base services the graphics core rests on: shared tables, counted handles, strings,
 * pooled memory, diagnostics, modules and files. Handles, modules and message boxes work on
 * process-wide state, so those tests depend on what they leave behind: the module tests end with
 * no module list, and the diagnostics test puts the earlier message handler back. File tests work
 * in scratch folders and build the files they need there.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <thread>

#include "graphics/core/foundation/counted.h"
#include "graphics/core/foundation/diagnostics.h"
#include "graphics/core/foundation/file.h"
#include "graphics/core/foundation/memory_pool.h"
#include "graphics/core/foundation/module_list.h"
#include "graphics/core/foundation/module_loader.h"
#include "graphics/core/foundation/string.h"
#include "platform/system/message.h"
#include "platform/system/paths.h"
#include "tests/support/scratch_folder.h"

namespace {

// Each copy of a Number also copies the witness, so the witness's use count tells how many Numbers
// are still alive.
struct Number : VL_Copyable<Number> {
    std::shared_ptr<int> witness;
    int value = 0;
};

TEST(Tables, HalftonesAndSharedTables) {
    for (int i = 0; i < Velith_Global::halftone_count; ++i) {
        // Pattern i has 64 - i bits set: pattern 0 is full, and pattern 63 keeps a single bit.
        EXPECT_EQ(std::popcount(std::bit_cast<std::uint64_t>(VELITH.halftone_patterns[i])), 64 - i);
    }
    EXPECT_EQ(VELITH.halftone_patterns[63], (VL_Pattern_Bits{0x80}));
    EXPECT_EQ(VELITH.halftone_patterns[32][0], 0xAA);
    EXPECT_EQ(SHARED.dither_matrix[0][1], 15 * 1024 + 512);
    // 0x12 is 00010010, which reads 01001000 backwards, or 0x48.
    EXPECT_EQ(SHARED.bit_reversal[0x12], 0x48);
    EXPECT_EQ(SHARED.lower_case[0xC4], 0xE4);
    // In Latin-1 0xD7 is the multiplication sign, which sits among the capitals but has no lower
    // case.
    EXPECT_EQ(SHARED.lower_case[0xD7], 0xD7);
}

TEST(Handle, CopiesOnWriteAndDeletesWithTheLastHolder) {
    const auto witness = std::make_shared<int>();
    VL_Pointer first(new Number);
    first->witness = witness;
    EXPECT_EQ(first->object_size(), static_cast<int>(sizeof(Number)));

    VL_Pointer second = first;
    // With true the shared object is written in place, so first reads 1 too. The plain modify()
    // further down finds two holders and gives second a copy of its own, with a later serial.
    second.modify(true)->value = 1;
    const VL_Serial serial = first->serial;
    second.modify()->value = 2;
    EXPECT_EQ(first->value, 1);
    EXPECT_EQ(first->serial, serial);
    EXPECT_GT(second->serial, serial);

    const Number* own = first.data;
    // Assigning a handle to itself must not drop the last reference on the way. As first is then
    // the sole holder, modify() returns the same object, yet still draws a new serial.
    first.assign(first);
    EXPECT_EQ(first.modify(), own);
    EXPECT_GT(first->serial, second->serial);
    first.release();
    second.release();
    EXPECT_EQ(witness.use_count(), 1);
}

TEST(Handle, CountsAndSerialsSurviveThreads) {
    constexpr int rounds = 20000;
    const VL_Pointer shared(new Number);
    const VL_Serial before = VELITH.next_serial();
    const auto churn = [&] {
        // The temporary handle shares the object, so each modify() makes a copy and draws one
        // serial, and both the copy and its count are gone by the end of the statement.
        for (int i = 0; i < rounds; ++i) VL_Pointer(shared).modify();
    };
    std::thread other(churn);
    churn();
    other.join();
    EXPECT_EQ(shared->reference_count, 1);
    // The two threads draw 40000 serials between them, and this call draws one more.
    EXPECT_EQ(VELITH.next_serial(), before + 2 * rounds + 1);
}

TEST(String, FormatsAnyLength) {
    VL_String text;
    EXPECT_EQ(text.Format(VL_String("%d-%s"), 7, "ab"), 4);
    // An empty format returns 0 and leaves the text alone, as the next line shows. There the null
    // operand joins as an empty string.
    EXPECT_EQ(text.Format(""), 0);
    EXPECT_STREQ((nullptr + text + "!").text(), "7-ab!");
    EXPECT_EQ(text.Format("%9000d", 1), 9000);
}

TEST(MemoryPool, BlocksStayApartAcrossPagesAndRegions) {
    constexpr int count = 60000;
    const auto size_of = [](int i) { return static_cast<std::uint32_t>(1 + i % 140); };
    std::vector<unsigned char*> blocks(count);
    const auto fill = [&](int stride) {
        for (int i = 0; i < count; i += stride) {
            blocks[i] = static_cast<unsigned char*>(VD_AllocateMemory(size_of(i)));
            // memset stores only the low byte of i, which is why the check compares with i % 256.
            std::memset(blocks[i], i, size_of(i));
        }
    };
    const auto check_and_release = [&](int stride) {
        for (int i = 0; i < count; i += stride) {
            ASSERT_EQ(std::count(blocks[i], blocks[i] + size_of(i), i % 256), size_of(i));
            VD_ReleaseMemory(blocks[i]);
        }
    };
    // Releasing every third block and filling those places again puts new blocks among live ones,
    // so any overlap spoils a byte that the full check reads. The second round runs on memory
    // already released once.
    for (int round = 0; round < 2; ++round) {
        fill(1);
        check_and_release(3);
        fill(3);
        check_and_release(1);
    }
    VD_ReleaseMemory(nullptr);
}

TEST(Diagnostics, ReportsReachTheBox) {
    platform::Message shown;
    const auto before = platform::setMessageHandler([&](const platform::Message& message) {
        shown = message;
        return platform::Answer::Ok;
    });
    VD_Fail_Assertion("n > 0", "a.cpp", 12);
    EXPECT_EQ(shown.title, "Velith Assertion Failed");
    EXPECT_TRUE(shown.text.starts_with("\nThe assertion 'n > 0' failed in a.cpp at line 12.\n"));
    // With an empty file name the text is shown as it stands, and its %s must not be taken as a
    // format.
    VD_Fail_Assertion("100%s wrong\n", "", 0);
    EXPECT_EQ(shown.title, "Complaint");
    EXPECT_EQ(shown.text, "100%s wrong\n");
    // The handler writes to the local message, so it must be gone before this function returns.
    platform::setMessageHandler(before);
}

TEST(Diagnostics, LogAppends) {
    const test::ScratchFolder folder;
    const std::string path = folder.write("log", "old\n");
    // The log is a temporary that closes at the end of this statement, so its closing line is in
    // the file before it is read.
    VL_Error_Log(path.c_str()).write("report");
    const std::string log = test::contentOf(path);
    EXPECT_TRUE(log.starts_with("old\n**** Velith error log opened on "));
    EXPECT_NE(log.find("\n\nreport\n**** Velith error log closed on "), std::string::npos);
}

TEST(ModuleLoader, LoadsOnceAndUnloadsWithTheLastReference) {
    const auto answer = VD_Load_Dynamic_Routine<int()>("test_module5.vpk", "VD_Answer");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(VD_Load_Dynamic_Routine("TEST_Module5.vpk", "VD_Answer"));
    EXPECT_FALSE(VD_Load_Dynamic_Routine("test_module5.vpk", "VD_Device"));
    ASSERT_EQ(VELITH.module_list->modules.size(), 1u);

    const std::string path = VELITH.module_list->modules[0].handle.path();
    VD_Unload_Dynamic_Routine("other.vpk", "");
    // The module was loaded twice and is unloaded twice, here by full path and below in another
    // case. The failed lookup of VD_Device holds no reference, and answer() may be called only
    // while one is left.
    VD_Unload_Dynamic_Routine(path.c_str(), "");
    EXPECT_EQ(answer(), 42);
    VD_Unload_Dynamic_Routine("test_module5.VPK", "");
    EXPECT_FALSE(VELITH.module_list);
}

TEST(ModuleLoader, RefusesOtherVersionsAndOtherFolders) {
    const test::ScratchFolder folder;
    const std::string stray = folder.file("test_module5.vpk");
    std::filesystem::copy_file(platform::programFolder() + "/test_module5.vpk", stray);
    for (const char* name : {"test_module4.vpk", "missing.vpk", stray.c_str(), ""}) {
        EXPECT_FALSE(VD_Load_Dynamic_Routine(name, "VD_Answer")) << name;
    }
    EXPECT_FALSE(VD_Load_Dynamic_Routine("test_module5.vpk", ""));
    EXPECT_FALSE(VELITH.module_list);
}

TEST(Directory, FindsFilesOnlyInAnyCase) {
    const test::ScratchFolder folder;
    // The last name makes d.ttf a folder, so neither *.ttf nor d* may find it.
    for (const char* name : {"a.TTF", "b[1].ttf", "c.txt", "d.ttf/inner"}) folder.write(name, "");
    VL_Directory directory(folder.path().c_str());
    VL_Directory::Search search = nullptr;
    EXPECT_STREQ(directory.first_file(search, "*.ttf"), "a.TTF");
    EXPECT_STREQ(directory.next_file(search), "b[1].ttf");
    EXPECT_EQ(directory.next_file(search), nullptr);
    // Brackets stand for themselves in a pattern, not for a set of characters.
    EXPECT_STREQ(directory.first_file(search, "b[1].???"), "b[1].ttf");
    EXPECT_EQ(directory.first_file(search, "d*"), nullptr);
    EXPECT_EQ(search, nullptr);
}

TEST(File, ModesAndWholeTransfers) {
    const test::ScratchFolder folder;
    const std::string path = folder.file("data");
    VL_File file;
    EXPECT_EQ(file.open(VL_File::create_always), VL_File::invalid_handle);
    file.set_pathname(path.c_str());
    EXPECT_EQ(file.open(VL_File::open_existing), VL_File::invalid_handle);
    ASSERT_NE(file.open(VL_File::create_new), VL_File::invalid_handle);
    EXPECT_TRUE(file.write("abc", 3));
    EXPECT_TRUE(file.close());
    EXPECT_EQ(file.open(VL_File::create_new), VL_File::invalid_handle);
    EXPECT_EQ(file.open(3), VL_File::invalid_handle);

    char text[4] = "";
    ASSERT_NE(file.open(VL_File::open_existing), VL_File::invalid_handle);
    EXPECT_TRUE(file.read(text, 2));
    EXPECT_STREQ(text, "ab");
    // Only one of the three bytes is left, and a read that comes up short counts as failed.
    EXPECT_FALSE(file.read(text, 2));
}

}  // namespace
