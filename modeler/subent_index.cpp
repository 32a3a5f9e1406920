#include "modeler/subent_index.h"

#include "database/include/subent_path.h"
#include "modeler/module_state.h"

using namespace KxModeler;

namespace modeler {
std::vector<kxil::EDGE*> bodyEdges(const kxil::BODY* body);
}

void ModelerSubentIndex::bind(const kxil::BODY* newBody) {
    if (newBody == body) return;
    drop();
    body = newBody;
}

void ModelerSubentIndex::drop() {
    for (int i = 0; i < 3; ++i) {
        lists[i].clear();
        positions[i].clear();
        isBuilt[i] = false;
        cursors[i] = 0;
    }
}

const std::vector<kxil::ENTITY*>* ModelerSubentIndex::list(int type) {
    if (type < kFace || type > kVertex) return nullptr;
    const int slot = type - 1;
    if (!isBuilt[slot]) {
        std::vector<kxil::ENTITY*>& entries = lists[slot];
        entries.clear();
        if (type == kFace) {
            for (kxil::FACE* face : kxil::body_faces(body)) entries.push_back(face);
        } else if (type == kEdge) {
            for (kxil::EDGE* edge : modeler::bodyEdges(body)) entries.push_back(edge);
        } else {
            for (kxil::VERTEX* vertex : kxil::body_vertices(body)) entries.push_back(vertex);
        }
        positions[slot].clear();
        for (size_t i = 0; i < entries.size(); ++i) positions[slot].emplace(entries[i], int(i) + 1);
        isBuilt[slot] = true;
        cursors[slot] = 0;
    }
    return &lists[slot];
}

int ModelerSubentIndex::indexOf(int type, const kxil::ENTITY* entity) {
    if (!list(type)) return 0;
    const auto found = positions[type - 1].find(entity);
    return found == positions[type - 1].end() ? 0 : found->second;
}

namespace {

ModelerSubentIndex* indexOf(Handle handle) {
    return static_cast<ModelerSubentIndex*>(handle);
}

int typeOf(const kxil::ENTITY* entity) {
    switch (entity ? entity->identity() : 0) {
        case kxil::FACE_TYPE:
            return ModelerSubentIndex::kFace;
        case kxil::EDGE_TYPE:
            return ModelerSubentIndex::kEdge;
        case kxil::VERTEX_TYPE:
            return ModelerSubentIndex::kVertex;
        default:
            return 0;
    }
}

}  // namespace

extern "C" {

Handle Func_081(Handle source) {
    auto* index = new ModelerSubentIndex;
    if (source) index->body = indexOf(source)->body;
    return index;
}

Status Func_082(Handle source, Handle& target) {
    if (!target) target = new ModelerSubentIndex;
    ModelerSubentIndex* index = indexOf(target);
    index->drop();
    index->body = source ? indexOf(source)->body : nullptr;
    return Ozra::eOk;
}

Status Func_083(Handle& index) {
    delete indexOf(index);
    index = nullptr;
    return Ozra::eOk;
}

Status Func_084(Handle index) {
    if (!index) return Ozra::eInvalidInput;
    indexOf(index)->drop();
    return Ozra::eOk;
}

Status Func_085(Handle index, Handle body, Handle entity, KxDbSubentId& id) {
    if (!index) return Ozra::eInvalidInput;
    ModelerSubentIndex* map = indexOf(index);
    map->bind(modeler::bodyOf(body));
    id = {};
    const kxil::ENTITY* found = modeler::entityOf(entity);
    const int type = typeOf(found);
    if (type == 0 || !map->body) return Ozra::eOk;
    id = KxDbSubentId(static_cast<KxDb::SubentType>(type), map->indexOf(type, found));
    return Ozra::eOk;
}

Handle Func_086(Handle index, Handle body, const KxDbSubentId& id) {
    if (!index) return nullptr;
    ModelerSubentIndex* map = indexOf(index);
    map->bind(modeler::bodyOf(body));
    if (id == KxDbSubentId() || !map->body) return nullptr;
    const std::vector<kxil::ENTITY*>* list = map->list(id.type());
    if (!list || id.index() < 1 || id.index() > static_cast<int>(list->size())) return nullptr;
    return (*list)[id.index() - 1];
}

Status Func_087(Handle index, Handle body, int type) {
    if (!index) return Ozra::eInvalidInput;
    ModelerSubentIndex* map = indexOf(index);
    map->bind(modeler::bodyOf(body));
    if (type >= ModelerSubentIndex::kFace && type <= ModelerSubentIndex::kVertex)
        map->cursors[type - 1] = 0;
    return Ozra::eOk;
}

Status Func_088(Handle index, Handle body, int type, KxDbSubentId& id) {
    if (!index) return Ozra::eInvalidInput;
    ModelerSubentIndex* map = indexOf(index);
    map->bind(modeler::bodyOf(body));
    id = {};
    const std::vector<kxil::ENTITY*>* list = map->list(type);
    if (!list) return Ozra::eOk;
    int& cursor = map->cursors[type - 1];
    ++cursor;
    if (cursor > static_cast<int>(list->size())) cursor = 0;
    if (cursor != 0) id = KxDbSubentId(static_cast<KxDb::SubentType>(type), cursor);
    return Ozra::eOk;
}
}
