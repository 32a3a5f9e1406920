/*
 * Makes entities in a new drawing and checks that the scanner walks, describes, rewrites and
 * restores them as expected. One record in the shared context carries the data both ways: start()
 * prepares it and make() turns it into an entity, while each step of a walk fills it again, so its
 * content depends on the last call. The later tests append finished entities instead, and compare
 * the one-by-one way of scandrAddEntityToSpace() with the faster run of scandrAppendToRun(), and a
 * record filled at once with one filled only when asked for.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "database/core/legacy/scanner.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/record_classes.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/line.h"
#include "database/include/polyline_2d.h"
#include "database/include/read_peek.h"
#include "database/include/sequence_end.h"
#include "database/include/vertex_2d.h"
#include "database/tables/entity_space.h"
#include "database/tables/tests/new_drawing.h"

using namespace KxR12;
using testing::ElementsAre;

namespace {

// Works on the shared context, so the tests see one common scanner position and one common record.
class Scanner : public NewDrawing {
protected:
    // Runs before the base class is destroyed, so the scanner lets go of its entities while the
    // drawing still exists.
    ~Scanner() override { scandrReset(context); }

    /// Gives the record a type with its defaults.
    void start(int type, int paperSpace = 0) {
        record.resetCommonValues();
        record.type = static_cast<int16_t>(type);
        record.paperSpace = static_cast<int16_t>(paperSpace);
        // Only a polyline announces that further entities belong to it, which opens a sequence in
        // the scanner.
        record.entitiesFollow = type == kPolyline;
        // The fields depend on the type, so values that the previous entity left in this type's
        // fields don't get into the new one.
        for (const KxDbEntityField& field : kxdbEntityFields(context, type)) field.setDefault();
        // Extended data is kept beside the record and not in it, so resetting the record alone
        // would hand the previous entity's data on.
        xdReset(context.entityXdata(), context.state().currentDrawing);
    }

    KxDbObjectId make(int type, int paperSpace = 0) {
        start(type, paperSpace);
        // EXPECT and not ASSERT, because gtest's ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_EQ(scandrMakeInCurrentSpace(context), 0) << type;
        return scandrCurrentId(context.scanner());
    }

    // Goes on from the current position, which lets a test check where a call has left the walk.
    // all() goes back to the start first.
    std::vector<int> rest() {
        std::vector<int> types;
        while (scandrReadNext(context) == 0) types.push_back(record.type);
        return types;
    }

    std::vector<int> all() {
        scandrStart(context);
        return rest();
    }

    // Must be declared before record, which is initialised from it.
    KxDbLegacyContext& context = kxdbLegacyContext();
    KxDbEntityRecord& record = context.entityRecord();
};

}  // namespace

TEST_F(Scanner, WalksModelSpaceThenPaperSpaceWithoutTheErased) {
    // The list is evaluated from left to right, so the polyline is made last and the vertex and
    // end below still belong to it.
    const KxDbObjectId erased[] = {make(kArc, 1), make(kPolyline)};
    make(kVertex);
    make(kSequenceEnd);
    for (const int type : {kPolyline, kVertex, kVertex, kSequenceEnd, kLine}) make(type);
    make(kCircle, 1);
    scandrCloseEntity(context.scanner());
    for (const KxDbObjectId id : erased) erase(id);

    // Erasing the polyline alone takes its vertex and end out of the walk too, and the arc erased
    // in paper space is missing as well.
    EXPECT_THAT(all(), ElementsAre(kPolyline, kVertex, kVertex, kSequenceEnd, kLine, kCircle));
    ASSERT_EQ(scandrReadEntityById(context, erased[0]), Ozra::eOk);
    // An erased entity can still be read by its id, and the record then marks it with a negated
    // type.
    EXPECT_EQ(record.type, -kArc);
}

TEST_F(Scanner, ASequenceWithoutItsEndIsClosedByTheNextEntity) {
    // The line arrives while the sequence is open, so the scanner adds the missing end before it.
    for (const int type : {kPolyline, kVertex, kVertex, kLine}) make(type);
    EXPECT_THAT(all(), ElementsAre(kPolyline, kVertex, kVertex, kSequenceEnd, kLine));

    // No sequence is open by now, so a vertex or an end has nothing to belong to, and a block's
    // begin or end has no place in a space. start() is used without make(), which expects success.
    for (const int misplaced : {kVertex, kSequenceEnd, kBlock, kEndBlock}) {
        start(misplaced);
        EXPECT_EQ(scandrMakeInCurrentSpace(context), -1);
        EXPECT_EQ(context.scanner().failure, Ozra::eIllegalEntityType);
    }
}

TEST_F(Scanner, AMadeEntityLeavesTheWalkJustPastItInItsList) {
    make(kLine);
    make(kCircle, 1);
    const KxDbObjectId lastInModelSpace = make(kLine);
    const KxDbScanPosition position = scandrSavePosition(context.scanner());
    // Although the circle was made between the two lines, the walk stands after the second line in
    // model space. What is left is only paper space, hence the single circle.
    EXPECT_EQ(position.id, lastInModelSpace);
    EXPECT_EQ(position.tag, KxDbScanPosition::kAfterEntity);
    EXPECT_THAT(rest(), ElementsAre(kCircle));

    make(kPolyline);
    const KxDbObjectId vertex = make(kVertex);
    // Within an open sequence the position is that of the vertex just made, not of its polyline.
    EXPECT_EQ(scandrSavePosition(context.scanner()).id, vertex);
    EXPECT_EQ(scandrSavePosition(context.scanner()).tag, KxDbScanPosition::kAfterEntity);
}

TEST_F(Scanner, ABlockRunsFromItsBeginToItsEnd) {
    // Clears the context's current block entry and binds to it. smioPutBlockEntry() stores from
    // that entry and smioGetBlockEntry() loads into it, so beginId can be read through this
    // reference later.
    KxDbLegacyTableEntry& entry = context.currentEntries().block = {};
    entry.name = "DOOR";
    ASSERT_EQ(smioPutBlockEntry(context, 0), Ozra::eOk);
    // The steps build on each other: a line is refused before the begin, a second begin while the
    // block is open, and a line after the end. The refused ones leave nothing behind, so the walk
    // finds just three entities.
    const std::pair<int, int> steps[] = {{kLine, -1}, {kBlock, 0},    {kBlock, -1},
                                         {kLine, 0},  {kEndBlock, 0}, {kLine, -1}};
    for (const auto& [type, result] : steps) {
        start(type);
        EXPECT_EQ(scandrMakeInBlock(context, false), result) << type;
    }
    smioGetBlockEntry(context, 0);
    scandrRestorePosition(context, {entry.block.beginId});
    EXPECT_THAT(rest(), ElementsAre(kBlock, kLine, kEndBlock));
}

TEST_F(Scanner, AHandleIsKeptOnlyOnce) {
    // The second round asks for the handle 0x500 again and must fail without making an entity. The
    // walk at the end shows this: it finds the first line and the one added to paper space, not
    // three.
    for (const Ozra::ErrorStatus expected : {Ozra::eOk, Ozra::eHandleInUse}) {
        start(kLine);
        record.handle = KxDbHandle(0x500);
        scandrMakeInCurrentSpace(context, true);
        EXPECT_EQ(context.scanner().failure, expected);
    }
    ASSERT_EQ(scandrAddEntityToSpace(context, new KxDbLine({}, {1, 2, 3}), true, false), 0);
    // Adding a finished entity fills the record from it, the reverse of make().
    EXPECT_EQ(record.points[1], KxGePoint3d(1, 2, 3));
    EXPECT_THAT(all(), ElementsAre(kLine, kLine));
}

TEST_F(Scanner, AWalkCanBeInterrupted) {
    for (const int type : {kPolyline, kVertex, kVertex, kSequenceEnd, kLine}) make(type);
    scandrStart(context);
    // Three reads pass the polyline and its first vertex and stop at the second vertex, in the
    // middle of a sequence.
    for (int i = 0; i < 3; ++i) scandrReadNext(context);
    const KxDbObjectId lastVertex = scandrCurrentId(context.scanner());

    // The state covers the record, the current entity and the position in the sequence, which
    // all() then changes. It is moved back in, so it can be restored only once.
    KxDbScanStatePtr state = scandrSaveState(context);
    all();
    scandrRestoreState(context, std::move(state));
    EXPECT_EQ(record.type, kVertex);
    EXPECT_EQ(scandrCurrentId(context.scanner()), lastVertex);
    EXPECT_THAT(rest(), ElementsAre(kSequenceEnd, kLine));
}

TEST_F(Scanner, LinksThatLeadInACircleEndTheWalk) {
    const KxDbObjectId first = make(kPolyline);
    make(kSequenceEnd);
    // Links the last entity back to the first. The limit of 100 is far above the three entities
    // made, so it only tells an endless walk from one that the scanner stopped with a failure.
    kxdbPeekEntity(make(kLine))->setNextEntityId(first);
    EXPECT_LT(all().size(), 100u);
    EXPECT_NE(context.scanner().failure, Ozra::eOk);
}

TEST_F(Scanner, WritingBackMayChangeTheClassAndTheSpace) {
    const KxDbObjectId id = make(kLine);
    make(kPoint);
    ASSERT_EQ(scandrReadEntityById(context, id), Ozra::eOk);
    // Comes after the read, which would otherwise overwrite the new type and space in the record.
    // The entity's id survives the change of class, but its place doesn't: the circle now follows
    // the point because it is in paper space.
    start(kCircle, 1);
    ASSERT_EQ(scandrWriteEntity(context, true), Ozra::eOk);
    EXPECT_EQ(scandrCurrentId(context.scanner()), id);
    EXPECT_THAT(all(), ElementsAre(kPoint, kCircle));
}

TEST_F(Scanner, AMadeEntityIsDescribedWhenAskedFor) {
    const KxDbObjectId polyline = make(kPolyline);
    EXPECT_EQ(scandrScanRecord(context.scanner()).kind, KxDbLegacyScanRecord::kComplex);
    make(kVertex);
    make(kSequenceEnd);
    EXPECT_EQ(scandrScanRecord(context.scanner()).kind, KxDbLegacyScanRecord::kSequenceEnd);
    // The end names the polyline as its owner, while the line below, which belongs to no sequence,
    // has a null owner.
    EXPECT_EQ(scandrScanRecord(context.scanner()).ownerId, polyline);

    // Closed since, and kept through a saved state.
    const KxDbObjectId line = make(kLine);
    scandrCloseEntity(context.scanner());
    const KxDbScanStatePtr state = scandrSaveState(context);
    KxDbLegacyScanRecord expected;
    // Asks the entity itself for its description, as the measure for what the scanner gives after
    // the entity was closed and the state saved.
    ASSERT_EQ(line->fillLegacyScanRecord(expected, nullptr, false), Ozra::eOk);
    const KxDbLegacyScanRecord& described = scandrScanRecord(context.scanner());
    EXPECT_EQ(described.kind, expected.kind);
    EXPECT_EQ(described.layerIndex, expected.layerIndex);
    EXPECT_EQ(described.ownerId, KxDbObjectId());
    EXPECT_EQ(described.cacheData, expected.cacheData);
}

namespace {

/// The values that a line, a circle or an arc fill into the record.
auto valuesOf(const KxDbEntityRecord& record) {
    // make_tuple() copies the values, so a result can be kept while the record goes on changing.
    // The handle is left out because each run uses new ones; the test checks it separately.
    return std::make_tuple(record.type, record.layerIndex, record.color, record.linetypeIndex,
                           record.linetypeScale, record.paperSpace, record.invisible,
                           record.elevation, record.thickness, record.extrusion, record.points[0],
                           record.points[1], record.center, record.radius, record.startAngle,
                           record.endAngle);
}

}  // namespace

TEST_F(Scanner, ARecordFilledWhenAskedHoldsWhatAFillAtOnceGives) {
    // Each step appends an entity, asks for the record (kAsk), or appends none (kNothing).
    enum Step { kALine, kACircle, kAnArc, kAsk, kNothing };
    const std::vector<Step> runs[] = {
        {kALine, kALine, kALine},   {kALine, kACircle},           {kACircle, kALine, kALine},
        {kAnArc, kACircle, kAnArc}, {kALine, kAsk, kALine},       {kALine, kALine, kNothing},
        {kACircle, kAnArc, kAsk},   {kALine, kNothing, kACircle},
    };
    uint64_t nextHandle = 0x1000;
    // The geometry depends on the place in the run, so taking a value from the wrong entity shows.
    // A circle at place 0 gets 1.5 and so the radius 2.5.
    const auto newEntity = [](Step step, double at) -> KxDbEntity* {
        switch (step) {
            case kALine:
                return new KxDbLine({at, 2 * at, 3}, {at + 1, at, 0});
            case kACircle:
                return new KxDbCircle({at, at, 0}, KxGeVector3d::kZAxis, at + 1);
            default:
                return new KxDbArc({at, 0, 0}, at + 2, at / 10, at / 5);
        }
    };
    for (const std::vector<Step>& run : runs) {
        std::optional<decltype(valuesOf(record))> atOnce;
        for (const KxDbRecordFill fill : {KxDbRecordFill::kNow, KxDbRecordFill::kWhenAsked}) {
            // Both ways of filling start from an empty record, because fields that the last entity
            // doesn't set are compared too. After a circle and two lines, whatever the circle left
            // must be the same in both.
            context.entityRecord() = {};
            KxDbHandle last;
            for (size_t place = 0; place < run.size(); ++place) {
                if (run[place] == kAsk) {
                    // The call to entityRecord() is itself the asking, so a fill that was put off
                    // has to take place here.
                    EXPECT_NE(context.entityRecord().type, kNoEntity);
                    continue;
                }
                KxDbEntity* entity =
                    run[place] == kNothing ? nullptr : newEntity(run[place], place + 1.5);
                // As a reader gives it, with its handle.
                if (entity) {
                    // A null entity doesn't change last: after a line, a line and kNothing the
                    // record must still carry the second line's handle.
                    last = KxDbHandle(nextHandle++);
                    ASSERT_EQ(db.imp()->addObjectAtHandle(nullptr, entity, last), Ozra::eOk);
                }
                // A null entity must be answered with -1 and must not disturb a fill that is still
                // due.
                EXPECT_EQ(scandrAddEntityToSpace(context, entity, false, false, fill),
                          entity ? 0 : -1);
            }
            const KxDbEntityRecord& filled = context.entityRecord();
            EXPECT_EQ(filled.handle, last);
            // kNow runs first and sets the measure for kWhenAsked.
            if (!atOnce) {
                atOnce = valuesOf(filled);
            } else {
                EXPECT_EQ(valuesOf(filled), *atOnce) << "a run of " << run.size();
            }
        }
    }
}

// A run of appends goes on through a change of class, keeping each class's own answers as the
// whole road took them: it starts again only where the space changes. The entities land where the
// whole road puts them, each the current one, and the record, filled at once or when asked for,
// holds at the end what the whole road leaves there.
TEST_F(Scanner, ARunTakesEntitiesOfSeveralClassesWithTheAnswersOfEach) {
    enum Step { kALine, kACircle, kAnArc, kALineInPaperSpace, kAsk };
    const std::vector<Step> runs[] = {
        {kALine, kACircle, kALine, kAnArc, kACircle, kALine},
        {kALine, kACircle, kALineInPaperSpace, kACircle, kALine},
        {kACircle, kALine, kAsk, kAnArc, kALine, kAsk, kACircle},
    };
    uint64_t nextHandle = 0x2000;
    const auto newEntity = [](Step step, double at) -> KxDbEntity* {
        switch (step) {
            case kACircle:
                return new KxDbCircle({at, at, 0}, KxGeVector3d::kZAxis, at + 1);
            case kAnArc:
                return new KxDbArc({at, 0, 0}, at + 2, at / 10, at / 5);
            default:
                return new KxDbLine({at, 2 * at, 3}, {at + 1, at, 0});
        }
    };
    const auto appendByRun = [&](const std::vector<Step>& steps, bool isRunTaken,
                                 KxDbRecordFill fill) {
        KxDbAppendRun run;
        // The classes that the run should keep, in the order of their first use since the last
        // change of space. In the second run the counts are 1, 2, 1, 1 and 2, as going to paper
        // space and coming back each start afresh.
        std::vector<const KxRxClass*> classesSinceStart;
        bool wasInPaperSpace = false;
        for (size_t place = 0; place < steps.size(); ++place) {
            if (steps[place] == kAsk) {
                EXPECT_NE(context.entityRecord().type, kNoEntity);
                // The place still counts on, so both ways give the entities after it the same
                // geometry.
                continue;
            }
            KxDbEntity* entity = newEntity(steps[place], place + 2.5);
            EXPECT_EQ(db.imp()->addObjectAtHandle(nullptr, entity, KxDbHandle(nextHandle++)),
                      Ozra::eOk);
            // The id and class are taken before the append, and after it the test no longer uses
            // the pointer.
            const KxDbObjectId id = entity->objectId();
            const KxRxClass* type = entity->isA();
            const bool inPaperSpace = steps[place] == kALineInPaperSpace;
            if (!isRunTaken) {
                EXPECT_EQ(scandrAddEntityToSpace(context, entity, inPaperSpace, false, fill), 0);
                continue;
            }
            EXPECT_EQ(scandrAppendToRun(context, entity, inPaperSpace, run, fill), 0);
            EXPECT_EQ(scandrCurrentId(context.scanner()), id);
            if (inPaperSpace != wasInPaperSpace) classesSinceStart.clear();
            wasInPaperSpace = inPaperSpace;
            if (std::ranges::find(classesSinceStart, type) == classesSinceStart.end()) {
                classesSinceStart.push_back(type);
            }
            EXPECT_EQ(run.classCount, classesSinceStart.size()) << place;
            // Keeps the loop within both lists when the counts differ, so that a failure is
            // reported without reading past the end.
            const size_t kept = std::min(run.classCount, classesSinceStart.size());
            for (size_t index = 0; index < kept; ++index) {
                const KxDbRunClass& answers = run.classes[index];
                EXPECT_EQ(answers.type, classesSinceStart[index]);
                EXPECT_EQ(answers.isPlainLegacyClass, kxdbIsPlainLegacyClass(answers.type));
                EXPECT_EQ(answers.isReadInPlaceClass, kxdbReadsInPlace(answers.type));
            }
            // The entity must be the last in its space's list even when the run has just changed
            // its space.
            EXPECT_EQ(run.space->lastEntityId(), id);
        }
        // For kWhenAsked the last entities may not have been written to the record yet, and this
        // call makes that happen.
        return valuesOf(context.entityRecord());
    };
    for (const KxDbRecordFill fill : {KxDbRecordFill::kNow, KxDbRecordFill::kWhenAsked}) {
        for (const std::vector<Step>& steps : runs) {
            // Both calls create their own entities from the same steps, with new handles, so only
            // the values and not the handles can be compared.
            const auto byWholeRoad = appendByRun(steps, false, fill);
            EXPECT_EQ(appendByRun(steps, true, fill), byWholeRoad) << "a run of " << steps.size();
        }
    }
}

// A sequence that the whole road takes between the run's entities leaves the run's classes kept,
// so that the entities after its end join the run at once, as they would the whole road.
TEST_F(Scanner, ARunKeepsItsClassesThroughASequenceInItsSpace) {
    enum Step { kALine, kACircle, kAPolyline, kAVertex, kItsEnd };
    const std::vector<Step> steps = {kALine,   kACircle, kAPolyline, kAVertex, kAVertex, kItsEnd,
                                     kACircle, kALine,   kAPolyline, kAVertex, kItsEnd,  kALine};
    // The classes that the run keeps after each step.
    const std::vector<size_t> keptAfter = {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    uint64_t nextHandle = 0x3000;
    const auto newEntity = [](Step step, double at) -> KxDbEntity* {
        switch (step) {
            case kACircle:
                return new KxDbCircle({at, at, 0}, KxGeVector3d::kZAxis, at + 1);
            case kAPolyline:
                return new KxDb2dPolyline();
            case kAVertex:
                return new KxDb2dVertex({at, -at, 0});
            case kItsEnd:
                return new KxDbSequenceEnd();
            default:
                return new KxDbLine({at, 2 * at, 3}, {at + 1, at, 0});
        }
    };
    const auto append = [&](bool isRunTaken) {
        KxDbAppendRun run;
        for (size_t place = 0; place < steps.size(); ++place) {
            KxDbEntity* entity = newEntity(steps[place], place + 1.5);
            EXPECT_EQ(db.imp()->addObjectAtHandle(nullptr, entity, KxDbHandle(nextHandle++)),
                      Ozra::eOk);
            const KxDbObjectId id = entity->objectId();
            if (!isRunTaken) {
                EXPECT_EQ(scandrAddEntityToSpace(context, entity, false, false), 0) << place;
                continue;
            }
            EXPECT_EQ(scandrAppendToRun(context, entity, false, run), 0) << place;
            EXPECT_EQ(run.classCount, keptAfter[place]) << place;
            EXPECT_EQ(scandrCurrentId(context.scanner()), id) << place;
            // Only lines and circles are checked against the run's space, since these are the
            // classes that the run keeps.
            const bool isInSpace = steps[place] == kALine || steps[place] == kACircle;
            if (isInSpace) {
                EXPECT_EQ(run.space->lastEntityId(), id) << place;
            }
        }
        // Walks the whole drawing, including what an earlier call has added.
        return all();
    };
    const std::vector<int> byWholeRoad = append(false);
    EXPECT_THAT(byWholeRoad, ElementsAre(kLine, kCircle, kPolyline, kVertex, kVertex, kSequenceEnd,
                                         kCircle, kLine, kPolyline, kVertex, kSequenceEnd, kLine));
    // The second call appends to the same drawing, so a correct walk gives the twelve types twice.
    std::vector<int> twice = byWholeRoad;
    twice.insert(twice.end(), byWholeRoad.begin(), byWholeRoad.end());
    EXPECT_EQ(append(true), twice);
}
