// A file read appends its plain entities on a quicker road while nobody hears of them. These read
// the same files with a listener and without, and find the same database.

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <vector>

#include "database/core/handle_table.h"
#include "database/fileio/tests/file_fixture.h"
#include "database/fileio/tests/timing/million_lines.h"
#include "database/include/block_table.h"
#include "database/include/reactors.h"
#include "database/include/rx_class.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/standard_names.h"

namespace {

constexpr int kEntities = 3'000;
constexpr int kBlocks = 20;
constexpr int kStubFlagBits = 16;
constexpr int kObjectStateBits = 32;

/// Hears of every object that is appended, and does nothing else.
class AppendListener : public KxDbDatabaseReactor {
public:
    void objectAppended(const KxDbDatabase*, const KxDbObject*) override { ++appended; }

    int appended = 0;
};

/// What a stub and its object show of their state after a read.
struct StubState {
    std::string className;
    std::vector<bool> stubFlags;
    std::vector<bool> objectStates;
    int readers = 0;
    std::string ownerHandle;

    bool operator==(const StubState&) const = default;
};

StubState stateOf(const KxDbStub& stub) {
    StubState state;
    for (int bit = 0; bit < kStubFlagBits; ++bit) state.stubFlags.push_back(stub.has(1u << bit));
    state.readers = stub.readers();
    const KxDbObject* object = stub.residentObject();
    if (!object) return state;
    state.className = object->isA()->name();
    for (int bit = 0; bit < kObjectStateBits; ++bit)
        state.objectStates.push_back(object->imp()->hasState(1u << bit));
    state.ownerHandle = object->ownerId() ? object->ownerId().handle().text() : "";
    return state;
}

/// Every stub of the database by its handle.
std::map<std::string, StubState> statesOf(const KxDbDatabase& database) {
    std::map<std::string, StubState> states;
    for (KxDbHandleTableIterator walk(*database.imp()->handleTable()); !walk.done(); walk.next()) {
        const KxDbStub* stub = walk.current();
        states.emplace(stub->ownHandle().text(), stateOf(*stub));
    }
    return states;
}

/// The handles of each block's entities, in the order of its list, by the block's name.
std::map<std::string, std::vector<std::string>> spacesOf(const KxDbDatabase& database) {
    std::map<std::string, std::vector<std::string>> spaces;
    for (KxDbHandleTableIterator walk(*database.imp()->handleTable()); !walk.done(); walk.next()) {
        const auto* block = KxDbBlockTableRecord::cast(walk.current()->residentObject());
        if (!block) continue;
        std::vector<std::string>& handles = spaces[block->imp()->name()];
        for (KxDbEntitySpaceIterator entities(block->imp()->entities()); !entities.done();
             entities.step()) {
            handles.push_back(entities.current().handle().text());
        }
    }
    return spaces;
}

class QuietAppend : public FileTest {
protected:
    /// Reads the file into a new database, with a listener when one is given.
    std::unique_ptr<KxDbDatabase> read(const std::string& path, AppendListener* listener) {
        auto database = std::make_unique<KxDbDatabase>(false);
        if (listener) database->addReactor(listener);
        EXPECT_EQ(database->dxfIn(path.c_str()), Ozra::eOk) << messages;
        if (listener) database->removeReactor(listener);
        return database;
    }

    void expectTheSameEitherWay(const std::string& bytes) {
        expectTheSameFromFile(writeFile("drawing.dxf", bytes));
    }

    void expectTheSameFromFile(const std::string& path) {
        AppendListener listener;
        db = read(path, nullptr);
        const std::string quiet = dxfWithoutClocks(savedDxf());
        const auto quietStates = statesOf(*db);
        const auto quietSpaces = spacesOf(*db);

        db = read(path, &listener);
        EXPECT_GT(listener.appended, kEntities / 2);
        const std::string heard = dxfWithoutClocks(savedDxf());
        const auto [quietEnd, heardEnd] = std::ranges::mismatch(quiet, heard);
        EXPECT_TRUE(quietEnd == quiet.end() && heardEnd == heard.end())
            << std::string(quietEnd, quiet.end()).substr(0, 200) << "\n----\n"
            << std::string(heardEnd, heard.end()).substr(0, 200);
        EXPECT_EQ(statesOf(*db), quietStates);
        EXPECT_EQ(spacesOf(*db), quietSpaces);
        EXPECT_GT(quietSpaces.at(KxDb::kModelSpaceName).size(), size_t{kEntities / 2});
    }
};

}  // namespace

TEST_F(QuietAppend, ReadsTheSameDrawingOfLinesWhetherOrNotAnyoneHears) {
    expectTheSameEitherWay(timing::drawingOfEntities(kEntities, false, 0));
}

TEST_F(QuietAppend, ReadsTheSameMixedDrawingWhetherOrNotAnyoneHears) {
    expectTheSameEitherWay(timing::drawingOfEntities(kEntities, true, kBlocks));
}

TEST_F(QuietAppend, ReadsTheSameSpacesAndBlocksWhetherOrNotAnyoneHears) {
    std::string entities;
    for (int i = 0; i < kEntities; ++i) {
        const std::string place = " 10=" + std::to_string(i) + " 20=1 ";
        const std::string paper = i % 7 == 0 ? " 67=1 " : "";
        entities += "0=LINE 8=WALL" + paper + place + "11=3 21=4 ";
        entities += "0=TEXT 8=0 " + place + "40=2 1=T" + std::to_string(i) + " ";
        if (i % 10 == 0) {
            entities +=
                "0=POLYLINE 8=0 66=1 70=1 0=VERTEX 8=0 10=0 20=0 0=VERTEX 8=0 10=5 20=0 "
                "0=VERTEX 8=0 10=5 20=5 0=SEQEND 8=0 ";
            entities += "0=INSERT 8=0 2=B1" + place + "0=CIRCLE 8=WALL" + place + "40=2 ";
        }
    }
    expectTheSameEitherWay(dxfText(release12Groups(entities)));
}

TEST_F(QuietAppend, ReadsTheSameBinaryAndRelease14DrawingsWhetherOrNotAnyoneHears) {
    ASSERT_EQ(readDxf(timing::drawingOfEntities(kEntities, true, kBlocks)), Ozra::eOk) << messages;
    const std::string binary = pathOf("binary.dxf");
    const std::string text = pathOf("text.dxf");
    ASSERT_EQ(db->dxfOut(binary.c_str(), -1), Ozra::eOk);
    ASSERT_EQ(db->dxfOut(text.c_str(), 16), Ozra::eOk);
    expectTheSameFromFile(binary);
    expectTheSameFromFile(text);
}
