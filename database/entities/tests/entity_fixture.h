#pragma once

#include "database/core/filers/bit_stream_filer.h"
#include "database/include/rx_class.h"
#include "database/tables/tests/dxf_groups.h"
#include "database/tables/tests/new_drawing.h"
#include "geometry/foundation/constants.h"
#include "geometry/foundation/matrix3d.h"

#define EXPECT_SAME_PLACE(actual, ...) EXPECT_LT(((actual) - (__VA_ARGS__)).length(), 1e-9)

/// A test of entities in a new drawing, whose file is in memory.
class EntityTest : public NewDrawing {
protected:
    EntityTest() {
        auto filer = std::make_unique<KxDbBitStreamFiler>();
        m_file = filer.get();
        m_file->writeUInt8(0);  // No record can lie at position 0.
        db.imp()->setInputFiler(std::move(filer));
    }

    /// Adds a new entity to model space, and closes it.
    KxDbObjectId append(KxDbEntity* entity) {
        const KxDbOpened added(entity);
        const KxDbOpened<KxDbBlockTableRecord> space(db.imp()->modelSpaceBlockId(),
                                                     KxDb::kForWrite);
        EXPECT_EQ(space->appendKxDbEntity(entity), Ozra::eOk);
        return entity->objectId();
    }

    /// Moves a closed object into the file as a DWG record. Its next open reads that.
    void pageOut(KxDbObjectId id) {
        m_file->seek(0, KxDb::kSeekEnd);
        const int64_t position = m_file->tell();
        ASSERT_EQ(KxDbOpened<>(id, KxDb::kForRead)->imp()->writeObjectRecord(m_file), Ozra::eOk);
        const std::unique_ptr<KxDbObject> object(id->residentObject());
        object->imp()->unbindStub();
        id->setFilePosition(position);
    }

    /// The groups of an entity on layer 0, from the marker of its own class on.
    static DxfGroups entityGroups(DxfGroups own) {
        own.insert(own.begin(), {{100, "KxDbEntity"}, {8, "0"}});
        return own;
    }
    static Ozra::ErrorStatus readEntity(KxDbEntity& entity, const DxfGroups& own) {
        return readGroups(entity, entityGroups(own), true);
    }

    /// Runs `check` on the entity as it is, as DXF gives it back and as DWG does; all three must
    /// also write the same groups. The DXF copy has no sub-entities.
    template <class Entity, class Check>
    void roundTrip(KxDbObjectId id, Check check) {
        DxfGroups groups;
        const auto verify = [&](const Entity* entity, const char* stage) {
            SCOPED_TRACE(stage);
            ASSERT_NE(entity, nullptr);
            check(*entity);
            if (groups.empty()) groups = groupsOf(*entity);
            EXPECT_EQ(groupsOf(*entity), groups);
        };
        verify(KxDbOpened<Entity>(id, KxDb::kForRead).get(), "original");

        const auto copy = addOpen<Entity>();
        copy->setDatabaseDefaults();
        ASSERT_EQ(readGroups(*copy, groups, true), Ozra::eOk);
        verify(copy.get(), "DXF");

        pageOut(id);
        verify(KxDbOpened<Entity>(id, KxDb::kForRead).get(), "DWG");
    }

    template <class Entity, class Check>
    void roundTrip(Entity* newEntity, Check check) {
        roundTrip<Entity>(append(newEntity), check);
    }

private:
    KxDbBitStreamFiler* m_file;
};
