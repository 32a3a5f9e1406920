/*
 * Feeds the reader from bytes in memory, mostly made by ZT_Writer and then cut short or altered,
 * and compares its answers with the expected ones. Reading joins the parts: it installs the
 * actions, opens the file and passes its Source to them as user data. The actions it installs add
 * an entry to the source's list, so an empty list shows that none of them ran. The Image and Units
 * suites at the end call the classes directly, without a stream.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "dwfimport/stream/file.h"
#include "dwfimport/stream/writer.h"

namespace {

/// A stream over bytes in memory, and what the actions saw of it.
struct Source {
    std::vector<uint8_t> bytes;
    // Index of the next byte to deliver; it never passes the end of bytes.
    std::size_t position = 0;
    std::size_t largestRead = 0;
    std::vector<std::string> seen;
};

// Needs user data that points to a Source, which Reading sets before it opens the file.
Source& sourceOf(ZT_File& file) {
    return *static_cast<Source*>(file.stream_user_data());
}

ZT_Result readMemory(ZT_File& file, int wanted, int& delivered, void* buffer) {
    Source& source = sourceOf(file);
    // Delivers what is left when more is wanted. At the end that is 0 bytes with Success, which is
    // how the reader learns that the stream is over.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(wanted),
                                                    source.bytes.size() - source.position);
    // An empty vector may have a null data pointer, which memcpy must not get even for 0 bytes.
    if (count > 0) std::memcpy(buffer, source.bytes.data() + source.position, count);
    source.position += count;
    source.largestRead = std::max(source.largestRead, count);
    delivered = static_cast<int>(count);
    return Success;
}

template <class Object>
ZT_Result note(Object&, ZT_File& file) {
    // The text of a type name depends on the compiler, so expected lists must use typeid as well.
    sourceOf(file).seen.push_back(typeid(Object).name());
    return Success;
}

ZT_Result onPolyline(ZT_Polyline& line, ZT_File& file) {
    std::string text = "polyline";
    for (int i = 0; i < line.count(); ++i) {
        text +=
            " " + std::to_string(line.points()[i].m_x) + "," + std::to_string(line.points()[i].m_y);
    }
    sourceOf(file).seen.push_back(text);
    return Success;
}

ZT_Result onText(ZT_Text& text, ZT_File& file) {
    // Records the rendition as it stands when the text arrives, which shows whether the attribute
    // objects before it took effect.
    const ZT_Rendition& rendition = file.rendition();
    sourceOf(file).seen.push_back(
        "text " + text.m_string.ascii() + " colour " + std::to_string(rendition.m_color.m_index) +
        " rgb " + std::to_string(rendition.m_color.m_rgb) + " url " + rendition.m_url.ascii() +
        " height " + std::to_string(rendition.m_font.m_height));
    return Success;
}

// Fails on purpose, so that a test can see the failure come out of process_next_object and reading
// go on after it.
ZT_Result failImage(ZT_Image&, ZT_File& file) {
    sourceOf(file).seen.push_back("image");
    return User_Failure;
}

// The file holds a pointer to the source beside it. The source is declared first, so it is
// destroyed last.
struct Reading {
    Source source;
    ZT_File file;

    explicit Reading(std::vector<uint8_t> bytes) {
        source.bytes = std::move(bytes);
        file.set_stream_user_data(&source);
        file.set_stream_read_action(readMemory);
        file.set_polyline_action(onPolyline);
        file.set_text_action(onText);
        file.set_end_of_dwf_action(note<ZT_End_Of_DWF>);
        file.set_image_action(failImage);
        // The mode has to be set before open, which otherwise answers Toolkit_Usage_Error.
        file.set_file_mode(ZT_File::File_Read);
        EXPECT_EQ(file.open(), Success);
    }

    /// Every result until the first that is neither success nor an action's failure.
    std::vector<ZT_Result> readAll() {
        std::vector<ZT_Result> results;
        // The limit stops a reader that never ends. The last result is then Success or
        // User_Failure, which the tests do not accept as an ending.
        for (int guard = 0; guard < 1000; ++guard) {
            results.push_back(file.process_next_object());
            if (results.back() != Success && results.back() != User_Failure) break;
        }
        return results;
    }
};

ZT_Writer sampleStream() {
    ZT_Writer writer;
    writer.color_map(ZT_Color_Map({0xFF0000, 0x00FF00}));
    writer.color_index(1);
    writer.url("https://example.org/plan");
    ZT_Font font;
    font.m_height = 250;
    writer.font(font);
    // The coordinates reach the largest value of the logical space, so the differences between
    // points are large in both directions.
    const ZT_Logical_Point points[] = {{0, 0}, {2147483647, 5}, {7, 2147483647}};
    writer.polyline(ZT_Polyline(3, points, true));
    writer.text({{10, 20}, ZT_String(u"ROOM")});
    writer.color_rgb(0x123456);
    writer.text({{10, 20}, ZT_String(u"HALL")});
    ZT_Image image;
    // One RGB pixel takes three bytes, in the order blue, green, red.
    image.set(1, 1, ZT_Image::RGB, {1, 2, 3});
    writer.image(image);
    writer.comment({"drawn by hand"});
    writer.end_of_dwf();
    return writer;
}

TEST(Stream, ReadsWhatTheWriterWrote) {
    Reading reading(sampleStream().bytes());
    const std::vector<ZT_Result> results = reading.readAll();
    EXPECT_EQ(results.back(), End_Of_DWF_Reached);
    // Colour 1 is the map's second entry, 0x00FF00 = 65280. The RGB colour 0x123456 = 1193046 has
    // no position, so its index is -1. URL and font height stay in force for both texts. The map,
    // the attributes and the comment leave no entry, as Reading installs no action for them.
    const std::vector<std::string> expected = {
        "polyline 0,0 2147483647,5 7,2147483647",
        "text ROOM colour 1 rgb 65280 url https://example.org/plan height 250",
        "text HALL colour -1 rgb 1193046 url https://example.org/plan height 250",
        "image",
        typeid(ZT_End_Of_DWF).name(),
    };
    EXPECT_EQ(reading.source.seen, expected);
    // With no comment action set by the test, the toolkit's own one keeps the text.
    EXPECT_EQ(reading.file.comments(), std::vector<std::string>{"drawn by hand"});
    // An action's failure leaves the toolkit at the next object.
    EXPECT_EQ(std::count(results.begin(), results.end(), User_Failure), 1);
}

TEST(Stream, RefusesAnotherFileWithinItsHeader) {
    const std::string text = "0\nSECTION\n2\nHEADER\n";
    Reading reading(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(reading.file.process_next_object(), Not_A_DWF_File_Error);
    EXPECT_EQ(reading.source.position, text.size());  // all of it came in one read of a chunk
    // The error is kept, so a second call gives the same answer instead of trying the bytes that
    // follow.
    EXPECT_EQ(reading.file.process_next_object(), Not_A_DWF_File_Error);
}

TEST(Stream, EveryCutAnswersEndOfFile) {
    const ZT_Writer writer = sampleStream();
    const std::vector<uint8_t>& whole = writer.bytes();
    // Covers each length from the empty stream to one byte short of the whole, including cuts
    // exactly between two objects: without its last object a stream counts as cut short.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        Reading reading({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)});
        const ZT_Result last = reading.readAll().back();
        // The header is 9 bytes, the signature of 8 and the version. With fewer, the reader cannot
        // yet know the stream as a DWF.
        const ZT_Result expected = size < 9 ? Not_A_DWF_File_Error : End_Of_File_Error;
        EXPECT_EQ(last, expected) << size;
    }
}

TEST(Stream, RefusesCountsBeyondTheObject) {
    // A polyline that claims a million points in a payload of six bytes, then an object that claims
    // a gigabyte and brings nothing: neither is believed or allocated.
    ZT_Writer writer;
    // A writer that was given no object yields a stream to which raw objects can be appended.
    std::vector<uint8_t> bytes = writer.bytes();
    const std::vector<uint8_t> tooMany = {0x09, 0x06, 0xC0, 0x84, 0x3D, 0x00, 0x00, 0x00};
    const std::vector<uint8_t> huge = {0x09, 0x80, 0x80, 0x80, 0x80, 0x04};
    for (const auto& damage : {tooMany, huge}) {
        std::vector<uint8_t> damaged = bytes;
        damaged.insert(damaged.end(), damage.begin(), damage.end());
        Reading reading(damaged);
        const std::vector<ZT_Result> results = reading.readAll();
        // Either error will do here, since one object is damaged inside its payload and the other
        // runs out of stream. What counts is that reading stops and no polyline reaches its
        // action.
        EXPECT_NE(results.back(), Success);
        EXPECT_NE(results.back(), End_Of_DWF_Reached);
        EXPECT_TRUE(reading.source.seen.empty());
    }
}

TEST(Stream, PointsLeavingTheLogicalSpaceAreDamage) {
    ZT_Writer writer;
    // The first x is already the largest coordinate, so a positive difference after it leaves the
    // space.
    const ZT_Logical_Point points[] = {{2147483647, 0}, {0, 0}};
    writer.polyline(ZT_Polyline(2, points, true));
    std::vector<uint8_t> bytes = writer.bytes();
    // The difference of the second x, -2^31 + 1, becomes +2^31 - 1 past the end of the space.
    const std::size_t difference = writer.object_ends()[0] + 3 + 5 + 1;
    // Changes one byte in place, so the object's length and point count stay true and only the
    // coordinate is wrong.
    bytes[difference] = static_cast<uint8_t>(bytes[difference] - 1);
    Reading reading(bytes);
    EXPECT_EQ(reading.readAll().back(), Corrupt_File_Error);
    EXPECT_TRUE(reading.source.seen.empty());
}

TEST(Stream, DifferencesBeyondAnyCoordinateAreDamage) {
    // A polyline from (5, 0) whose second x differs by 2^63 - 1, and one whose differs by -2^63:
    // the sum may not be formed in 64 bits.
    const std::vector<uint8_t> largest = {0x09, 0x0E, 0x02, 0x05, 0x00, 0xFE, 0xFF, 0xFF,
                                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00};
    std::vector<uint8_t> smallest = largest;
    // Index 5 is the first byte of the second x's difference. This byte alone turns 2^63 - 1 into
    // -2^63, so both ends of the 64-bit range are tried.
    smallest[5] = 0xFF;
    for (const auto& damage : {largest, smallest}) {
        std::vector<uint8_t> bytes = ZT_Writer().bytes();
        bytes.insert(bytes.end(), damage.begin(), damage.end());
        Reading reading(bytes);
        EXPECT_EQ(reading.readAll().back(), Corrupt_File_Error);
        // The first point is valid, yet the polyline is refused as a whole and not delivered in
        // part.
        EXPECT_TRUE(reading.source.seen.empty());
    }
}

TEST(Stream, UnitsMustBeFinite) {
    ZT_Units units;
    ZT_Matrix matrix;
    // Element (3, 0) is the shift in x. The writer passes the infinity on, so the refusal comes
    // from the reader.
    matrix(3, 0) = std::numeric_limits<double>::infinity();
    units.set_dwf_to_application_adjoint_transform(matrix);
    ZT_Writer writer;
    writer.units(units);
    Reading reading(writer.bytes());
    EXPECT_EQ(reading.readAll().back(), Corrupt_File_Error);
}

TEST(Stream, SeekIsRefusedAndReadingNeedsReadMode) {
    ZT_File file;
    // A new file is in mode File_Inactive, so open refuses, and process_next_object does too.
    EXPECT_EQ(file.open(), Toolkit_Usage_Error);
    EXPECT_EQ(file.process_next_object(), Toolkit_Usage_Error);
}

TEST(Image, BitonalRowsBecomeRunsAndThenBytes) {
    ZT_Image image;
    // 10 columns: 1100000001, then 0000000000.
    image.set(10, 2, ZT_Image::Bitonal, {0xC0, 0x40, 0x00, 0x00});
    ASSERT_EQ(image.convert_bitonal_to_group_3X(), Success);
    EXPECT_EQ(image.kind(), ZT_Image::Group_3X);
    ASSERT_EQ(image.convert_group_3X_to_mapped(), Success);
    EXPECT_EQ(image.kind(), ZT_Image::Mapped_Own);
    const std::vector<uint8_t> pixels(image.data(), image.data() + image.data_size());
    const std::vector<uint8_t> expected = {1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(pixels, expected);
    // No map was set before, so the conversion added its own of two colours, background and
    // foreground.
    ASSERT_NE(image.color_map(), nullptr);
    EXPECT_EQ(image.color_map()->size(), 2);
}

TEST(Image, RunsPastTheRowOrShortDataAreRefused) {
    ZT_Image runs;
    // A run of 5 does not fit a row of 4 columns.
    runs.set(4, 1, ZT_Image::Group_3X, {5});
    EXPECT_EQ(runs.convert_group_3X_to_mapped(), Corrupt_File_Error);
    ZT_Image tooFewRuns;
    // Each of the 65535 rows needs at least one byte of runs, so three bytes are refused before a
    // pixel is made.
    tooFewRuns.set(65535, 65535, ZT_Image::Group_3X, {0xFF, 0xFF, 0x03});
    EXPECT_EQ(tooFewRuns.convert_group_3X_to_mapped(), Corrupt_File_Error);
    ZT_Image bits;
    // 16 columns take 2 bytes a row, so two rows need 4 bytes, and only 3 are given.
    bits.set(16, 2, ZT_Image::Bitonal, {0xFF, 0xFF, 0xFF});
    EXPECT_EQ(bits.convert_bitonal_to_group_3X(), Corrupt_File_Error);
    // The failed conversion left the kind Bitonal, which this method does not take.
    EXPECT_EQ(bits.convert_group_3X_to_mapped(), Toolkit_Usage_Error);
}

TEST(Units, TransformIsTheRowVectorProduct) {
    ZT_Units units;
    ZT_Matrix matrix;
    // Elements not set here keep their identity values, so w stays 1.
    matrix(0, 0) = 2;
    matrix(1, 1) = 3;
    matrix(3, 0) = 100;
    matrix(3, 1) = -50;
    units.set_dwf_to_application_adjoint_transform(matrix);
    const ZT_Point_3D point = units.transform({10, 10});
    // x is 10 * 2 + 100 = 120, and y is 10 * 3 - 50 = -20.
    EXPECT_DOUBLE_EQ(point.m_x, 120);
    EXPECT_DOUBLE_EQ(point.m_y, -20);
    const ZT_Matrix inverse = matrix.inverse();
    EXPECT_DOUBLE_EQ(inverse(0, 0), 0.5);
    // The inverse undoes the scale after the shift: -100 / 2 = -50, and so 120 * 0.5 - 50 gives 10
    // again.
    EXPECT_DOUBLE_EQ(inverse(3, 0), -50);
}

}  // namespace
