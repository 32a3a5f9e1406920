/*
 * Tests buffered files, the page pool beneath them and the search for files by their stored names.
 * Random reads and writes are compared with a string in memory, while the page tests change the
 * disk behind the buffer to learn which pages it still holds. Tests that set the pool size in the
 * environment call afReadPageEnv after setting it and again after clearing it, so that later tests
 * are not affected.
 */
#include "database/runtime/buffered_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "database/include/host_services.h"
#include "database/include/search_path.h"
#include "database/runtime/file_path.h"
#include "database/runtime/page_buffer.h"
#include "database/runtime/search_path_impl.h"
#include "database/runtime/tests/support/own_folders.h"
#include "platform/system/descriptor.h"
#include "tests/support/scratch_folder.h"

namespace {

/// Seeks, writes and reads at random, and answers what the file should hold.
std::string exercise(KxAfFile* file) {
    // The fixed seed repeats the same steps on each run, so a reported step number can be
    // reproduced.
    std::mt19937 random(1);
    std::string model;
    for (int step = 0; step < 400; ++step) {
        const std::size_t position = random() % (20 * KxAfPageBuffer::kPageSize);
        std::string bytes(random() % 9000 + 1, static_cast<char>(step));
        afseek(file, position, SEEK_SET);
        if (step % 3 == 0) {
            afwrite(bytes.data(), 1, bytes.size(), file);
            // A write past the end must fill the gap with zero bytes, as resize does here: 5 bytes
            // written at 100 into an empty file make a model of 105 bytes.
            model.resize(std::max(model.size(), position + bytes.size()));
            model.replace(position, bytes.size(), bytes);
        } else {
            // The start is limited to the model's size because substr throws beyond it; a read
            // past the end then expects nothing.
            const std::string expected =
                model.substr(std::min(position, model.size()), bytes.size());
            // Shrinking to the count that was read makes the comparison cover the length of a
            // short read too.
            bytes.resize(afread(bytes.data(), 1, bytes.size(), file));
            EXPECT_TRUE(bytes == expected) << step;
        }
    }
    return model;
}

TEST(BufferedFile, RandomAccessMatchesAModelWithAnyPool) {
    const test::ScratchFolder folder;
    // Pools of 3 and 8 pages are smaller than the twenty pages the positions are spread over, so
    // changed pages must be written back and read again midway.
    for (const char* pages : {"0", "3", "8", "1000"}) {
        setenv("OZRALPFPAGES", pages, 1);
        afReadPageEnv();
        KxAfFile* file = afopen(folder.file("a").c_str(), "w+b");
        const std::string model = exercise(file);
        EXPECT_EQ(afclose(file), 0);
        // Compared only after closing, since until then written bytes may still be waiting in the
        // pool.
        EXPECT_TRUE(test::contentOf(folder.file("a")) == model) << pages;
        exercise(KxAfFilePtr(afopentemp("scratch", true)).get());
    }
    unsetenv("OZRALPFPAGES");
    afReadPageEnv();
}

TEST(PageBuffer, ADiskFileKeepsEightPagesAndItsFirstThroughout) {
    const test::ScratchFolder folder;
    constexpr int kPages = 20;
    const std::string path =
        folder.write("big", std::string(kPages * KxAfPageBuffer::kPageSize, 'a'));
    const platform::Descriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    KxAfPageBuffer buffer(file.number(), kPages * KxAfPageBuffer::kPageSize);
    char byte = 0;
    // One byte from each page is enough to load it. When the loop ends, page 0 is the one read
    // longest ago.
    for (int page = 0; page < kPages; ++page) {
        ASSERT_TRUE(buffer.read(page * KxAfPageBuffer::kPageSize, std::span(&byte, 1)));
        EXPECT_LE(buffer.pageCount(), 8u);
    }

    // What is changed on disk now shows only in pages that must be read again.
    const std::string changed(2 * KxAfPageBuffer::kPageSize, 'b');
    ASSERT_EQ(::pwrite(file.number(), changed.data(), changed.size(), 0), std::ssize(changed));
    // Page 0 still answers 'a' from memory although it is the oldest, so it was kept. Page 1 was
    // given up on the way and comes back from the disk as 'b'.
    ASSERT_TRUE(buffer.read(0, std::span(&byte, 1)));
    EXPECT_EQ(byte, 'a');
    ASSERT_TRUE(buffer.read(KxAfPageBuffer::kPageSize, std::span(&byte, 1)));
    EXPECT_EQ(byte, 'b');
}

TEST(PageBuffer, APoolOfFewerThanEightPagesGivesUpItsFirstToo) {
    const test::ScratchFolder folder;
    constexpr int kPages = 6;
    const std::string path =
        folder.write("big", std::string(kPages * KxAfPageBuffer::kPageSize, 'a'));
    const platform::Descriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    setenv("OZRALPFPAGES", "3", 1);
    afReadPageEnv();
    // The buffer is made while the variable is in force and used after it is cleared, so the count
    // of 3 below shows that it keeps the size it began with.
    KxAfPageBuffer buffer(file.number(), kPages * KxAfPageBuffer::kPageSize);
    unsetenv("OZRALPFPAGES");
    afReadPageEnv();
    char byte = 0;
    for (int page = 0; page < kPages; ++page)
        ASSERT_TRUE(buffer.read(page * KxAfPageBuffer::kPageSize, std::span(&byte, 1)));
    EXPECT_EQ(buffer.pageCount(), 3u);

    // The first page was given up, and is read again from the disk.
    ASSERT_EQ(::pwrite(file.number(), "b", 1, 0), 1);
    ASSERT_TRUE(buffer.read(0, std::span(&byte, 1)));
    EXPECT_EQ(byte, 'b');
}

TEST(BufferedFile, TextModeFoldsAndWritesLineEnds) {
    const test::ScratchFolder folder;
    // CR and LF in either order fold to one line end, as does a CR alone, while two LFs remain
    // two. The character 0x1A ends the text, so the z after it is not read.
    const struct {
        const char* stored;
        const char* read;
    } cases[] = {
        {"a\r\nb\n\rc\rd\n", "a\nb\nc\nd\n"},
        {"a\n\nb\x1Az", "a\n\nb"},
        {"\r", "\n"},
    };
    for (const auto& [stored, read] : cases) {
        const KxAfFilePtr file(afopen(folder.write("t", stored).c_str(), "r"));
        std::string text;
        // Three bytes leave room for two characters and the terminator, so lines are split over
        // several calls. The bound of 20 ends the loop even if the end of the file is never
        // reported.
        for (char line[3]; text.size() < 20 && afgets(line, sizeof line, file.get());) text += line;
        EXPECT_EQ(text, read);
    }

    // The second round must add to what the first one wrote. Seeking is refused in this mode, and
    // each LF reaches the disk as CR LF.
    for (int i = 0; i < 2; ++i) {
        const KxAfFilePtr file(afopen(folder.file("log").c_str(), "a"));
        afprintf(file.get(), "%d\n", i);
        EXPECT_EQ(afseek(file.get(), 0, SEEK_SET), -1);
    }
    EXPECT_EQ(test::contentOf(folder.file("log")), "0\r\n1\r\n");
}

TEST(BufferedFile, FailuresAreReported) {
    const test::ScratchFolder folder;
    const std::string drawing = folder.write("aux.dwg", "ab");
    KxAfFile* file = afopen(drawing.c_str(), "rb", /*lockCheck=*/true);
    char item[4] = {};
    // Two bytes do not make one item of four, so the count is 0, yet the bytes are delivered and
    // the zeros behind them end the string.
    EXPECT_EQ(afread(item, sizeof item, 1, file), 0u);
    EXPECT_STREQ(item, "ab");
    folder.write("aux.dwk", "");
    // The .dwk file beside the drawing marks it as locked, which makes an opening with the lock
    // check fail.
    EXPECT_EQ(afopen(drawing.c_str(), "rb", /*lockCheck=*/true), nullptr);
    EXPECT_EQ(afcloseDeleteHolder(&file), 0);
    // This opening asks for no lock check, so it fails because closing deleted the file and not
    // because of the .dwk file.
    EXPECT_EQ(afopen(drawing.c_str(), "rb"), nullptr);

    mkfifo(folder.file("pipe").c_str(), S_IRWXU);
    // A pipe must be refused without waiting: a plain blocking open for reading would hang here
    // until a writer came.
    EXPECT_EQ(afopen(folder.file("pipe").c_str(), "rb"), nullptr);
    EXPECT_EQ(afopen(folder.path().c_str(), "rb"), nullptr);

    // The device can be opened but has no room for data. As the text may wait in the buffer until
    // the end, afclose has to report the failure.
    file = afopen("/dev/full", "wb");
    afputs("no room", file);
    EXPECT_EQ(afclose(file), -1);
}

TEST(SearchPath, FindsStoredNamesBesideTheDrawingAndOnThePath) {
    const test::ScratchFolder folder;
    const test::OwnFolders ownFolders(folder.path());
    const std::string logo = folder.write("plans/logo.tif", "");
    const std::string font = folder.write("fonts/txt.shx", "");
    folder.write("fonts/txt.ttf", "");
    setMainSearchPath((folder.file("fonts") + ";;").c_str());
    // A path that names no folder leaves the earlier one in force, as the later finds in the fonts
    // folder show.
    setMainSearchPath(";");

    std::string path;
    EXPECT_FALSE(kxdbFindFile("LOGO.TIF", path));
    kxdbSetDrawingSearchDir(folder.file("plans").c_str());
    EXPECT_TRUE(kxdbFindFileDefaultExt("LOGO", "tif", path));
    EXPECT_EQ(path, logo);
    EXPECT_FALSE(kxdbFindFile("\\LOGO.TIF", path));
    // The file txt.ttf exists in the fonts folder, but an extension already in the name is not
    // exchanged for the one given.
    EXPECT_FALSE(kxdbFindFileWithExt("txt.shx", "ttf", path));
    EXPECT_FALSE(kxdbFindFile("LATE.SHX", path));
    folder.write("fonts/late.shx", "");
    // A miss is not remembered, so a file is found as soon as it exists.
    EXPECT_TRUE(kxdbFindFile("LATE.SHX", path));

    using Services = KxDbHostApplicationServices;
    Services& host = *kxdbHostApplicationServices();
    std::string found(font.size() + 1, '\0');
    // For a font, the stored folder and extension may both be wrong: all three names lead to
    // txt.shx.
    for (const char* name : {"C:\\X\\TXT.SHX", "txt", "txt.old"}) {
        EXPECT_EQ(host.findFile(found.data(), found.size(), name, nullptr, Services::kFontFile),
                  Ozra::eOk);
        EXPECT_STREQ(found.c_str(), font.c_str());
    }
    // The size passed here leaves no byte for the terminator.
    EXPECT_EQ(host.findFile(found.data(), font.size(), "txt.shx"), Ozra::eBufferTooSmall);
    EXPECT_EQ(host.findFile(found.data(), found.size(), "logo.tif"), Ozra::eFilerError);
}

TEST(SearchPath, CountsRelativeNamesFromTheFolderCurrentAtStartUp) {
    const test::ScratchFolder folder;
    const std::string plan = folder.write("start/plan.dwg", "");
    const std::string font = folder.write("start/fonts/late.shx", "");
    const test::OwnFolders ownFolders(folder.file("start"));
    const std::filesystem::path before = std::filesystem::current_path();
    // The process moves away from the start folder, so a lookup counted from the current folder
    // would find neither file.
    std::filesystem::current_path(folder.path());
    setMainSearchPath("fonts");

    std::string path;
    EXPECT_TRUE(kxdbFindFile("plan.dwg", path));
    EXPECT_EQ(path, plan);
    EXPECT_TRUE(kxdbFindFile("LATE.SHX", path));
    EXPECT_EQ(path, font);

    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(before);
}

}  // namespace
