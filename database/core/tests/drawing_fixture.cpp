/*
 * Registers the test class Note and fills a drawing with notes, entities and layers. Each helper
 * holds its objects in KxDbOpened wrappers that end on return, so callers get the id of an object
 * they can open again.
 */
#include "database/core/tests/drawing_fixture.h"

namespace test {

KXRX_DEFINE_CLASS(Note, KxDbObject, .create = kxrxNew<Note>, .dxfName = "NOTE", .appName = "Tests");

void Drawing::SetUpTestSuite() {
    // Note has to be registered before the hierarchy is built, so that it is linked to its parent
    // KxDbObject.
    Note::rxInit();
    kxrxBuildClassHierarchy();
}

KxDbObjectId Drawing::addNote(const std::string& text, KxDbObjectId target) {
    const KxDbOpened note(new Note);
    note->imp()->text = text;
    note->imp()->target = target;
    EXPECT_EQ(database.addKxDbObject(note.get()), Ozra::eOk);
    return note->objectId();
}

KxDbObjectId Drawing::addEntity() {
    const KxDbOpened<KxDbBlockTableRecord> space(database.imp()->modelSpaceBlockId(),
                                                 KxDb::kForWrite);
    const KxDbOpened entity(new KxDbEntity);
    EXPECT_EQ(space->appendKxDbEntity(entity.get()), Ozra::eOk);
    return entity->objectId();
}

KxDbObjectId Drawing::addLayer(const char* name) {
    const KxDbOpened<KxDbLayerTable> layers(database.layerTableId(), KxDb::kForWrite);
    const KxDbOpened layer(new KxDbLayerTableRecord);
    layer->setName(name);
    EXPECT_EQ(layers->add(layer.get()), Ozra::eOk);
    return layer->objectId();
}

}  // namespace test
