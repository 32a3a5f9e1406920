/*
 * Checks the header variables of a drawing: defaults, refusals, the exchange with the legacy
 * engine, notifications, dimension styles and filing. Tests set values through the database's
 * setters and read them back through its getters, or reach past them to header() and
 * engineState(). Whether a drawing is the current one matters throughout, because the same setter
 * can yield different values for the current drawing and for another. Several tests therefore
 * switch drawings on purpose, and the order of those switches is part of the test.
 */
#include <tuple>

#include "database/core/legacy/legacy_state.h"
#include "database/include/editor.h"
#include "database/tables/tests/new_drawing.h"

namespace {

using Header = NewDrawing;
using namespace Ozra;

TEST_F(Header, StartsWithItsDefaults) {
    const KxDbDatabase empty(false);
    // The minimum starts at a huge positive value, so the first real point is smaller in each
    // coordinate.
    EXPECT_EQ(empty.extmin(), KxGePoint3d(1e20, 1e20, 1e20));
    EXPECT_EQ(empty.plimmax(), KxGePoint2d(12, 9));
    EXPECT_EQ(empty.cecolor().colorIndex(), 256);
    EXPECT_EQ(empty.treedepth(), 3020);
    EXPECT_EQ(textOf(&KxDbDatabase::getMenu), ".");
    EXPECT_EQ(db.textsize(), 0.2);
    EXPECT_EQ(db.dimtxt(), 0.18);
    EXPECT_FALSE(db.dimstyle().isNull());
}

TEST_F(Header, SettersRefuseWhatTheirRuleForbids) {
    using Db = KxDbDatabase;
    // Each row sets the good value first. The getter must still return it after the refusal, which
    // shows that the bad value was not stored.
    const struct {
        ErrorStatus (Db::*setter)(short);
        short (Db::*getter)() const;
        short good;
        short bad;
        ErrorStatus refusal;
    } cases[] = {
        {&Db::setLunits, &Db::lunits, 5, 6, eOutOfRange},
        {&Db::setLunits, &Db::lunits, 1, 0, eOutOfRange},
        {&Db::setPdmode, &Db::pdmode, 100, 5, eInvalidInput},
        {&Db::setPdmode, &Db::pdmode, 35, 8, eInvalidInput},
        {&Db::setSurftype, &Db::surftype, 8, 7, eInvalidInput},
        {&Db::setSplinetype, &Db::splinetype, 5, 8, eInvalidInput},
        {&Db::setMaxactvp, &Db::maxactvp, 2, 49, eOutOfRange},
        {&Db::setPickstyle, &Db::pickstyle, 3, -1, eInvalidInput},
        {&Db::setCoords, &Db::coords, 2, 3, eOutOfRange},
    };
    // The refused values are not all outside a range: Pdmode takes 35 and 100 but not 5, and
    // Surftype takes 8 but not 7. The two rows for Lunits test both ends, 1 and 5.
    for (const auto& [setter, getter, good, bad, refusal] : cases) {
        EXPECT_EQ((db.*setter)(good), eOk) << good;
        EXPECT_EQ((db.*setter)(bad), refusal) << bad;
        EXPECT_EQ((db.*getter)(), good);
    }
    // Negative zero compares equal to zero, so a test for zero catches it too.
    EXPECT_EQ(db.setTextsize(-0.0), eInvalidInput);
    EXPECT_EQ(db.setDimtxt(0), eInvalidInput);
    EXPECT_EQ(db.setCecolor(KxCmColor(257)), eOutOfRange);
    EXPECT_EQ(db.setDimclrd(KxCmColor(257)), eOutOfRange);
    EXPECT_EQ(db.setDimpost(std::string(121, 'x').c_str()), eStringTooLong);
    EXPECT_EQ(db.setDimblk("a b"), eInvalidInput);
}

TEST_F(Header, TheCurrentDrawingAnswersFromTheLegacyEngine) {
    // Built with false, this drawing does not take the place of db as the current one, so the two
    // can be compared side by side.
    KxDbDatabase other(false);
    for (KxDbDatabase* drawing : {&db, &other}) {
        drawing->setTextsize(-2.5);
        drawing->setDimaltf(-25.4);
        drawing->setDimtfac(-1);
        // The order matters: setting dimtol after dimlim switches dimlim off again in the current
        // drawing, while the other one keeps its 1.
        drawing->setDimlim(1);
        drawing->setDimtol(7);
    }
    // The current drawing drops the sign of the text size and of dimaltf and turns 7 into 1. For
    // dimtfac it is the reverse: the current drawing keeps -1 and the other one reads 1.
    EXPECT_EQ(std::tuple(db.textsize(), db.dimaltf(), db.dimtfac(), db.dimlim(), db.dimtol()),
              std::tuple(2.5, 25.4, -1.0, 0, 1));
    EXPECT_EQ(std::tuple(other.textsize(), other.dimaltf(), other.dimtfac(), other.dimlim()),
              std::tuple(-2.5, -25.4, 1.0, 1));
    // The text size also reaches the current text style, there too without its sign.
    EXPECT_EQ(KxDbOpened<KxDbTextStyleTableRecord>(db.textstyle(), KxDb::kForRead)->priorSize(),
              2.5);
}

TEST_F(Header, NoChangeIsLostWhenAnotherDrawingBecomesCurrent) {
    const KxDbObjectId layer = addRecord<KxDbLayerTableRecord>(db.layerTableId(), "walls");
    const KxDbObjectId linetype = db.celtype();
    db.setClayer(layer);
    db.setLtscale(4);
    db.setTilemode(0);
    db.setInsbase({1, 2, 3});
    db.setDimtad(1);
    db.setDimblk("tick");

    // Called once while another drawing is current and once after db has become current again, so
    // that both directions of the switch are covered. The block name comes back in capitals.
    const auto expectKept = [&] {
        EXPECT_EQ(std::tuple(db.clayer(), db.celtype()), std::tuple(layer, linetype));
        EXPECT_EQ(std::tuple(db.ltscale(), db.tilemode(), db.dimtad()), std::tuple(4.0, 0, 1));
        EXPECT_EQ(db.insbase(), KxGePoint3d(1, 2, 3));
        EXPECT_EQ(textOf(&KxDbDatabase::getDimblk), "TICK");
    };
    const KxDbDatabase other;
    // The new drawing has its own scale of 1, so the 4 set before did not leak into it.
    EXPECT_EQ(other.ltscale(), 1);
    expectKept();
    kxdbMakeDatabaseCurrent(&db);
    expectKept();
}

TEST_F(Header, ACurrentRecordThatIsNoneDoesNotStopTheSwitch) {
    kxdbSetDatabaseFromCurrent(&db);
    KxDbObjectId dangling;
    // This gives an id for a handle that no object has; the dictionary below is an object, but of
    // the wrong kind for a text style.
    db.getKxDbObjectId(dangling, true, KxDbHandle(0x9999));
    db.setClayer(dangling);
    db.setDimtxsty(db.groupDictionaryId());
    kxdbMakeDatabaseCurrent(&db);
    EXPECT_EQ(engineState().layerIndex, -1);
    EXPECT_EQ(engineState().textStyleIndex, 0);
}

TEST_F(Header, TheEditorHearsOfMirroredVariablesOnly) {
    // Both callbacks write to one string, so the expected text also fixes their order: the name
    // before the change, "done" after it.
    struct Listener : KxEditorReactor {
        void sysVarWillChange(const char* name) override { heard += std::string(name) + " "; }
        void sysVarChanged(const char*, bool) override { heard += "done "; }
        std::string heard;
    } listener;
    kxedEditor()->addReactor(&listener);
    db.setSaveproxygraphics(0);
    db.setFillmode(0);
    db.setExtmin({0, 0, 0});
    // Lunits ends at 5, so this is refused, and a refused change is not announced.
    db.setLunits(9);
    db.setPlimmin({1, 1});
    // The listener lives on the stack and has to leave the editor before the test returns.
    kxedEditor()->removeReactor(&listener);
    EXPECT_EQ(listener.heard, "SAVEPROXYGRAPHICS done PLIMMIN done ");
}

TEST_F(Header, SomeVariablesLiveInTheVariableDictionary) {
    EXPECT_EQ(textOf(&KxDbDatabase::getProjectName), "");
    EXPECT_EQ(db.setProjectName(std::string(32, 'p').c_str()), eStringTooLong);
    EXPECT_EQ(db.setProjectName("Bridge"), eOk);
    // The second call has to overwrite the entry that the first one made.
    EXPECT_EQ(db.setProjectName("Tower"), eOk);
    EXPECT_EQ(textOf(&KxDbDatabase::getProjectName), "Tower");

    int places = 0;
    // This getter returns a status and hands the value out through its argument. An unset variable
    // gives -1.
    EXPECT_EQ(db.dimadec(places), eOk);
    EXPECT_EQ(places, -1);
    db.setDimadec(9);
    // The 9 is caught when it is read: the getter itself checks the range.
    EXPECT_EQ(db.dimadec(places), eOutOfRange);

    {
        // Writing the variable needs this dictionary for writing, so a reader that holds it open
        // makes the setter fail. The block ends the hold before the next step.
        const KxDbOpened<> busy(db.namedObjectsDictionaryId(), KxDb::kForRead);
        EXPECT_EQ(db.setDimdsep(","), eWasOpenForRead);
    }
    kxdbSetDatabaseFromCurrent(&db);
    EXPECT_EQ(db.dimadec(places), eWrongDatabase);
}

TEST_F(Header, DimensionVariablesGoToAStyleAndComeBack) {
    const KxDbObjectId id = addRecord<KxDbDimStyleTableRecord>(db.dimStyleTableId(), "plan");
    db.setDimscale(-48);
    db.setDimpost("<> mm");
    // The record is a temporary that closes at the end of this statement, so setDimstyleData can
    // open it afterwards.
    db.getDimstyleData(KxDbOpened<KxDbDimStyleTableRecord>(id, KxDb::kForWrite).get());
    db.setDimscale(1);
    db.setDimpost("");

    EXPECT_EQ(db.setDimstyleData(id), eOk);
    // The value went in as -48 and comes back as 48.
    EXPECT_EQ(db.dimscale(), 48);
    EXPECT_EQ(textOf(&KxDbDatabase::getDimpost), "<> mm");
}

TEST_F(Header, NewDimensionVariablesAreDerivedFromWhatTheOldReaderLeft) {
    engineState().dimVars.dimzin = 8;
    engineState().header.auprec = 3;
    header().deriveNewDimVars();
    int places = 0;
    db.dimadec(places);
    // Both zero variables take the 8 of dimzin and dimadec takes the 3 of auprec, while the 5 of
    // dimfit equals neither input.
    EXPECT_EQ(std::tuple(db.dimtzin(), db.dimalttz(), db.dimfit(), places), std::tuple(8, 8, 5, 3));
}

TEST_F(Header, ATableOfAnotherDrawingIsRefused) {
    const KxDbDatabase other;
    EXPECT_EQ(header().setLayerTableId(other.layerTableId()), eWrongDatabase);
    EXPECT_EQ(header().setLayerTableId({}), eNullObjectPointer);
    EXPECT_EQ(db.layerTableId().database(), &db);
}

TEST_F(Header, TheExtentsOfAnEmptyDrawingAreEmpty) {
    // The old maximum must not survive the update. With no entities the result is the reverse of
    // the starting minimum, so the maximum lies below it.
    db.setExtmax({5, 5, 5});
    EXPECT_EQ(db.updateExt(), eOk);
    EXPECT_EQ(db.extmax(), KxGePoint3d(-1e20, -1e20, -1e20));
}

// A filer in memory that claims whichever release is set in format, for writing as well as for
// reading.
struct SectionFiler : KxDbDwgCopyFiler {
    ErrorStatus dwgVersion(KxDbDwgVersion& version,
                           KxDb::MaintenanceReleaseVersion& maintenance) const override {
        version = format;
        maintenance = KxDb::kMaintenanceCurrent;
        return eOk;
    }
    KxDbDwgVersion format = kDwgVersionR14;
};

TEST_F(Header, TheSectionHoldsEveryVariable) {
    kxdbSetDatabaseFromCurrent(&db);
    double real = 0;
    short number = 0;
// These macros are handed to the lists of variables and run once for each entry; the dots swallow
// the columns that they do not use. A flag is inverted, so that it differs from its default.
#define SET_FLAG(getter, setter, ...) db.setter(!db.getter());
#define SET_SHORT(getter, setter, ...) db.setter(++number);
// The running sum asks for a different number each time, 1.25, 2.5, 3.75 and so on, so two reals
// filed in swapped order would show. These steps are exact in binary and can be compared without a
// tolerance.
#define SET_REAL(getter, setter, ...) db.setter(real += 1.25);
    KXDB_HEADER_FLAGS(SET_FLAG)
    KXDB_HEADER_SHORTS(SET_SHORT)
    KXDB_HEADER_REALS(SET_REAL)
    KXDB_DIM_REALS(SET_REAL)
    KXDB_DIM_INTEGERS(SET_FLAG)
    db.setPextmin({1, 2, 3});
    db.setDimblk2("dot");
    db.setDimclrt(KxCmColor(5));

    int64_t sizes[2] = {};
    for (const KxDbDwgVersion version : {kDwgVersionR13, kDwgVersionR14}) {
        SectionFiler file;
        file.format = version;
        ASSERT_EQ(header().dwgOutFields(&file), eOk);
        // The comparison serves as the index: release 13 goes to 0 and release 14 to 1. After
        // writing, the position is the size of the section.
        sizes[version == kDwgVersionR14] = file.tell();
        file.seek(0, KxDb::kSeekStart);

        KxDbImpHeader read(&db);
        ASSERT_EQ(read.dwgInFields(&file), eOk);
// The semicolon belongs to the macro, because the lists put their entries side by side without
// one. The getter's name is printed with a failure.
#define EXPECT_SAME(getter, ...) EXPECT_EQ(read.getter(), header().getter()) << #getter;
#define EXPECT_SAME_SECOND(first, getter, ...) EXPECT_SAME(getter)
        KXDB_HEADER_FLAGS(EXPECT_SAME)
        KXDB_HEADER_SHORTS(EXPECT_SAME)
        KXDB_HEADER_REALS(EXPECT_SAME)
        KXDB_HEADER_SPACE_VARIABLES(EXPECT_SAME_SECOND)
        KXDB_DIM_INTEGERS(EXPECT_SAME)
        KXDB_DIM_REALS(EXPECT_SAME)
        KXDB_DIM_COLORS(EXPECT_SAME)
        EXPECT_SAME(handseed)
        EXPECT_SAME(dimstyle)
        EXPECT_SAME(vxTableId)
        EXPECT_EQ(read.dimVarsInForce().dimblk2, "DOT");
        EXPECT_EQ(read.standardRecords().continuousLinetype,
                  header().standardRecords().continuousLinetype);
    }
    EXPECT_GE(sizes[1] - sizes[0], 8) << "only release 14 has the check block";
}

}  // namespace
