#pragma once

#include "database/core/entity_impl.h"
#include "database/entities/tests/entity_fixture.h"
#include "database/vectorize/tests/font_files.h"
#include "database/vectorize/tests/recording_draw.h"

/// A drawing whose text style draws each character as the diagonal of a square of its height.
class AnnotationTest : public EntityTest {
protected:
    AnnotationTest() {
        fonts.add("squares.shx", test::shapeFile(test::squareGlyphs()));
        KxDbOpened<KxDbTextStyleTableRecord>(db.textstyle(), KxDb::kForWrite)
            ->setFileName("squares.shx");
    }

    /// Takes over a text that a getter handed out.
    static std::string owned(char* text) { return text ? KxDbOwnedText(text).get() : "<none>"; }

    static std::vector<std::unique_ptr<KxDbEntity>> exploded(const KxDbEntity& entity) {
        KxDbImpEntity::EntitySet parts;
        EXPECT_EQ(entity.imp()->explode(parts), Ozra::eOk);
        return parts;
    }

    static KxGeMatrix3d mirrorInX() { return KxGeMatrix3d().setColumn(0, {-1, 0, 0}); }

    test::FontFolder fonts;
    test::RecordingDraw draw;
};
