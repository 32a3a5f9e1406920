/*
 * Runs image definitions against real files. TIFFs are written to a temporary folder from known
 * pictures and given to a definition by source or active name; then its properties, pixels and
 * error codes are checked. The fixture keeps one definition id, so definition() opens the same
 * object however often a test calls it. Where the public interface shows too little, tests look
 * into RasterImageDefStdImp for the image, the file and the undo counter. Undo and address filing
 * are driven by writing the fields to a filer, seeking to its start and reading them back.
 */
#include <algorithm>
#include <filesystem>

#include "database/core/filers/copy_filer.h"
#include "database/core/filers/undo_filer.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"
#include "rasterentity/include/load_image_oriented.h"
#include "rasterentity/tests/image_drawing.h"
#include "rasterentity/tests/image_files.h"
#include "rasterentity/tests/image_pixels.h"

namespace {

class ImageFile : public ImageDrawing {
protected:
    /// A definition of no file yet, open for write.
    KxDbOpened<KxDbRasterImageDef> definition() {
        // The first call adds the definition with a size of 1 by 1. Later calls open the same one,
        // so the tests let one guard go before they ask for the next.
        if (!m_definitionId) m_definitionId = addDefinition("PLAN", {1, 1});
        return KxDbOpened<KxDbRasterImageDef>(m_definitionId, KxDb::kForWrite);
    }

    std::string tiff(const std::string& name, const RgbPicture& picture,
                     const TiffOptions& options = {}) {
        const std::string path = m_folder.file(name);
        // A failed write is reported but does not stop the test, which goes on with the path.
        EXPECT_TRUE(writeTiff(path, picture, options));
        return path;
    }

    TestFolder m_folder;
    KxDbObjectId m_definitionId;
};

/// A filer in memory that carries addresses.
class AddressFiler : public KxDbDwgCopyFiler {
public:
    // The type is all that sets this filer apart from the copy filer it derives from.
    KxDb::FilerType filerType() const override { return KxDb::kFilerAddress; }
};

/// The file's image, read upright.
std::optional<RgbPicture> loadedPicture(const std::string& path) {
    FileDescHandle file(lmFileDescConstructor2(path.c_str(), nullptr, 0));
    LmImg* image = nullptr;
    if (!file || LoadImageOriented(*file, image) != Ozra::eOk) return std::nullopt;
    // LoadImageOriented hands the image over to its caller, who has to delete it; the picture is
    // read out before the owner goes.
    const std::unique_ptr<LmImg> owned(image);
    return pictureOf(*owned);
}

}  // namespace

TEST_F(ImageFile, MissingFileKeepsTheStoredPropertiesAndIsNotLoaded) {
    auto def = definition();
    // The call reports the missing file and still stores the name; the active name is what stays
    // empty.
    EXPECT_EQ(def->setSourceFileName("C:\\plans\\nowhere.tif"), Ozra::eFileAccessErr);
    EXPECT_STREQ(def->sourceFileName(), "C:\\plans\\nowhere.tif");
    EXPECT_STREQ(def->activeFileName(), "");
    EXPECT_EQ(def->isLoaded(), 0);
    EXPECT_EQ(def->load(), Ozra::eFileAccessErr);
    EXPECT_EQ(def->imageCopy(), nullptr);
    CFileStatus status;
    EXPECT_EQ(def->getFileStatus(status), Ozra::eKeyNotFound);
}

TEST_F(ImageFile, ActiveFileGivesSizeTypeAndResolution) {
    const std::string path = tiff("dpi.tif", fourColourPicture(40, 20), withResolution(300));
    auto def = definition();
    ASSERT_EQ(def->setActiveFileName(path.c_str()), Ozra::eOk);
    EXPECT_EQ(def->size(), KxGeVector2d(40, 20));
    EXPECT_EQ(def->organization(), 8);
    EXPECT_EQ(def->colorDepth(), 24);
    EXPECT_STRNE(def->fileType(), "");
    EXPECT_EQ(def->resolutionUnits(), KxDbRasterImageDef::kInch);
    // 300 pixels per inch give 25.4 / 300, about 0.0847 mm for a pixel.
    EXPECT_NEAR(def->resolutionMMPerPixel().x, 25.4 / 300, 1e-9);
    EXPECT_NEAR(def->resolutionMMPerPixel().y, 25.4 / 300, 1e-9);
    CFileStatus status;
    ASSERT_EQ(def->getFileStatus(status), Ozra::eOk);
    EXPECT_GT(status.size, 0u);
    EXPECT_NE(std::string(status.fullName).find("dpi.tif"), std::string::npos);
    // Taking a file's properties must not count as loading its image.
    EXPECT_EQ(def->isLoaded(), 0);
}

TEST_F(ImageFile, FileWithoutResolutionHasPixelsOfOneOverItsWidth) {
    const std::string path = tiff("plain.tif", fourColourPicture(50, 10));
    auto def = definition();
    ASSERT_EQ(def->setActiveFileName(path.c_str()), Ozra::eOk);
    EXPECT_EQ(def->resolutionUnits(), KxDbRasterImageDef::kNone);
    // Both values come from the width, 1 / 50 = 0.02, so pixels are square although the picture is
    // 50 by 10.
    EXPECT_DOUBLE_EQ(def->resolutionMMPerPixel().x, 1.0 / 50);
    EXPECT_DOUBLE_EQ(def->resolutionMMPerPixel().y, 1.0 / 50);
}

TEST_F(ImageFile, TurnedFileReportsWidthAndHeightExchanged) {
    // The picture is shown as 30 by 12, but the file stores it on its side as 12 by 30. The
    // definition must report the size as shown.
    const RgbPicture shown = fourColourPicture(30, 12);
    const std::string path =
        tiff("turned.tif", storedForTiffOrientation(shown, ORIENTATION_LEFTBOT),
             oriented(ORIENTATION_LEFTBOT));
    auto def = definition();
    ASSERT_EQ(def->setActiveFileName(path.c_str()), Ozra::eOk);
    EXPECT_EQ(def->size(), KxGeVector2d(30, 12));
}

TEST_F(ImageFile, FoldersDevicesAndLinksToThemAreNoImages) {
    ASSERT_TRUE(m_folder.isThere());
    const std::string folder = m_folder.file("folder.tif");
    std::filesystem::create_directory(folder);
    const std::string folderLink = m_folder.file("folder-link.tif");
    std::filesystem::create_directory_symlink(folder, folderLink);
    const std::string deviceLink = m_folder.file("device-link.tif");
    // Reading /dev/zero has no end, so such a path has to be refused for what it is and not by
    // trying to read it.
    std::filesystem::create_symlink("/dev/zero", deviceLink);
    auto def = definition();
    // These paths all exist, so the answer differs from the eFileAccessErr that a missing file
    // gives.
    for (const std::string& path : {folder, folderLink, deviceLink, std::string("/dev/zero")})
        EXPECT_EQ(def->setActiveFileName(path.c_str()), Ozra::eInvalidInput) << path;
    EXPECT_EQ(def->isLoaded(), 0);
}

TEST_F(ImageFile, DamagedFileIsNoImage) {
    const std::string path = m_folder.file("damaged.tif");
    {
        const std::string whole = tiff("whole.tif", fourColourPicture(64, 64));
        std::filesystem::copy_file(whole, path);
        // Forty bytes keep the 8 byte TIFF header but cannot hold the image that it leads to.
        std::filesystem::resize_file(path, 40);
    }
    auto def = definition();
    const Ozra::ErrorStatus status = def->setActiveFileName(path.c_str());
    // Both outcomes are accepted. If the cut file is taken, loading and copying must still go
    // through, with or without an image as the result; if it is refused, the status must be
    // eInvalidInput.
    if (status == Ozra::eOk) {
        EXPECT_EQ(def->load(), Ozra::eOk);
        LmImg* copy = def->imageCopy();
        delete copy;
    } else {
        EXPECT_EQ(status, Ozra::eInvalidInput);
    }
}

TEST_F(ImageFile, LoadReadsThePixelsOnFirstNeedAndUnloadLetsThemGo) {
    const RgbPicture picture = fourColourPicture(16, 8);
    const std::string path = tiff("load.tif", picture);
    auto def = definition();
    ASSERT_EQ(def->setActiveFileName(path.c_str()), Ozra::eOk);
    ASSERT_EQ(def->load(), Ozra::eOk);
    EXPECT_EQ(def->isLoaded(), 1);
    // The caller owns the copy, which therefore outlives unload() below and can be offered to
    // setImage.
    const std::unique_ptr<LmImg> copy(def->imageCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(pictureOf(*copy).bytes, picture.bytes);
    LmImg* open = nullptr;
    EXPECT_EQ(def->openImage(open), Ozra::eOk);
    EXPECT_NE(open, nullptr);
    // The image can be open once at a time: a second openImage is refused until closeImage, and so
    // is a second closeImage.
    EXPECT_EQ(def->openImage(open), Ozra::eWasOpenForWrite);
    // No pixel was touched, but having opened the image for write is enough to count as a change.
    EXPECT_TRUE(def->imageModified());
    EXPECT_EQ(def->closeImage(), Ozra::eOk);
    EXPECT_EQ(def->closeImage(), Ozra::eNotOpenForWrite);
    // A definition that is already loaded answers kImageDefLoaded when it is offered another
    // image.
    EXPECT_EQ(def->setImage(copy.get(), nullptr), kImageDefLoaded);
    EXPECT_EQ(def->unload(), Ozra::eOk);
    EXPECT_EQ(def->isLoaded(), 0);
    EXPECT_EQ(def->imageCopy(), nullptr);
    EXPECT_EQ(def->openImage(open), Ozra::eNotApplicable);
}

TEST_F(ImageFile, SetImageShowsAnImageWithoutAFile) {
    const RgbPicture picture = fourColourPicture(6, 4);
    const std::string path = tiff("given.tif", picture);
    std::optional<RgbPicture> expected = loadedPicture(path);
    ASSERT_TRUE(expected);
    FileDescHandle file(lmFileDescConstructor2(path.c_str(), nullptr, 0));
    LmImg* image = nullptr;
    ASSERT_EQ(LoadImageOriented(*file, image), Ozra::eOk);
    // The test keeps ownership and gives setImage a bare pointer. The image is deleted when the
    // test ends, so the definition may neither delete it nor count on that object afterwards.
    const std::unique_ptr<LmImg> owned(image);
    auto def = definition();
    EXPECT_EQ(def->setImage(nullptr, nullptr), Ozra::eInvalidInput);
    ASSERT_EQ(def->setImage(owned.get(), nullptr), Ozra::eOk);
    EXPECT_EQ(def->isLoaded(), 1);
    EXPECT_EQ(def->size(), KxGeVector2d(6, 4));
    // There is no file to read, yet load() succeeds because the given image already counts as
    // loaded.
    EXPECT_EQ(def->load(), Ozra::eOk);
}

TEST_F(ImageFile, EveryStoredOrientationLoadsUpright) {
    const RgbPicture shown = fourColourPicture(20, 12);
    // These are the TIFF orientations 1 to 8. Numbers 5 to 8 exchange width and height, so a
    // picture of 20 by 12 also shows a missing quarter turn in its width.
    for (int orientation = ORIENTATION_TOPLEFT; orientation <= ORIENTATION_LEFTBOT; ++orientation) {
        const std::string path =
            tiff("o" + std::to_string(orientation) + ".tif",
                 storedForTiffOrientation(shown, orientation), oriented(orientation));
        const std::optional<RgbPicture> loaded = loadedPicture(path);
        ASSERT_TRUE(loaded) << orientation;
        EXPECT_EQ(loaded->width, shown.width) << orientation;
        EXPECT_EQ(loaded->bytes, shown.bytes) << orientation;
    }
}

TEST_F(ImageFile, WideFileTurnedTwiceLoadsUpright) {
    // ORIENTATION_BOTRIGHT is a half turn: the size stays 3000 by 40 either way, so the bytes have
    // to show whether the image was turned.
    const RgbPicture shown = fourColourPicture(3000, 40);
    const std::string path = tiff("wide.tif", storedForTiffOrientation(shown, ORIENTATION_BOTRIGHT),
                                  oriented(ORIENTATION_BOTRIGHT));
    const std::optional<RgbPicture> loaded = loadedPicture(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->bytes, shown.bytes);
}

TEST_F(ImageFile, UndoRecordsKeepTheShownImageAndReadAnEvictedOneAgain) {
    const std::string path = tiff("undo.tif", fourColourPicture(8, 8));
    auto def = definition();
    ASSERT_EQ(def->setActiveFileName(path.c_str()), Ozra::eOk);
    ASSERT_EQ(def->load(), Ozra::eOk);
    const std::unique_ptr<LmImg> first(def->imageCopy());
    ASSERT_NE(first, nullptr);
    auto* imp = static_cast<RasterImageDefStdImp*>(def->implementation());
    // With room for one image, the second undo record pushes out the image that the first one
    // kept.
    ASSERT_EQ(def->setUndoStoreSize(1), Ozra::eOk);

    KxDbDwgUndoFiler older;
    ASSERT_EQ(imp->subDwgOutFields(&older), Ozra::eOk);
    KxDbDwgUndoFiler newer;
    ASSERT_EQ(imp->subDwgOutFields(&newer), Ozra::eOk);
    EXPECT_EQ(imp->m_undoCounter, 2u);

    // Writing leaves the filer at its end, so it has to go back to the start before the fields are
    // read.
    newer.seek(0, KxDb::kSeekStart);
    ASSERT_EQ(imp->subDwgInFields(&newer), Ozra::eOk);
    // The same rep shows that the image came out of the undo store and was not read from the file
    // again.
    EXPECT_EQ(imp->m_image->rep(), first->rep());

    older.seek(0, KxDb::kSeekStart);
    ASSERT_EQ(imp->subDwgInFields(&older), Ozra::eOk);
    ASSERT_NE(imp->m_image, nullptr);
    // The older record finds its image gone from the store and reads the file again, which gives
    // another rep with the same pixels.
    EXPECT_NE(imp->m_image->rep(), first->rep());
    EXPECT_EQ(pictureOf(*imp->m_image).bytes, pictureOf(*first).bytes);
}

TEST_F(ImageFile, UndoRecordOfAnUnloadedDefinitionLeavesTheImageShown) {
    // A record written before the image was loaded carries no kept image: its key must not
    // match the empty entries of the store and put an image of nothing in place of the pixels.
    const std::string path = tiff("before.tif", fourColourPicture(8, 8));
    auto def = definition();
    auto* imp = static_cast<RasterImageDefStdImp*>(def->implementation());
    KxDbDwgUndoFiler beforeLoading;
    ASSERT_EQ(imp->subDwgOutFields(&beforeLoading), Ozra::eOk);
    ASSERT_EQ(def->setActiveFileName(path.c_str()), Ozra::eOk);
    ASSERT_EQ(def->load(), Ozra::eOk);
    const std::unique_ptr<LmImg> shown(def->imageCopy());
    ASSERT_NE(shown, nullptr);

    beforeLoading.seek(0, KxDb::kSeekStart);
    ASSERT_EQ(imp->subDwgInFields(&beforeLoading), Ozra::eOk);
    ASSERT_NE(imp->m_image, nullptr);
    // An LmImg can be there and still hold no image, so the pointer alone does not prove that the
    // pixels survived.
    ASSERT_TRUE(imp->m_image->isValid());
    EXPECT_EQ(pictureOf(*imp->m_image).bytes, pictureOf(*shown).bytes);
}

TEST_F(ImageFile, ThumbnailKeepsTheProportionsOfTheImageAndItsPixels) {
    TiffOptions tallPixels = withResolution(100);
    // At 100 by 50 pixels per inch, 1000 by 500 pixels cover 10 by 10 inches, so the thumbnail is
    // 100 by 100. With square pixels the same picture gives 100 by 50.
    tallPixels.yResolution = 50;
    const struct {
        const char* name;
        TiffOptions options;
        unsigned short height;
    } cases[] = {{"square.tif", TiffOptions(), 50}, {"tall.tif", tallPixels, 100}};
    for (const auto& [name, options, expectedHeight] : cases) {
        const std::string path = tiff(name, fourColourPicture(1000, 500), options);
        auto def = definition();
        ASSERT_EQ(def->setActiveFileName(path.c_str()), Ozra::eOk) << name;
        // Width and height go in as the largest size allowed and come back as the size of the
        // thumbnail made.
        unsigned short width = 100;
        unsigned short height = 100;
        ASSERT_EQ(def->loadThumbnail(width, height, nullptr, 0), Ozra::eOk) << name;
        EXPECT_EQ(width, 100) << name;
        EXPECT_EQ(height, expectedHeight) << name;
        EXPECT_EQ(def->unloadThumbnail(), Ozra::eOk);
    }
}

TEST_F(ImageFile, ThumbnailOfNoSizeOrNoneToUnloadIsRefused) {
    const std::string path = tiff("small.tif", fourColourPicture(40, 20));
    auto def = definition();
    ASSERT_EQ(def->setActiveFileName(path.c_str()), Ozra::eOk);
    EXPECT_EQ(def->unloadThumbnail(), Ozra::eNotOpenForRead);
    unsigned short width = 0;
    unsigned short height = 10;
    EXPECT_EQ(def->loadThumbnail(width, height, nullptr, 0), Ozra::eInvalidInput);
    ASSERT_EQ(def->load(), Ozra::eOk);
    // The copy is dropped at once; it is asked for so that the definition has needed its pixels
    // before the thumbnail is made.
    delete def->imageCopy();
    width = 10;
    const uint8_t palette[] = {0, 0, 0, 255, 255, 255};
    // The last argument counts palette colours and not bytes: six bytes are two colours, black and
    // white. The 40 by 20 picture fitted into 10 by 10 comes out as 10 by 5.
    ASSERT_EQ(def->loadThumbnail(width, height, const_cast<uint8_t*>(palette), 2), Ozra::eOk);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 5);
    LmBitmapInfo* info = nullptr;
    EXPECT_EQ(def->createThumbnailBitmap(info, 0, 0, 0), nullptr);
    EXPECT_EQ(info, nullptr);
}

TEST_F(ImageFile, SourceNameIsFoundByTheResolverAndLoadedAgainAfterARead) {
    const std::string path = tiff("plan.tif", fourColourPicture(16, 8));
    std::string stored = path;
    // The name plan.tif has 8 characters, so this changes the case of the file name and leaves the
    // folder as it is.
    stored.replace(stored.size() - 8, 8, "PLAN.TIF");
    ASSERT_EQ(definition()->setSourceFileName(stored.c_str()), Ozra::eOk);
    {
        auto def = definition();
        std::string backslashed = stored;
        // The source name keeps the given upper case and has its slashes turned to backslashes,
        // while the active name is the path really found on disk.
        std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
        EXPECT_STREQ(def->sourceFileName(), backslashed.c_str());
        EXPECT_STREQ(def->activeFileName(), path.c_str());
        EXPECT_EQ(def->size(), KxGeVector2d(16, 8));
        EXPECT_EQ(def->isLoaded(), 0);
        ASSERT_EQ(def->load(), Ozra::eOk);
    }
    // The guard above has ended by now. After this the definition is opened without a call of
    // load(), and must be loaded again because it was loaded before.
    pageOut(m_definitionId);
    auto def = definition();
    EXPECT_EQ(def->isLoaded(), 1);
    const std::unique_ptr<LmImg> copy(def->imageCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ((*copy)->size(), LmSize(16, 8));
}

TEST_F(ImageFile, NewSourceNameOfALoadedDefinitionTakesTheNewFilesProperties) {
    const std::string first = tiff("first.tif", fourColourPicture(16, 8));
    const std::string second = tiff("second.tif", fourColourPicture(4, 12));
    auto def = definition();
    ASSERT_EQ(def->setSourceFileName(first.c_str()), Ozra::eOk);
    ASSERT_EQ(def->load(), Ozra::eOk);
    const std::unique_ptr<LmImg> shown(def->imageCopy());
    ASSERT_NE(shown, nullptr);

    // A new source name lets the old image go: the definition is no longer loaded, and its size is
    // the 4 by 12 of the second file.
    ASSERT_EQ(def->setSourceFileName(second.c_str()), Ozra::eOk);
    EXPECT_EQ(def->isLoaded(), 0);
    EXPECT_STREQ(def->activeFileName(), second.c_str());
    EXPECT_EQ(def->size(), KxGeVector2d(4, 12));
    EXPECT_STRNE(def->fileType(), "");
}

TEST_F(ImageFile, FileStatusGoesWithTheFile) {
    const std::string path = tiff("gone.tif", fourColourPicture(8, 8));
    auto def = definition();
    ASSERT_EQ(def->setActiveFileName(path.c_str()), Ozra::eOk);
    CFileStatus status;
    ASSERT_EQ(def->getFileStatus(status), Ozra::eOk);
    std::filesystem::remove(path);
    // The status is asked of the disk on this call too, not remembered from the call before.
    EXPECT_EQ(def->getFileStatus(status), Ozra::eKeyNotFound);
}

TEST_F(ImageFile, ErasingLetsTheImageGoAndUnerasingLoadsItAgain) {
    const std::string path = tiff("erased.tif", fourColourPicture(8, 8));
    {
        auto def = definition();
        ASSERT_EQ(def->setActiveFileName(path.c_str()), Ozra::eOk);
        ASSERT_EQ(def->load(), Ozra::eOk);
        delete def->imageCopy();
        // Erasing must let go of both the pixels and the open file, and not wait for the
        // definition itself to be destroyed.
        ASSERT_EQ(def->erase(true), Ozra::eOk);
        auto* imp = static_cast<RasterImageDefStdImp*>(def->implementation());
        EXPECT_EQ(imp->m_image, nullptr);
        EXPECT_FALSE(imp->hasValidFile());
    }
    // The last argument allows an erased object to be opened, which is needed to bring it back.
    const KxDbOpened<KxDbRasterImageDef> erased(m_definitionId, KxDb::kForWrite, true);
    ASSERT_TRUE(erased);
    ASSERT_EQ(erased->erase(false), Ozra::eOk);
    EXPECT_EQ(erased->isLoaded(), 1);
}

TEST_F(ImageFile, UserBreaksTheReadingOfALargeTurnedFile) {
    const RgbPicture shown = fourColourPicture(1200, 1000);
    const std::string path =
        tiff("large.tif", storedForTiffOrientation(shown, ORIENTATION_BOTRIGHT),
             oriented(ORIENTATION_BOTRIGHT));
    // Static, so that the lambda below can use it without a capture; a lambda with captures does
    // not convert to a plain function pointer.
    static int rowsBeforeBreak = 0;
    // Set apart from the declaration, because a static is initialised once and a repeated run of
    // the test must start at 100 again.
    rowsBeforeBreak = 100;
    // The first 100 calls count down to 0 and answer 0; call 101 reaches -1 and answers 1, which
    // asks for the break.
    const LmProgressCallback before = lmRep->setProgressCallback(
        [](std::int32_t) -> std::int32_t { return --rowsBeforeBreak < 0 ? 1 : 0; });
    FileDescHandle file(lmFileDescConstructor2(path.c_str(), nullptr, 0));
    LmImg* image = nullptr;
    EXPECT_EQ(LoadImageOriented(*file, image), Ozra::eUserBreak);
    // A broken reading hands out no partial image, so there is nothing to delete here.
    EXPECT_EQ(image, nullptr);
    lmRep->setProgressCallback(before);
}

TEST_F(ImageFile, AddressFilerCarriesAChangedImageAndItsFileAlong) {
    const std::string path = tiff("carried.tif", fourColourPicture(8, 8));
    auto def = definition();
    ASSERT_EQ(def->setActiveFileName(path.c_str()), Ozra::eOk);
    ASSERT_EQ(def->load(), Ozra::eOk);
    auto* imp = static_cast<RasterImageDefStdImp*>(def->implementation());
    AddressFiler unchanged;
    // An unchanged image is not handed over, so the definition still has its file after writing.
    ASSERT_EQ(imp->subDwgOutFields(&unchanged), Ozra::eOk);
    EXPECT_TRUE(imp->hasValidFile());

    LmImg* open = nullptr;
    ASSERT_EQ(def->openImage(open), Ozra::eOk);
    ASSERT_EQ(def->closeImage(), Ozra::eOk);
    // The bare addresses are noted to tell a hand-over of the same objects from a copy or a new
    // reading of the file.
    const LmImg* image = imp->m_image.get();
    const LmFileDesc* file = imp->m_file.get();
    AddressFiler changed;
    ASSERT_EQ(imp->subDwgOutFields(&changed), Ozra::eOk);
    // Writing a changed image moves it and its file out of the definition, which holds neither
    // until the record is read back.
    EXPECT_EQ(imp->m_image, nullptr);
    EXPECT_EQ(imp->m_file, nullptr);
    changed.seek(0, KxDb::kSeekStart);
    ASSERT_EQ(imp->subDwgInFields(&changed), Ozra::eOk);
    EXPECT_EQ(imp->m_image.get(), image);
    EXPECT_EQ(imp->m_file.get(), file);
    EXPECT_TRUE(def->imageModified());
    EXPECT_EQ(def->isLoaded(), 1);
}
