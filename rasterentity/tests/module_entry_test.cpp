/*
 * Tests the start of the raster module and the transfer of the image dictionary from one drawing
 * to another. The fixture starts the module and takes its destination drawing, db, from
 * NewDrawing. addImageEntries fills a drawing's image dictionary with plain records, as the
 * transfer tests look at names and ids and need no real image definitions. imageEntry reads an id
 * back, and comparing ids then tells a clone from an entry that was there before.
 */
#include "database/include/id_mapping.h"
#include "database/include/rx_dictionary.h"
#include "database/include/rx_service.h"
#include "database/include/xrecord.h"
#include "database/tables/tests/new_drawing.h"
#include "raster/image/color_library.h"
#include "raster/image/instance.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_names.h"
#include "rasterentity/include/raster_variables.h"
#include "rasterentity/module/image_dictionary_transfer.h"
#include "rasterentity/tests/started_module.h"

namespace {

class ModuleEntry : public NewDrawing {
protected:
    ModuleEntry() { startRasterModule(); }

    /// Gives a drawing an image dictionary whose entries are records of those names.
    static void addImageEntries(KxDbDatabase& drawing, std::initializer_list<const char*> names) {
        // A failed assertion in here ends this helper alone; the test that called it goes on.
        KxDbDictionary* named = nullptr;
        ASSERT_EQ(drawing.getNamedObjectsDictionary(named, KxDb::kForWrite), Ozra::eOk);
        const KxDbOpened<KxDbDictionary> guard(named);
        KxDbObjectId imagesId;
        // An existing dictionary is used again. A new one is held by a guard that ends with this
        // block, so that it can be opened by its id below.
        if (named->getAt(kImageDictionaryKey, imagesId) != Ozra::eOk) {
            const KxDbOpened images(new KxDbDictionary);
            ASSERT_EQ(named->setAt(kImageDictionaryKey, images.get(), imagesId), Ozra::eOk);
        }
        const KxDbOpened<KxDbDictionary> images(imagesId, KxDb::kForWrite);
        for (const char* name : names) {
            const KxDbOpened record(new KxDbXrecord);
            KxDbObjectId id;
            ASSERT_EQ(images->setAt(name, record.get(), id), Ozra::eOk);
        }
    }

    static KxDbObjectId imageEntry(KxDbDatabase& drawing, const char* name) {
        KxDbObjectId imagesId;
        // The status is not looked at: without an image dictionary the id stays null, and the
        // caller gets a null id as for a missing name.
        KxDbOpened<KxDbDictionary>(drawing.namedObjectsDictionaryId(), KxDb::kForRead)
            ->getAt(kImageDictionaryKey, imagesId);
        KxDbObjectId id;
        if (imagesId) KxDbOpened<KxDbDictionary>(imagesId, KxDb::kForRead)->getAt(name, id);
        return id;
    }
};

}  // namespace

TEST_F(ModuleEntry, StartRegistersTheServiceAndOtherMessagesChangeNothing) {
    auto* services = KxRxDictionary::cast(kxrxSysRegistry()->at("ServiceDictionary"));
    ASSERT_NE(services, nullptr);
    EXPECT_NE(services->at(kRasterAppName), nullptr);
    EXPECT_EQ(kxrxEntryPoint(static_cast<KxRx::AppMsgCode>(0), nullptr), KxRx::kRetOK);
    EXPECT_EQ(kxrxEntryPoint(KxRx::kLoadDwgMsg, nullptr), KxRx::kRetOK);
    EXPECT_NE(KxDbRasterVariables::desc(), nullptr);
    EXPECT_EQ(kxrxGetApiVersion(), 0xE0200u);
}

TEST_F(ModuleEntry, DrawingWithoutImagesTransfersNothing) {
    KxDbDatabase source;
    KxDbIdMapping mapping;
    // A source without an image dictionary is a success and not an error.
    EXPECT_EQ(transferImageDictionary(&db, mapping, &source), Ozra::eOk);
    EXPECT_FALSE(imageEntry(db, "A"));
}

TEST_F(ModuleEntry, ImageDictionaryIsClonedIntoADrawingThatHasNone) {
    KxDbDatabase source;
    addImageEntries(source, {"A", "B"});
    KxDbObjectId block;
    // The test makes no transfer call itself: inserting the source drawing must be enough to bring
    // its image dictionary along.
    ASSERT_EQ(db.insert(block, "PLAN", &source), Ozra::eOk);
    EXPECT_TRUE(imageEntry(db, "A"));
    EXPECT_TRUE(imageEntry(db, "B"));
}

TEST_F(ModuleEntry, KnownNamesMapOntoTheDestinationsEntriesAndNewOnesAreCloned) {
    addImageEntries(db, {"A"});
    const KxDbObjectId ownA = imageEntry(db, "A");
    KxDbDatabase source;
    addImageEntries(source, {"A", "B"});

    KxDbIdMapping mapping;
    mapping.setDestDb(&db);
    ASSERT_EQ(transferImageDictionary(&db, mapping, &source), Ozra::eOk);
    // The pair starts with the source's id of A, and compute fills in the value. That must be the
    // id A had in the destination before the transfer, so that references to the source's A end at
    // the existing entry.
    KxDbIdPair pair(imageEntry(source, "A"));
    ASSERT_TRUE(mapping.compute(pair));
    EXPECT_EQ(pair.value(), ownA);
    EXPECT_EQ(imageEntry(db, "A"), ownA);
    EXPECT_TRUE(imageEntry(db, "B"));
    // B must be a clone with an id of its own, not the source's record entered in a second
    // dictionary.
    EXPECT_NE(imageEntry(db, "B"), imageEntry(source, "B"));
}

TEST_F(ModuleEntry, LoadBindsTheRasterLibraryAndStartInstallsTheImagingServices) {
    _SetkxrxPtp(nullptr);
    EXPECT_NE(lmRep, nullptr);
    EXPECT_NE(csRep, nullptr);
    EXPECT_GT(lmRep->useCount(), 0);
    EXPECT_NE(RasterImageDefImp::getImagingServices(), nullptr);
}
