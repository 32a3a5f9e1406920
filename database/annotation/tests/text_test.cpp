/*
 * Checks single-line text and its relatives: attributes, their definitions, block references that
 * carry them, and shapes. Most geometry is tested through `strokesOf`, which draws an entity into
 * a recorder and returns the points; `expectImage` then compares them with a transformed earlier
 * set. In the fixture's font a character yields two points and is as wide as the text is high,
 * which explains the expected counts and boxes. Objects stored in the drawing are reached by id
 * and must be closed before they are opened again for writing. Some tests make a second drawing
 * the current one, to show that a text still uses its own.
 */
#include "database/annotation/tests/annotation_fixture.h"
#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/style_fonts.h"
#include "database/include/attribute.h"
#include "database/include/block_reference.h"
#include "database/include/current_drawing.h"
#include "database/include/object_iterator.h"
#include "database/include/shape.h"

namespace {

using namespace Ozra;
using KxGe::kPi;

class Text : public AnnotationTest {
protected:
    // The points of all primitives are joined in drawing order, so two results can be compared
    // index by index.
    static std::vector<KxGePoint3d> strokesOf(KxDbEntity& entity) {
        test::RecordingDraw recorder;
        entity.worldDraw(&recorder);
        // Each transform that the entity pushes while drawing must have been popped again. This is
        // an `EXPECT` because an `ASSERT` cannot stand in a function that returns a value.
        EXPECT_EQ(recorder.sink.transforms.depth(), 0u);
        std::vector<KxGePoint3d> points;
        for (const auto& primitive : recorder.primitives)
            points.insert(points.end(), primitive.points.begin(), primitive.points.end());
        return points;
    }

    // An `ASSERT` that fails here leaves just this helper; the calling test goes on.
    static void expectImage(KxDbEntity& image, std::vector<KxGePoint3d> original,
                            const KxGeMatrix3d& xform) {
        const std::vector<KxGePoint3d> strokes = strokesOf(image);
        ASSERT_EQ(strokes.size(), original.size());
        // Two empty lists would match without proving anything.
        ASSERT_FALSE(strokes.empty());
        for (size_t i = 0; i < strokes.size(); ++i)
            EXPECT_SAME_PLACE(strokes[i], xform * original[i]);
    }

    // Adds a text style record that stands for a shape file. The file itself need not exist, which
    // lets a test register a missing one.
    void addShapeFile(const char* file) {
        const KxDbOpened record(new KxDbTextStyleTableRecord);
        record->setIsShapeFile(true);
        record->setFileName(file);
        ASSERT_EQ(KxDbOpened<KxDbTextStyleTable>(db.textStyleTableId(), KxDb::kForWrite)
                      ->add(record.get()),
                  eOk);
    }
};

TEST_F(Text, AnAttributeDefinitionKeepsItsFieldsInFiles) {
    auto* made = new KxDbAttributeDefinition({}, "value", "TAG", "Which?");
    made->setNormal({0, 0, -1});
    made->setPosition({1, 2, 3});
    // The mode comes before the alignment point, because a text with default justification refuses
    // one with `eNotApplicable`.
    made->setVerticalMode(KxDb::kTextTop);
    made->setAlignmentPoint({4, 5, 3});
    made->setThickness(2);
    made->setOblique(-0.5);
    made->setPreset(true);
    made->setHeight(3);
    made->setTextStyle(db.textstyle());
    roundTrip(made, [](const KxDbAttributeDefinition& read) {
        EXPECT_EQ(read.position(), KxGePoint3d(1, 2, 3));
        EXPECT_EQ(read.alignmentPoint(), KxGePoint3d(4, 5, 3));
        EXPECT_EQ(read.verticalMode(), KxDb::kTextTop);
        EXPECT_EQ(read.thickness(), 2);
        // Joining the three strings checks in one comparison that none has taken another's place.
        EXPECT_EQ(owned(read.textString()) + owned(read.tag()) + owned(read.prompt()),
                  "valueTAGWhich?");
        EXPECT_TRUE(read.isPreset());
    });
}

TEST_F(Text, KeepsEveryFieldInFiles) {
    const KxGeVector3d tilted = KxGeVector3d(1, -2, 3).normal();
    auto* made = new KxDbText({1, 2, 3}, "some text", db.textstyle(), 2.5, 0.75);
    made->setNormal(tilted);
    // Set again after the normal, so that the point compared below does not depend on what a
    // change of normal does to it.
    made->setPosition({1, 2, 3});
    made->setHorizontalMode(KxDb::kTextRight);
    made->setVerticalMode(KxDb::kTextVertMid);
    // The offset is flattened into the text's plane, since both points must share it: (4, 5, 0)
    // becomes (31/7, 29/7, 9/7), which is perpendicular to (1, -2, 3).
    made->setAlignmentPoint(made->position() + KxGeVector3d(4, 5, 0).orthoProject(tilted));
    // Read before `roundTrip` takes the text over.
    const KxGePoint3d alignment = made->alignmentPoint();
    made->setThickness(-1.5);
    made->setOblique(0.25);
    made->setWidthFactor(0.8);
    made->mirrorInX(true);
    made->mirrorInY(true);
    roundTrip(made, [&](const KxDbText& read) {
        EXPECT_SAME_PLACE(read.position(), KxGePoint3d(1, 2, 3));
        EXPECT_SAME_PLACE(read.alignmentPoint(), alignment);
        // The comparison works on points, so the normals are added to the origin.
        EXPECT_SAME_PLACE(KxGePoint3d::kOrigin + read.normal(), KxGePoint3d::kOrigin + tilted);
        EXPECT_EQ(read.horizontalMode(), KxDb::kTextRight);
        EXPECT_EQ(read.verticalMode(), KxDb::kTextVertMid);
        EXPECT_EQ(read.thickness(), -1.5);
        EXPECT_DOUBLE_EQ(read.oblique(), 0.25);
        EXPECT_DOUBLE_EQ(read.rotation(), 0.75);
        EXPECT_EQ(read.height(), 2.5);
        EXPECT_EQ(read.widthFactor(), 0.8);
        EXPECT_TRUE(read.isMirroredInX() && read.isMirroredInY());
        EXPECT_EQ(owned(read.textString()), "some text");
        EXPECT_EQ(read.textStyle(), db.textstyle());
    });
}

// The limit for the oblique angle lies between 80 and 86 degrees and holds for both signs. An
// alignment point is refused because the new text still has its default justification.
TEST_F(Text, RefusesValuesOutOfRange) {
    KxDbText text;
    EXPECT_EQ(text.setOblique(86 * kPi / 180), eInvalidInput);
    EXPECT_EQ(text.setOblique(-80 * kPi / 180), eOk);
    EXPECT_EQ(text.setHeight(0), eInvalidInput);
    EXPECT_EQ(text.setNormal({0, 0, 1e-6}), eDegenerateGeometry);
    EXPECT_EQ(text.setAlignmentPoint({1, 1, 0}), eNotApplicable);
}

TEST_F(Text, DxfNeedsItsGroupsAndNoOthers) {
    const DxfGroup marker{100, "KxDbText"};
    const DxfGroup position{10, KxGePoint3d()};
    // The first case lacks the height, code 40. The second has it but adds code 90, which a text
    // does not know. The third shows that an unknown style name is no error, and that the vertical
    // mode, code 73, is read after the second marker.
    const std::pair<DxfGroups, ErrorStatus> cases[] = {
        {{marker, position, {1, "a"}, marker}, eMissingDxfCode},
        {{marker, position, {40, 1.0}, {1, "a"}, {90, 1}, marker}, eInvalidDxfCode},
        {{marker, position, {40, 1.0}, {1, "a"}, {7, "UNKNOWN"}, marker, {73, 2}}, eOk},
    };
    // Each case reads into a new text, so nothing is left over from the case before.
    for (const auto& [groups, status] : cases)
        EXPECT_EQ(readEntity(*addOpen<KxDbText>(), groups), status);
}

TEST_F(Text, StrokesFollowATransformThatMirrors) {
    KxDbText text({1, 2, 0}, "ab", db.textstyle(), 2, 0.3);
    const auto before = strokesOf(text);
    // The factors apply from right to left: mirror first, then scale by 3, then rotate.
    const KxGeMatrix3d xform =
        KxGeMatrix3d::rotation(1, {1, 2, 3}) * KxGeMatrix3d::scaling(3) * mirrorInX();
    ASSERT_EQ(text.transformBy(xform), eOk);
    EXPECT_TRUE(text.isMirroredInX());
    expectImage(text, before, xform);

    // With the setting off, another mirroring leaves the flag as it was.
    db.setMirrtext(false);
    text.transformBy(mirrorInX());
    EXPECT_TRUE(text.isMirroredInX());
}

// The second matrix stretches and shears, mapping (x, y) to (2x, 0.5x + y), so the start (1, 2)
// goes to (2, 2.5). The copy's strokes must still be the exact image.
TEST_F(Text, ACopyTakesAnyMatrix) {
    KxDbText text({1, 2, 0}, "a", db.textstyle(), 2, 0.3);
    text.setOblique(0.4);
    for (const KxGeMatrix3d& xform :
         {KxGeMatrix3d(), KxGeMatrix3d().setColumn(0, {2, 0.5, 0}), mirrorInX()}) {
        KxDbEntity* copy = nullptr;
        ASSERT_EQ(text.getTransformedCopy(xform, copy), eOk);
        // The caller owns the copy; the temporary pointer keeps it alive until the comparison ends
        // and then deletes it.
        expectImage(*std::unique_ptr<KxDbEntity>(copy), strokesOf(text), xform);
    }
}

TEST_F(Text, ExtentsHoldTheStrokesHoweverTheTextIsSet) {
    struct Setting {
        double rotation;
        double oblique;
        double widthFactor;
        bool backward;
        bool upsideDown;
        KxGeVector3d normal;
    };
    // Along the world axes the box of the strokes is the extents; turned, it lies within them.
    const Setting alongAxes[] = {
        {0, 0, 1, false, false, {0, 0, 1}},
        {0, 0.3, 2, false, false, {0, 0, 1}},
        {0, -0.4, 0.5, true, false, {0, 0, 1}},
        {0, 0.2, 1.5, true, true, {0, 0, 1}},
    };
    const Setting turned[] = {
        {0.7, 0.3, 2, false, false, {0, 0, 1}},
        {2.5, -0.4, 0.5, true, false, {0, 0, 1}},
        {4, 0.2, 1.5, true, true, {1, 2, 3}},
        {1, 0, 1, false, true, {0, 0, -1}},
    };
    // Strokes and extents come from the same text, so it does not matter where the change of
    // normal leaves it. The lambda returns nothing, as the `ASSERT` in it requires.
    const auto measure = [&](const Setting& setting, KxDbExtents& strokes, KxDbExtents& measured) {
        KxDbText text({1, 2, 3}, "ab c", db.textstyle(), 2, setting.rotation);
        text.setNormal(setting.normal.normal());
        text.setOblique(setting.oblique);
        text.setWidthFactor(setting.widthFactor);
        text.mirrorInX(setting.backward);
        text.mirrorInY(setting.upsideDown);
        for (const KxGePoint3d& point : strokesOf(text)) strokes.addPoint(point);
        ASSERT_EQ(text.getGeomExtents(measured), eOk);
    };
    for (const Setting& setting : alongAxes) {
        KxDbExtents strokes;
        KxDbExtents measured;
        measure(setting, strokes, measured);
        EXPECT_SAME_PLACE(measured.minPoint(), strokes.minPoint());
        EXPECT_SAME_PLACE(measured.maxPoint(), strokes.maxPoint());
    }
    for (const Setting& setting : turned) {
        KxDbExtents strokes;
        KxDbExtents measured;
        measure(setting, strokes, measured);
        // The slack absorbs rounding: a measured minimum that is 5e-10 too large still leaves a
        // difference of 5e-10 and passes.
        const KxGeVector3d slack(1e-9, 1e-9, 1e-9);
        const KxGeVector3d below = strokes.minPoint() - (measured.minPoint() - slack);
        const KxGeVector3d above = (measured.maxPoint() + slack) - strokes.maxPoint();
        EXPECT_TRUE(below.x >= 0 && below.y >= 0 && below.z >= 0);
        EXPECT_TRUE(above.x >= 0 && above.y >= 0 && above.z >= 0);
    }

    // A text of blanks has no strokes, and this is reported as a status, not as an empty box.
    KxDbText blank({}, " ", db.textstyle(), 1, 0);
    KxDbExtents none;
    EXPECT_EQ(blank.getGeomExtents(none), eNoExtents);
}

// `ab` at height 2 is 4 wide, so from (1, 2) it reaches (5, 4). The blank text has no extents of
// its own, and that must not make the measuring of the block fail.
TEST_F(Text, ABlockMeasuresItsTextsAndPassesOverBlankOnes) {
    const KxDbObjectId block = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "LABEL");
    for (const char* shown : {"ab", " "}) {
        auto* text = new KxDbText({1, 2, 0}, shown, db.textstyle(), 2, 0);
        const KxDbOpened added(text);
        KxDbOpened<KxDbBlockTableRecord>(block, KxDb::kForWrite)->appendKxDbEntity(text);
    }
    KxDbExtents extents;
    ASSERT_EQ(extents.addBlockExt(KxDbOpened<KxDbBlockTableRecord>(block, KxDb::kForRead).get()),
              eOk);
    EXPECT_SAME_PLACE(extents.minPoint(), KxGePoint3d(1, 2, 0));
    EXPECT_SAME_PLACE(extents.maxPoint(), KxGePoint3d(5, 4, 0));
}

// The thickness runs along the normal, here Z, so 4 raises the top and leaves the bottom at 0.
TEST_F(Text, ThicknessRaisesTheExtents) {
    KxDbText text({}, "a", db.textstyle(), 1, 0);
    text.setThickness(4);
    KxDbExtents measured;
    ASSERT_EQ(text.getGeomExtents(measured), eOk);
    EXPECT_SAME_PLACE(measured.maxPoint(), KxGePoint3d(1, 1, 4));
    EXPECT_SAME_PLACE(measured.minPoint(), KxGePoint3d(0, 0, 0));
}

TEST_F(Text, AttributesObeyAttmodeAndDefinitionsShowTheirTag) {
    KxDbAttribute attribute({}, "v", "TAG", db.textstyle());
    attribute.setHeight(1);
    attribute.setInvisible(true);
    EXPECT_TRUE(strokesOf(attribute).empty());
    // Mode 2 shows invisible attributes too; the one character `v` gives two points.
    db.setAttmode(2);
    EXPECT_EQ(strokesOf(attribute).size(), 2u);

    KxDbAttributeDefinition definition({}, "v", "TAG", "", db.textstyle());
    definition.setHeight(1);
    // Six points are the three characters of `TAG`; the value `v` would give two.
    EXPECT_EQ(strokesOf(definition).size(), 6u);
}

TEST_F(Text, AttributeDxfNeedsItsTagAndFlags) {
    const DxfGroups text = {{100, "KxDbText"}, {10, KxGePoint3d()}, {40, 1.0}, {1, "v"}};
    // Puts the given groups behind a complete text section, so that a failure can come just from
    // the class's own groups. The shared part is copied and stays unchanged.
    const auto withOwn = [&](const char* marker, DxfGroups own) {
        DxfGroups groups = text;
        groups.push_back({100, marker});
        groups.insert(groups.end(), own.begin(), own.end());
        return groups;
    };
    const auto attribute = addOpen<KxDbAttribute>();
    // 257 is 256 + 1: the lowest bit makes the attribute invisible, the constant bit 2 is clear,
    // and the extra 256 does no harm.
    ASSERT_EQ(readEntity(*attribute, withOwn("KxDbAttribute", {{2, "TAG"}, {70, 257}})), eOk);
    EXPECT_TRUE(attribute->isInvisible());
    EXPECT_FALSE(attribute->isConstant());
    EXPECT_EQ(readEntity(*attribute, withOwn("KxDbAttribute", {{70, 1}})), eMissingDxfCode);

    // A definition also needs its prompt, code 3. After the failed read the same object accepts
    // the complete groups.
    const auto definition = addOpen<KxDbAttributeDefinition>();
    EXPECT_EQ(readEntity(*definition, withOwn("KxDbAttributeDefinition", {{2, "TAG"}, {70, 0}})),
              eMissingDxfCode);
    const DxfGroups whole =
        withOwn("KxDbAttributeDefinition", {{3, "Which?"}, {2, "TAG"}, {70, 0}});
    ASSERT_EQ(readEntity(*definition, whole), eOk);
    // The field length is a default, and the filer wants none.
    EXPECT_EQ(std::ranges::count(groupsOf(*definition), 73, &DxfGroup::code), 0);
}

// The attribute's block is the one that holds the reference, here model space, and not `PART`,
// which the reference shows.
TEST_F(Text, AnAttributeBelongsToTheBlockOfItsReference) {
    const KxDbObjectId part = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "PART");
    const KxDbObjectId referenceId = append(new KxDbBlockReference({}, part));
    auto* attribute = new KxDbAttribute({1, 0, 0}, "v", "TAG", db.textstyle());
    attribute->setHeight(1);
    const KxDbOpened<KxDbBlockReference> reference(referenceId, KxDb::kForWrite);
    ASSERT_EQ(reference->appendAttribute(attribute), eOk);
    // Closed here so that it can be opened for reading through the id that the iterator gives.
    attribute->close();

    const std::unique_ptr<KxDbObjectIterator> attributes(reference->attributeIterator());
    const KxDbOpened<KxDbAttribute> read(attributes->objectId(), KxDb::kForRead);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->blockId(), db.imp()->modelSpaceBlockId());

    // An empty block still has the extents of its attributes.
    KxDbExtents extents;
    KxDbExtents attributeBox;
    ASSERT_EQ(reference->getGeomExtents(extents), eOk);
    ASSERT_EQ(read->getGeomExtents(attributeBox), eOk);
    EXPECT_EQ(extents.minPoint(), attributeBox.minPoint());
    EXPECT_EQ(extents.maxPoint(), attributeBox.maxPoint());
}

TEST_F(Text, AReferenceHasAttributesExactlyWhereItsIteratorStandsOnOne) {
    const KxDbObjectId part = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "PART");
    const KxDbObjectId referenceId = append(new KxDbBlockReference({}, part));
    // Asks the iterator and `hasAttributes` separately, since both must give the same answer at
    // each stage. The trace names the stage in a failure.
    const auto expectAttributes = [](const KxDbBlockReference& reference, bool expected,
                                     const char* stage) {
        SCOPED_TRACE(stage);
        const std::unique_ptr<KxDbObjectIterator> attributes(reference.attributeIterator());
        EXPECT_EQ(!attributes->done(), expected);
        EXPECT_EQ(reference.hasAttributes(), expected);
    };
    // Opens the reference just for this statement, so that the next step can open it for writing.
    const auto expectStored = [&](bool expected, const char* stage) {
        expectAttributes(*KxDbOpened<KxDbBlockReference>(referenceId, KxDb::kForRead), expected,
                         stage);
    };
    const auto addAttribute = [&] {
        auto* attribute = new KxDbAttribute({1, 0, 0}, "v", "TAG", db.textstyle());
        KxDbObjectId id;
        EXPECT_EQ(KxDbOpened<KxDbBlockReference>(referenceId, KxDb::kForWrite)
                      ->appendAttribute(id, attribute),
                  eOk);
        attribute->close();
        return id;
    };
    // The third argument lets an erased attribute be opened; without it the erasure could not be
    // undone.
    const auto erase = [](KxDbObjectId id, bool eraseIt) {
        EXPECT_EQ(KxDbOpened<KxDbAttribute>(id, KxDb::kForWrite, true)->erase(eraseIt), eOk);
    };

    expectAttributes(KxDbBlockReference({}, part), false, "outside the drawing");
    expectStored(false, "never had one");
    const KxDbObjectId first = addAttribute();
    expectStored(true, "appended");
    erase(first, true);
    expectStored(false, "its only attribute erased");
    erase(first, false);
    expectStored(true, "unerased");
    const KxDbObjectId second = addAttribute();
    erase(first, true);
    expectStored(true, "the first erased, the second not");
    erase(second, true);
    expectStored(false, "both erased");
    erase(second, false);
    // At this point the first attribute is erased and the second is not, so the answer read back
    // from the record must rest on the second.
    pageOut(referenceId);
    expectStored(true, "read again from its record");

    // The groups say that attributes follow, but none do. The answer has to come from the
    // attributes themselves, not from that announcement.
    const auto copy = addOpen<KxDbBlockReference>();
    copy->setDatabaseDefaults();
    ASSERT_EQ(
        readGroups(*copy, groupsOf(*KxDbOpened<KxDbBlockReference>(referenceId, KxDb::kForRead)),
                   true),
        eOk);
    expectAttributes(*copy, false, "read from groups that announce attributes");
    // The clone is not in the drawing and brings no attributes along, although its source has one.
    const std::unique_ptr<KxRxObject> clone(
        KxDbOpened<KxDbBlockReference>(referenceId, KxDb::kForRead)->clone());
    ASSERT_NE(KxDbBlockReference::cast(clone.get()), nullptr);
    expectAttributes(*KxDbBlockReference::cast(clone.get()), false, "a copy outside the drawing");
}

// Both definitions are invisible, so mode 1 shows neither. In mode 2 the constant one appears with
// its value: `c` gives two points, while `vv` would give four and the tag `CONSTANT` sixteen.
TEST_F(Text, AReferenceShowsOnlyTheConstantDefinitionsOfItsBlock) {
    const KxDbObjectId part = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "PART");
    KxDbAttributeDefinition* definitions[] = {
        new KxDbAttributeDefinition({}, "vv", "TAG", "", db.textstyle()),
        new KxDbAttributeDefinition({}, "c", "CONSTANT", "", db.textstyle()),
    };
    definitions[1]->setConstant(true);
    for (KxDbAttributeDefinition* definition : definitions) {
        definition->setHeight(1);
        definition->setInvisible(true);
        const KxDbOpened added(definition);
        KxDbOpened<KxDbBlockTableRecord>(part, KxDb::kForWrite)->appendKxDbEntity(definition);
    }
    KxDbBlockReference reference({}, part);
    db.setAttmode(1);
    EXPECT_TRUE(strokesOf(reference).empty());
    db.setAttmode(2);
    EXPECT_EQ(strokesOf(reference).size(), 2u);  // "c", and not "vv"
}

TEST_F(Text, MeasuringATextOfADrawingThatIsNotCurrentLeavesTheCurrentDrawingsFontsAlone) {
    const KxDbObjectId id = append(new KxDbText({}, "ab", db.textstyle(), 1, 0));
    fonts.add("other.shx", test::shapeFile(test::squareGlyphs()));
    // Another drawing, whose first style has a font of its own, becomes the current one.
    const KxDbDatabase current;
    // Without this the measuring would not have to switch drawings, and the rest would prove
    // nothing.
    ASSERT_FALSE(db.imp()->isCurrent());
    KxDbOpened<KxDbTextStyleTableRecord>(current.textstyle(), KxDb::kForWrite)
        ->setFileName("other.shx");
    KxDbLegacyContext& currentContext = *current.imp()->legacyContext();
    // Caching is on while the text is measured, so the current drawing's style is already selected
    // when the other drawing's font is needed. The call at the end of the test closes this one.
    smioBeginStyleCaching(kxdbLegacyStateOf(currentContext));
    ASSERT_EQ(smioLoadTextStyle(currentContext, 0), 1);

    KxDbExtents measured;
    EXPECT_EQ(KxDbOpened<KxDbText>(id, KxDb::kForRead)->getGeomExtents(measured), eOk);
    // Two characters of height 1 in the text's own font give (2, 1).
    EXPECT_SAME_PLACE(measured.maxPoint(), KxGePoint3d(2, 1, 0));
    EXPECT_EQ(kxdbCurDwg(), &current);
    EXPECT_FALSE(db.imp()->isCurrent());
    // The current drawing's style is selected again, not taken as still selected.
    EXPECT_EQ(smioLoadTextStyle(currentContext, 0), 1);
    EXPECT_STREQ(kxdbCurrentFontName(), "other.shx");
    smioEndStyleCaching(kxdbLegacyStateOf(currentContext));
}

TEST_F(Text, ATextOfADrawingThatIsNotCurrentIsDrawnInItsOwnStyle) {
    const KxDbObjectId id = append(new KxDbText({}, "ab", db.textstyle(), 1, 0));
    // Taken while `db` is still current, as the result to expect once it no longer is.
    const std::vector<KxGePoint3d> own = strokesOf(*KxDbOpened<KxDbText>(id, KxDb::kForRead));
    ASSERT_FALSE(own.empty());
    // Another drawing, whose first style has no font that the library finds, becomes current.
    const KxDbDatabase current;
    KxDbOpened<KxDbTextStyleTableRecord>(current.textstyle(), KxDb::kForWrite)
        ->setFileName("missing.shx");

    // Compared exactly, without tolerance: the same text in the same font must give the same
    // numbers.
    EXPECT_EQ(strokesOf(*KxDbOpened<KxDbText>(id, KxDb::kForRead)), own);
    EXPECT_EQ(kxdbCurDwg(), &current);
}

// The missing file is registered first, so the search by name has to go on past it to reach
// `symbols.shx`.
TEST_F(Text, AShapeIsFoundBehindAFileThatIsMissing) {
    fonts.add("symbols.shx", test::shapeFile({{5, {0x14, 0x10, 0}, "HOOK"}}));
    addShapeFile("missing.shx");
    addShapeFile("symbols.shx");
    const KxDbObjectId id = append(new KxDbShape({1, 2, 0}, 3, nullptr));
    {
        const KxDbOpened<KxDbShape> shape(id, KxDb::kForWrite);
        EXPECT_EQ(shape->setName("other"), eRecordNotInTable);
        // The name is found whatever its case, and reads back below as the file spells it.
        ASSERT_EQ(shape->setName("hook"), eOk);
        const auto before = strokesOf(*shape);
        shape->transformBy(mirrorInX());
        expectImage(*shape, before, mirrorInX());
    }
    roundTrip<KxDbShape>(id, [](const KxDbShape& shape) {
        EXPECT_EQ(shape.shapeNumber(), 5);
        EXPECT_EQ(owned(shape.name()), "HOOK");
        // Mirroring is kept as the sign of the width factor, which goes from 1 to -1.
        EXPECT_EQ(shape.widthFactor(), -1);
    });
}

}  // namespace
