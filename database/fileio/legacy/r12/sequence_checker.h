#pragma once

// In a release-12 file, blocks, polylines and inserts with attributes are flat runs of entities.
// The checker follows such a run, and tells where one is broken and how to mend it.

#include <array>
#include <cstdint>
#include <optional>

class KxDbEntitySequenceTable {
public:
    enum State : int32_t {
        kTopLevel = 0,
        kPolylineStart = 1,
        kOneVertex = 2,
        kVertices = 3,
        kInBlock = 4,
        kBlockPolylineStart = 5,
        kBlockOneVertex = 6,
        kBlockVertices = 7,
        kInsertStart = 8,
        kAttributes = 9,
        kBlockInsertStart = 10,
        kBlockAttributes = 11,
        kBlockExpected = 12,
        kEnded = 13,
        kStateCount = 14,
    };

    /// What arrives. Up to kBlockEnd these are the type codes.
    enum Column : int32_t {
        kNoColumn = -1,
        kBlockBegin = 12,
        kBlockEnd = 13,
        kInsert = 14,
        kInsertWithAttributes = 15,
        kAttributeDefinition = 16,
        kAttribute = 17,
        kSequenceEnd = 18,
        kJump = 19,
        kPolyline = 20,
        kVertex = 21,
        kLastOfRelease12 = 25,
        kEndOfList = 28,
        kColumnCount = 29,
    };

    /// Set in a cell whose entity does not fit; the rest is then the state in which it arrived.
    static constexpr int32_t kMisfit = 0x70000000;

    int32_t cell(int row, int column) const { return m_cells[row][column]; }
    /// False for a place or a state that is none.
    bool setCell(int row, int column, int32_t value);

private:
    std::array<std::array<int32_t, kColumnCount>, kStateCount> m_cells = {};
};

void kxdbFillEntitySequenceTable(KxDbEntitySequenceTable& table);

class KxDbEntitySequenceChecker : public KxDbEntitySequenceTable {
public:
    static constexpr int32_t kUnset = -1;

    KxDbEntitySequenceChecker() = default;
    /// A copy has the table, but no state yet.
    KxDbEntitySequenceChecker(const KxDbEntitySequenceChecker& other)
        : KxDbEntitySequenceTable(other) {}
    KxDbEntitySequenceChecker& operator=(const KxDbEntitySequenceChecker& other);

    static int columnFor(int type, bool entitiesFollow);

    int32_t state() const { return m_state; }
    bool setState(int32_t state);
    /// The new state may be a misfit. False for a column that is none, or from no plain state.
    bool transition(int column);

private:
    int32_t m_state = kUnset;
};

struct KxDbSequenceRepair {
    enum Action {
        kTwoVerticesAndEnd = 1,
        kVertexAndEnd = 2,
        kEnd = 3,
        kBeginBlock = 4,
        kEndBlock = 5,
        kDrop = 6,
        kBeginAndEndBlock = 7,
        kTwoVertices = 8,
        kOneVertex = 9,
        kBeginPolyline = 10,
        kEndAndBeginPolyline = 11,
    };

    /// Nothing where no repair is known.
    static std::optional<KxDbSequenceRepair> find(int column, int32_t arrivalState);

    int32_t restartState;
    Action action;
};
