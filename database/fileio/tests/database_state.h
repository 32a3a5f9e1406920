#pragma once

// What two reads of one file are compared by: the state of every stub and object, and the order of
// every block's list.

#include <map>
#include <string>
#include <vector>

#include "database/core/database_impl.h"
#include "database/core/handle_table.h"
#include "database/core/stub.h"
#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/reactors.h"
#include "database/include/rx_class.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/entity_space_iterator.h"

namespace test {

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

inline StubState stateOf(const KxDbStub& stub) {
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
inline std::map<std::string, StubState> statesOf(const KxDbDatabase& database) {
    std::map<std::string, StubState> states;
    for (KxDbHandleTableIterator walk(*database.imp()->handleTable()); !walk.done(); walk.next()) {
        const KxDbStub* stub = walk.current();
        states.emplace(stub->ownHandle().text(), stateOf(*stub));
    }
    return states;
}

/// The handles of each block's entities, in the order of its list, by the block's name.
inline std::map<std::string, std::vector<std::string>> spacesOf(const KxDbDatabase& database) {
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

}  // namespace test
