// The entity runs of a release-12 file: which entity fits where, and how a broken run is mended.
// The expected cells are written out as the format describes them, state by state, so that they
// do not come from the rules by which the checker builds its table.

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/r12/sequence_checker.h"

namespace {

using Table = KxDbEntitySequenceTable;
using Checker = KxDbEntitySequenceChecker;
using Repair = KxDbSequenceRepair;

constexpr int kStates = Table::kStateCount;
constexpr int kColumns = Table::kColumnCount;
constexpr int32_t kMisfit = Table::kMisfit;

/// A state's row: every column a misfit in that state, but for the ones given.
std::array<int32_t, kColumns> row(int state, const std::map<int, int>& fits) {
    // Column 0 stays 0 here, and the table test starts at column 1, so that cell is not compared.
    std::array<int32_t, kColumns> cells{};
    for (int column = 1; column < kColumns; ++column) {
        const auto found = fits.find(column);
        // A misfit keeps the number of the state it was met in, with the flag added: column 18 in
        // state 1 expects 1 | kMisfit.
        cells[column] = found == fits.end() ? state | kMisfit : found->second;
    }
    return cells;
}

std::map<int, int> span(int first, int last, int next) {
    std::map<int, int> cells;
    for (int column = first; column <= last; ++column) cells[column] = next;
    return cells;
}

std::map<int, int> joined(std::map<int, int> cells, const std::map<int, int>& more) {
    cells.insert(more.begin(), more.end());
    return cells;
}

// Indexed by state, then column; a fitting cell holds the next state. From state 0, column 20
// leads to 1, two 21s to 2 and 3, further 21s stay in 3, and 18 returns to 0, so 18 after a single
// 21 is a misfit. After column 15, an 18 fits at once, in state 8.
std::array<std::array<int32_t, kColumns>, kStates> expectedTable() {
    const std::map<int, int> top =
        joined(span(1, 11, 0),
               joined(span(22, 27, 0), {{14, 0}, {15, 8}, {16, 0}, {19, 0}, {20, 1}, {28, 13}}));
    // Columns 19, 26, 27 and 28 fit in state 0 but not here, and 13 fits only here. Runs opened
    // here use states 5 to 7, 10 and 11, twins of 1 to 3, 8 and 9 whose 18 returns to 4 instead of
    // 0.
    const std::map<int, int> block = joined(
        span(1, 11, 4), joined(span(22, 25, 4), {{13, 13}, {14, 4}, {15, 10}, {16, 4}, {20, 5}}));
    return {
        row(0, top),
        row(1, {{21, 2}}),
        row(2, {{21, 3}}),
        row(3, {{18, 0}, {21, 3}}),
        row(4, block),
        row(5, {{21, 6}}),
        row(6, {{21, 7}}),
        row(7, {{18, 4}, {21, 7}}),
        row(8, {{17, 9}, {18, 0}}),
        row(9, {{17, 9}, {18, 0}}),
        row(10, {{17, 11}, {18, 4}}),
        row(11, {{17, 11}, {18, 4}}),
        row(12, {{12, 4}}),
        row(13, {{28, 13}}),
    };
}

using RepairKey = std::pair<int, int>;                        // column, arrival state
using RepairRows = std::map<RepairKey, std::pair<int, int>>;  // restart state, action

/// The rows of an entity that opens nothing, with the restart states of the two levels.
void addOrdinary(RepairRows& rows, int column, int topRestart, int blockRestart) {
    // States 0 and 4 are absent because these columns fit there, and 13 because no misfit in it
    // has a repair.
    const std::pair<int, int> arrivals[] = {{1, 1}, {2, 2}, {3, 3},  {5, 1},  {6, 2}, {7, 3},
                                            {8, 3}, {9, 3}, {10, 3}, {11, 3}, {12, 4}};
    for (const auto& [arrival, action] : arrivals) {
        // The restart state is the one the column leads to from 0 or 4. Column 20 arriving in
        // state 6 restarts at 5 with action 2; arriving in state 2 it restarts at 1 with the same
        // action.
        const bool isInBlock = arrival >= 5 && arrival != 8 && arrival != 9;
        rows[{column, arrival}] = {isInBlock ? blockRestart : topRestart, action};
    }
}

RepairRows expectedRepairs() {
    RepairRows rows;
    // Columns 5, 6, 19, 26 and 27 get no rows at all, so their misfits must have no repair.
    for (const int column : {1, 2, 3, 4, 7, 8, 9, 10, 11, 14, 16, 22, 23, 24, 25})
        addOrdinary(rows, column, 0, 4);
    addOrdinary(rows, 15, 8, 10);
    addOrdinary(rows, 20, 1, 5);
    for (int arrival = 0; arrival <= 11; ++arrival) rows[{12, arrival}] = {arrival, 6};
    for (const int arrival : {0, 1, 2, 3, 8, 9}) rows[{13, arrival}] = {arrival, 6};
    rows[{13, 5}] = {13, 1};
    rows[{13, 6}] = {13, 2};
    for (const int arrival : {7, 10, 11}) rows[{13, arrival}] = {13, 3};
    const std::pair<int, std::pair<int, int>> attribute[] = {
        {1, {0, 1}}, {2, {0, 2}}, {3, {0, 3}}, {5, {4, 1}}, {6, {4, 2}}, {7, {4, 3}}, {12, {4, 4}}};
    for (const auto& [arrival, repair] : attribute) rows[{17, arrival}] = repair;
    // An unfinished run has its own actions here: 8 before the first vertex and 9 after one, where
    // other columns have 1 and 2.
    const std::pair<int, std::pair<int, int>> sequenceEnd[] = {
        {0, {0, 6}}, {1, {0, 8}}, {2, {0, 9}}, {4, {4, 6}}, {5, {4, 8}}, {6, {4, 9}}, {12, {4, 6}}};
    for (const auto& [arrival, repair] : sequenceEnd) rows[{18, arrival}] = repair;
    // A vertex outside a polyline restarts at 2 or 6, the states that a 20 and then a 21 would
    // reach, so the next vertex leads to 3 or 7.
    const std::pair<int, std::pair<int, int>> vertex[] = {
        {0, {2, 10}},  {4, {6, 10}},  {8, {2, 11}}, {9, {2, 11}},
        {10, {6, 11}}, {11, {6, 11}}, {12, {6, 10}}};
    for (const auto& [arrival, repair] : vertex) rows[{21, arrival}] = repair;
    const std::pair<int, std::pair<int, int>> endOfList[] = {
        {1, {13, 1}}, {2, {13, 2}}, {3, {13, 3}}, {4, {13, 5}},  {5, {13, 1}},  {6, {13, 2}},
        {7, {13, 3}}, {8, {13, 3}}, {9, {13, 3}}, {10, {13, 3}}, {11, {13, 3}}, {12, {13, 7}}};
    for (const auto& [arrival, repair] : endOfList) rows[{28, arrival}] = repair;
    return rows;
}

}  // namespace

TEST(EntitySequence, EveryCellIsTheFormats) {
    Table table;
    kxdbFillEntitySequenceTable(table);
    const auto expected = expectedTable();
    for (int state = 0; state < kStates; ++state) {
        for (int column = 1; column < kColumns; ++column) {
            EXPECT_EQ(table.cell(state, column), expected[state][column])
                << "state " << state << ", column " << column;
        }
    }
}

// Fitting cells and column 0 are looked up too, and must give no repair.
TEST(EntitySequence, EveryMisfitHasItsRepairOrNone) {
    const RepairRows expected = expectedRepairs();
    for (int column = 0; column < kColumns; ++column) {
        for (int arrival = 0; arrival < kStates; ++arrival) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", state " << arrival);
            const std::optional<Repair> repair = Repair::find(column, arrival);
            const auto wanted = expected.find({column, arrival});
            ASSERT_EQ(repair.has_value(), wanted != expected.end());
            if (!repair) continue;
            EXPECT_EQ(repair->restartState, wanted->second.first);
            EXPECT_EQ(repair->action, wanted->second.second);
        }
    }
}

// The flag selects between columns 14 and 15 for kInsert and makes no difference to kPolyline. On
// a line it gives -1, as do the type numbers 0 and kOtherEntity + 1.
TEST(EntitySequence, ColumnsComeFromTypeAndFollowFlag) {
    using namespace KxR12;
    const struct {
        int type;
        bool follows;
        int column;
    } cases[] = {
        {kLine, false, 1},
        {kEndBlock, false, 13},
        {kInsert, false, 14},
        {kInsert, true, 15},
        {kAttributeDefinition, false, 16},
        {kAttribute, false, 17},
        {kSequenceEnd, false, 18},
        {kJump, false, 19},
        {kPolyline, false, 20},
        {kPolyline, true, 20},
        {kVertex, false, 21},
        {kViewport, false, 25},
        {kOtherEntity, false, 27},
        {kLine, true, -1},
        {kOtherEntity + 1, false, -1},
        {0, false, -1},
    };
    for (const auto& [type, follows, column] : cases) {
        EXPECT_EQ(Checker::columnFor(type, follows), column) << "type " << type;
    }
}

TEST(EntitySequence, ACopyHasTheTableButNoState) {
    Checker checker;
    kxdbFillEntitySequenceTable(checker);
    ASSERT_TRUE(checker.setState(Table::kTopLevel));
    // A refused state must leave the earlier one in place, or the polyline below would not start
    // from the top level.
    EXPECT_FALSE(checker.setState(kStates));
    ASSERT_TRUE(checker.transition(Table::kPolyline));
    EXPECT_EQ(checker.state(), Table::kPolylineStart);

    const Checker copy(checker);
    EXPECT_EQ(copy.state(), Checker::kUnset);
    EXPECT_EQ(copy.cell(Table::kPolylineStart, Table::kVertex), Table::kOneVertex);
    EXPECT_FALSE(checker.transition(kColumns));
    // A misfit still returns true and shows only as the flag in state(), so the return value alone
    // does not tell that an entity fits. The refused column before it left the state unchanged.
    EXPECT_TRUE(checker.transition(Table::kSequenceEnd));
    EXPECT_EQ(checker.state(), Table::kPolylineStart | kMisfit);
    EXPECT_FALSE(checker.transition(1)) << "a misfit is no state to go on from";
}
