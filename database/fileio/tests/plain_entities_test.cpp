// The reader takes lines, circles, arcs, points, traces, solids, texts, lightweight polylines,
// inserts, hatches, and 2D polylines with their vertices and ends straight from their groups. These
// read the same files that way and by the entities' own classes or the legacy record, and find the
// same database, the same file written and the same messages.

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <sstream>
#include <utility>

#include "database/annotation/hatch/hatch_impl.h"
#include "database/fileio/dxf/group_reader.h"
#include "database/fileio/dxf/legacy_entities.h"
#include "database/fileio/dxf/object_reader.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/tests/database_state.h"
#include "database/fileio/tests/file_fixture.h"
#include "database/fileio/tests/timing/million_lines.h"
#include "database/include/hatch.h"
#include "database/include/reactors.h"

namespace {

constexpr int kEntities = 3'000;
constexpr int kBlocks = 20;

/// Everything that a read leaves to see.
struct ReadResult {
    Ozra::ErrorStatus status = Ozra::eOk;
    std::string messages;
    std::string text;
    std::string binary;
    std::map<std::string, test::StubState> states;
    std::map<std::string, std::vector<std::string>> spaces;
    int64_t plainEntities = 0;  ///< Read by the plain road.
    bool hasKeptExtents = false;
    std::pair<KxGePoint3d, KxGePoint3d> keptExtents;  ///< As the read gathered them.
    std::pair<KxGePoint3d, KxGePoint3d>
        walkedExtents;  ///< As a walk over the model space finds them.
    /// What each hatch holds beyond what a file shows, by its handle.
    std::map<std::string, std::string> hatches;
};

/// Exact to the bit.
std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%a ", value);
    return text;
}

/// What a file written of a hatch does not show: what it keeps of its shape, its lines, the
/// curves' classes, the handles of its boundary objects, its reactors, its extents.
std::string unfiledStateOf(const KxDbHatch& hatch) {
    const KxDbImpHatch& imp = *hatch.imp();
    std::string state =
        "fill " + std::to_string(imp.fillVertices().length()) + " " +
        std::to_string(imp.fillFaces().length()) + " lines " +
        std::to_string(imp.lineStarts().length()) + " of " + std::to_string(imp.numHatchLines()) +
        (imp.generatesLines() ? " generated" : "") + (imp.assocUpdatePending ? " pending" : "") +
        (imp.boundaryReactor() ? " watched" : "") + " reactors " +
        std::to_string(imp.persistentReactors().length()) + "\n";
    for (const KxDbHatchLoop& loop : imp.loops) {
        state += "loop " + std::to_string(loop.type());
        if (const KxDbHatchPolyLoop* polyline = loop.polyline())
            state += polyline->closed ? " closed" : " open";
        for (int edge = 0; loop.edges() && edge < loop.edges()->numEdges(); ++edge)
            state += " " + std::to_string(loop.edges()->edgeAt(edge)->type());
        for (const KxDbObjectId id : loop.sourceIds()) state += " " + id.handle().text();
        state += "\n";
    }
    state += "seeds " + std::to_string(imp.seedPoints.length()) + " lines of the pattern " +
             std::to_string(imp.patternLines.size()) + " pixel " + numberText(imp.pixelSize);
    KxDbExtents extents;
    if (hatch.getGeomExtents(extents) == Ozra::eOk) {
        for (const KxGePoint3d& corner : {extents.minPoint(), extents.maxPoint()})
            state += numberText(corner.x) + numberText(corner.y) + numberText(corner.z);
    }
    return state;
}

std::map<std::string, std::string> hatchStatesOf(const KxDbDatabase& database) {
    std::map<std::string, std::string> states;
    for (KxDbHandleTableIterator walk(*database.imp()->handleTable()); !walk.done(); walk.next()) {
        const auto* hatch = KxDbHatch::cast(walk.current()->residentObject());
        if (hatch) states.emplace(walk.current()->ownHandle().text(), unfiledStateOf(*hatch));
    }
    return states;
}

/// Every change of an object that the drawing tells its watchers of, in order, by class and handle.
struct ChangeWatcher : KxDbDatabaseReactor {
    void hear(const char* change, const KxDbObject* object) {
        KxDbHandle handle;
        object->getKxDbHandle(handle);
        heard.push_back(std::string(change) + " " + object->isA()->name() + " " + handle.text());
    }
    void objectAppended(const KxDbDatabase*, const KxDbObject* object) override {
        hear("appended", object);
    }
    void objectOpenedForModify(const KxDbDatabase*, const KxDbObject* object) override {
        hear("opened", object);
    }
    void objectModified(const KxDbDatabase*, const KxDbObject* object) override {
        hear("modified", object);
    }
    void objectErased(const KxDbDatabase*, const KxDbObject* object, bool) override {
        hear("erased", object);
    }

    std::vector<std::string> heard;
};

class PlainEntities : public FileTest {
protected:
    ~PlainEntities() override {
        kxdbDxfPlainRoad().isTaken = true;
        kxdbDxfPlainRoad().isRunTaken = true;
    }

    /// A watcher, where given, hears the drawing during the read.
    ReadResult read(const std::string& path, bool isPlainTaken,
                    KxDbDatabaseReactor* watcher = nullptr) {
        KxDbDxfPlainRoad& road = kxdbDxfPlainRoad();
        road.isTaken = isPlainTaken;
        const int64_t before = road.entitiesRead;
        ReadResult result;
        messages.clear();
        db = std::make_unique<KxDbDatabase>(false);
        if (watcher) db->addReactor(watcher);
        result.status = db->dxfIn(path.c_str());
        if (watcher) db->removeReactor(watcher);
        result.plainEntities = road.entitiesRead - before;
        result.messages = messages;
        if (result.status != Ozra::eOk) return result;
        result.text = dxfWithoutClocks(savedDxf());
        result.binary = savedBinary();
        result.states = test::statesOf(*db);
        result.spaces = test::spacesOf(*db);
        result.hatches = hatchStatesOf(*db);
        measureExtents(result);
        return result;
    }

    /// The model space's extents as the read kept them, and as a walk measures them.
    void measureExtents(ReadResult& result) {
        KxDbKeptExtents& kept = db->imp()->keptExtents();
        result.hasKeptExtents = kept.kept() != nullptr;
        EXPECT_EQ(db->updateExt(), Ozra::eOk);
        result.keptExtents = {db->extmin(), db->extmax()};
        kept.forget();
        EXPECT_EQ(db->updateExt(), Ozra::eOk);
        result.walkedExtents = {db->extmin(), db->extmax()};
    }

    /// Reads the file both ways, and answers how many entities took the plain road.
    int64_t expectTheSameBothWays(const std::string& path) {
        const ReadResult own = read(path, false);
        const ReadResult plain = read(path, true);
        EXPECT_EQ(own.plainEntities, 0);
        expectTheSameReads(plain, own);
        EXPECT_EQ(plain.keptExtents, plain.walkedExtents);
        return plain.plainEntities;
    }

    static void expectTheSameReads(const ReadResult& one, const ReadResult& other) {
        EXPECT_EQ(one.status, other.status);
        EXPECT_EQ(one.messages, other.messages);
        expectSameText(one.text, other.text);
        EXPECT_TRUE(one.binary == other.binary);
        EXPECT_EQ(one.states, other.states);
        EXPECT_EQ(one.spaces, other.spaces);
        EXPECT_EQ(one.hatches, other.hatches);
        EXPECT_EQ(one.hasKeptExtents, other.hasKeptExtents);
        EXPECT_EQ(one.walkedExtents, other.walkedExtents);
    }

    /// Reads the file with runs and with every entity taking the whole road into its space, each
    /// time heard by a watcher and not, and expects the same of both.
    void expectRunsGiveWhatTheWholeRoadGives(const std::string& path) {
        for (const bool isWatched : {false, true}) {
            ReadResult reads[2];
            std::vector<std::string> heard[2];
            for (const bool isRunTaken : {false, true}) {
                kxdbDxfPlainRoad().isRunTaken = isRunTaken;
                ChangeWatcher watcher;
                reads[isRunTaken] = read(path, true, isWatched ? &watcher : nullptr);
                heard[isRunTaken] = watcher.heard;
            }
            kxdbDxfPlainRoad().isRunTaken = true;
            SCOPED_TRACE(isWatched ? "watched" : "unwatched");
            expectTheSameReads(reads[true], reads[false]);
            EXPECT_EQ(reads[true].keptExtents, reads[false].keptExtents);
            EXPECT_EQ(reads[true].plainEntities, reads[false].plainEntities);
            EXPECT_EQ(heard[true], heard[false]);
            EXPECT_EQ(heard[true].empty(), !isWatched);
        }
    }

    /// Copies of the file with a few bytes changed, each read the same both ways; it stops at the
    /// first copy that does not, and shows that copy's entities.
    void expectChangedCopiesTheSameBothWays(const std::string& file, std::mt19937& random);
    /// The same for as many copies as given, with the reads of each that `expectAlike` compares.
    void expectChangedCopiesAlike(const std::string& file, std::mt19937& random, int copies,
                                  const std::function<void(const std::string&)>& expectAlike);

    /// A release-14 drawing of a plain line and then the groups of one case.
    static std::string drawingAfterALine(const std::string& groups) {
        return release14Groups(
            dxfEntity("LINE", "2F", "0", "Line", "10=0 20=0 30=0 11=1 21=1 31=0") + groups + " ");
    }

    /// A drawing whose table of styles holds those given.
    static std::string withStyles(std::string drawing, const std::string& styles) {
        const std::string bareStyles = dxfTable("STYLE", "4");
        drawing.replace(drawing.find(bareStyles), bareStyles.size(), styles);
        return drawing;
    }

    /// One case's drawing reads the same both ways, its line and as many more entities as said
    /// taking the plain road, and so do the binary file that this system writes of it and, where
    /// asked, its text file; there its line has a z too, so one more entity is plain.
    void expectACaseTheSameInItsFiles(const std::string& drawing, const std::string& groups,
                                      int64_t plainEntities, bool isTextWritten) {
        const std::string path = writeFile("case.dxf", dxfText(drawing));
        EXPECT_EQ(expectTheSameBothWays(path), 1 + plainEntities) << groups;
        if (db->dxfOut(pathOf("case_binary.dxf").c_str(), -1) != Ozra::eOk) return;
        EXPECT_GE(expectTheSameBothWays(pathOf("case_binary.dxf")), 2 + plainEntities) << groups;
        if (!isTextWritten) return;
        if (db->dxfOut(pathOf("case_text.dxf").c_str(), 16) != Ozra::eOk) return;
        EXPECT_GE(expectTheSameBothWays(pathOf("case_text.dxf")), 2 + plainEntities) << groups;
    }

    static void expectSameText(const std::string& plain, const std::string& own) {
        const auto [plainEnd, ownEnd] = std::ranges::mismatch(plain, own);
        EXPECT_TRUE(plainEnd == plain.end() && ownEnd == own.end())
            << std::string(plainEnd, plain.end()).substr(0, 200) << "\n---- its own class:\n"
            << std::string(ownEnd, own.end()).substr(0, 200);
    }

    /// The drawing as binary DXF, but the two clocks of its header, which are never the same.
    std::string savedBinary() {
        EXPECT_EQ(db->dxfOut(pathOf("out.dxf").c_str(), -1), Ozra::eOk);
        const std::string bytes = bytesOf("out.dxf");
        const size_t tables = bytes.find("TABLES");
        return tables == std::string::npos ? bytes : bytes.substr(tables);
    }

    /// The bench's drawing, written by this system as binary and as release-14 text.
    void writeOwnFiles(bool isMixed, std::string& binary, std::string& text) {
        ASSERT_EQ(readDxf(timing::drawingOfEntities(kEntities, isMixed, kBlocks)), Ozra::eOk)
            << messages;
        binary = pathOf("binary.dxf");
        text = pathOf("text.dxf");
        ASSERT_EQ(db->dxfOut(binary.c_str(), -1), Ozra::eOk);
        ASSERT_EQ(db->dxfOut(text.c_str(), 16), Ozra::eOk);
    }
};

}  // namespace

TEST_F(PlainEntities, TheBenchDrawingsReadTheSameEitherWay) {
    for (const bool isMixed : {false, true}) {
        std::string binary;
        std::string text;
        writeOwnFiles(isMixed, binary, text);
        // A fifth of the mixed drawing is lines, another circles, another texts, another inserts
        // and another 2D polylines, each with two vertices and its end; each block has a circle.
        constexpr int64_t kObjectsOfPolyline = 4;
        const int64_t expected =
            isMixed ? (4 + kObjectsOfPolyline) * kEntities / 5 + kBlocks : kEntities;
        EXPECT_EQ(expectTheSameBothWays(binary), expected) << isMixed;
        EXPECT_EQ(expectTheSameBothWays(text), expected) << isMixed;
    }
}

TEST_F(PlainEntities, WhatTheirFormLacksTheirClassesRead) {
    const struct {
        const char* groups;
        int64_t plainEntities;  ///< Beside the line before it.
    } cases[] = {
        {"0=LINE 5=30 100=KxDbEntity 8=WALL 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 1},
        {"0=LINE 5=30 100=KxDbEntity 67=1 8=WALL 6=DASHED 62=3 48=2.5 60=1 100=KxDbLine 39=2 "
         "10=1 20=2 30=3 11=4 21=5 31=6 210=0 220=0.6 230=0.8",
         1},
        {"0=CIRCLE 5=30 100=KxDbEntity 8=NEW 100=KxDbCircle 10=1 20=2 30=0 40=3 210=1 220=0 230=0",
         1},
        {"0=ARC 5=30 100=KxDbEntity 8=0 100=KxDbCircle 39=1.5 10=1 20=2 30=0 40=3 "
         "100=KxDbArc 50=10 51=200",
         1},
        {"0=POINT 5=30 100=KxDbEntity 8=WALL 62=2 100=KxDbPoint 10=1 20=2 30=3 39=2 "
         "210=0 220=0.6 230=0.8 50=30",
         1},
        {"0=POINT 5=30 100=KxDbEntity 8=0 100=KxDbPoint 10=1 20=2 30=3", 1},
        {"0=SOLID 5=30 100=KxDbEntity 8=WALL 100=KxDbTrace 10=0 20=0 30=2 11=1 21=0 31=2 "
         "12=0 22=1 32=2 13=1 23=1 33=2 39=1.5 210=0 220=0 230=3",
         1},
        {"0=TRACE 5=30 100=KxDbEntity 8=0 100=KxDbTrace 10=0 20=0 30=2 13=1 23=1 33=5 "
         "210=0 220=0 230=0",
         1},
        {"0=SOLID 5=30 100=KxDbEntity 8=0 100=KxDbTrace", 1},
        {"0=SOLID 5=30 100=KxDbEntity 8=0 100=KxDbTrace 12=0 22=1 32=7 10=0 20=0 30=2", 1},
        {"0=SOLID 5=30 100=KxDbEntity 8=0 100=KxDbTrace 10=0 20=0 30=2 10=0 20=0 30=2", 0},
        {"0=SOLID 5=30 100=KxDbEntity 8=0 100=KxDbTrace 14=0 24=0 34=2", 0},
        {"0=POINT 5=30 100=KxDbEntity 8=0 100=KxDbPoint 11=1 21=2 31=3", 0},
        {"0=POINT 5=30 100=KxDbEntity 8=0 100=KxDbPoint 30=3", 0},
        // Extended data, reactors, an extension dictionary, an owner.
        {"0=LINE 5=30 100=KxDbEntity 8=0 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6 "
         "1001=OZRA 1000=note",
         0},
        {"0=LINE 5=30 102={OZRA_REACTORS 330=A 102=} 100=KxDbEntity 8=0 100=KxDbLine "
         "10=1 20=2 30=3 11=4 21=5 31=6",
         0},
        {"0=CIRCLE 5=30 102={OZRA_XDICTIONARY 360=B 102=} 100=KxDbEntity 8=0 100=KxDbCircle "
         "10=1 20=2 30=0 40=3",
         0},
        {"0=LINE 5=30 330=16 100=KxDbEntity 8=0 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        // Groups out of their places, twice, or of another kind.
        {"0=LINE 5=30 100=KxDbEntity 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6 8=WALL 62=5", 0},
        {"0=LINE 5=30 100=KxDbEntity 8=0 8=WALL 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        {"0=LINE 5=30 100=KxDbEntity 8=0 100=KxDbLine 10=1 20=2 30=3 10=7 20=2 30=3 11=4 21=5 "
         "31=6",
         0},
        {"0=ARC 5=30 100=KxDbEntity 8=0 100=KxDbCircle 10=1 20=2 30=0 40=3 "
         "100=KxDbArc 39=1.5 50=10 51=200",
         0},
        {"0=LINE 5=30 100=KxDbEntity 8=0 370=25 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 1},
        {"0=LINE 5=30 100=KxDbEntity 8=0 100=KxDbLine 10=1 20=2 11=4 21=5", 0},
        {"0=LINE 100=KxDbEntity 8=0 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        // Damage, which the classes say.
        {"0=LINE 5=0 100=KxDbEntity 8=0 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        {"0=LINE 5=30 100=KxDbEntity 8=0 100=KxDbLine 10=1 20=2 30=3 11=4 31=6", 0},
        {"0=LINE 5=30 100=KxDbEntity 8=0 100=KxDbLine 10=1 20=2 30=3 40=4", 0},
        {"0=CIRCLE 5=30 100=KxDbEntity 8=0 100=KxDbCircle 10=1 20=2 30=0", 0},
        {"0=ARC 5=30 100=KxDbEntity 8=0 100=KxDbCircle 10=1 20=2 30=0 40=3 50=10 51=20", 0},
        {"0=LINE 5=30 100=KxDbEntity 8=0 62=999 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        {"0=LINE 5=30 100=KxDbEntity 8=0 6=NOSUCH 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        {"0=LINE 5=30 100=KxDbEntity 8=0 100=KxDbCircle 10=1 20=2 30=3 40=4", 0},
        // Values that cannot be read, or that a double cannot hold.
        {"0=LINE 5=30 100=KxDbEntity 8=0 100=KxDbLine 10=1 20=two 30=3 11=4 21=5 31=6", 0},
        {"0=LINE 5=30 100=KxDbEntity 8=0 62=red 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        {"0=CIRCLE 5=30 100=KxDbEntity 8=0 100=KxDbCircle 10=1 20=2 30=0 40=1e999", 0},
        {"0=ARC 5=30 100=KxDbEntity 8=0 100=KxDbCircle 10=1 20=2 30=0 40=3 100=KxDbArc 50=1e-999 "
         "51=-0",
         1},
        {"0=LINE 5=ZZ 100=KxDbEntity 8=0 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        {"0=LINE 5=30 100=KxDbEntity 8= 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        {"0=LINE 5=30 100=KxDbEntity 8= WALL=1 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        {"0=LINE 5=2F 100=KxDbEntity 8=0 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 1},
        // Told in its own words, not in those of where the line before it stopped.
        {"0=LINE 51=200 5=30 100=KxDbEntity 8=0 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6", 0},
    };
    for (const auto& [groups, plainEntities] : cases) {
        // A plain line first. The line of the block has no z, which sends it to its class.
        const std::string path = writeFile("case.dxf", dxfText(drawingAfterALine(groups)));
        EXPECT_EQ(expectTheSameBothWays(path), 1 + plainEntities) << groups;
    }
}

// A text in each form that its class reads, in a drawing with a style of its own, reads the same
// straight from its groups as by its class, from the text file and from the binary one that this
// system writes of it.
TEST_F(PlainEntities, TextsReadTheSameEitherWay) {
    const struct {
        const char* groups;
        int64_t plainEntities;
    } cases[] = {
        {"0=TEXT 5=30 100=KxDbEntity 8=WALL 100=KxDbText 10=1 20=2 30=0 40=2.5 1=Hello "
         "100=KxDbText",
         1},
        {"0=TEXT 5=30 100=KxDbEntity 67=1 8=WALL 6=DASHED 62=3 48=2 60=1 100=KxDbText 39=1.5 "
         "10=1 20=2 30=3 40=2.5 1=All^Jof^Iit 50=30 41=0.8 51=15 7=TITLE 71=2 72=1 "
         "11=4 21=5 31=6 210=0 220=0 230=2 100=KxDbText 73=2",
         1},
        // The alignment point's z is the elevation too, whichever comes last.
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 11=4 21=5 31=6 10=1 20=2 30=3 40=1 1=A "
         "72=4 100=KxDbText",
         1},
        // A style that the drawing lacks, or none: the drawing's first.
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 40=1 1=B 7=NOSUCH "
         "100=KxDbText",
         1},
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 40=1 1=C 7= 100=KxDbText", 1},
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 40=1 1= 100=KxDbText", 1},
        // Not of the form: the class reads it, and says what is wrong.
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 40=1 1=D", 0},
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 40=1 100=KxDbText", 0},
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 1=E 100=KxDbText", 0},
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 40=1 1=F 1=G 100=KxDbText", 0},
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 40=1 1=H 73=1 100=KxDbText",
         0},
        {"0=TEXT 5=30 100=KxDbEntity 8=0 38=4 100=KxDbText 10=1 20=2 30=0 40=1 1=I 100=KxDbText",
         0},
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 40=1 1=J 100=KxDbText 39=1",
         0},
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 40=1 1=K 100=KxDbText", 0},
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 40=1 1=L 100=KxDbText "
         "1001=OZRA 1000=note",
         0},
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 40=x 1=M 100=KxDbText", 0},
        {"0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 40=1 1=N 71=big "
         "100=KxDbText",
         0},
    };
    const std::string styles =
        dxfTable("STYLE", "4",
                 dxfRecord("STYLE", "40", "TextStyle", "2=STANDARD 70=0 40=0 41=1 3=txt") +
                     dxfRecord("STYLE", "41", "TextStyle", "2=TITLE 70=0 40=0 41=1 3=txt"));
    // The file that this system writes gives a text that its class read the form of the plain
    // road.
    for (const auto& [groups, plainEntities] : cases) {
        expectACaseTheSameInItsFiles(withStyles(drawingAfterALine(groups), styles), groups,
                                     plainEntities, false);
    }
}

// An entity whose name is a byte away from a plain class's is no entity of that class: it is read
// by whatever class the drawing has for it, as its own reading reads it, also after an entity of
// the plain class that it is near.
TEST_F(PlainEntities, NamesNearAPlainClassReadTheSameEitherWay) {
    const char* const names[] = {"LINF", "MINE", "LIN", "LINES", "TEXX", "HATCX", "INSERU"};
    for (const char* name : names) {
        const std::string groups =
            dxfEntity(name, "30", "0", "Line", "10=0 20=0 30=0 11=1 21=1 31=0");
        const std::string path = writeFile("near.dxf", dxfText(drawingAfterALine(groups)));
        EXPECT_EQ(expectTheSameBothWays(path), 1) << name;
    }
}

// A lightweight polyline in each form that its class reads reads the same straight from its groups
// as by its class, from the text file and from the binary one that this system writes of it.
TEST_F(PlainEntities, PolylinesReadTheSameEitherWay) {
    const struct {
        const char* groups;
        int64_t plainEntities;
    } cases[] = {
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=WALL 100=KxDbPolyline 90=2 70=0 10=1 20=2 10=3 20=4",
         1},
        // Every property, a closed one drawn with its linetype along it, widths and bulges.
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 67=1 8=WALL 6=DASHED 62=3 48=2 60=1 "
         "100=KxDbPolyline 90=3 70=129 38=2.5 39=1.5 10=0 20=0 40=0.5 41=1 42=0.4 "
         "10=5 20=0 40=1 41=0 10=5 20=5 42=-1 210=0 220=0.6 230=0.8",
         1},
        // A constant width, also over widths of their own, which it replaces.
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 43=0.75 "
         "10=0 20=0 10=4 20=1",
         1},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 43=0.75 "
         "10=0 20=0 40=1 41=2 10=4 20=1 40=0.75 41=0.75",
         1},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=1 "
         "10=0 20=0 40=0 41=0 10=4 20=1 40=0 41=0 42=0",
         1},
        // Widths and bulges below what counts as none, before the first that counts and after
        // it: a list starts with zeros, and keeps what comes after as it came.
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=4 70=0 "
         "10=0 20=0 40=0.00000000001 41=0 42=0.0000001 10=1 20=0 40=1 41=2 42=0.5 "
         "10=2 20=0 40=0.00000000001 41=0 42=0.0000001 10=3 20=0",
         1},
        // The first vertex has the only width and the last the only bulge; widths all alike,
        // which become a constant width, and alike but below zero, which cannot.
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=3 70=0 "
         "10=0 20=0 40=0.5 41=0.25 10=1 20=0 10=2 20=1 42=-0.5",
         1},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=3 70=0 "
         "10=0 20=0 40=0.5 41=0.5 10=1 20=0 40=0.5 41=0.5 10=2 20=1 40=0.5 41=0.5",
         1},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 "
         "10=0 20=0 40=-1 41=-1 10=1 20=0 40=-1 41=-1",
         1},
        // No flags; a normal of no length, which the class leaves.
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 10=0 20=0 10=4 20=1 "
         "210=0 220=0 230=0",
         1},
        // Not of the form: the class reads it, and says what is wrong.
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=1 70=0 10=0 20=0", 0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=0 70=0", 0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=3 70=0 10=0 20=0 10=1 20=1", 0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 10=0 20=0 10=1 20=1 "
         "10=2 20=2",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 70=1 90=2 10=0 20=0 10=1 20=1", 0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 70=1 10=0 20=0 10=1 20=1",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 10=0 20=0 40=1 "
         "10=1 20=1 41=2",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 10=0 20=0 41=1 "
         "10=1 20=1",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 10=0 20=0 42=1 40=1 "
         "41=1 10=1 20=1",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 10=0 20=0 10=1 20=1 "
         "38=3",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 10=0 20=0 10=1 20=1 "
         "210=0 220=0 230=1 43=1",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 10=0 20=0 30=4 "
         "10=1 20=1",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 39=2 100=KxDbPolyline 90=2 70=0 10=0 20=0 "
         "10=1 20=1",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 10=0 20=0 10=1 20=1 "
         "1001=OZRA 1000=note",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 10=0 20=y 10=1 20=1", 0},
        // A count far beyond the vertices given, which no room may be made for ahead.
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2147483647 70=0 10=0 20=0 "
         "10=1 20=1",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=many 70=0 10=0 20=0 10=1 20=1",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=2 70=0 10=0 20=0 10=1 20=1 "
         "100=KxDbPolyline",
         0},
        {"0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbLine 90=2 70=0 10=0 20=0 10=1 20=1", 0},
    };
    // The file that this system writes gives a polyline that its class read the form of the
    // plain road.
    for (const auto& [groups, plainEntities] : cases) {
        expectACaseTheSameInItsFiles(drawingAfterALine(groups), groups, plainEntities, true);
    }
    // More vertices than any room made ahead for them, with widths and bulges on some.
    constexpr int kLongVertices = 5000;
    constexpr int kEveryOther = 2;
    constexpr int kEveryThird = 3;
    std::string longPolyline = "0=LWPOLYLINE 5=30 100=KxDbEntity 8=0 100=KxDbPolyline 90=" +
                               std::to_string(kLongVertices) + " 70=1";
    for (int vertex = 0; vertex < kLongVertices; ++vertex) {
        longPolyline += " 10=" + std::to_string(vertex) + " 20=" + std::to_string(vertex % 7);
        if (vertex % kEveryThird == 0) longPolyline += " 40=0.5 41=" + std::to_string(vertex % 4);
        if (vertex % kEveryOther == 0) longPolyline += " 42=0.25";
    }
    expectACaseTheSameInItsFiles(drawingAfterALine(longPolyline), "a long polyline", 1, true);
}

// An insert in each form that its class reads reads the same straight from its groups as by its
// class, from the text file and from the binary one that this system writes of it.
TEST_F(PlainEntities, InsertsReadTheSameEitherWay) {
    const struct {
        const char* groups;
        int64_t plainEntities;
    } cases[] = {
        {"0=INSERT 5=30 100=KxDbEntity 8=WALL 100=KxDbBlockReference 2=B1 10=1 20=2 30=3", 1},
        {"0=INSERT 5=30 100=KxDbEntity 67=1 8=WALL 6=DASHED 62=3 48=2 60=1 "
         "100=KxDbBlockReference 66=0 2=B1 10=1 20=2 30=3 41=2 42=-1 43=0.5 50=400 "
         "210=0 220=0 230=3",
         1},
        // Groups in another order; a normal of no length, which is the z axis.
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbBlockReference 50=-30 10=1 20=2 30=3 2=B1 "
         "210=0 220=0 230=0",
         1},
        // Not of the form: the class reads it, and says what is wrong.
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbBlockReference 2=NOSUCH 10=1 20=2 30=3", 0},
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbBlockReference 10=1 20=2 30=3", 0},
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbBlockReference 2=B1", 0},
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbBlockReference 2=B1 2=B1 10=1 20=2 30=3", 0},
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbBlockReference 2=B1 10=1 20=2", 0},
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbBlockReference 2=B1 10=1 20=2 30=3 70=2 71=3 "
         "44=1 45=1",
         0},
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbMInsertBlock 2=B1 10=1 20=2 30=3 70=2 71=3 "
         "44=1 45=1",
         0},
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbBlockReference 2=B1 10=1 20=2 30=3 "
         "100=KxDbMInsertBlock 70=2 71=3",
         0},
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbBlockReference 66=1 2=B1 10=1 20=2 30=3 "
         "0=ATTRIB 5=31 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=3 40=1 1=V 100=KxDbAttribute "
         "2=TAG 70=0 0=SEQEND 5=32 100=KxDbEntity 8=0",
         1},
        {"0=INSERT 5=30 100=KxDbEntity 8=0 39=2 100=KxDbBlockReference 2=B1 10=1 20=2 30=3", 0},
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbBlockReference 2=B1 10=1 20=2 30=3 41=x", 0},
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbBlockReference 2=B1 10=1 20=2 30=3 "
         "1001=OZRA 1000=note",
         0},
        {"0=INSERT 5=30 100=KxDbEntity 8=0 100=KxDbLine 2=B1 10=1 20=2 30=3", 0},
    };
    for (const auto& [groups, plainEntities] : cases) {
        expectACaseTheSameInItsFiles(drawingAfterALine(groups), groups, plainEntities, true);
    }
}

namespace {

/// A 2D polyline's groups: its head, then what follows its marker.
std::string polylineGroups(const std::string& handle, const std::string& groups) {
    return "0=POLYLINE 5=" + handle + " 100=KxDbEntity 8=WALL 100=KxDb2dPolyline " + groups + " ";
}

std::string vertexGroups(const std::string& handle, const std::string& groups) {
    return "0=VERTEX 5=" + handle + " 100=KxDbEntity 8=WALL 100=KxDbVertex 100=KxDb2dVertex " +
           groups + " ";
}

std::string sequenceEndGroups(const std::string& handle, const std::string& groups = "") {
    return "0=SEQEND 5=" + handle + " 100=KxDbEntity 8=WALL " + groups + " ";
}

/// A polyline of the groups given, two vertices and its end.
std::string polylineOfTwoVertices(const std::string& head, const std::string& first,
                                  const std::string& second, const std::string& end = "") {
    return polylineGroups("30", head) + vertexGroups("31", first) + vertexGroups("32", second) +
           sequenceEndGroups("33", end);
}

}  // namespace

// Widths that a vertex leaves out are its polyline's, on either road; a tangent, a vertex of
// another kind, a group out of its place or extended data goes back to the classes.
TEST_F(PlainEntities, TwoDimensionalPolylinesReadTheSameEitherWay) {
    const std::string first = "10=1 20=2 30=0.5";
    const std::string second = "10=3 20=4 30=0.5 42=0.5";
    const struct {
        std::string groups;
        int64_t plainEntities;
    } cases[] = {
        {polylineOfTwoVertices("66=1 10=0 20=0 30=0.5 70=1", first, second), 4},
        {polylineOfTwoVertices("66=1 10=0 20=0 30=0 40=0.5 41=0.25", first,
                               "10=3 20=4 30=0 40=1 70=16"),
         4},
        {polylineOfTwoVertices("66=0 39=2 70=4 75=6 210=0 220=0 230=-1", "10=1 20=2 30=0 41=3",
                               "10=3 20=4 30=0 40=0 41=0 42=-1 70=8"),
         4},
        {polylineOfTwoVertices("66=1 70=128 40=1", "10=1 20=2 30=0 50=30 70=2", second), 3},
        // Not of the form: the classes read it.
        {polylineOfTwoVertices("66=1 71=3", first, second), 3},
        {polylineOfTwoVertices("66=1 70=1 70=1", first, second), 3},
        {polylineOfTwoVertices("66=1 10=0 20=0", first, second), 3},
        {polylineOfTwoVertices("66=1", "10=1 20=2", second), 3},
        // A vertex without its point ends the read, as its class says.
        {polylineOfTwoVertices("66=1", "40=1", second), 1},
        {polylineOfTwoVertices("66=1", "10=1 20=2 30=0 1001=OZRA 1000=note", second), 3},
        {polylineOfTwoVertices("66=1", first, second, "-2=30"), 3},
        {polylineOfTwoVertices("66=1", first, second, "100=KxDbLine"), 3},
        {polylineGroups("30", "66=1") + vertexGroups("31", first) +
             "0=VERTEX 5=32 100=KxDbEntity 8=0 100=KxDbVertex 100=KxDb2dVertex 100=KxDbLine "
             "10=1 20=2 30=0 " +
             sequenceEndGroups("33"),
         2},
        {"0=POLYLINE 5=30 100=KxDbEntity 8=0 100=KxDb3dPolyline 66=1 70=8 "
         "0=VERTEX 5=31 100=KxDbEntity 8=0 100=KxDbVertex 100=KxDb3dPolylineVertex 10=1 20=2 "
         "30=3 70=32 " +
             sequenceEndGroups("32"),
         1},
        {polylineGroups("30", "66=1") + sequenceEndGroups("31"), 2},
        {sequenceEndGroups("30"), 1},
    };
    for (const auto& [groups, plainEntities] : cases) {
        expectACaseTheSameInItsFiles(drawingAfterALine(groups), groups, plainEntities, true);
    }
}

/// A hatch's groups: its head, then what follows its loop count.
std::string hatchGroups(const std::string& head, const std::string& rest) {
    return "0=HATCH 5=30 100=KxDbEntity " + head + " 100=KxDbHatch " + rest;
}

constexpr char kSquareLoop[] = "92=3 72=0 73=1 93=4 10=0 20=0 10=4 20=0 10=4 20=4 10=0 20=4 97=0";
constexpr char kSolidHead[] = "10=0 20=0 30=0 210=0 220=0 230=1 2=SOLID 70=1 71=0";

std::string solidHatch(const std::string& loops, const char* tail = "75=0 76=1 98=1 10=2 20=2") {
    return hatchGroups("8=0", std::string(kSolidHead) + " " + loops + " " + tail);
}

/// A solid hatch without loops whose pattern has the name given.
std::string namedHatch(const std::string& handle, const std::string& name) {
    return "0=HATCH 5=" + handle +
           " 100=KxDbEntity 8=0 100=KxDbHatch 10=0 20=0 30=0 210=0 220=0 230=1 2=" + name +
           " 70=1 71=0 91=0 75=0 76=1 98=0";
}

// A hatch in each form that its class reads reads the same straight from its groups as by its
// class, from the text file and from the binary and text files that this system writes of it;
// and one that its class would refuse, mend or read otherwise goes to its class.
TEST_F(PlainEntities, HatchesReadTheSameEitherWay) {
    // Edges of every kind that join up: a line, an arc, an elliptic arc and a spline.
    const std::string everyEdge =
        "92=1 93=4 72=1 10=0 20=0 11=4 21=0 72=2 10=4 20=2 40=2 50=-90 51=90 73=1 "
        "72=3 10=2 20=4 11=2 21=0 40=0.5 50=0 51=180 73=1 "
        "72=4 94=3 73=0 74=0 95=8 96=4 40=0 40=0 40=0 40=0 40=1 40=1 40=1 40=1 "
        "10=0 20=4 10=-1 20=3 10=-1 20=1 10=0 20=0 97=0";
    const std::string rationalSpline =
        "92=1 93=2 72=4 94=2 73=1 74=0 95=6 96=3 40=0 40=0 40=0 40=1 40=1 40=1 "
        "10=0 20=0 42=1 10=2 20=2 42=0.5 10=4 20=0 42=1 72=1 10=4 20=0 11=0 21=0 97=0";
    const struct {
        std::string groups;
        int64_t plainEntities;
    } cases[] = {
        {solidHatch("91=1 " + std::string(kSquareLoop)), 1},
        // Every property; a tilted plane; an island with bulges, open; two seeds; outer style.
        {hatchGroups("67=0 8=WALL 6=DASHED 62=3 48=2 60=1",
                     "10=0 20=0 30=2.5 210=0 220=0.6 230=0.8 2=solid 70=1 71=0 91=2 " +
                         std::string(kSquareLoop) +
                         " 92=2 72=1 73=0 93=3 10=1 20=1 42=0.5 10=3 20=1 42=0 10=2 20=3 42=-1 "
                         "97=0 75=1 76=1 98=2 10=2 20=2 10=0.5 20=0.5"),
         1},
        {solidHatch("91=1 " + everyEdge), 1},
        {solidHatch("91=2 " + everyEdge + " " + rationalSpline), 1},
        // A pattern of the user's; one of two lines with dashes, doubled.
        {hatchGroups("8=0", "10=0 20=0 30=0 210=0 220=0 230=1 2=_USER 70=0 71=0 91=1 " +
                                std::string(kSquareLoop) +
                                " 75=0 76=0 52=30 41=2 77=0 78=1 53=30 43=0 44=0 45=-0.5 "
                                "46=0.8660254037844386 79=0 98=1 10=2 20=2"),
         1},
        {hatchGroups("8=0", "10=0 20=0 30=0 210=0 220=0 230=1 2=MINE 70=0 71=0 91=1 " +
                                std::string(kSquareLoop) +
                                " 75=2 76=2 52=0 41=1 77=1 78=2 53=0 43=0 44=0 45=0 46=0.25 79=2 "
                                "49=0.5 49=-0.25 53=90 43=1 44=1 45=-0.25 46=0 79=0 98=0"),
         1},
        // Associative: its boundary is the line before it, one that follows, and none twice.
        {hatchGroups("8=0", "10=0 20=0 30=0 210=0 220=0 230=1 2=SOLID 70=1 71=1 91=1 " +
                                std::string(kSquareLoop, sizeof kSquareLoop - 5) +
                                "97=4 330=2F 330=31 330=0 330=XYZ 75=0 76=1 98=1 10=2 20=2") +
             " " + dxfEntity("LINE", "31", "0", "Line", "10=0 20=0 30=0 11=4 21=4 31=0"),
         2},
        // Two loops of which only the second names its boundary, and a third naming two.
        {hatchGroups("8=0", "10=0 20=0 30=0 210=0 220=0 230=1 2=SOLID 70=1 71=1 91=3 " +
                                std::string(kSquareLoop) +
                                " 92=2 72=0 73=1 93=3 10=1 20=1 10=3 20=1 10=2 20=3 97=1 330=2F"
                                " 92=2 72=0 73=1 93=3 10=1 20=2 10=2 20=2 10=2 20=2.5 97=2"
                                " 330=31 330=2F 75=0 76=1 98=1 10=2 20=2") +
             " " + dxfEntity("LINE", "31", "0", "Line", "10=0 20=0 30=0 11=4 21=4 31=0"),
         2},
        // A derived loop, which files the pixel size; a long pattern name, which is cut.
        {solidHatch("91=1 92=7 72=0 73=1 93=3 10=0 20=0 10=4 20=0 10=4 20=4 97=0",
                    "75=0 76=1 47=0.125 98=1 10=2 20=2"),
         1},
        {hatchGroups("8=0",
                     "10=0 20=0 30=0 210=0 220=0 230=1 "
                     "2=A_PATTERN_NAME_OF_MORE_THAN_THIRTY_ONE_LETTERS 70=1 71=0 91=1 " +
                         std::string(kSquareLoop) + " 75=0 76=1 98=1 10=2 20=2"),
         1},
        // Hatches one after another whose pattern names differ, in letters or only in case.
        {hatchGroups("8=0", std::string(kSolidHead) + " 91=0 75=0 76=1 98=0") + " " +
             namedHatch("32", "net") + " " + namedHatch("33", "Solid") + " " +
             namedHatch("34", "net") + " " + namedHatch("35", "NET"),
         5},
        // No loop, no seed; groups of a gradient, which the reader passes over.
        {solidHatch("91=0", "75=0 76=1 98=0"), 1},
        {solidHatch("91=1 " + std::string(kSquareLoop), "75=0 76=1 98=1 10=2 20=2 450=1 451=0"), 1},
    };
    for (const auto& [groups, plainEntities] : cases) {
        expectACaseTheSameInItsFiles(drawingAfterALine(groups), groups, plainEntities, true);
    }

    // Not of the form, or what the class refuses or reads otherwise: the class reads it.
    const std::string toTheClass[] = {
        // Counts that the groups do not meet, or that are below 0.
        solidHatch("91=2 " + std::string(kSquareLoop)),
        solidHatch("91=1 92=3 72=0 73=1 93=5 10=0 20=0 10=4 20=0 10=4 20=4 10=0 20=4 97=0"),
        solidHatch("91=1 92=3 72=0 73=1 93=3 10=0 20=0 10=4 20=0 10=4 20=4 10=0 20=4 97=0"),
        solidHatch("91=-1"),
        solidHatch("91=1 92=1 93=2 72=1 10=0 20=0 11=4 21=0 97=0"),
        solidHatch("91=1 " + std::string(kSquareLoop, sizeof kSquareLoop - 5) + "97=2 330=2F"),
        solidHatch("91=1 " + std::string(kSquareLoop), "75=0 76=1 98=2 10=2 20=2"),
        // Loops without edges or vertices.
        solidHatch("91=1 92=1 93=0 97=0"),
        solidHatch("91=1 92=3 72=0 73=1 93=0 97=0"),
        // A vertex twice, also as the one that closes; a vertex or an elevation of another form.
        solidHatch("91=1 92=3 72=0 73=1 93=3 10=0 20=0 10=0 20=0 10=4 20=4 97=0"),
        solidHatch("91=1 92=3 72=0 73=1 93=3 10=0 20=0 10=4 20=4 10=0 20=0 97=0"),
        solidHatch("91=1 92=3 72=0 73=1 93=3 10=0 20=0 30=1 10=4 20=0 10=4 20=4 97=0"),
        hatchGroups("8=0", "10=0 20=0 210=0 220=0 230=1 2=SOLID 70=1 71=0 91=0 75=0 76=1 98=0"),
        // Splines whose numbers make no curve: knots that fall, too few or too many.
        solidHatch("91=1 92=1 93=1 72=4 94=1 73=0 74=0 95=4 96=2 40=0 40=1 40=0.5 40=1 "
                   "10=0 20=0 10=1 20=1 97=0"),
        solidHatch("91=1 92=1 93=1 72=4 94=1 73=0 74=0 95=3 96=2 40=0 40=0 40=1 "
                   "10=0 20=0 10=1 20=1 97=0"),
        solidHatch("91=1 92=1 93=1 72=4 94=1 73=1 74=0 95=4 96=2 40=0 40=0 40=1 40=1 "
                   "10=0 20=0 42=1 10=1 20=1 97=0"),
        // Edges of no kind, or of a kind that its class finds in the low byte.
        solidHatch("91=1 92=1 93=1 72=5 10=0 20=0 11=4 21=0 97=0"),
        solidHatch("91=1 92=1 93=1 72=257 10=0 20=0 11=4 21=0 97=0"),
        // A pattern line without an offset.
        hatchGroups("8=0", "10=0 20=0 30=0 210=0 220=0 230=1 2=_USER 70=0 71=0 91=1 " +
                               std::string(kSquareLoop) +
                               " 75=0 76=0 52=0 41=1 77=0 78=1 53=0 43=0 44=0 45=0 46=0 79=0 "
                               "98=1 10=2 20=2"),
        // A group that the filer absorbs among the hatch's; extended data.
        solidHatch("91=1 92=3 72=0 73=1 62=5 93=4 10=0 20=0 10=4 20=0 10=4 20=4 10=0 20=4 97=0"),
        solidHatch("91=1 " + std::string(kSquareLoop),
                   "75=0 76=1 98=1 10=2 20=2 1001=OZRA 1000=note"),
        // A derived loop without its pixel size; another marker; thickness.
        solidHatch("91=1 92=7 72=0 73=1 93=3 10=0 20=0 10=4 20=0 10=4 20=4 97=0"),
        "0=HATCH 5=30 100=KxDbEntity 8=0 100=KxDbLine " + std::string(kSolidHead) +
            " 91=0 75=0 76=1 98=0",
        "0=HATCH 5=30 100=KxDbEntity 8=0 39=2 100=KxDbHatch " + std::string(kSolidHead) +
            " 91=0 75=0 76=1 98=0",
    };
    for (const std::string& groups : toTheClass) {
        expectACaseTheSameInItsFiles(drawingAfterALine(groups), groups, 0, true);
    }
}

// A file cut anywhere within its entities reads alike both ways: the plain road leaves what it
// cannot finish to the classes.
TEST_F(PlainEntities, AFileCutShortReadsTheSameEitherWay) {
    const std::string entities =
        dxfEntity("LINE", "30", "WALL", "Line", "10=1 20=2 30=3 11=4 21=5 31=6") +
        dxfEntity("CIRCLE", "31", "0", "Circle", "10=1 20=2 30=0 40=3") +
        "0=ARC 5=32 100=KxDbEntity 8=0 100=KxDbCircle 10=1 20=2 30=0 40=3 100=KxDbArc 50=10 "
        "51=20 " +
        dxfEntity("TEXT", "33", "0", "Text", "10=1 20=2 30=0 40=1 1=Cut 7=X 100=KxDbText 73=1") +
        dxfEntity("LWPOLYLINE", "34", "0", "Polyline",
                  "90=2 70=1 43=0.5 38=2 39=1 10=1 20=2 40=1 41=2 42=0.5 10=3 20=4 210=0 220=0 "
                  "230=1") +
        dxfEntity("INSERT", "35", "0", "BlockReference",
                  "2=B1 10=1 20=2 30=3 41=2 42=2 43=2 50=30 210=0 220=0 230=1") +
        dxfEntity("HATCH", "36", "0", "Hatch",
                  "10=0 20=0 30=1 210=0 220=0 230=1 2=_USER 70=0 71=1 91=2 "
                  "92=3 72=1 73=1 93=3 10=0 20=0 42=0.5 10=4 20=0 42=0 10=4 20=4 42=0 97=1 330=30 "
                  "92=1 93=2 72=2 10=2 20=2 40=1 50=0 51=180 73=1 "
                  "72=4 94=1 73=0 74=0 95=4 96=2 40=0 40=0 40=1 40=1 10=1 20=2 10=3 20=2 97=0 "
                  "75=0 76=0 52=0 41=1 77=0 78=1 53=45 43=0 44=0 45=-1 46=1 79=2 49=1 49=-0.5 "
                  "98=1 10=1 20=1");
    const std::string whole = dxfText(release14Groups(entities));
    const size_t first = whole.find("ENTITIES");
    const size_t last = whole.find("ENDSEC", first);
    ASSERT_NE(last, std::string::npos);
    for (size_t length = first; length < last; ++length) {
        const std::string path = writeFile("cut.dxf", whole.substr(0, length));
        expectTheSameBothWays(path);
        if (HasFailure()) {
            ADD_FAILURE() << "cut after " << length << " bytes";
            return;
        }
    }
}

// A name with a zero byte in it, which a text file may hold, reads the same either way, also
// where the drawing refuses what is left of it.
TEST_F(PlainEntities, ANameWithAZeroByteReadsTheSameEitherWay) {
    const struct {
        const char* property;  ///< With @ for the zero byte.
        int64_t plainEntities;
    } cases[] = {{"8=WA@LL", 1}, {"6=DA@SHED", 0}, {"8=@", 0}};
    for (const auto& [property, plainEntities] : cases) {
        std::string entities = "0=LINE 5=30 100=KxDbEntity " + std::string(property) +
                               " 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6 ";
        std::ranges::replace(entities, '@', '\0');
        const std::string path = writeFile("zero.dxf", dxfText(release14Groups(entities)));
        EXPECT_EQ(expectTheSameBothWays(path), plainEntities) << property;
    }
}

TEST_F(PlainEntities, TheSampleDrawingsReadTheSameEitherWay) {
    for (const char* name :
         {"gallery.dxf", "plan.dxf", "plan-revision.dxf", "solids.dxf", "terrain.dxf"}) {
        expectTheSameBothWays(std::string(BRISCA_SAMPLES_FOLDER) + "/" + name);
        if (HasFailure()) {
            ADD_FAILURE() << name;
            return;
        }
    }
}

namespace {

/// The groups of a few plain entities, one "code=value" each.
std::vector<std::string> plainEntityGroups() {
    const std::string text =
        "0=LINE 5=30 100=KxDbEntity 8=WALL 6=DASHED 62=3 100=KxDbLine 39=2 10=1 20=2 30=3 11=4 "
        "21=5 31=6 210=0 220=0.6 230=0.8 "
        "0=CIRCLE 5=31 100=KxDbEntity 67=1 8=0 48=2.5 100=KxDbCircle 10=1 20=2 30=0 40=3 "
        "0=ARC 5=32 100=KxDbEntity 8=0 60=1 100=KxDbCircle 39=1.5 10=1 20=2 30=0 40=3 "
        "100=KxDbArc 50=10 51=200 "
        "0=LINE 5=33 100=KxDbEntity 8=0 100=KxDbLine 10=-1 20=-2 30=-3 11=0 21=0 31=0 "
        "0=POINT 5=34 100=KxDbEntity 8=WALL 100=KxDbPoint 10=1 20=2 30=3 39=1 50=30 "
        "0=SOLID 5=35 100=KxDbEntity 8=0 100=KxDbTrace 10=0 20=0 30=2 11=1 21=0 31=2 12=0 22=1 "
        "32=2 13=1 23=1 33=2 210=0 220=0 230=2 "
        "0=POLYLINE 5=36 100=KxDbEntity 8=WALL 100=KxDb2dPolyline 66=1 10=0 20=0 30=1 70=1 "
        "40=0.5 "
        "0=VERTEX 5=37 100=KxDbEntity 8=WALL 100=KxDbVertex 100=KxDb2dVertex 10=1 20=2 30=1 "
        "0=VERTEX 5=38 100=KxDbEntity 8=WALL 100=KxDbVertex 100=KxDb2dVertex 10=3 20=4 30=1 "
        "41=2 42=0.5 "
        "0=SEQEND 5=39 100=KxDbEntity 8=WALL ";
    std::istringstream words(text);
    std::vector<std::string> groups;
    for (std::string word; words >> word;) groups.push_back(word);
    return groups;
}

/// Groups that the plain road leaves to the classes, or that its fields take.
constexpr const char* kStrangers[] = {"370=25", "1001=OZRA", "999=note", "39=1",      "38=2",
                                      "330=16", "5=34",      "8=WALL",   "62=999",    "40=-1",
                                      "10=7",   "20=8",      "30=9",     "210=0",     "100=KxDbArc",
                                      "0=LINE", "51=1e999",  "6=NOSUCH", "102={OZRA", "102=}"};
/// Values that a group may be given in place of its own.
constexpr const char* kOddValues[] = {"x", "1e999", "-0", "+5", "1.", ".5", "0x10", "99999999999"};

}  // namespace

namespace {

/// The groups with a few taken out, doubled, swapped, given odd values or foreign ones beside them.
std::string shuffledGroups(std::vector<std::string> groups, std::span<const char* const> strangers,
                           std::mt19937& random) {
    constexpr int kChangesPerFile = 3;
    for (int change = 0; change < kChangesPerFile; ++change) {
        const size_t at = std::uniform_int_distribution<size_t>(1, groups.size() - 1)(random);
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
            case 0:
                groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 1:
                groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at), groups[at]);
                break;
            case 2:
                std::swap(groups[at], groups[at - 1]);
                break;
            case 3: {
                const size_t value =
                    std::uniform_int_distribution<size_t>(0, std::size(kOddValues) - 1)(random);
                groups[at] = groups[at].substr(0, groups[at].find('=') + 1) + kOddValues[value];
                break;
            }
            default: {
                const size_t stranger =
                    std::uniform_int_distribution<size_t>(0, strangers.size() - 1)(random);
                groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at),
                              strangers[stranger]);
            }
        }
    }
    std::string entities;
    for (const std::string& group : groups) entities += group + " ";
    return entities;
}

}  // namespace

// Files of plain entities with groups taken out, doubled, swapped, of odd values or foreign to
// them read the same either way.
TEST_F(PlainEntities, ShuffledGroupsReadTheSameEitherWay) {
    const std::vector<std::string> original = plainEntityGroups();
    std::mt19937 random(20261231);
    constexpr int kFiles = 300;
    for (int file = 0; file < kFiles; ++file) {
        const std::string entities = shuffledGroups(original, kStrangers, random);
        const std::string path = writeFile("shuffled.dxf", dxfText(release14Groups(entities)));
        expectTheSameBothWays(path);
        if (HasFailure()) {
            ADD_FAILURE() << entities;
            return;
        }
    }
}

namespace {

/// What the engine's entity record of the drawing holds each time an object joins the drawing.
struct RecordWatcher : KxDbDatabaseReactor {
    void objectAppended(const KxDbDatabase* drawing, const KxDbObject* object) override {
        std::ostringstream text;
        text << object->isA()->name() << ":";
        KxDbLegacyContext* context = drawing->imp()->legacyContext();
        if (context) {
            const KxDbEntityRecord& record = context->entityRecord();
            text << " type " << record.type << " layer " << record.layerIndex << " colour "
                 << record.color << " handle " << record.handle.value() << " from "
                 << record.points[0].x << "," << record.points[0].y << " to " << record.points[1].x
                 << " centre " << record.center.x << " radius " << record.radius << " angles "
                 << record.startAngle << "," << record.endAngle << " thickness "
                 << record.thickness;
        }
        seen.push_back(text.str());
    }

    std::vector<std::string> seen;
};

}  // namespace

// A watcher of the drawing that reads the entity record between one entity and the next, as a
// layer that an entity names joins the drawing, finds there what it would find if every entity
// filled the record as it joined.
TEST_F(PlainEntities, TheRecordSeenBetweenEntitiesIsTheSameEitherWay) {
    const std::string entities =
        dxfEntity("LINE", "30", "WALL", "Line", "10=1 20=2 30=3 11=4 21=5 31=6") +
        dxfEntity("LINE", "31", "NEW", "Line", "39=2 10=7 20=8 30=9 11=1 21=1 31=1") +
        dxfEntity("HATCH", "37", "0", "Hatch",
                  "10=0 20=0 30=0 210=0 220=0 230=1 2=SOLID 70=1 71=0 91=1 92=3 72=0 73=1 93=3 "
                  "10=0 20=0 10=4 20=0 10=4 20=4 97=0 75=0 76=1 98=0") +
        dxfEntity("CIRCLE", "32", "0", "Circle", "10=1 20=2 30=0 40=3") +
        "0=ARC 5=33 100=KxDbEntity 8=OTHER 100=KxDbCircle 10=4 20=5 30=0 40=6 100=KxDbArc "
        "50=10 51=20 " +
        dxfEntity("POINT", "34", "0", "Point", "10=9 20=9 30=9") +
        dxfEntity("LINE", "35", "0", "Line", "10=-1 20=-2 30=-3 11=0 21=0 31=0") +
        "0=ARC 5=36 100=KxDbEntity 8=LAST 62=3 100=KxDbCircle 10=1 20=1 30=0 40=1 100=KxDbArc "
        "50=0 51=90 ";
    const std::string path = writeFile("watched.dxf", dxfText(release14Groups(entities)));
    std::vector<std::string> seenBothWays[2];
    for (const bool isPlainTaken : {false, true}) {
        kxdbDxfPlainRoad().isTaken = isPlainTaken;
        const int64_t before = kxdbDxfPlainRoad().entitiesRead;
        RecordWatcher watcher;
        db = std::make_unique<KxDbDatabase>(false);
        db->addReactor(&watcher);
        ASSERT_EQ(db->dxfIn(path.c_str()), Ozra::eOk) << messages;
        db->removeReactor(&watcher);
        EXPECT_EQ(kxdbDxfPlainRoad().entitiesRead - before, isPlainTaken ? 8 : 0);
        seenBothWays[isPlainTaken] = watcher.seen;
    }
    EXPECT_THAT(seenBothWays[true], testing::Contains(testing::HasSubstr("LayerTableRecord")));
    EXPECT_EQ(seenBothWays[true], seenBothWays[false]);
}

// Release 12 ----------------------------------------------------------------------------------
// Its lines, points, circles, arcs, traces and solids, whose groups come in any order, take their
// fields straight from them too, with the elevation, the space and the handles as the record road
// gives them.

namespace {

/// A line on layer 0 and one on WALL, which the record road reads: the first entity on a layer
/// that a section has not met goes that way.
constexpr const char* kLayersMet =
    "0=LINE 8=0 10=0 20=0 11=1 21=1 0=LINE 8=WALL 10=0 20=0 11=1 21=1 ";

/// A release-12 drawing that keeps handles, with these entities.
std::string release12GroupsWithHandles(const std::string& entities) {
    std::string groups = release12Groups(entities);
    const std::string layer = "9=$CLAYER 8=wall ";
    groups.replace(groups.find(layer), layer.size(), layer + "9=$HANDLING 70=1 9=$HANDSEED 5=100 ");
    return groups;
}

}  // namespace

TEST_F(PlainEntities, TheRelease12BenchDrawingsReadTheSameEitherWay) {
    for (const bool isMixed : {false, true}) {
        const std::string path =
            writeFile("bench.dxf", timing::drawingOfEntities(kEntities, isMixed, kBlocks));
        // The first entity on each of the 50 layers goes the record road. A fifth of the mixed
        // drawing is lines and another circles, and each block has a circle.
        constexpr int kLayers = 50;
        const int64_t expected =
            isMixed ? 2 * kEntities / 5 - 2 * kLayers / 5 + kBlocks : kEntities - kLayers;
        EXPECT_EQ(expectTheSameBothWays(path), expected) << isMixed;
    }
}

TEST_F(PlainEntities, Release12FieldsReadTheSameEitherWay) {
    const struct {
        const char* groups;
        int64_t plainEntities;
    } cases[] = {
        // Every field of each class.
        {"0=LINE 8=WALL 6=DASHED 62=3 48=2.5 60=1 67=1 39=2 10=1 20=2 30=3 11=4 21=5 31=6 "
         "210=0 220=0.6 230=0.8",
         1},
        {"0=POINT 8=WALL 6=BYBLOCK 62=5 48=0.5 60=0 39=1 10=1 20=2 30=3 50=390 "
         "210=0 220=0 230=1",
         1},
        {"0=CIRCLE 67=0 8=WALL 6=BYLAYER 62=0 39=1.5 10=1 20=2 30=5 40=3 210=1 220=0 230=0", 1},
        {"0=ARC 8=0 67=1 60=1 48=-2 10=1 20=2 40=3 50=370 51=-20 39=4", 1},
        {"0=SOLID 8=WALL 39=2 10=0 20=0 11=1 21=0 12=0 22=1 13=1 23=1 38=3 62=7", 1},
        {"0=TRACE 8=0 10=0 20=0 30=2 11=1 21=0 12=0 22=1 13=1 23=1 33=9 210=0 220=0 230=1", 1},
        {"0=LINE 100=KxDbLine 8=0 11=4 21=5 10=1 20=2", 1},
        // The elevation stands for a z that is left out, also for both points of a line that
        // gives only one; beside an explicit z it is said to be ignored.
        {"0=LINE 8=0 38=7 10=1 20=2 11=4 21=5", 1},
        {"0=LINE 8=0 38=7 10=1 20=2 30=3 11=4 21=5", 1},
        {"0=LINE 8=0 10=1 20=2 30=3 11=4 21=5", 1},
        {"0=LINE 8=0 10=1 20=2 30=3 11=4 21=5 210=0 220=0 230=1", 1},
        {"0=LINE 8=0 38=7 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        {"0=POINT 8=0 38=4 10=1 20=2", 1},
        {"0=POINT 8=0 38=4 10=1 20=2 30=3", 0},
        {"0=CIRCLE 8=0 38=4 10=1 20=2 40=3", 1},
        {"0=CIRCLE 8=0 38=4 10=1 20=2 30=1 40=3", 0},
        {"0=CIRCLE 8=0 38=4 10=1 20=2 40=3 210=0 220=0 230=1", 0},
        {"0=SOLID 8=0 10=0 20=0 11=1 21=0 31=5 12=0 22=1 13=1 23=1", 1},
        // Every coordinate in its own place, in any order; a point beyond the class's, or a
        // coordinate given twice, is the record road's.
        {"0=SOLID 8=0 23=8 13=7 22=6 12=5 21=4 11=3 20=2 10=1 32=9", 1},
        {"0=TRACE 8=0 10=1 20=2 11=3 21=4 12=5 22=6 13=7 23=8 33=9 30=9 31=9 32=9", 1},
        {"0=LINE 8=0 31=6 21=5 11=4 30=3 20=2 10=1 230=0.8 220=0.6 210=0", 1},
        {"0=SOLID 8=0 10=1 20=2 11=3 21=4 12=5 22=6 13=7 23=8 32=9 32=9", 0},
        {"0=SOLID 8=0 10=1 20=2 11=3 21=4 12=5 22=6 13=7 23=8 14=1 24=1", 0},
        {"0=LINE 8=0 10=1 20=2 11=4 21=5 12=6 22=7", 0},
        {"0=LINE 8=0 10=1 20=2 11=4 21=5 31=6 31=6", 0},
        {"0=LINE 8=0 10=1 20=2 21=5 11=4 21=5", 0},
        {"0=POINT 8=0 10=1 20=2 11=3 21=4", 0},
        {"0=CIRCLE 8=0 10=1 20=2 40=3 31=1", 0},
        {"0=CIRCLE 8=0 10=1 20=2 40=3 230=1 210=0 220=0", 1},
        {"0=LINE 8=0 10=1 20=2 11=4 21=5 220=0 220=0 230=1 210=0", 0},
        // A LINE's coordinates in their written order, broken off anywhere, with a coordinate
        // given again before, within or after them; a point beyond a POINT's after its own.
        {"0=LINE 10=1 20=2 30=3 11=4 21=5 31=6 8=0 62=2", 1},
        {"0=LINE 8=0 10=1 20=2 11=4 21=5 30=3 31=6", 1},
        {"0=LINE 8=0 10=1 20=2 30=3 11=4 21=5 62=1 31=6", 1},
        {"0=LINE 8=0 10=1 20=2 30=3 11=4 21=5 31=6 10=1", 0},
        {"0=LINE 8=0 10=1 20=2 30=3 11=4 21=5 31=6 21=5", 0},
        {"0=LINE 8=0 10=1 20=2 30=3 10=1 20=2 30=3 11=4 21=5", 0},
        {"0=LINE 8=0 30=3 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        {"0=LINE 8=0 21=5 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        {"0=POINT 8=0 10=1 20=2 30=3 11=4 21=5 31=6", 0},
        // Mended and said by the record road: a radius below zero, a normal of another length.
        {"0=CIRCLE 8=0 10=1 20=2 40=-3", 0},
        {"0=ARC 8=0 10=1 20=2 40=-3 50=0 51=90", 0},
        {"0=LINE 8=0 10=1 20=2 11=4 21=5 210=0 220=0 230=2", 0},
        {"0=LINE 8=0 10=1 20=2 11=4 21=5 210=0 220=0 230=0", 0},
        // A linetype that the drawing lacks is by layer.
        {"0=LINE 8=0 6=NOSUCH 10=1 20=2 11=4 21=5", 1},
        // Groups twice, of another kind or missing, values out of range, extended data.
        {"0=LINE 8=0 62=1 62=2 10=1 20=2 11=4 21=5", 0},
        {"0=LINE 8=0 8=WALL 10=1 20=2 11=4 21=5", 0},
        {"0=LINE 8=0 10=1 20=2 10=1 11=4 21=5", 0},
        {"0=LINE 8=0 10=1 20=2 11=4 21=5 40=1", 0},
        {"0=CIRCLE 8=0 10=1 20=2 40=3 50=1", 0},
        {"0=LINE 8=0 10=1 20=2 11=4 21=5 211=1", 0},
        {"0=LINE 8=0 10=1 20=2 11=4 21=5 210=0 220=1", 0},
        {"0=LINE 8=0 10=1 11=4 21=5", 0},
        {"0=LINE 10=1 20=2 11=4 21=5", 0},
        {"0=ARC 8=0 10=1 20=2 40=3 50=1", 0},
        {"0=SOLID 8=0 10=0 20=0 11=1 21=0 12=0 22=1", 0},
        {"0=LINE 8=0 62=257 10=1 20=2 11=4 21=5", 0},
        {"0=LINE 8=0 62=-1 10=1 20=2 11=4 21=5", 0},
        {"0=LINE 8=0 6=BAD|NAME 10=1 20=2 11=4 21=5", 0},
        {"0=LINE 8=0 10=1 20=2 11=4 21=5 1001=MINE 1000=note", 0},
        {"0=LINE 8=0 10=1 20=2 102={MINE 1=x 102=} 11=4 21=5", 0},
        {"0=LINE 8=0 10=1 20=two 11=4 21=5", 0},
        // A layer refused before a group that cannot be read, which is said where the layer is.
        {"0=LINE 8= WALL=1 10=1 20=2 11=4 21=5", 0},
        // A handle in a file that keeps none is said to be ignored.
        {"0=LINE 5=30 8=0 10=1 20=2 11=4 21=5", 0},
        // A layer met for the first time is the record road's, which makes it.
        {"0=LINE 8=NEW 10=1 20=2 11=4 21=5 0=LINE 8=NEW 10=1 20=2 11=4 21=5", 1},
        {"0=LINE 8= 10=1 20=2 11=4 21=5 0=LINE 8= 10=1 20=2 11=4 21=5", 0},
        // A layer is found by its name as the file gives it, wherever its group stands and
        // however long the name is.
        {"0=LINE 8=wall 10=1 20=2 11=4 21=5 0=LINE 10=1 20=2 11=4 21=5 8=wall", 1},
        {"0=LINE 8=A_LAYER_WHOSE_NAME_IS_LONG 10=1 20=2 11=4 21=5 "
         "0=LINE 10=1 20=2 11=4 21=5 8=A_LAYER_WHOSE_NAME_IS_LONG "
         "0=LINE 8=A_LAYER_WHOSE_NAME_IS_LON 10=1 20=2 11=4 21=5",
         1},
        // A name as long as a met one that differs from it in its last or its first byte only.
        {"0=LINE 8=WALK 10=1 20=2 11=4 21=5 0=LINE 8=MALL 10=1 20=2 11=4 21=5", 0},
        // Within a sequence, the record road knows what becomes of it.
        {"0=POLYLINE 8=0 66=1 0=VERTEX 8=0 10=0 20=0 0=LINE 8=0 10=1 20=2 11=3 21=4", 0},
        {"0=POLYLINE 8=0 66=1 0=VERTEX 8=0 10=0 20=0 0=VERTEX 8=0 10=1 20=1 0=SEQEND 8=0 "
         "0=LINE 8=0 10=1 20=2 11=3 21=4",
         1},
    };
    for (const auto& [groups, plainEntities] : cases) {
        const std::string entities = kLayersMet + std::string(groups) + " ";
        const std::string path = writeFile("case.dxf", dxfText(release12Groups(entities)));
        EXPECT_EQ(expectTheSameBothWays(path), plainEntities) << groups;
    }
}

TEST(LegacyLayerNames, AreTheSameExactlyWhereTheirBytesAre) {
    const KxDbDxfLegacyEntityReader::SameName same;
    const KxDbDxfLegacyEntityReader::NameHash hash;
    const std::string_view names[] = {
        "",
        "0",
        "WALL",
        "WALK",
        "MALL",
        "wall",
        "WALLS",
        "WAL",
        std::string_view("WA\0L", 4),
        "A_LAYER_WHOSE_NAME_IS_LONG",
        "A_LAYER_WHOSE_NAME_IS_LONE",
        "B_LAYER_WHOSE_NAME_IS_LONG",
    };
    for (const std::string_view first : names) {
        for (const std::string_view second : names) {
            EXPECT_EQ(same(first, second), first == second) << first << " / " << second;
        }
        // A name whose bytes lie elsewhere, such as in a kept string, hashes alike.
        const std::string kept(first);
        EXPECT_EQ(hash(kept), hash(first)) << first;
        EXPECT_TRUE(same(kept, first)) << first;
    }
}

TEST_F(PlainEntities, Release12HandlesReadTheSameEitherWay) {
    const struct {
        const char* groups;
        int64_t plainEntities;
    } cases[] = {
        {"0=LINE 5=30 8=0 10=1 20=2 11=4 21=5 0=CIRCLE 8=0 5=2F 10=1 20=2 40=3", 2},
        {"0=LINE 5=0 8=0 10=1 20=2 11=4 21=5", 1},
        {"0=LINE 8=0 10=1 20=2 11=4 21=5", 0},
        {"0=LINE 5=30 8=0 10=1 20=2 11=4 21=5 0=LINE 5=30 8=0 10=1 20=2 11=4 21=5", 1},
        {"0=LINE 5=ZZ 8=0 10=1 20=2 11=4 21=5", 0},
        {"0=LINE 5=30 5=31 8=0 10=1 20=2 11=4 21=5", 0},
    };
    for (const auto& [groups, plainEntities] : cases) {
        const std::string entities = "0=LINE 5=10 8=0 10=0 20=0 11=1 21=1 " + std::string(groups);
        const std::string path =
            writeFile("handles.dxf", dxfText(release12GroupsWithHandles(entities)));
        EXPECT_EQ(expectTheSameBothWays(path), plainEntities) << groups;
    }
}

// A file of entities alone, which a drawing takes in, translates the handles that its entities
// keep: those go the record road.
TEST_F(PlainEntities, Release12EntitiesAloneReadTheSameEitherWay) {
    const std::string entities =
        "0=SECTION 2=ENTITIES " + std::string(kLayersMet) +
        "0=LINE 8=0 10=1 20=2 11=4 21=5 0=LINE 5=3A 8=0 10=1 20=2 11=4 21=5 "
        "0=CIRCLE 8=WALL 67=1 10=1 20=2 40=3 0=ENDSEC 0=EOF";
    EXPECT_EQ(expectTheSameBothWays(writeFile("alone.dxf", dxfText(entities))), 2);
}

TEST_F(PlainEntities, ACutRelease12FileReadsTheSameEitherWay) {
    const std::string entities = std::string(kLayersMet) +
                                 "0=LINE 8=WALL 10=1 20=2 30=3 11=4 21=5 31=6 "
                                 "0=ARC 8=0 10=1 20=2 40=3 50=10 51=20 "
                                 "0=SOLID 8=0 10=0 20=0 11=1 21=0 12=0 22=1 13=1 23=1 ";
    const std::string whole = dxfText(release12Groups(entities));
    const size_t first = whole.find("ENTITIES");
    const size_t last = whole.find("ENDSEC", first);
    ASSERT_NE(last, std::string::npos);
    for (size_t length = first; length < last; ++length) {
        expectTheSameBothWays(writeFile("cut.dxf", whole.substr(0, length)));
        if (HasFailure()) {
            ADD_FAILURE() << "cut after " << length << " bytes";
            return;
        }
    }
}

TEST_F(PlainEntities, ShuffledRelease12GroupsReadTheSameEitherWay) {
    const std::string text =
        "0=LINE 8=WALL 6=DASHED 62=3 39=2 10=1 20=2 30=3 11=4 21=5 31=6 210=0 220=0.6 230=0.8 "
        "0=CIRCLE 67=1 8=0 48=2.5 10=1 20=2 38=4 40=3 "
        "0=ARC 8=0 60=1 39=1.5 10=1 20=2 30=1 40=3 50=10 51=200 "
        "0=POINT 8=0 10=9 20=9 50=45 "
        "0=SOLID 8=WALL 10=0 20=0 11=1 21=0 12=0 22=1 13=1 23=1 "
        "0=LINE 8=0 38=2 10=-1 20=-2 11=0 21=0 ";
    std::istringstream words(text);
    std::vector<std::string> original;
    for (std::string word; words >> word;) original.push_back(word);
    constexpr const char* kRelease12Strangers[] = {
        "1001=MINE", "5=34", "8=WALL", "8=NEW",  "62=999",   "40=-1",    "10=7", "20=8",
        "30=9",      "38=2", "210=0",  "0=LINE", "51=1e999", "6=NOSUCH", "66=1", "100=KxDbArc"};
    std::mt19937 random(20261231);
    constexpr int kFiles = 300;
    for (int file = 0; file < kFiles; ++file) {
        const std::string entities =
            kLayersMet + shuffledGroups(original, kRelease12Strangers, random);
        expectTheSameBothWays(writeFile("shuffled.dxf", dxfText(release12Groups(entities))));
        if (HasFailure()) {
            ADD_FAILURE() << entities;
            return;
        }
    }
}

namespace {

/// The class and handle of every object that joins the drawing, in the order that it joins.
struct AppendWatcher : KxDbDatabaseReactor {
    void objectAppended(const KxDbDatabase*, const KxDbObject* object) override {
        KxDbHandle handle;
        object->getKxDbHandle(handle);
        heard.push_back(std::string(object->isA()->name()) + " " + handle.text());
    }

    std::vector<std::string> heard;
};

/// A line that starts at x = its handle, so that each line has extents of its own.
std::string plainLine(const char* handle, const char* more = "") {
    return "0=LINE 5=" + std::string(handle) + " 100=KxDbEntity " + more +
           " 8=WALL 100=KxDbLine 10=" + handle + " 20=2 30=3 11=4 21=5 31=6 ";
}

std::string plainCircle(const char* handle) {
    return dxfEntity("CIRCLE", handle, "0", "Circle", "10=1 20=2 30=0 40=3");
}

std::string plainText(const char* handle, const char* more = "") {
    return "0=TEXT 5=" + std::string(handle) + " 100=KxDbEntity " + more +
           " 8=WALL 100=KxDbText 10=" + handle + " 20=1 30=0 40=2 1=T" + handle + " 100=KxDbText ";
}

std::string plainInsert(const char* handle, const char* more = "") {
    return "0=INSERT 5=" + std::string(handle) + " 100=KxDbEntity " + more +
           " 8=0 100=KxDbBlockReference 2=B1 10=" + handle + " 20=2 30=0 ";
}

std::string plainLightweightPolyline(const char* handle) {
    return dxfEntity("LWPOLYLINE", handle, "WALL", "Polyline",
                     "90=3 70=0 10=1 20=1 10=" + std::string(handle) + " 20=3 42=0.5 10=7 20=1");
}

std::string insertWithAttribute(const char* handle, const char* attribute, const char* end) {
    return "0=INSERT 5=" + std::string(handle) +
           " 100=KxDbEntity 8=0 100=KxDbBlockReference 66=1 2=B1 10=1 20=2 30=3 0=ATTRIB 5=" +
           attribute +
           " 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=3 40=1 1=V 100=KxDbAttribute 2=TAG "
           "70=0 0=SEQEND 5=" +
           end + " 100=KxDbEntity 8=0 ";
}

/// An entity of each class that the reader takes straight from its groups but the polylines with
/// vertices and the hatches, at handles that count on from the one given.
std::string everyPlainClass(const char* firstHandle) {
    int handle = std::stoi(firstHandle, nullptr, 16);
    const auto next = [&handle] {
        char text[16];
        std::snprintf(text, sizeof text, "%X", handle++);
        return std::string(text);
    };
    std::string entities = plainLine(next().c_str());
    entities += plainCircle(next().c_str());
    entities +=
        dxfEntity("ARC", next(), "0", "Circle", "10=1 20=2 30=0 40=3 100=KxDbArc 50=10 51=80");
    entities += dxfEntity("POINT", next(), "0", "Point", "10=9 20=9 30=9");
    entities += plainText(next().c_str());
    entities += plainInsert(next().c_str());
    entities += plainLightweightPolyline(next().c_str());
    entities += dxfEntity("TRACE", next(), "0", "Trace",
                          "10=0 20=0 30=0 11=1 21=0 31=0 12=0 22=1 32=0 13=1 23=1 33=0");
    entities += dxfEntity("SOLID", next(), "WALL", "Trace",
                          "10=0 20=0 30=0 11=2 21=0 31=0 12=0 22=2 32=0 13=2 23=2 33=0");
    entities += plainLine(next().c_str());
    return entities;
}

std::string polyline(const char* handle, const char* vertex, const char* end) {
    std::string groups = dxfEntity("POLYLINE", handle, "0", "2dPolyline", "66=1 10=0 20=0 30=0") +
                         "0=VERTEX 5=" + vertex +
                         " 100=KxDbEntity 8=0 100=KxDbVertex 100=KxDb2dVertex 10=1 20=1 30=0 ";
    if (end) groups += "0=SEQEND 5=" + std::string(end) + " 100=KxDbEntity 8=0 ";
    return groups;
}

/// Reads the file both ways, and expects every object to be heard of as it joins, alike.
void expectTheSameHeardBothWays(const std::string& path) {
    std::vector<std::string> heardBothWays[2];
    for (const bool isPlainTaken : {false, true}) {
        kxdbDxfPlainRoad().isTaken = isPlainTaken;
        AppendWatcher watcher;
        KxDbDatabase drawing(false);
        drawing.addReactor(&watcher);
        drawing.dxfIn(path.c_str());
        drawing.removeReactor(&watcher);
        heardBothWays[isPlainTaken] = watcher.heard;
    }
    EXPECT_EQ(heardBothWays[true], heardBothWays[false]);
    EXPECT_FALSE(heardBothWays[true].empty());
}

}  // namespace

// Plain entities that follow one another into a space share their way into it. Runs of them
// broken by entities of other kinds, by the other space, by sequences ended and left open, by a
// layer that the drawing lacks, and by handles out of order or twice read the same either way,
// and every object is heard of as it joins.
TEST_F(PlainEntities, BrokenRunsReadTheSameEitherWay) {
    const std::string runs[] = {
        plainLine("30") + plainLine("31") + plainCircle("32") + plainCircle("33") +
            plainLine("34") + dxfEntity("POINT", "35", "0", "Point", "10=9 20=9 30=9") +
            plainLine("36") + plainLine("37"),
        plainLine("30") + plainLine("31", "67=1") + plainLine("32", "67=1") + plainLine("33") +
            plainLine("34", "67=1"),
        plainLine("40") + plainLine("31") + plainLine("41") + plainLine("35") + plainLine("50"),
        plainLine("30") + plainLine("31") + plainLine("31") + plainLine("32"),
        plainLine("30") + plainLine("30") + plainLine("31"),
        plainLine("30") + polyline("31", "32", "33") + plainLine("34") + plainLine("35"),
        plainLine("30") + polyline("31", "32", nullptr) + plainLine("34") + plainLine("35"),
        plainLine("30") +
            "0=LINE 5=31 100=KxDbEntity 8=NEW 100=KxDbLine 10=1 20=2 30=3 11=4 "
            "21=5 31=6 " +
            plainLine("32"),
        plainLine("30") + plainLine("31") + plainLine("25") + plainLine("32"),
    };
    for (const std::string& entities : runs) {
        const std::string path = writeFile("runs.dxf", dxfText(release14Groups(entities)));
        EXPECT_GT(expectTheSameBothWays(path), 0) << entities;
        expectTheSameHeardBothWays(path);
        if (HasFailure()) {
            ADD_FAILURE() << entities;
            return;
        }
    }
}

// Sequences of 2D polylines whose members take both roads read the same either way, from text
// and from the binary file written of them, and every object is heard of as it joins: widths
// that vertices of both roads leave out, the widths forgotten at a sequence's end, a sequence
// left open by the next polyline, a vertex after its sequence's end, a sequence in paper space
// whose members do not say so, and one in a block.
TEST_F(PlainEntities, PolylineSequencesOfBothRoadsReadTheSameEitherWay) {
    const std::string first = "10=1 20=2 30=0";
    const std::string second = "10=3 20=4 30=0 42=0.5";
    const std::string withWidths = polylineGroups("30", "66=1 10=0 20=0 30=0 40=1 41=2");
    const std::string plainPolyline = polylineGroups("40", "66=1") + vertexGroups("41", first) +
                                      vertexGroups("42", second) + sequenceEndGroups("43");
    const std::string inPaperSpace =
        "0=POLYLINE 5=30 100=KxDbEntity 8=WALL 67=1 100=KxDb2dPolyline 66=1 40=0.5 ";
    const std::string sequences[] = {
        withWidths + vertexGroups("31", first + " 1001=OZRA 1000=note") +
            vertexGroups("32", second) + vertexGroups("33", "10=5 20=6 30=0 40=0.25") +
            vertexGroups("34", "10=7 20=8 30=0 41=0 1001=OZRA") + sequenceEndGroups("35") +
            plainPolyline,
        withWidths + vertexGroups("31", first) + plainPolyline,
        withWidths + vertexGroups("31", first) + sequenceEndGroups("32") +
            vertexGroups("33", second) + plainLine("34"),
        inPaperSpace + vertexGroups("31", first) + vertexGroups("32", second) +
            sequenceEndGroups("33") + plainLine("34"),
        inPaperSpace + vertexGroups("31", first + " 1001=OZRA") + sequenceEndGroups("33"),
    };
    std::vector<std::string> drawings;
    for (const std::string& entities : sequences) drawings.push_back(release14Groups(entities));
    std::string inBlock = release14Groups(plainLine("50"));
    const std::string blockLine = dxfEntity("LINE", "25", "0", "Line", "10=0 20=0 11=1 21=1");
    inBlock.replace(inBlock.find(blockLine), blockLine.size(), sequences[0]);
    drawings.push_back(inBlock);
    for (const std::string& drawing : drawings) {
        const std::string path = writeFile("sequences.dxf", dxfText(drawing));
        EXPECT_GT(expectTheSameBothWays(path), 0);
        expectTheSameHeardBothWays(path);
        // A drawing whose read failed is not written.
        if (db->dxfOut(pathOf("sequences_binary.dxf").c_str(), -1) == Ozra::eOk) {
            EXPECT_GT(expectTheSameBothWays(pathOf("sequences_binary.dxf")), 0);
            expectTheSameHeardBothWays(pathOf("sequences_binary.dxf"));
        }
        if (HasFailure()) {
            ADD_FAILURE() << drawing.substr(drawing.find("ENTITIES"));
            return;
        }
    }
}

TEST_F(PlainEntities, BrokenRelease12RunsReadTheSameEitherWay) {
    const char* runs[] = {
        "0=LINE 5=30 8=WALL 10=30 20=2 11=4 21=5 0=LINE 5=31 8=WALL 10=31 20=2 11=4 21=5 "
        "0=CIRCLE 5=32 8=0 10=1 20=2 40=3 0=CIRCLE 5=33 8=0 10=1 20=2 40=4 "
        "0=TEXT 5=34 8=0 10=0 20=0 40=1 1=note 0=LINE 5=35 8=WALL 10=35 20=2 11=4 21=5",
        "0=LINE 5=30 8=WALL 10=30 20=2 11=4 21=5 0=LINE 5=31 67=1 8=WALL 10=31 20=2 11=4 21=5 "
        "0=LINE 5=32 8=WALL 67=1 10=32 20=2 11=4 21=5 0=LINE 5=33 8=WALL 10=33 20=2 11=4 21=5",
        "0=LINE 5=40 8=WALL 10=40 20=2 11=4 21=5 0=LINE 5=31 8=WALL 10=31 20=2 11=4 21=5 "
        "0=LINE 5=31 8=WALL 10=3 20=2 11=4 21=5 0=LINE 5=41 8=WALL 10=41 20=2 11=4 21=5",
        "0=LINE 5=30 8=WALL 10=30 20=2 11=4 21=5 0=POLYLINE 5=31 8=0 66=1 "
        "0=VERTEX 5=32 8=0 10=1 20=1 0=SEQEND 5=33 8=0 0=LINE 5=34 8=WALL 10=34 20=2 11=4 21=5 "
        "0=LINE 5=35 8=WALL 10=35 20=2 11=4 21=5",
        "0=LINE 5=30 8=WALL 10=30 20=2 11=4 21=5 0=LINE 5=31 8=NEW 10=31 20=2 11=4 21=5 "
        "0=LINE 5=32 8=WALL 10=32 20=2 11=4 21=5 0=LINE 5=33 8=NEW 10=33 20=2 11=4 21=5",
    };
    for (const char* run : runs) {
        // The first entity on each layer goes the record road.
        const std::string entities =
            "0=LINE 5=10 8=0 10=0 20=0 11=1 21=1 "
            "0=LINE 5=11 8=WALL 10=0 20=0 11=1 21=1 " +
            std::string(run) + " ";
        const std::string path =
            writeFile("runs.dxf", dxfText(release12GroupsWithHandles(entities)));
        EXPECT_GT(expectTheSameBothWays(path), 0) << run;
        expectTheSameHeardBothWays(path);
        if (HasFailure()) {
            ADD_FAILURE() << run;
            return;
        }
    }
}

namespace {

/// A release-12 drawing that keeps handles, with these blocks and entities.
std::string release12BlocksWithHandles(const std::string& blocks, const std::string& entities) {
    return "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 9=$HANDLING 70=1 9=$HANDSEED 5=100 "
           "0=ENDSEC 0=SECTION 2=TABLES 0=TABLE 2=LAYER 0=LAYER 5=8 2=WALL 70=0 62=3 6=CONTINUOUS "
           "0=ENDTAB 0=ENDSEC 0=SECTION 2=BLOCKS " +
           blocks + " 0=ENDSEC 0=SECTION 2=ENTITIES " + entities + " 0=ENDSEC 0=EOF";
}

}  // namespace

// Plain entities within blocks, in and around blocks that are misplaced, nested or skipped, and
// with handles out of order, taken already or missing, read the same either way, and every object
// is heard of as it joins.
TEST_F(PlainEntities, Release12BlocksAndHandlesReadTheSameEitherWay) {
    const std::string layersMet =
        "0=LINE 5=10 8=0 10=0 20=0 11=1 21=1 "
        "0=LINE 5=11 8=WALL 10=0 20=0 11=1 21=1 ";
    const struct {
        const char* blocks;
        const char* entities;
        int64_t plainEntities;
    } cases[] = {
        {"0=BLOCK 5=20 8=0 2=B1 70=0 10=0 20=0 0=LINE 8=0 10=0 20=0 11=1 21=1 "
         "0=LINE 5=21 8=0 10=0 20=0 11=2 21=2 0=CIRCLE 8=0 10=0 20=0 40=1 0=ENDBLK 5=22 8=0",
         "0=INSERT 5=30 8=0 2=B1 10=5 20=5 0=LINE 5=31 8=0 10=1 20=2 11=4 21=5", 4},
        {"0=LINE 8=0 10=0 20=0 11=1 21=1 0=BLOCK 8=0 2=B1 70=0 10=0 20=0 "
         "0=LINE 8=0 10=0 20=0 11=1 21=1 0=ENDBLK 8=0 0=LINE 8=0 10=0 20=0 11=1 21=1",
         "0=LINE 5=31 8=0 10=1 20=2 11=4 21=5", 0},
        {"0=BLOCK 8=0 2=B1 70=0 10=0 20=0 0=LINE 8=0 10=0 20=0 11=1 21=1 "
         "0=BLOCK 8=0 2=B2 70=0 10=0 20=0 0=LINE 8=0 10=0 20=0 11=1 21=1 0=ENDBLK 8=0",
         "0=LINE 5=31 8=0 10=1 20=2 11=4 21=5", 1},
        {"0=BLOCK 8=0 2=B1 70=0 10=0 20=0 0=LINE 5=31 8=0 10=0 20=0 11=1 21=1 0=ENDBLK 8=0",
         "0=LINE 5=31 8=0 10=1 20=2 11=4 21=5 0=LINE 5=8 8=0 10=1 20=2 11=4 21=5", 1},
        {"0=BLOCK 8=0 2=*PAPER_SPACE 70=0 10=0 20=0 0=LINE 8=0 10=0 20=0 11=1 21=1 0=ENDBLK 8=0",
         "0=LINE 5=31 8=0 67=1 10=1 20=2 11=4 21=5 0=LINE 5=32 8=0 10=1 20=2 11=4 21=5 "
         "0=LINE 5=33 8=0 67=1 10=1 20=2 11=4 21=5",
         0},
        {"",
         "0=LINE 5=FFFFFFFFFFFFFFFF 8=0 10=1 20=2 11=4 21=5 0=LINE 5=40 8=0 10=1 20=2 11=4 21=5",
         2},
        {"",
         "0=LINE 5=90 8=0 10=1 20=2 11=4 21=5 0=LINE 5=40 8=0 10=1 20=2 11=4 21=5 "
         "0=LINE 5=200 8=0 10=1 20=2 11=4 21=5 0=LINE 8=0 10=1 20=2 11=4 21=5",
         3},
        {"",
         "0=POLYLINE 5=50 8=0 66=1 0=VERTEX 5=51 8=0 10=0 20=0 "
         "0=LINE 5=52 8=0 10=1 20=2 11=4 21=5 0=SEQEND 5=53 8=0 "
         "0=LINE 5=54 8=0 10=1 20=2 11=4 21=5",
         0},
    };
    for (const auto& [blocks, entities, plainEntities] : cases) {
        const std::string path = writeFile(
            "blocks.dxf", dxfText(release12BlocksWithHandles(blocks, layersMet + entities)));
        EXPECT_EQ(expectTheSameBothWays(path), plainEntities);
        std::vector<std::string> heardBothWays[2];
        for (const bool isPlainTaken : {false, true}) {
            kxdbDxfPlainRoad().isTaken = isPlainTaken;
            AppendWatcher watcher;
            db = std::make_unique<KxDbDatabase>(false);
            db->addReactor(&watcher);
            db->dxfIn(path.c_str());
            db->removeReactor(&watcher);
            heardBothWays[isPlainTaken] = watcher.heard;
        }
        EXPECT_EQ(heardBothWays[true], heardBothWays[false]);
        if (HasFailure()) {
            ADD_FAILURE() << blocks << " | " << entities;
            return;
        }
    }
}

namespace {

/// The file with a few bytes of its entities section changed, doubled, taken out or put in: in a
/// text file those that numbers and lines are made of, in a binary file any.
std::string mutatedBytes(std::string file, std::mt19937& random) {
    const size_t first = file.find("ENTITIES");
    const size_t last = file.find("ENDSEC", first);
    const bool isBinary = file.starts_with(kBinaryDxfSentinel);
    constexpr int kChangesPerFile = 3;
    constexpr const char kBytes[] = "0123456789 -+.eE\n\r\tx\0";
    for (int change = 0; change < kChangesPerFile; ++change) {
        const size_t at = std::uniform_int_distribution<size_t>(first, last - 1)(random);
        const size_t anyByte = std::uniform_int_distribution<size_t>(0, UINT8_MAX)(random);
        const char byte =
            isBinary ? static_cast<char>(anyByte)
                     : kBytes[std::uniform_int_distribution<size_t>(0, sizeof kBytes - 1)(random)];
        changeByteAt(file, at, byte, random);
    }
    return file;
}

void PlainEntities::expectChangedCopiesTheSameBothWays(const std::string& file,
                                                       std::mt19937& random) {
    constexpr int kCopies = 200;
    expectChangedCopiesAlike(file, random, kCopies,
                             [this](const std::string& path) { expectTheSameBothWays(path); });
}

void PlainEntities::expectChangedCopiesAlike(
    const std::string& file, std::mt19937& random, int copies,
    const std::function<void(const std::string&)>& expectAlike) {
    for (int made = 0; made < copies; ++made) {
        const std::string changed = mutatedBytes(file, random);
        expectAlike(writeFile("mutated.dxf", changed));
        if (HasFailure()) {
            ADD_FAILURE() << changed.substr(changed.find("ENTITIES"));
            return;
        }
    }
}

}  // namespace

// Text files of either release and binary files whose entities (inserts, polylines and texts among
// them) have bytes changed, doubled, taken out or put in read the same either way.
TEST_F(PlainEntities, FilesWithBytesChangedReadTheSameEitherWay) {
    const std::string release12 = std::string(kLayersMet) +
                                  "0=LINE 8=WALL 6=DASHED 62=3 39=2 10=1 20=2 30=3 11=4 21=5 31=6 "
                                  "0=CIRCLE 67=1 8=0 48=2.5 10=1 20=2 38=4 40=3 "
                                  "0=ARC 8=0 60=1 39=1.5 10=1 20=2 30=1 40=3 50=10 51=200 "
                                  "0=POINT 8=0 10=9 20=9 50=45 "
                                  "0=SOLID 8=WALL 10=0 20=0 11=1 21=0 12=0 22=1 13=1 23=1 ";
    std::string release14 =
        "0=TEXT 5=2F 100=KxDbEntity 8=WALL 100=KxDbText 10=1 20=2 30=0 40=2.5 1=Hello 50=30 "
        "100=KxDbText 73=2 "
        "0=LWPOLYLINE 5=2E 100=KxDbEntity 8=0 100=KxDbPolyline 90=3 70=1 43=0.5 38=2 "
        "10=1 20=2 40=0.1 41=0.2 42=0.5 10=3 20=4 10=5 20=1 42=-1 210=0 220=0 230=1 "
        "0=INSERT 5=2D 100=KxDbEntity 8=WALL 100=KxDbBlockReference 2=B1 10=1 20=2 30=3 41=2 "
        "42=-1 43=0.5 50=30 ";
    for (const std::string& group : plainEntityGroups()) release14 += group + " ";
    ASSERT_EQ(readDxf(dxfText(release14Groups(release14))), Ozra::eOk) << messages;
    ASSERT_EQ(db->dxfOut(pathOf("binary.dxf").c_str(), -1), Ozra::eOk);
    const std::string files[] = {dxfText(release12Groups(release12)),
                                 dxfText(release14Groups(release14)), bytesOf("binary.dxf")};
    std::mt19937 random(20261231);
    for (const std::string& file : files) {
        expectChangedCopiesTheSameBothWays(file, random);
        if (HasFailure()) return;
    }
}

// Hatches of every kind of loop, edge and pattern, with bytes flipped, doubled, dropped or put in,
// read the same either way, from text and from binary.
TEST_F(PlainEntities, FilesOfHatchesWithBytesChangedReadTheSameEitherWay) {
    const std::string hatches =
        dxfEntity("HATCH", "2F", "WALL", "Hatch",
                  "10=0 20=0 30=1 210=0 220=0 230=1 2=SOLID 70=1 71=1 91=2 "
                  "92=3 72=1 73=1 93=3 10=0 20=0 42=0.5 10=4 20=0 42=0 10=4 20=4 42=0 97=1 330=2E "
                  "92=1 93=3 72=2 10=2 20=2 40=1 50=0 51=180 73=1 "
                  "72=3 10=2 20=2 11=1 21=0 40=0.5 50=180 51=360 73=0 "
                  "72=4 94=1 73=1 74=0 95=4 96=2 40=0 40=0 40=1 40=1 10=1 20=2 42=1 10=3 20=2 42=2 "
                  "97=0 75=1 76=1 98=2 10=1 20=1 10=2 20=2") +
        dxfEntity("LINE", "2E", "0", "Line", "10=0 20=0 30=0 11=4 21=0 31=0") +
        dxfEntity("HATCH", "2D", "0", "Hatch",
                  "10=0 20=0 30=0 210=0 220=0 230=1 2=_USER 70=0 71=0 91=1 "
                  "92=7 72=0 73=1 93=4 10=0 20=0 10=4 20=0 10=4 20=4 10=0 20=4 97=0 "
                  "75=0 76=0 52=0 41=1 77=1 78=1 53=45 43=0 44=0 45=-1 46=1 79=2 49=1 49=-0.5 "
                  "47=0.5 98=0");
    ASSERT_EQ(readDxf(dxfText(release14Groups(hatches))), Ozra::eOk) << messages;
    ASSERT_EQ(db->dxfOut(pathOf("binary.dxf").c_str(), -1), Ozra::eOk);
    const std::string files[] = {dxfText(release14Groups(hatches)), bytesOf("binary.dxf")};
    std::mt19937 random(20261231);
    // Both hatches and the line; the binary file gives the block's line a z, and so one more.
    constexpr int64_t kPlainEntities = 3;
    for (const std::string& file : files) {
        EXPECT_GE(expectTheSameBothWays(writeFile("whole.dxf", file)), kPlainEntities);
        expectChangedCopiesTheSameBothWays(file, random);
        if (HasFailure()) return;
    }
}

// Texts whose values lie out of their ranges, or are of odd forms, read the same either way.
TEST_F(PlainEntities, OddTextValuesReadTheSameEitherWay) {
    constexpr size_t kShownLength = 20;
    const std::string longText(3000, 'w');
    const std::string values[] = {
        "72=99",
        "72=-1",
        "73=7",
        "73=-2",
        "71=255",
        "71=-1",
        "41=-1",
        "41=0",
        "40=0",
        "40=-2",
        "1=%%c%%d%%p%%%",
        "1=\\U+00E9\\M+18140",
        "7=title",
        "7=Title",
        "50=1e300",
        "50=-720",
        "51=90",
        "51=-89.9999",
        "41=1e308",
        "1=" + longText,
        "1=a^",
        "1=^J^Z^ ",
        "11=4 21=5 31=6",
        "72=3",
        "72=5",
        "210=0 220=0 230=0",
        "210=1e-20 220=0 230=0",
        "39=-1",
        "10=1e309",
        std::string("1=a\0b", 5),
        std::string("7=TI\0TLE", 9),
    };
    const std::string styles =
        dxfTable("STYLE", "4",
                 dxfRecord("STYLE", "40", "TextStyle", "2=STANDARD 70=0 40=0 41=1 3=txt") +
                     dxfRecord("STYLE", "41", "TextStyle", "2=TITLE 70=0 40=0 41=1 3=txt"));
    for (const std::string& value : values) {
        std::string given = "40=1 1=X 7=TITLE ";
        const std::string code = value.substr(0, value.find('=') + 1);
        const size_t same = given.find(code);
        if (same != std::string::npos && (same == 0 || given[same - 1] == ' ')) {
            given.erase(same, given.find(' ', same) + 1 - same);
        }
        const std::string groups = "0=TEXT 5=30 100=KxDbEntity 8=0 100=KxDbText 10=1 20=2 30=0 " +
                                   given + value + " 100=KxDbText";
        const std::string drawing = withStyles(drawingAfterALine(groups), styles);
        const std::string path = writeFile("case.dxf", dxfText(drawing));
        SCOPED_TRACE(value.substr(0, kShownLength));
        expectTheSameBothWays(path);
    }
}

namespace {

/// The place among the drawings of runs of the one whose classes alternate.
constexpr size_t kAlternatingClasses = 6;

/// Drawings of runs that start and stop at other classes, at the other space, at sequences, at
/// entities with reactors or an extension dictionary, and at handles out of order: release 14,
/// then release 12, then the bench's mixed drawing.
std::vector<std::string> runDrawings() {
    const std::string withDictionary =
        "0=LINE 5=33 102={OZRA_XDICTIONARY 360=50 102=} 100=KxDbEntity 8=0 100=KxDbLine "
        "10=1 20=2 30=3 11=4 21=5 31=6 ";
    const std::string withReactors =
        "0=LINE 5=35 102={OZRA_REACTORS 330=A 102=} 100=KxDbEntity 8=WALL 100=KxDbLine "
        "10=1 20=2 30=3 11=4 21=5 31=6 ";
    const std::string release14Runs[] = {
        plainLine("30") + plainLine("31") + plainCircle("32") + plainCircle("33") +
            plainLine("34") + dxfEntity("POINT", "35", "0", "Point", "10=9 20=9 30=9") +
            plainLine("36") + plainLine("37"),
        plainLine("30") + plainLine("31", "67=1") + plainLine("32", "67=1") + plainLine("33") +
            plainLine("34", "67=1") + plainLine("36"),
        plainLine("30") + polyline("31", "32", "33") + plainLine("34") + plainLine("35"),
        plainLine("30") + polyline("31", "32", nullptr) + plainLine("34") + plainLine("35"),
        plainLine("30") + plainLine("31") + plainLine("31") + plainLine("25") + plainLine("32"),
        plainLine("30") + plainLine("31") + plainLine("32") + withDictionary + plainLine("34") +
            withReactors + plainLine("36") + plainLine("37"),
        // Classes that alternate, and one new to the run in its middle; one of a class the run
        // has taken, with a dictionary of its own.
        plainLine("30") + plainText("31") + plainLine("32") + plainInsert("34") + plainText("35") +
            withDictionary + plainLightweightPolyline("36") + plainLine("37") + plainText("38") +
            plainInsert("39") + plainLine("3A") + plainLightweightPolyline("3B") +
            plainCircle("3C") + plainText("3D") + plainLine("3E"),
        // A handle repeated by an entity of another class.
        plainLine("30") + plainText("31") + plainLine("32") + plainText("32") + plainLine("34"),
        // More classes than a run keeps, over and over.
        everyPlainClass("30") + everyPlainClass("40") + plainLine("60"),
        // Sequences between them: a polyline, and an insert with attributes.
        plainLine("30") + plainText("31") + polyline("32", "33", "34") + plainText("35") +
            plainLine("36") + insertWithAttribute("37", "38", "39") + plainLine("3A") +
            plainText("3B") + plainInsert("3C") + plainLine("3D"),
        // Paper space between model space.
        plainLine("30") + plainText("31") + plainLine("32", "67=1") + plainText("33", "67=1") +
            plainLine("34") + plainInsert("35", "67=1") + plainText("36") + plainInsert("37") +
            plainLine("38", "67=1") + plainLine("39"),
    };
    std::vector<std::string> drawings;
    for (const std::string& entities : release14Runs) {
        std::string drawing = release14Groups(entities);
        const std::string objects = "0=SECTION 2=OBJECTS ";
        drawing.insert(drawing.find(objects) + objects.size(),
                       "0=DICTIONARY 5=50 102={OZRA_REACTORS 330=33 102=} 100=KxDbDictionary ");
        drawings.push_back(dxfText(drawing));
    }
    drawings.push_back(dxfText(release12GroupsWithHandles(
        std::string("0=LINE 5=10 8=0 10=0 20=0 11=1 21=1 0=LINE 5=11 8=WALL 10=0 20=0 11=1 21=1 ") +
        "0=LINE 5=30 8=WALL 10=30 20=2 11=4 21=5 0=LINE 5=31 67=1 8=WALL 10=31 20=2 11=4 21=5 "
        "0=CIRCLE 5=32 8=0 10=1 20=2 40=3 0=POLYLINE 5=33 8=0 66=1 0=VERTEX 5=34 8=0 10=1 20=1 "
        "0=SEQEND 5=35 8=0 0=LINE 5=36 8=WALL 10=36 20=2 11=4 21=5 "
        "0=LINE 5=37 8=WALL 10=37 20=2 11=4 21=5 0=CIRCLE 5=38 8=0 10=3 20=2 40=1 "
        "0=LINE 5=39 8=WALL 10=39 20=2 11=4 21=5 0=ARC 5=3A 8=0 10=1 20=2 40=3 50=10 51=80 "
        "0=POINT 5=3B 8=0 10=5 20=5 0=CIRCLE 5=3C 8=WALL 10=4 20=4 40=2 "
        "0=LINE 5=3D 8=WALL 10=3D 20=2 11=4 21=5")));
    constexpr int kMixedEntities = 600;
    drawings.push_back(timing::drawingOfEntities(kMixedEntities, true, kBlocks));

    return drawings;
}

}  // namespace

// Entities that follow one another into a space join it as a run, each with the work that the
// run shares done once. Files whose runs start and stop at other classes, at the other space, at
// sequences, at entities with reactors or an extension dictionary, and at handles out of order
// give the same drawing, the same messages and the same changes heard, in the same order, as
// when every entity takes the whole road into its space; so do the binary files written of them.
TEST_F(PlainEntities, RunsGiveWhatTheWholeRoadGives) {
    for (const std::string& drawing : runDrawings()) {
        const std::string path = writeFile("runs.dxf", drawing);
        expectRunsGiveWhatTheWholeRoadGives(path);
        if (db->dxfOut(pathOf("runs_binary.dxf").c_str(), -1) == Ozra::eOk) {
            expectRunsGiveWhatTheWholeRoadGives(pathOf("runs_binary.dxf"));
        }
        if (HasFailure()) {
            ADD_FAILURE() << drawing.substr(drawing.find("ENTITIES"), 2'000);
            return;
        }
    }
}

// Files of runs with bytes changed, doubled, taken out or put in, text of both releases and
// binary, give the same drawing, messages and changes heard with runs as by the whole road.
TEST_F(PlainEntities, ChangedFilesOfRunsGiveWhatTheWholeRoadGives) {
    const std::vector<std::string> drawings = runDrawings();
    const size_t release12 = drawings.size() - 2;
    const std::string chosen[] = {drawings.front(), drawings[kAlternatingClasses],
                                  drawings[drawings.size() - 3], drawings[release12]};
    std::vector<std::string> files;
    for (const std::string& drawing : chosen) {
        files.push_back(drawing);
        ASSERT_EQ(readDxf(drawing), Ozra::eOk) << messages;
        ASSERT_EQ(db->dxfOut(pathOf("runs_binary.dxf").c_str(), -1), Ozra::eOk);
        files.push_back(bytesOf("runs_binary.dxf"));
    }
    std::mt19937 random(20261231);
    // Each copy is read four times: with runs and without, heard and not.
    constexpr int kCopies = 60;
    const auto expectAlike = [this](const std::string& path) {
        expectRunsGiveWhatTheWholeRoadGives(path);
    };
    for (const std::string& file : files) {
        expectChangedCopiesAlike(file, random, kCopies, expectAlike);
        if (HasFailure()) return;
    }
}
