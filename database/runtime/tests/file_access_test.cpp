#include <fcntl.h>
#include <gtest/gtest.h>

#include "database/runtime/dxf_streams.h"
#include "database/runtime/file_path.h"
#include "database/runtime/volume.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(DxfReadStream, ReadsEveryLineEndWhereverTheBufferEnds) {
    const test::ScratchFolder folder;
    const std::string path = folder.write("lines", "a\rb\nc\r\nd\n\rlonger\nend");
    for (int bufferSize = 1; bufferSize < 12; ++bufferSize) {
        KxDxfReadStream stream(path.c_str(), bufferSize);
        std::string pieces;
        for (char line[5]; stream.getLine(line, sizeof line);) pieces += std::string(line) + '|';
        EXPECT_EQ(pieces, "a\n|b\n|c\n|d\n|long|er\n|end|") << bufferSize;

        EXPECT_EQ(stream.seek(stream.tell() - 3), 0);
        EXPECT_EQ(stream.getShort(), 'n' * 256 + 'e');
        EXPECT_EQ(stream.getShort(), KxDxfReadStream::kEnd);
        EXPECT_EQ(stream.error(), 0);
    }
}

TEST(DxfReadStream, TakesTheLinesThatLieWholeInTheBufferAndLeavesTheRestToGetLine) {
    const test::ScratchFolder folder;
    const std::string path = folder.write("lines", "a\rb\nc\r\nd\n\rlonger\nend");
    constexpr size_t kLimit = 5;
    constexpr int kWholeFile = 32;
    for (int bufferSize = 1; bufferSize <= kWholeFile; ++bufferSize) {
        KxDxfReadStream stream(path.c_str(), bufferSize);
        std::string pieces;
        int taken = 0;
        for (std::string_view line;; ++taken) {
            if (stream.takeBufferedLine(line, kLimit)) {
                pieces += std::string(line) + '|';
                continue;
            }
            char copy[kLimit + 1];
            if (!stream.getLine(copy, sizeof copy)) break;
            pieces += std::string(copy) + '|';
            --taken;
        }
        std::erase(pieces, '\n');
        EXPECT_EQ(pieces, "a|b|c|d|longe|r|end|") << bufferSize;
        // getLine fills the buffer with the first line; then each line but the long one and the
        // unended last is taken from it.
        if (bufferSize == kWholeFile) {
            EXPECT_EQ(taken, 4);
        }
    }
}

TEST(DxfReadStream, FindsTheEndOfLinesOfAnyLengthAmongBytesOfAnyValue) {
    // Bytes beside CR and LF, and bytes with the high bit, must not be taken for an end.
    const std::string filler = "\x0b\x0c\x0e\x09\x8a\x8d\xff\x80 a";
    const char* const ends[] = {"\n", "\r", "\r\n", "\n\r"};
    std::string text;
    std::string expected;
    for (size_t length = 0; length < 3 * filler.size(); ++length) {
        std::string line;
        for (size_t at = 0; at < length; ++at) line += filler[(at + length) % filler.size()];
        text += line + ends[length % std::size(ends)];
        expected += line + '|';
    }
    // The last line has no end, and stays for getLine.
    text += "end";
    const test::ScratchFolder folder;
    const std::string path = folder.write("lines", text);
    constexpr size_t kLimit = 2050;
    KxDxfReadStream stream(path.c_str());
    ASSERT_EQ(stream.refill(), text.size());
    std::string pieces;
    for (std::string_view line; stream.takeBufferedLine(line, kLimit);) {
        pieces += std::string(line) + '|';
    }
    EXPECT_EQ(pieces, expected);
}

TEST(DxfWriteStream, WritesTextAndNumbersAndKeepsAFailure) {
    const test::ScratchFolder folder;
    KxDxfWriteStream stream(folder.file("out").c_str(), 4);
    EXPECT_EQ(stream.printf("%3d\nx\n", 10), 8u);
    stream.putShort(0x4241);
    stream.close();
    EXPECT_EQ(stream.error(), 0);
    EXPECT_EQ(test::contentOf(folder.file("out")), " 10\r\nx\r\nAB");

    KxDxfWriteStream full("/dev/full");
    full.putByte(1);
    full.close();
    EXPECT_EQ(full.error(), ENOSPC);
}

TEST(DxfWriteStream, RunsOfEverySizeReachTheFileInOrderAtEveryBufferSize) {
    const test::ScratchFolder folder;
    std::string expected;
    for (size_t length = 0; length < 40; ++length) {
        for (size_t at = 0; at < length; ++at)
            expected += static_cast<char>('a' + (length + at) % 26);
    }
    for (const int bufferSize : {0, 1, 3, 7, 16, 64, 1 << 16}) {
        const std::string path = folder.file("runs" + std::to_string(bufferSize));
        KxDxfWriteStream stream(path.c_str(), bufferSize);
        size_t start = 0;
        for (size_t length = 0; length < 40; ++length) {
            EXPECT_EQ(stream.write(expected.data() + start, length), length);
            start += length;
        }
        stream.close();
        EXPECT_EQ(stream.error(), 0);
        EXPECT_EQ(test::contentOf(path), expected) << bufferSize;
    }
    KxDxfWriteStream closed(nullptr);
    EXPECT_EQ(closed.write("abc", 3), 3u);
    EXPECT_EQ(closed.flush(), 0u);
    EXPECT_EQ(closed.error(), kDxfStreamMisuse);
}

TEST(DxfWriteStream, WritesAtMostTheFirst399CharactersOfAFormattedText) {
    const test::ScratchFolder folder;
    KxDxfWriteStream stream(folder.file("out").c_str());
    const std::string longText(1000, 'x');
    EXPECT_EQ(stream.printf("%s", longText.c_str()), 399u);
    stream.close();
    EXPECT_EQ(test::contentOf(folder.file("out")), longText.substr(0, 399));
}

TEST(DxfReadStream, KeepsTheErrorOfItsClose) {
    const test::ScratchFolder folder;
    const std::string path = folder.write("in", "x");
    platform::Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    const int number = file.number();
    KxDxfReadStream stream(std::move(file));
    EXPECT_EQ(stream.seek(-1), -1);
    EXPECT_EQ(stream.error(), kDxfStreamMisuse);
    ::close(number);
    stream.close();
    EXPECT_EQ(stream.error(), EBADF);
}

TEST(FilePath, CountsFromItsContext) {
    const test::ScratchFolder folder;
    const std::string file = folder.write("sub/aux.dwg", "x");
    KxFilePath context;
    ASSERT_EQ(context.set(folder.path().c_str()), KxFilePath::kDone);

    KxFilePath path;
    EXPECT_EQ(path.parse("aux.dwg", nullptr, true, false), KxFilePath::kRefused);
    EXPECT_EQ(path.parse("*.dwg", &context, true, false), KxFilePath::kRefused);
    EXPECT_EQ(path.parse("*.dwg", &context, true, true), KxFilePath::kDone);
    EXPECT_EQ(path.kind(), KxFilePath::kPattern);

    ASSERT_EQ(path.parse(" \"sub\\aux.dwg\" ", &context, false, false), KxFilePath::kDone);
    EXPECT_EQ(path.kind(), KxFilePath::kFile);
    EXPECT_TRUE(path.isSamePath(file));
    EXPECT_TRUE(path.matchesExtensionList("dxf;DWG"));
    EXPECT_TRUE(path.parent()->parent()->isSamePath(folder.path().string()));
    EXPECT_TRUE(path.volume()->hasRoomFor(1));
    EXPECT_TRUE(path.accessFlags() & KxFilePath::kParentWritable);

    EXPECT_EQ(path.append(std::string(300, 'x')), KxFilePath::kRefused);
    EXPECT_EQ(path.changeExtension("bak"), KxFilePath::kDone);
    EXPECT_EQ(path.pathText(), "sub/aux.bak");
    EXPECT_FALSE(path.exists());
    EXPECT_EQ(path.accessFlags(), 0);
}

TEST(FilePath, SplitsNamesFromOtherSystems) {
    KxFilePath path;
    ASSERT_EQ(path.set("c:\\Fonts\\txt.shx"), KxFilePath::kDone);
    EXPECT_TRUE(path.hasDriveOrUnc());
    EXPECT_EQ(path.baseName(), "txt");
    EXPECT_EQ(path.extension(), "shx");
    EXPECT_EQ(path.parent()->parent()->removeTrailingSeparator(), KxFilePath::kIsRoot);
}

}  // namespace
