// A file read appends its plain entities on a quicker road while nobody hears of them. These read
// the same files with a listener and without, and find the same database.

#include <gmock/gmock.h>

#include <algorithm>

#include "database/fileio/tests/database_state.h"
#include "database/fileio/tests/file_fixture.h"
#include "database/fileio/tests/timing/million_lines.h"
#include "database/tables/standard_names.h"

namespace {

using test::AppendListener;
using test::spacesOf;
using test::statesOf;

constexpr int kEntities = 3'000;
constexpr int kBlocks = 20;
// Every comparison goes through the fixture's db, which holds one database at a time, so the
// results of the quiet read are kept in locals while the second read replaces it.
class QuietAppend : public FileTest {
protected:
    /// Reads the file into a new database, with a listener when one is given.
    std::unique_ptr<KxDbDatabase> read(const std::string& path, AppendListener* listener) {
        auto database = std::make_unique<KxDbDatabase>(false);
        // The listener has to be attached before dxfIn to hear the appends. It is detached again
        // because it is a local of the caller, while the returned database lives on in db.
        if (listener) database->addReactor(listener);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed read is
        // recorded and the database is still handed back.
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
        // Shows that the second read did notify: with 3000 entities, more than 1500 appends must
        // have been heard. Otherwise two quiet reads would be compared.
        EXPECT_GT(listener.appended, kEntities / 2);
        const std::string heard = dxfWithoutClocks(savedDxf());
        // Both iterators reach their ends only when the texts are equal in content and length; if
        // one is a mere prefix of the other, the longer one stops short. On failure up to 200
        // characters from the first difference are printed.
        const auto [quietEnd, heardEnd] = std::ranges::mismatch(quiet, heard);
        EXPECT_TRUE(quietEnd == quiet.end() && heardEnd == heard.end())
            << std::string(quietEnd, quiet.end()).substr(0, 200) << "\n----\n"
            << std::string(heardEnd, heard.end()).substr(0, 200);
        EXPECT_EQ(statesOf(*db), quietStates);
        EXPECT_EQ(spacesOf(*db), quietSpaces);
        // Two equally empty databases would pass the comparisons above, so model space must also
        // hold over 1500 entities.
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
        // Group 67 puts the line in paper space, so i = 0, 7, 14 and so on make consecutive
        // entities switch between the two spaces.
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
    // Both files must be written by now, because this call replaces the db they are saved from.
    expectTheSameFromFile(binary);
    expectTheSameFromFile(text);
}
