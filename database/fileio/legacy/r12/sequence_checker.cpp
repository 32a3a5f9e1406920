#include "database/fileio/legacy/r12/sequence_checker.h"

#include "database/fileio/legacy/entity_record.h"

namespace {

using Table = KxDbEntitySequenceTable;
using Repair = KxDbSequenceRepair;
using enum Table::State;
using enum Table::Column;

bool isState(int32_t state) {
    return state >= 0 && state < kStateCount;
}

bool isColumn(int column) {
    return column >= 0 && column < kColumnCount;
}

/// The states that the top level and the inside of a block each have.
struct Level {
    Table::State plain;
    Table::State polylineStart;
    Table::State oneVertex;
    Table::State vertices;
    Table::State insertStart;
    Table::State attributes;
};

constexpr Level kTop = {kTopLevel, kPolylineStart, kOneVertex,
                        kVertices, kInsertStart,   kAttributes};
constexpr Level kBlock = {kInBlock,       kBlockPolylineStart, kBlockOneVertex,
                          kBlockVertices, kBlockInsertStart,   kBlockAttributes};

const Level& levelOf(int32_t state) {
    const bool isAtTop = state <= kVertices || state == kInsertStart || state == kAttributes;
    return isAtTop ? kTop : kBlock;
}

/// An entity that neither opens, continues nor closes anything.
bool standsAlone(int column) {
    return column < kBlockBegin || column == kInsert || column == kAttributeDefinition ||
           (column > kVertex && column <= kLastOfRelease12);
}

void fillLevel(Table& table, const Level& level) {
    for (int column = 1; column < kColumnCount; ++column) {
        if (standsAlone(column)) table.setCell(level.plain, column, level.plain);
    }
    table.setCell(level.plain, kPolyline, level.polylineStart);
    table.setCell(level.polylineStart, kVertex, level.oneVertex);
    table.setCell(level.oneVertex, kVertex, level.vertices);
    table.setCell(level.vertices, kVertex, level.vertices);
    table.setCell(level.vertices, kSequenceEnd, level.plain);

    table.setCell(level.plain, kInsertWithAttributes, level.insertStart);
    for (const Table::State state : {level.insertStart, level.attributes}) {
        table.setCell(state, kAttribute, level.attributes);
        table.setCell(state, kSequenceEnd, level.plain);
    }
}

bool isInPolyline(int32_t state) {
    const Level& level = levelOf(state);
    return state >= level.polylineStart && state <= level.vertices;
}

bool isInInsert(int32_t state) {
    return state >= kInsertStart && state <= kBlockAttributes;
}

/// What brings the run to where an entity that stands alone may come, and then goes to `restart`.
std::optional<Repair> completion(int32_t state, int32_t restart) {
    const Level& level = levelOf(state);
    if (state == level.polylineStart) return Repair{restart, Repair::kTwoVerticesAndEnd};
    if (state == level.oneVertex) return Repair{restart, Repair::kVertexAndEnd};
    if (state == level.vertices || isInInsert(state)) return Repair{restart, Repair::kEnd};
    if (state == kBlockExpected) return Repair{restart, Repair::kBeginBlock};
    return std::nullopt;
}

std::optional<Repair> forSequenceEnd(int32_t state) {
    const Level& level = levelOf(state);
    if (state == level.polylineStart) return Repair{level.plain, Repair::kTwoVertices};
    if (state == level.oneVertex) return Repair{level.plain, Repair::kOneVertex};
    if (state == level.plain || state == kBlockExpected) return Repair{level.plain, Repair::kDrop};
    return std::nullopt;
}

std::optional<Repair> forVertex(int32_t state) {
    const Level& level = levelOf(state);
    if (isInInsert(state)) return Repair{level.oneVertex, Repair::kEndAndBeginPolyline};
    if (state == level.plain || state == kBlockExpected)
        return Repair{level.oneVertex, Repair::kBeginPolyline};
    return std::nullopt;
}

std::optional<Repair> forBlockEnd(int32_t state) {
    if (&levelOf(state) == &kTop) return Repair{state, Repair::kDrop};
    return state == kBlockExpected ? std::nullopt : completion(state, kEnded);
}

std::optional<Repair> forEndOfList(int32_t state) {
    if (state == kInBlock) return Repair{kEnded, Repair::kEndBlock};
    if (state == kBlockExpected) return Repair{kEnded, Repair::kBeginAndEndBlock};
    return completion(state, kEnded);
}

}  // namespace

bool KxDbEntitySequenceTable::setCell(int row, int column, int32_t value) {
    if (!isState(row) || !isColumn(column) || !isState(value & ~kMisfit)) return false;
    m_cells[row][column] = value;
    return true;
}

void kxdbFillEntitySequenceTable(KxDbEntitySequenceTable& table) {
    for (int32_t state = 0; state < kStateCount; ++state) {
        for (int column = 1; column < kColumnCount; ++column) {
            table.setCell(state, column, state | Table::kMisfit);
        }
    }
    fillLevel(table, kTop);
    fillLevel(table, kBlock);

    table.setCell(kTopLevel, kJump, kTopLevel);
    for (int column = kLastOfRelease12 + 1; column < kEndOfList; ++column) {
        table.setCell(kTopLevel, column, kTopLevel);
    }
    table.setCell(kTopLevel, kEndOfList, kEnded);
    table.setCell(kBlockExpected, kBlockBegin, kInBlock);
    table.setCell(kInBlock, kBlockEnd, kEnded);
    table.setCell(kEnded, kEndOfList, kEnded);
}

KxDbEntitySequenceChecker& KxDbEntitySequenceChecker::operator=(
    const KxDbEntitySequenceChecker& other) {
    KxDbEntitySequenceTable::operator=(other);
    m_state = kUnset;
    return *this;
}

int KxDbEntitySequenceChecker::columnFor(int type, bool entitiesFollow) {
    if (type == KxR12::kInsert) return entitiesFollow ? kInsertWithAttributes : kInsert;
    if (type < KxR12::kLine || type > KxR12::kOtherEntity) return kNoColumn;
    if (entitiesFollow && type != KxR12::kPolyline) return kNoColumn;
    return type < KxR12::kInsert ? type : type + 1;
}

bool KxDbEntitySequenceChecker::setState(int32_t state) {
    if (isState(state)) m_state = state;
    return isState(state);
}

bool KxDbEntitySequenceChecker::transition(int column) {
    if (!isColumn(column) || !isState(m_state)) return false;
    m_state = cell(m_state, column);
    return true;
}

std::optional<Repair> KxDbSequenceRepair::find(int column, int32_t state) {
    if (!isState(state) || state == kEnded) return std::nullopt;

    const Level& level = levelOf(state);
    switch (column) {
        case KxR12::kRepeat:
        case KxR12::kEndRepeat:
            return std::nullopt;
        case kInsertWithAttributes:
            return completion(state, level.insertStart);
        case kPolyline:
            return completion(state, level.polylineStart);
        case kBlockBegin:
            return state == kBlockExpected ? std::nullopt : std::optional(Repair{state, kDrop});
        case kBlockEnd:
            return forBlockEnd(state);
        case kAttribute:
            return isInPolyline(state) || state == kBlockExpected ? completion(state, level.plain)
                                                                  : std::nullopt;
        case kSequenceEnd:
            return forSequenceEnd(state);
        case kVertex:
            return forVertex(state);
        case kEndOfList:
            return forEndOfList(state);
        default:
            return column > 0 && standsAlone(column) ? completion(state, level.plain)
                                                     : std::nullopt;
    }
}
