#pragma once

#include "database/entities/tests/entity_fixture.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_image_def_reactor.h"
#include "rasterentity/tests/started_module.h"

/// A drawing in which images are placed as the DWF import places them: a definition in the image
/// dictionary, and entities linked to it by their reactors.
class ImageDrawing : public EntityTest {
protected:
    ImageDrawing() { startRasterModule(); }

    /// A definition of an image of that size, under `name` in the image dictionary.
    KxDbObjectId addDefinition(const char* name, KxGeVector2d size) {
        KxDbObjectId dictionaryId = KxDbRasterImageDef::imageDictionary(&db);
        if (!dictionaryId) {
            EXPECT_EQ(KxDbRasterImageDef::createImageDictionary(&db, dictionaryId), Ozra::eOk);
        }
        const KxDbOpened definition(new KxDbRasterImageDef);
        definition->implementation()->m_size = size;
        KxDbObjectId id;
        EXPECT_EQ(KxDbOpened<KxDbDictionary>(dictionaryId, KxDb::kForWrite)
                      ->setAt(name, definition.get(), id),
                  Ozra::eOk);
        return id;
    }

    /// An image of the definition, placed with U and V, in model space.
    KxDbObjectId addImage(KxDbObjectId definitionId, const KxGeVector3d& u = {10, 0, 0},
                          const KxGeVector3d& v = {0, 5, 0}) {
        auto* image = new KxDbRasterImage;
        const KxDbOpened reactor(RasterImageDefImp::getCreateReactor()());
        KxDbObjectId reactorId;
        EXPECT_EQ(db.addKxDbObject(reactorId, reactor.get()), Ozra::eOk);
        EXPECT_EQ(KxDbOpened<KxDbRasterImageDef>(definitionId, KxDb::kForWrite)
                      ->addPersistentReactor(reactorId),
                  Ozra::eOk);
        EXPECT_EQ(image->setImageDefId(definitionId), Ozra::eOk);
        image->setReactorId(reactorId);
        EXPECT_TRUE(image->setOrientation({0, 0, 0}, u, v));
        const KxDbObjectId imageId = append(image);
        reactor->setOwnerId(imageId);
        return imageId;
    }
};
