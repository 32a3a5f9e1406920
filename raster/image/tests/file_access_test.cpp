/*
 * Runs the file back-ends that newLmFileAccess returns by name against real files in a scratch
 * folder, and compares bytes, offsets and return codes with known content. A back-end reaches its
 * file in one of two ways: setPath, setMode and open for a path, or attach for a descriptor that
 * the test opened and still has to close. Reads use a file whose byte at each offset equals that
 * offset, so a wrong position shows up as a wrong value. Writes are judged by reading the path
 * again outside the back-end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "raster/image/file_access.h"
#include "tests/support/scratch_folder.h"

namespace {

// The stream is a temporary, destroyed at the end of its statement, so the file is flushed and
// closed before the path is returned.
std::string writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string bytes256() {
    std::string bytes(256, '\0');
    for (int value = 0; value < 256; ++value) bytes[value] = static_cast<char>(value);
    return bytes;
}

TEST(FileAccess, BackEndsReadAFileByPathAlike) {
    test::ScratchFolder folder;
    const std::string path = writeFile(folder.file("a.bin"), bytes256());
    // The null name asks for the default back-end, which has to behave like the named ones.
    for (const char* name : {"win32io", "io", "ntio", "stdio", static_cast<const char*>(nullptr)}) {
        std::unique_ptr<LmFileAccess> access(newLmFileAccess(name));
        ASSERT_TRUE(access) << (name ? name : "default");
        access->setPath(path.c_str());
        access->setMode(kLmModeRead, 0);
        ASSERT_TRUE(access->open(kLmModeStored));
        EXPECT_STREQ(access->path(), path.c_str());
        EXPECT_EQ(access->size(), 256);
        EXPECT_EQ(access->seek(254, kLmSeekStart), 254);
        EXPECT_EQ(access->getc(), 254);
        // Byte 255 must come back as 255; read as a signed char it would be -1 and look like the
        // end of the file, which the next call reports.
        EXPECT_EQ(access->getc(), 255);
        EXPECT_EQ(access->getc(), -1);
        EXPECT_EQ(access->tell(), 256);
    }
    EXPECT_EQ(newLmFileAccess("foo"), nullptr);
}

TEST(FileAccess, AnAttachedFileCountsFromWhereItStood) {
    test::ScratchFolder folder;
    const std::string path = writeFile(folder.file("a.bin"), bytes256());
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    ::lseek(descriptor, 100, SEEK_SET);
    {
        std::unique_ptr<LmFileAccess> access(newLmFileAccess("io"));
        access->attach({descriptor, nullptr});
        EXPECT_EQ(access->seek(0, kLmSeekStart), 0);
        // Offset 0 of the back-end is offset 100 of the descriptor, so seeking to the start must
        // leave the descriptor at 100, not at 0.
        EXPECT_EQ(::lseek(descriptor, 0, SEEK_CUR), 100);
        EXPECT_EQ(access->seek(10, kLmSeekCurrent), 10);
        EXPECT_EQ(access->tell(), 10);
        // 100 where the descriptor stood plus 10 sought gives offset 110, whose byte is 110.
        EXPECT_EQ(access->getc(), 110);
    }
    // The back-end does not close what it was given.
    EXPECT_EQ(::lseek(descriptor, 0, SEEK_CUR), 111);
    ::close(descriptor);
}

TEST(FileAccess, AnAttachedFileOutlivesSuspendAndCloseAndNtioSizesFromTheStart) {
    test::ScratchFolder folder;
    const std::string path = writeFile(folder.file("a.bin"), bytes256());
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    // With the descriptor at 100 of 256 bytes, io and win32io count the remaining 156, while ntio
    // reports the whole 256.
    struct Case {
        const char* name;
        int64_t size;
    };
    for (const Case& backEnd : {Case{"io", 156}, Case{"win32io", 156}, Case{"ntio", 256}}) {
        ::lseek(descriptor, 100, SEEK_SET);
        std::unique_ptr<LmFileAccess> access(newLmFileAccess(backEnd.name));
        access->attach({descriptor, nullptr});
        EXPECT_EQ(access->size(), backEnd.size) << backEnd.name;
        access->seek(20, kLmSeekStart);
        access->suspend();
        ASSERT_EQ(access->resume(), 1) << backEnd.name;
        // Base 100 plus 20 is 120: the position has to survive suspend and resume.
        EXPECT_EQ(access->getc(), 120) << backEnd.name;
        access->close();
        // Closing leaves an attached descriptor open and in place, so the next byte is still
        // readable.
        EXPECT_EQ(access->getc(), 121) << backEnd.name;
    }
    ::close(descriptor);
}

TEST(FileAccess, AWrittenFileResumesWithWhatItHolds) {
    test::ScratchFolder folder;
    for (const char* name : {"io", "ntio", "stdio"}) {
        const std::string path = folder.file(std::string(name) + ".bin");
        std::unique_ptr<LmFileAccess> access(newLmFileAccess(name));
        access->setPath(path.c_str());
        access->setMode(kLmModeWrite, 0);
        ASSERT_TRUE(access->open(kLmModeStored));
        EXPECT_EQ(access->write("abc", 3), 3);
        // The file is suspended between two writes; resuming must neither truncate it nor go back
        // to its start, or "abc" would be lost.
        access->suspend();
        ASSERT_EQ(access->resume(), 1) << name;
        EXPECT_EQ(access->write("def", 3), 3);
        access->close();
        std::ifstream written(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "abcdef") << name;
    }
}

TEST(FileAccess, AWriteTakesThePathsPlaceOnlyWhenWhole) {
    test::ScratchFolder folder;
    for (const char* name : {"io", "ntio", "stdio"}) {
        const std::string path = writeFile(folder.file(std::string(name) + ".bin"), "old");
        // The abandoned pass comes first because it leaves "old" in place, which the second pass
        // expects to find before it writes.
        for (const bool abandoned : {true, false}) {
            std::unique_ptr<LmFileAccess> access(newLmFileAccess(name));
            access->setPath(path.c_str());
            access->setMode(kLmModeWrite, 0);
            ASSERT_TRUE(access->open(kLmModeStored)) << name;
            // While the write is still open, a reader of the path sees the former content.
            EXPECT_EQ(test::contentOf(path), "old") << name;
            EXPECT_EQ(access->write("new", 3), 3);
            if (abandoned) access->abandon();
            access->close();
            EXPECT_EQ(access->closedWhole(), abandoned ? 0 : 1) << name;
            EXPECT_EQ(test::contentOf(path), abandoned ? "old" : "new") << name;
        }
    }
    // Nothing but the three files is left in the folder.
    const auto entries = std::distance(std::filesystem::directory_iterator(folder.path()), {});
    // One file for each back-end; a leftover temporary from a finished or abandoned write would
    // raise the count.
    EXPECT_EQ(entries, 3);
}

TEST(FileAccess, SuspendClosesUnlessKeptOpenAndResumeContinues) {
    test::ScratchFolder folder;
    const std::string path = writeFile(folder.file("a.bin"), bytes256());
    for (const int32_t keepOpen : {0, 1}) {
        std::unique_ptr<LmFileAccess> access(newLmFileAccess("win32io"));
        access->setPath(path.c_str());
        access->setMode(kLmModeRead, keepOpen);
        ASSERT_TRUE(access->open(kLmModeStored));
        access->seek(40, kLmSeekStart);
        access->suspend();
        // A negative tell shows that the file was closed by suspend, expected only when keepOpen
        // is 0. In both cases resume must bring back offset 40.
        EXPECT_EQ(access->tell() < 0, keepOpen == 0) << keepOpen;
        EXPECT_EQ(access->resume(), 1);
        EXPECT_EQ(access->getc(), 40);
    }
}

TEST(FileAccess, WritingCreatesAndTheCountingBackEndCounts) {
    test::ScratchFolder folder;
    const std::string path = folder.file("new.bin");
    std::unique_ptr<LmFileAccess> access(newLmFileAccess("ntio"));
    access->setPath(path.c_str());
    access->setMode(kLmModeWrite, 1);
    ASSERT_TRUE(access->open(kLmModeStored));
    EXPECT_EQ(access->write("abc", 3), 3);
    access->close();
    std::ifstream written(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "abc");

    std::unique_ptr<LmFileAccess> counter(newLmFileAccess("null"));
    counter->setPath("elsewhere");
    EXPECT_STREQ(counter->path(), "null");
    EXPECT_TRUE(counter->open(kLmModeWrite));
    // The null back-end ignores the data pointer and adds up lengths, 10 + 20 = 30; it also keeps
    // its own name instead of the path it was given.
    counter->write(nullptr, 10);
    counter->write(nullptr, 20);
    EXPECT_EQ(counter->tell(), 30);
    EXPECT_EQ(counter->size(), 30);

    std::unique_ptr<LmFileAccess> storage(newLmFileAccess("oleio"));
    storage->setPath(path.c_str());
    // The file exists and holds "abc" by now, so the refusal comes from the back-end and not from
    // a missing path.
    EXPECT_EQ(storage->open(kLmModeRead), 0);
}

}  // namespace
