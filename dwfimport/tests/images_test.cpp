/*
 * Tests the way of images from a stream to files and drawing entities. Most tests build a stream
 * with ZT_Writer, read it through a Reading into a scratch folder, and then look at the files with
 * QImage and at the drawing through describe or imagesIn. The reading functions answer 1 when the
 * stream is done and 0 when they stopped or failed; VecloadGetLastStatus tells these two apart.
 * The folder must be set before the reading starts. The last test skips the stream and gives
 * writeBmpFile a sink in memory.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>

#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/opened.h"
#include "database/include/xrecord.h"
#include "dwfimport/reader/bmp_writer.h"
#include "dwfimport/reader/builder.h"
#include "dwfimport/tests/dwf_fixture.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_image_def_reactor.h"
#include "tests/support/scratch_folder.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// The database is kept whatever the result, because a failed reading can still hand over the part
// of the drawing that it made.
struct Extraction {
    int result = 0;
    std::unique_ptr<KxDbDatabase> database;
};

// The reader is closed when this returns, so the tests look at a drawing that has outlived its
// reader.
Extraction extract(const std::vector<uint8_t>& bytes, const std::string& folder) {
    Reading reading(bytes);
    VecloadSetImageDirectory(reading.handle(), folder.c_str());
    Extraction made;
    KxDbDatabase* database = nullptr;
    made.result = VecloadMakeDatabase(reading.handle(), &database);
    // Takes ownership before the result is looked at, so the drawing is freed even when a test
    // gives up early.
    made.database.reset(database);
    return made;
}

std::vector<uint8_t> streamOf(const ZT_Image& image) {
    ZT_Writer writer;
    writer.image(image);
    writer.end_of_dwf();
    return writer.bytes();
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// The width of 5 is chosen for the padding: 5 pixels of 3 bytes make 15, which is no multiple of
// 4.
TEST(Images, DirectColourRowsArePaddedAndReadBack) {
    const ScratchFolder scratch;
    const std::string folder = scratch.file("images");
    ZT_Image image;
    std::vector<uint8_t> pixels;
    // Every pixel differs from the others in all three channels, so a swapped channel, row or
    // column shows up.
    for (int i = 0; i < 5 * 2; ++i) {
        // Blue, green, red.
        pixels.insert(pixels.end(), {static_cast<uint8_t>(i * 20), static_cast<uint8_t>(100 + i),
                                     static_cast<uint8_t>(250 - i)});
    }
    image.set(5, 2, ZT_Image::RGB, pixels);
    ASSERT_EQ(extract(streamOf(image), folder).result, 1);
    // The import made this folder itself, and must give access to its owner alone.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    const std::string file = folder + "/BRS0000.BMP";
    // 54 bytes of headers, then two rows of 15 bytes and one of padding.
    EXPECT_EQ(fs::file_size(file), 54u + 2 * 16);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const QImage read(QString::fromStdString(file));
    ASSERT_EQ(read.width(), 5);
    ASSERT_EQ(read.height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The source rows run from the top: pixel (1, 1) starts at byte (1 * 5 + 1) * 3 = 18.
            // Its bytes are blue, green, red, hence the reversed indexes below.
            const uint8_t* pixel = pixels.data() + (y * 5 + x) * 3;
            EXPECT_EQ(read.pixel(x, y), qRgb(pixel[2], pixel[1], pixel[0])) << x << " " << y;
        }
    }
}

TEST(Images, NamesSkipThoseInUseAndNeverRepeat) {
    const ScratchFolder scratch;
    const std::string folder = scratch.file("images");
    fs::create_directory(folder);
    // A folder that exists already must be closed to others, or the import refuses it and the test
    // would fail for another reason.
    fs::permissions(folder, fs::perms::owner_all);
    // Only the number matters here: the file has another extension than the images, and still 0000
    // counts as taken.
    std::ofstream(folder + "/BRS0000.TMP") << "taken";
    ZT_Image mapped;
    mapped.set(3, 2, ZT_Image::Mapped, {1, 2, 3, 4, 5, 6});
    ZT_Image jpeg;
    jpeg.set(1, 1, ZT_Image::JPEG, {0xFF, 0xD8, 0xFF, 0xD9});
    ZT_Image shortData;
    // Three bytes where 3 x 2 pixels need six.
    shortData.set(3, 2, ZT_Image::Mapped, {1, 2, 3});
    ZT_Writer writer;
    writer.image(mapped);
    writer.image(shortData);
    // Comes after the image that fails, so it must leave no file.
    writer.image(jpeg);
    writer.end_of_dwf();
    // The image of short data fails the reading, after its number was taken.
    EXPECT_EQ(extract(writer.bytes(), folder).result, 0);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"BRS0000.TMP", "BRS0001.BMP"}));
    // A mapped image 3 wide: 8 bits, a palette of 256, and a byte of padding a row.
    EXPECT_EQ(fs::file_size(folder + "/BRS0001.BMP"), 54u + 1024 + 2 * 4);
}

TEST(Images, AShortColourMapColoursEntitiesAndMappedImagesAndKeepsTheOtherStandardColours) {
    const ScratchFolder scratch;
    const std::string folder = scratch.file("images");
    ZT_Writer writer;
    // Blue, red and green at 0, 1 and 2, an order unlike that of the standard colours, so a map
    // that was ignored would be noticed.
    writer.color_map(ZT_Color_Map({0x0000FF, 0xFF0000, 0x00FF00}));
    const ZT_Logical_Point line[] = {{0, 0}, {10, 0}};
    // Green through the map; past its end the colour that the stream gives, black; blue as RGB.
    for (const int index : {2, 5}) {
        writer.color_index(index);
        writer.polyline(ZT_Polyline(2, line, true));
    }
    // Not a standard colour itself: (0, 0, 240) has to be matched to the nearest one, 5, which is
    // (0, 0, 255).
    writer.color_rgb(0x0000F0);
    writer.polyline(ZT_Polyline(2, line, true));
    ZT_Image mapped;
    // The last pixel, 6, points past the three colours of the map.
    mapped.set(4, 1, ZT_Image::Mapped, {0, 1, 2, 6});
    mapped.set_corners({0, 0}, {40, 10});
    writer.image(mapped);
    writer.end_of_dwf();
    const Extraction made = extract(writer.bytes(), folder);
    ASSERT_EQ(made.result, 1);
    const std::string text = describe(*made.database);
    const std::size_t green = text.find("KxDb2dPolyline layer 0 colour 3 ");
    // Each search starts where the one before ended, so the lines must also come in the order of
    // the stream. If one is not found, the later searches start at npos and fail too.
    const std::size_t black = text.find("KxDb2dPolyline layer 0 colour 0 ", green);
    const std::size_t blue = text.find("KxDb2dPolyline layer 0 colour 5 ", black);
    EXPECT_NE(green, std::string::npos) << text;
    EXPECT_NE(black, std::string::npos) << text;
    EXPECT_NE(blue, std::string::npos) << text;
    // The map's three colours, then the standard colour 6, magenta.
    const QImage read(QString::fromStdString(folder + "/BRS0000.BMP"));
    ASSERT_EQ(read.width(), 4);
    const QRgb expected[] = {qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 0, 255)};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(read.pixel(x, 0), expected[x]) << x;
}

/// The bytes of a JPEG file of a picture `width` wide, all of one colour.
std::vector<uint8_t> jpegOf(int width, int height, QRgb colour) {
    // JPEG loses detail, so the colour read back may be slightly off; the test that follows
    // compares the bytes of the file and not its pixels.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "JPG"));
    return {bytes.begin(), bytes.end()};
}

TEST(Images, JpegStreamsAreCopiedAndBitonalImagesMapped) {
    const ScratchFolder scratch;
    const std::string folder = scratch.file("images");
    ZT_Image jpeg;
    const std::vector<uint8_t> jpegBytes = jpegOf(3, 2, qRgb(200, 10, 10));
    jpeg.set(3, 2, ZT_Image::JPEG, jpegBytes);
    ZT_Image bitonal;
    // Ten pixels of one bit take two bytes, highest bit first. 0xC0 sets pixels 0 and 1, and 0x40
    // sets the second bit of the second byte, pixel 9. Set bits come out black, clear ones white.
    bitonal.set(10, 1, ZT_Image::Bitonal, {0xC0, 0x40});
    ZT_Writer writer;
    writer.image(jpeg);
    writer.image(bitonal);
    writer.end_of_dwf();
    ASSERT_EQ(extract(writer.bytes(), folder).result, 1);
    // The bytes must match exactly: the stream is already a file of its format and is not encoded
    // again.
    EXPECT_EQ(contentOf(folder + "/BRS0000.JPG"), std::string(jpegBytes.begin(), jpegBytes.end()));
    // Both formats draw on one run of numbers, so the second image is 0001 although no BMP came
    // before it.
    const QImage read(QString::fromStdString(folder + "/BRS0001.BMP"));
    ASSERT_EQ(read.width(), 10);
    EXPECT_EQ(read.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(read.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(read.pixel(9, 0), qRgb(0, 0, 0));
}

/// The image entities of model space, open for read.
std::vector<KxDbOpened<KxDbRasterImage>> imagesIn(KxDbDatabase& database) {
    // The openings are moved into the result and last as long as it does, so the database has to
    // outlive the vector.
    std::vector<KxDbOpened<KxDbRasterImage>> images;
    const KxDbOpened<KxDbBlockTable> blocks(database.blockTableId(), KxDb::kForRead);
    KxDbObjectId modelSpaceId;
    EXPECT_EQ(blocks->getAt("*MODEL_SPACE", modelSpaceId), Ozra::eOk);
    const KxDbOpened<KxDbBlockTableRecord> modelSpace(modelSpaceId, KxDb::kForRead);
    KxDbBlockTableRecordIterator* walk = nullptr;
    modelSpace->newIterator(walk);
    const std::unique_ptr<KxDbBlockTableRecordIterator> owned(walk);
    for (; !walk->done(); walk->step()) {
        KxDbObjectId id;
        walk->getEntityId(id);
        KxDbOpened<KxDbRasterImage> image(id, KxDb::kForRead);
        // An entity of another class gives an empty opening and is passed over.
        if (image) images.push_back(std::move(image));
    }
    return images;
}

// The corners are kept as given, even when they coincide or are the wrong way round, which the
// placing tests make use of. The pixels are one even grey.
ZT_Image imageBetween(ZT_Logical_Point min, ZT_Logical_Point max) {
    ZT_Image image;
    image.set(4, 2, ZT_Image::RGB, std::vector<uint8_t>(4 * 2 * 3, 0x80));
    image.set_corners(min, max);
    return image;
}

TEST(Images, AreDefinedInTheImageDictionaryAndPlacedAtTheirCorners) {
    const ScratchFolder scratch;
    const std::string folder = scratch.file("images");
    ZT_Writer writer;
    writer.units(halfUnits());
    writer.image(imageBetween({0, 0}, {800, 400}));
    // Without width, an image is defined but placed nowhere, and reading goes on.
    writer.image(imageBetween({10, 10}, {10, 50}));
    ZT_Image jpeg;
    jpeg.set(3, 2, ZT_Image::JPEG, jpegOf(3, 2, qRgb(10, 10, 200)));
    // Both x values are swapped: 200 maps to 200 and 0 to 100, so u is 100 - 200 = -100. In y, 0
    // maps to 200 and 600 to 500, so v is 300.
    jpeg.set_corners({200, 0}, {0, 600});
    writer.image(jpeg);
    writer.end_of_dwf();
    const Extraction made = extract(writer.bytes(), folder);
    ASSERT_EQ(made.result, 1);
    KxDbDatabase& database = *made.database;

    const KxDbOpened<KxDbDictionary> dictionary(KxDbRasterImageDef::imageDictionary(&database),
                                                KxDb::kForRead);
    ASSERT_TRUE(dictionary);
    // Three definitions but only two entities, as the image without width is not placed.
    EXPECT_EQ(dictionary->numEntries(), 3u);
    // The keys are the file names without their dot.
    const auto definitionId = [&](const char* key) {
        KxDbObjectId id;
        EXPECT_EQ(dictionary->getAt(key, id), Ozra::eOk) << key;
        return id;
    };
    struct Placed {
        const char* key;
        const char* file;
        // Size counts pixels, while u and v are the whole edges of the picture in drawing units.
        KxGeVector2d size;
        KxGePoint3d origin;
        KxGeVector3d u;
        KxGeVector3d v;
    };
    // The logical points are halved and moved by (100, 200); corners given the other way round
    // turn the image over.
    const Placed expected[] = {
        {"BRS0000BMP", "/BRS0000.BMP", {4, 2}, {100, 200, 0}, {400, 0, 0}, {0, 200, 0}},
        {"BRS0002JPG", "/BRS0002.JPG", {3, 2}, {200, 200, 0}, {-100, 0, 0}, {0, 300, 0}},
    };
    const std::vector<KxDbOpened<KxDbRasterImage>> images = imagesIn(database);
    // Must stop the test on a mismatch, since the loop below indexes images by the expected
    // entries.
    ASSERT_EQ(images.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Placed& placed = expected[i];
        SCOPED_TRACE(placed.key);
        const KxDbRasterImage& image = *images[i];
        EXPECT_EQ(image.imageDefId(), definitionId(placed.key));
        KxGePoint3d origin;
        KxGeVector3d u;
        KxGeVector3d v;
        image.getOrientation(origin, u, v);
        EXPECT_TRUE(origin.isEqualTo(placed.origin)) << origin.x << " " << origin.y;
        EXPECT_TRUE(u.isEqualTo(placed.u)) << u.x;
        EXPECT_TRUE(v.isEqualTo(placed.v)) << v.y;
        EXPECT_EQ(image.imageSize(), placed.size);

        const KxDbOpened<KxDbRasterImageDef> definition(image.imageDefId(), KxDb::kForRead);
        ASSERT_TRUE(definition);
        EXPECT_EQ(definition->isLoaded(), 1);
        EXPECT_EQ(std::string(definition->activeFileName()), folder + placed.file);
        EXPECT_EQ(definition->size(), placed.size);
        // The image's reactor is the image's own, and links it to its definition.
        EXPECT_EQ(definition->entityCount(nullptr), 1);
        const KxDbOpened<KxDbRasterImageDefReactor> reactor(image.reactorId(), KxDb::kForRead);
        ASSERT_TRUE(reactor);
        EXPECT_EQ(reactor->ownerId(), image.objectId());
    }
    // Its file and definition exist under number 0001, but no entity refers to it.
    const KxDbOpened<KxDbRasterImageDef> unplaced(definitionId("BRS0001BMP"), KxDb::kForRead);
    ASSERT_TRUE(unplaced);
    EXPECT_EQ(unplaced->entityCount(nullptr), 0);
}

TEST(Images, AnotherReaderIntoTheDrawingKeepsItsImagesApart) {
    const ScratchFolder scratch;
    const std::string folder = scratch.file("images");
    ZT_Writer writer;
    writer.image(imageBetween({0, 0}, {8, 4}));
    writer.end_of_dwf();
    Extraction made = extract(writer.bytes(), folder);
    ASSERT_EQ(made.result, 1);
    // A second reader of another folder takes the same number; each image keeps its own file.
    Reading again(writer.bytes());
    // The new folder is empty, so numbering there begins at 0000 again and the dictionary key
    // collides with that of the first image.
    const std::string otherFolder = scratch.file("other");
    VecloadSetImageDirectory(again.handle(), otherFolder.c_str());
    ASSERT_EQ(VecloadAppendToDatabase(again.handle(), made.database.get()), 1);
    const KxDbOpened<KxDbDictionary> dictionary(
        KxDbRasterImageDef::imageDictionary(made.database.get()), KxDb::kForRead);
    ASSERT_TRUE(dictionary);
    // The first definition is neither replaced nor shared; the second gets the key with "_1".
    EXPECT_EQ(dictionary->numEntries(), 2u);
    const std::vector<KxDbOpened<KxDbRasterImage>> images = imagesIn(*made.database);
    ASSERT_EQ(images.size(), 2u);
    const std::pair<const char*, std::string> expected[] = {
        {"BRS0000BMP", folder + "/BRS0000.BMP"}, {"BRS0000BMP_1", otherFolder + "/BRS0000.BMP"}};
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& [key, file] = expected[i];
        KxDbObjectId id;
        EXPECT_EQ(dictionary->getAt(key, id), Ozra::eOk) << key;
        EXPECT_EQ(images[i]->imageDefId(), id) << key;
        const KxDbOpened<KxDbRasterImageDef> definition(id, KxDb::kForRead);
        ASSERT_TRUE(definition);
        EXPECT_EQ(std::string(definition->activeFileName()), file);
    }
}

// Asks the reader to stop after each entity that it reports.
int stopEach(KxDbEntity*, void*) {
    return kVecloadStop;
}

TEST(Images, StoppingAtEveryImageAndGoingOnGivesTheSameDrawing) {
    const ScratchFolder scratch;
    ZT_Writer writer;
    writer.image(imageBetween({0, 0}, {8, 4}));
    // The temporary vector lives until the end of the whole statement, so its points are still
    // there while they are encoded.
    writer.polyline(ZT_Polyline(2, std::vector<ZT_Logical_Point>{{0, 0}, {5, 5}}.data(), true));
    writer.image(imageBetween({10, 0}, {18, 4}));
    writer.end_of_dwf();
    const Extraction whole = extract(writer.bytes(), scratch.file("whole"));
    ASSERT_EQ(whole.result, 1);

    Reading reading(writer.bytes());
    VecloadSetImageDirectory(reading.handle(), scratch.file("stopped").c_str());
    VecloadSetEntityCallback(reading.handle(), stopEach, nullptr);
    KxDbDatabase* made = nullptr;
    EXPECT_EQ(VecloadMakeDatabase(reading.handle(), &made), 0);
    // Owns the drawing from here on; the loop goes on using the plain pointer to append to it.
    const std::unique_ptr<KxDbDatabase> database(made);
    int rounds = 1;
    while (VecloadAppendToDatabase(reading.handle(), made) == 0) {
        // A result of 0 can also mean a failure, and only a stop may be continued.
        ASSERT_EQ(VecloadGetLastStatus(), eVecloadStopped);
        // Keeps a reader that makes no progress from looping for ever.
        ASSERT_LT(++rounds, 10);
    }
    // The stream has three entities: the first call stops once, two more calls stop, and the
    // fourth runs to the end without adding a round.
    EXPECT_EQ(rounds, 3);
    // The text holds handles but no file paths, so it can be equal although the images lie in
    // different folders.
    EXPECT_EQ(describe(*database), describe(*whole.database));
    EXPECT_EQ(namesIn(scratch.file("stopped")),
              (std::vector<std::string>{"BRS0000.BMP", "BRS0001.BMP"}));
    EXPECT_EQ(imagesIn(*database).size(), 2u);
}

TEST(Images, AFileThatIsNoImageFailsTheReading) {
    const ScratchFolder scratch;
    const std::string folder = scratch.file("images");
    ZT_Image damaged;
    // Just the start and end markers of a JPEG, with no picture between them: enough to be copied
    // into a file, not enough to be loaded from it.
    damaged.set(1, 1, ZT_Image::JPEG, {0xFF, 0xD8, 0xFF, 0xD9});
    damaged.set_corners({0, 0}, {8, 8});
    ZT_Writer writer;
    writer.image(damaged);
    // A sound image after the damaged one, to show that reading does not go on.
    writer.image(imageBetween({0, 0}, {8, 4}));
    writer.end_of_dwf();
    const Extraction made = extract(writer.bytes(), folder);
    EXPECT_EQ(made.result, 0);
    EXPECT_EQ(VecloadGetLastStatus(), eVecloadReadFailed);
    // The drawing is handed over in spite of the failure, and the checks below need it.
    ASSERT_TRUE(made.database);
    // The file stays, undefined; nothing after it was read.
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"BRS0000.JPG"}));
    EXPECT_TRUE(imagesIn(*made.database).empty());
}

TEST(Images, AnotherObjectUnderTheImageDictionaryNameEndsTheBuild) {
    const ScratchFolder scratch;
    KxDbDatabase database(true);
    {
        const KxDbOpened<KxDbDictionary> named(database.namedObjectsDictionaryId(),
                                               KxDb::kForWrite);
        // An Xrecord takes the name under which the dictionary of images is expected.
        KxDbOpened<KxDbXrecord> record(new KxDbXrecord);
        KxDbObjectId id;
        ASSERT_EQ(named->setAt("OZRA_IMAGE_DICT", record.get(), id), Ozra::eOk);
    }
    ZT_Writer writer;
    writer.polyline(ZT_Polyline(2, std::vector<ZT_Logical_Point>{{0, 0}, {5, 5}}.data(), true));
    writer.image(imageBetween({0, 0}, {8, 4}));
    writer.end_of_dwf();
    Reading reading(writer.bytes());
    VecloadSetImageDirectory(reading.handle(), scratch.file("images").c_str());
    EXPECT_EQ(VecloadAppendToDatabase(reading.handle(), &database), 0);
    EXPECT_EQ(VecloadGetLastStatus(), eVecloadReadFailed);
    // Nothing was read.
    EXPECT_FALSE(fs::exists(scratch.file("images")));
    EXPECT_TRUE(imagesIn(database).empty());
}

TEST(Images, AFolderThatOthersMayEnterOrALinkIsRefused) {
    const ScratchFolder scratch;
    const std::string open = scratch.file("open");
    fs::create_directory(open);
    // The right to enter is enough for a refusal, even without the right to list or write.
    fs::permissions(open, fs::perms::owner_all | fs::perms::others_exec);
    const std::string link = scratch.file("link");
    // The link is made before its target, which is allowed. The target then gets the permissions
    // of an acceptable folder, so the link itself is the only ground for refusing it.
    fs::create_directory_symlink(scratch.file("elsewhere"), link);
    fs::create_directory(scratch.file("elsewhere"));
    fs::permissions(scratch.file("elsewhere"), fs::perms::owner_all);
    ZT_Image image;
    image.set(1, 1, ZT_Image::RGB, {1, 2, 3});
    for (const std::string& folder : {open, link}) {
        EXPECT_EQ(extract(streamOf(image), folder).result, 0) << folder;
        // For the link this lists the folder behind it, so a file written through the link would
        // be found.
        EXPECT_TRUE(namesIn(folder).empty()) << folder;
    }
}

// The handle remembers that its folder was made. Naming the same folder again keeps that, and
// naming another clears it.
TEST(Images, OnlyAnotherFolderIsMadeAgain) {
    const ScratchFolder scratch;
    ZT_Image image;
    image.set(1, 1, ZT_Image::RGB, {1, 2, 3});
    Reading reading(streamOf(image));
    const std::string first = scratch.file("first");
    VecloadSetImageDirectory(reading.handle(), first.c_str());
    KxDbDatabase* made = nullptr;
    EXPECT_EQ(VecloadMakeDatabase(reading.handle(), &made), 1);
    // The caller owns the drawing; the reader is still open and is used further below.
    delete made;
    EXPECT_TRUE(fs::exists(first + "/BRS0000.BMP"));
    EXPECT_TRUE(reading.handle()->isDirectoryCreated());
    VecloadSetImageDirectory(reading.handle(), first.c_str());
    EXPECT_TRUE(reading.handle()->isDirectoryCreated());
    VecloadSetImageDirectory(reading.handle(), scratch.file("second").c_str());
    EXPECT_FALSE(reading.handle()->isDirectoryCreated());
}

// Collects what is written and can be set to fail after a number of writes. The bytes of a failing
// write are kept as well.
class Sink : public ByteSink {
public:
    bool write(const void* bytes, std::size_t count) override {
        const auto* begin = static_cast<const uint8_t*>(bytes);
        m_bytes.insert(m_bytes.end(), begin, begin + count);
        // With m_writesLeft at 2 the first two writes succeed and the third, which takes it to -1,
        // reports failure.
        return --m_writesLeft >= 0;
    }
    std::vector<uint8_t> m_bytes;
    int m_writesLeft = 1000;
};

TEST(Bmp, HeaderFieldsAndBottomRowFirst) {
    Sink sink;
    const uint8_t rows[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(writeBmpFile(sink, 24, 1, 2, 1, rows, nullptr));
    // Puts four bytes together with the lowest first, the byte order of BMP headers.
    const auto word = [&](std::size_t at) {
        return static_cast<uint32_t>(sink.m_bytes[at] | sink.m_bytes[at + 1] << 8 |
                                     sink.m_bytes[at + 2] << 16 | sink.m_bytes[at + 3] << 24);
    };
    // A row of one 24-bit pixel has 3 bytes and is filled up to 4, so two rows take 8 and the file
    // 54 + 8 = 62.
    EXPECT_EQ(sink.m_bytes.size(), 54u + 8);
    EXPECT_EQ(word(2), 62u);   // file size
    EXPECT_EQ(word(10), 54u);  // pixel offset
    EXPECT_EQ(word(18), 1u);   // width
    EXPECT_EQ(word(22), 2u);   // height
    EXPECT_EQ(word(34), 8u);   // image size
    // The second source row comes first, each row followed by its zero byte of padding.
    EXPECT_EQ(std::vector<uint8_t>(sink.m_bytes.begin() + 54, sink.m_bytes.end()),
              (std::vector<uint8_t>{4, 5, 6, 0, 1, 2, 3, 0}));
    Sink failing;
    // The failure falls on the third write, so this check relies on the file being written in at
    // least three pieces.
    failing.m_writesLeft = 2;
    EXPECT_FALSE(writeBmpFile(failing, 24, 1, 2, 1, rows, nullptr));
}

}  // namespace
}  // namespace test
