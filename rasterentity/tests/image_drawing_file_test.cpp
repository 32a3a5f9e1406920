/*
 * Saves a drawing with one loaded image as DXF and as DWG, reads each file into a new database,
 * and checks that the image's definition comes back loaded, with its size and file name. The image
 * file stays in the test's folder throughout, since reading the drawing needs it again.
 */
#include <memory>

#include "rasterentity/tests/image_drawing.h"
#include "rasterentity/tests/image_files.h"

namespace {

class ImageDrawingFile : public ImageDrawing {
protected:
    /// The definition under that name in the drawing's image dictionary, open for read.
    static KxDbOpened<KxDbRasterImageDef> definitionOf(KxDbDatabase& drawing, const char* name) {
        KxDbObjectId id;
        // The status of getAt is not looked at; the caller checks the definition that is returned.
        KxDbOpened<KxDbDictionary>(KxDbRasterImageDef::imageDictionary(&drawing), KxDb::kForRead)
            ->getAt(name, id);
        return KxDbOpened<KxDbRasterImageDef>(id, KxDb::kForRead);
    }

    TestFolder m_folder;
};

}  // namespace

TEST_F(ImageDrawingFile, ImagesOfADrawingAreLoadedAgainWhenItIsRead) {
    const std::string image = m_folder.file("plan.tif");
    ASSERT_TRUE(writeTiff(image, fourColourPicture(16, 8)));
    const KxDbObjectId definitionId = addDefinition("PLAN", {16, 8});
    {
        const KxDbOpened<KxDbRasterImageDef> definition(definitionId, KxDb::kForWrite);
        ASSERT_EQ(definition->setSourceFileName(image.c_str()), Ozra::eOk);
        ASSERT_EQ(definition->load(), Ozra::eOk);
    }
    addImage(definitionId);
    for (const bool isDxf : {true, false}) {
        SCOPED_TRACE(isDxf ? "DXF" : "DWG");
        const std::string drawing = m_folder.file(isDxf ? "plan.dxf" : "plan.dwg");
        ASSERT_EQ(isDxf ? db.dxfOut(drawing.c_str(), 16) : db.saveAs(drawing.c_str()), Ozra::eOk);
        auto read = std::make_unique<KxDbDatabase>(false);
        ASSERT_EQ(isDxf ? read->dxfIn(drawing.c_str())
                        : read->readDwgFile(drawing.c_str(), KxDbDatabase::kShareAll),
                  Ozra::eOk);
        // Declared after the database it belongs to, the definition is destroyed first and so
        // closes while the database still exists.
        const KxDbOpened<KxDbRasterImageDef> definition = definitionOf(*read, "PLAN");
        ASSERT_TRUE(definition);
        // Nothing here calls load() on the new database, so reading the drawing must have done it.
        EXPECT_EQ(definition->isLoaded(), 1);
        EXPECT_EQ(definition->size(), KxGeVector2d(16, 8));
        EXPECT_STREQ(definition->activeFileName(), image.c_str());
    }
}
