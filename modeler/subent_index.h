#pragma once

// The map between the database's subentity ids and a body's faces, edges and vertices. An index
// is 1 + the place in the kernel's fixed walk.

#include <array>
#include <unordered_map>
#include <vector>

#include "modeler/kernel/kxil.h"

struct ModelerSubentIndex {
    enum Type { kFace = 1, kEdge = 2, kVertex = 3 };

    /// Drops the lists when the body differs from the bound one.
    void bind(const kxil::BODY* newBody);
    void drop();
    /// The list of a type, built on first use. Null for another type.
    const std::vector<kxil::ENTITY*>* list(int type);
    /// 1 + the entity's place, or 0 when it is not in the list.
    int indexOf(int type, const kxil::ENTITY* entity);

    const kxil::BODY* body = nullptr;
    std::array<std::vector<kxil::ENTITY*>, 3> lists;
    std::array<bool, 3> isBuilt{};
    std::array<std::unordered_map<const kxil::ENTITY*, int>, 3> positions;
    std::array<int, 3> cursors{};
};
