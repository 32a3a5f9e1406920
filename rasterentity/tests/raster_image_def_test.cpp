/*
 * Tests raster image definitions together with the images that use them in a drawing. An image has
 * a reactor object, owned by the image, through which changes to the definition reach it: erasing
 * the definition erases the image, and a new size resets its clip boundary.
 * KxDbRasterImageDefReactor::setEnable switches this for all reactors at once, so a test that
 * turns it off turns it on again. Some tests write fields of the implementation directly, to reach
 * states that the public calls refuse or that would need a file.
 */
#include "database/include/layer_table.h"
#include "rasterentity/tests/image_drawing.h"

namespace {

class ImageDefinition : public ImageDrawing {};

}  // namespace

TEST_F(ImageDefinition, FilingKeepsTheStoredFieldsAndRefusesANewerVersion) {
    const auto definition = addOpen<KxDbRasterImageDef>();
    ASSERT_EQ(readGroups(*definition, {{100, "KxDbRasterImageDef"},
                                       {90, 0},
                                       {1, "C:\\plans\\site.tif"},
                                       {10, KxGePoint3d(640, 480, 0)},
                                       {11, KxGePoint3d(0.25, 0.5, 0)},
                                       {280, 1},
                                       {281, 5}}),
              Ozra::eOk);
    EXPECT_STREQ(definition->sourceFileName(), "C:\\plans\\site.tif");
    // Groups 10 and 11 arrive as 3D points, of which x and y are kept.
    EXPECT_EQ(definition->size(), KxGeVector2d(640, 480));
    EXPECT_EQ(definition->resolutionMMPerPixel(), KxGeVector2d(0.25, 0.5));
    EXPECT_EQ(definition->resolutionUnits(), KxDbRasterImageDef::kInch);

    const auto copy = addOpen<KxDbRasterImageDef>();
    ASSERT_EQ(refile(*definition, *copy), Ozra::eOk);
    EXPECT_EQ(groupsOf(*copy), groupsOf(*definition));

    const auto newer = addOpen<KxDbRasterImageDef>();
    // Group 90 carries the version: 0 was read above, and 1 is refused as newer.
    EXPECT_EQ(readGroups(*newer, {{100, "KxDbRasterImageDef"}, {90, 1}}), Ozra::eUnreadableObject);
}

TEST_F(ImageDefinition, SizeIsSetOnlyOnceFromNothing) {
    const auto definition = addOpen<KxDbRasterImageDef>();
    RasterImageDefImp& imp = *definition->implementation();
    // A new definition already has a size, so setSize is refused until the size is cleared to 0 by
    // 0.
    EXPECT_EQ(imp.setSize({20, 10}), Ozra::eNotApplicable);
    imp.m_size = {0, 0};
    EXPECT_EQ(imp.setSize({20, 10}), Ozra::eOk);
    EXPECT_EQ(definition->size(), KxGeVector2d(20, 10));
    EXPECT_EQ(imp.setResolutionMMPerPixel({0, 1}), Ozra::eInvalidInput);
    EXPECT_EQ(imp.setResolutionMMPerPixel({2, 1}), Ozra::eOk);
    EXPECT_EQ(definition->embed(), Ozra::eNotImplemented);
}

TEST_F(ImageDefinition, SuggestedNamesAreSymbolNamesThatTheDictionaryLacks) {
    KxDbObjectId dictionaryId;
    ASSERT_EQ(KxDbRasterImageDef::createImageDictionary(&db, dictionaryId), Ozra::eOk);
    EXPECT_EQ(KxDbRasterImageDef::imageDictionary(&db), dictionaryId);
    const KxDbOpened<KxDbDictionary> dictionary(dictionaryId, KxDb::kForWrite);

    std::string name;
    // Folder and extension are cut off, letters become upper case, the space becomes an underscore
    // and the dollar sign is dropped.
    ASSERT_EQ(KxDbRasterImageDef::suggestName(dictionary.get(), "C:/plans/my plan$v1.tif", name),
              Ozra::eOk);
    EXPECT_EQ(name, "MY_PLANV1");
    const KxDbOpened taken(new KxDbRasterImageDef);
    KxDbObjectId id;
    ASSERT_EQ(dictionary->setAt(name.c_str(), taken.get(), id), Ozra::eOk);
    // Another folder and extension lead to the same base name, which is now taken, so _1 is added.
    KxDbRasterImageDef::suggestName(dictionary.get(), "D:\\other\\my plan$v1.png", name);
    EXPECT_EQ(name, "MY_PLANV1_1");

    const std::string forty(40, 'a');
    KxDbRasterImageDef::suggestName(dictionary.get(), (forty + ".tif").c_str(), name);
    // Names are cut to 31 characters.
    EXPECT_EQ(name, std::string(31, 'A'));
    const KxDbOpened longTaken(new KxDbRasterImageDef);
    dictionary->setAt(name.c_str(), longTaken.get(), id);
    KxDbRasterImageDef::suggestName(dictionary.get(), (forty + ".tif").c_str(), name);
    // The suffix counts towards the limit: 29 letters and _1 make 31 again.
    EXPECT_EQ(name, std::string(29, 'A') + "_1");

    // No character of $$$ can be kept, so a fixed name takes its place.
    KxDbRasterImageDef::suggestName(dictionary.get(), "$$$.tif", name);
    EXPECT_EQ(name, "IMAGE");
    EXPECT_EQ(KxDbRasterImageDef::suggestName(nullptr, "a.tif", name), Ozra::eNullObjectPointer);
}

TEST_F(ImageDefinition, ImageTakesItsDefinitionsSizeAndCountsAsItsEntity) {
    const KxDbObjectId definitionId = addDefinition("PLAN", {100, 50});
    const KxDbObjectId imageId = addImage(definitionId);
    {
        const KxDbOpened<KxDbRasterImage> image(imageId, KxDb::kForRead);
        EXPECT_EQ(image->imageSize(true), KxGeVector2d(100, 50));
        // Pixel centres lie on whole numbers and the boundary runs along the outer pixel edges, so
        // the far corner of 100 by 50 is at 99.5, 49.5.
        EXPECT_EQ(image->clipBoundary()[2], KxGePoint2d(99.5, 49.5));
        EXPECT_EQ(image->scale(), KxGeVector2d(10, 5));
    }
    addImage(definitionId);
    // Starts at -1, so that the 0 expected below must have been written by entityCount.
    int onLockedLayer = -1;
    EXPECT_EQ(
        KxDbOpened<KxDbRasterImageDef>(definitionId, KxDb::kForRead)->entityCount(&onLockedLayer),
        2);
    EXPECT_EQ(onLockedLayer, 0);
}

TEST_F(ImageDefinition, ErasingTheDefinitionErasesItsImagesUnlessTheReactorsAreOff) {
    const KxDbObjectId definitionId = addDefinition("PLAN", {100, 50});
    const KxDbObjectId imageId = addImage(definitionId);

    // With the reactors off, erasing the definition does not reach its image. They go back on
    // before the second erasing, which is expected to.
    KxDbRasterImageDefReactor::setEnable(false);
    erase(definitionId);
    KxDbRasterImageDefReactor::setEnable(true);
    EXPECT_FALSE(KxDbOpened<KxDbRasterImage>(imageId, KxDb::kForRead, true)->isErased());

    // Passing false brings the definition back, so that it can be erased a second time with the
    // reactors on.
    erase(definitionId, false);
    erase(definitionId);
    EXPECT_TRUE(KxDbOpened<KxDbRasterImage>(imageId, KxDb::kForRead, true)->isErased());
}

TEST_F(ImageDefinition, ImageOnALockedLayerKeepsItsDefinition) {
    const KxDbObjectId definitionId = addDefinition("PLAN", {100, 50});
    const KxDbObjectId imageId = addImage(definitionId);
    const KxDbObjectId layerId = KxDbOpened<KxDbRasterImage>(imageId, KxDb::kForRead)->layerId();
    KxDbOpened<KxDbLayerTableRecord>(layerId, KxDb::kForWrite)->setIsLocked(true);

    int onLockedLayer = 0;
    EXPECT_EQ(
        KxDbOpened<KxDbRasterImageDef>(definitionId, KxDb::kForRead)->entityCount(&onLockedLayer),
        1);
    EXPECT_EQ(onLockedLayer, 1);
    // The image on the locked layer holds its definition back, and erase() reports this as
    // eUserBreak.
    EXPECT_EQ(KxDbOpened<KxDbRasterImageDef>(definitionId, KxDb::kForWrite)->erase(),
              Ozra::eUserBreak);
}

TEST_F(ImageDefinition, NewDefinitionSizeResetsTheImagesClipBoundary) {
    const KxDbObjectId definitionId = addDefinition("PLAN", {100, 50});
    const KxDbObjectId imageId = addImage(definitionId);
    ASSERT_EQ(KxDbOpened<KxDbRasterImage>(imageId, KxDb::kForWrite)
                  ->setClipBoundary(kClipPolygon, {{0, 0}, {50, 0}, {25, 25}, {0, 0}}),
              Ozra::eOk);
    {
        const KxDbOpened<KxDbRasterImageDef> definition(definitionId, KxDb::kForWrite);
        // setSize works from a size of nothing, so the old size is cleared first.
        definition->implementation()->m_size = {0, 0};
        ASSERT_EQ(definition->implementation()->setSize({640, 480}), Ozra::eOk);
    }
    const KxDbOpened<KxDbRasterImage> image(imageId, KxDb::kForRead);
    EXPECT_EQ(image->imageSize(true), KxGeVector2d(640, 480));
    // The triangle set above belonged to the old size. It gives way to a rectangle round the whole
    // image, which does not count as clipped.
    EXPECT_EQ(image->clipBoundaryType(), kClipRectangle);
    EXPECT_FALSE(image->isClipped());
}

TEST_F(ImageDefinition, ReadImageTakesTheSizeThatItsDefinitionNowHas) {
    const KxDbObjectId definitionId = addDefinition("PLAN", {320, 240});
    const KxDbObjectId imageId = addImage(definitionId);
    ASSERT_EQ(KxDbOpened<KxDbRasterImage>(imageId, KxDb::kForWrite)
                  ->setClipBoundary(kClipPolygon, {{0, 0}, {50, 0}, {25, 25}, {0, 0}}),
              Ozra::eOk);
    // The image is paged out before the size changes and the reactors are off meanwhile, so
    // nothing tells it of the change. It has to notice the difference when it is read in again.
    pageOut(imageId);
    KxDbRasterImageDefReactor::setEnable(false);
    KxDbOpened<KxDbRasterImageDef>(definitionId, KxDb::kForWrite)->implementation()->m_size = {640,
                                                                                               480};
    KxDbRasterImageDefReactor::setEnable(true);

    const KxDbOpened<KxDbRasterImage> image(imageId, KxDb::kForRead);
    EXPECT_EQ(image->imageSize(true), KxGeVector2d(640, 480));
    // The boundary follows the new size of 640 by 480, less half a pixel, and the triangle is
    // gone.
    EXPECT_EQ(image->clipBoundary()[2], KxGePoint2d(639.5, 479.5));
    EXPECT_FALSE(image->isClipped());
}

TEST_F(ImageDefinition, ReactorTakesTheOldOwnerGroupOnlyBeforeVersion2) {
    const KxDbObjectId owner = addDefinition("PLAN", {1, 1});
    // Group 360 names the owner in version 1 and is passed over in version 2, which uses 330. The
    // last case shows that the class marker is also accepted without its KxDb prefix.
    const struct {
        DxfGroups groups;
        bool ownerTaken;
    } cases[] = {
        {{{100, "KxDbRasterImageDefReactor"}, {90, 1}, {360, owner}}, true},
        {{{100, "KxDbRasterImageDefReactor"}, {90, 2}, {330, owner}}, true},
        {{{100, "KxDbRasterImageDefReactor"}, {90, 2}, {360, owner}}, false},
        {{{100, "RasterImageDefReactor"}, {90, 1}, {360, owner}}, true},
    };
    for (const auto& [groups, ownerTaken] : cases) {
        const auto reactor = addOpen<KxDbRasterImageDefReactor>();
        EXPECT_EQ(readGroups(*reactor, groups), Ozra::eOk);
        // An owner that was not taken must leave the reactor readable, so the status above is eOk
        // in all four cases. Marker and version are printed to tell which case failed.
        EXPECT_EQ(reactor->ownerId() == owner, ownerTaken)
            << std::get<std::string>(groups[0].value) << " " << std::get<int>(groups[1].value);
    }
    const auto newer = addOpen<KxDbRasterImageDefReactor>();
    EXPECT_EQ(readGroups(*newer, {{100, "KxDbRasterImageDefReactor"}, {90, 3}}),
              Ozra::eUnreadableObject);
}

TEST_F(ImageDefinition, TransformedCopyHasAReactorOfItsOwnOnTheSameDefinition) {
    const KxDbObjectId definitionId = addDefinition("PLAN", {100, 50});
    const KxDbObjectId imageId = addImage(definitionId);
    KxDbEntity* copied = nullptr;
    ASSERT_EQ(KxDbOpened<KxDbRasterImage>(imageId, KxDb::kForRead)
                  ->getTransformedCopy(KxGeMatrix3d::translation({0, 10, 0}), copied),
              Ozra::eOk);
    // The copy comes back open, and the guard takes over closing it.
    KxDbOpened copy(KxDbRasterImage::cast(copied));
    ASSERT_TRUE(copy);
    KxGePoint3dArray vertices;
    copy->getVertices(vertices);
    EXPECT_EQ(vertices[0], KxGePoint3d(0, 10, 0));
    EXPECT_NE(copy->reactorId(), KxDbOpened<KxDbRasterImage>(imageId, KxDb::kForRead)->reactorId());
    // The copy needs a reactor that it owns itself; sharing the original's would leave the
    // definition with one image to count and not two.
    EXPECT_EQ(KxDbOpened<>(copy->reactorId(), KxDb::kForRead)->ownerId(), copy->objectId());
    // Closed here and not at the end of the test, so that the copy is no longer open when the
    // definition counts its images.
    copy.close();
    EXPECT_EQ(KxDbOpened<KxDbRasterImageDef>(definitionId, KxDb::kForRead)->entityCount(nullptr),
              2);
}

namespace {

/// Writes down what the definitions of a drawing tell of their files.
struct FileAccessLog : KxDbRasterImageDefFileAccessReactor {
    void onAttach(const KxDbRasterImageDef*, const char* name) override {
        events.push_back(std::string("attach ") + name);
    }
    void onDetach(const KxDbRasterImageDef*, const char* name) override {
        events.push_back(std::string("detach ") + name);
    }
    int onPath(const KxDbRasterImageDef*, const char*, const char*, int*, std::string*) override {
        return 0;
    }
    void onClose(const KxDbRasterImageDef*, const char*) override {}
    void onReserved(const KxDbRasterImageDef*) override {}

    std::vector<std::string> events;
};

}  // namespace

TEST_F(ImageDefinition, ErasingAndUnerasingTellTheFileAccessReactors) {
    const KxDbObjectId definitionId = addDefinition("PLAN", {100, 50});
    {
        const KxDbOpened<KxDbRasterImageDef> definition(definitionId, KxDb::kForWrite);
        // Setting the name and the load flag directly makes the definition look like one with a
        // loaded file, so no file on disk is needed.
        definition->implementation()->m_sourceFileName = "plans\\site.tif";
        definition->implementation()->m_loadFlag = true;
    }
    FileAccessLog log;
    // The log is attached to the image dictionary and not to the definition: a definition tells
    // its news to the reactors of the dictionary that holds it.
    KxDbOpened<KxDbDictionary>(KxDbRasterImageDef::imageDictionary(&db), KxDb::kForRead)
        ->addReactor(&log);
    erase(definitionId);
    erase(definitionId, false);
    // The log lives on the stack while the dictionary lives on in the drawing, so it has to be
    // taken off before the test ends.
    KxDbOpened<KxDbDictionary>(KxDbRasterImageDef::imageDictionary(&db), KxDb::kForRead)
        ->removeReactor(&log);
    // Erasing tells of a detach and unerasing of an attach, in that order, both with the source
    // name. Comparing the whole list also shows that neither is told twice.
    const std::vector<std::string> told = {"detach plans\\site.tif", "attach plans\\site.tif"};
    EXPECT_EQ(log.events, told);
}
