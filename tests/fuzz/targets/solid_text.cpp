// The solid-modeling kernel's saved solids, in their text and their binary form: restored, each
// body measured and facetted, and the list saved again in both forms.

#include <cstring>
#include <string>
#include <vector>

#include "modeler/kernel/kxil.h"

namespace {

/// What the display cache asks of the facetter.
constexpr double kNormalTolerance = 15;

/// Takes the facets and keeps nothing.
class CountingMesh : public kxil::MESH_MANAGER {
public:
    void begin_mesh_output(kxil::FACE*, kxil::ENTITY*, const kxil::VERTEX_TEMPLATE*) override {}
    // The count only gives the callbacks something to do: m_polygons grows over the whole run and
    // is not read.
    void announce_counts(int polygons, int, int) override { m_polygons += polygons; }
    void* announce_indexed_node(int, const double[2], const kxil::position&,
                                const kxil::vector&) override {
        // The facetter gets the mesh itself as the handle of every node. One handle for all is
        // enough because announce_indexed_polynode ignores the pointer it is given.
        return this;
    }
    void start_indexed_polygon(int, int) override {}
    void announce_indexed_polynode(kxil::ENTITY*, int, int, void*) override {}
    void end_mesh_output(kxil::FACE*, kxil::ENTITY*) override {}
    void save_mesh_output(kxil::ENTITY*) override {}

private:
    long m_polygons = 0;
};

// Runs the kernel's start-up on the first call only, since the initializer of a static local runs
// once in a process. The mesh is static too, because the kernel is given its address and facets
// through it in later inputs.
void startOnce() {
    static CountingMesh mesh;
    static const bool started = [] {
        kxil::api_start_modeller();
        kxil::api_initialise_faceter(1);
        kxil::api_set_mesh_manager(&mesh);
        return true;
    }();
    (void)started;
}

void useBody(kxil::BODY* body) {
    double volume = 0;
    kxil::api_body_volume(body, volume);
    kxil::manifold_report report;
    kxil::api_manifold_class(body, report);
    const kxil::REFINEMENT refinement{0, kNormalTolerance, 0, 0, 0};
    const kxil::VERTEX_TEMPLATE format{{kxil::kTokenPosition, kxil::kTokenNormal}};
    kxil::api_facet_body(body, refinement, format);
    kxil::api_delete_body_facets(body);
}

void useAndSave(std::vector<kxil::ENTITY*>& entities) {
    for (kxil::ENTITY* entity : entities) {
        // The cast below is unchecked, so the identity has to be compared first. Entities of other
        // kinds are still saved and deleted with the rest.
        if (entity->identity() == kxil::BODY_TYPE) useBody(static_cast<kxil::BODY*>(entity));
    }
    std::string text;
    kxil::api_save_entity_list_text(entities, text);
    std::string bytes;
    kxil::api_save_entity_list_file(entities, [&](const void* data, size_t count) {
        bytes.append(static_cast<const char*>(data), count);
        return true;
    });
    // The entities go only after both saves have walked them. Clearing the list drops the dangling
    // pointers, so the caller can fill the same vector from the binary form.
    for (kxil::ENTITY* entity : entities) kxil::api_del_entity(entity);
    entities.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startOnce();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<kxil::ENTITY*> entities;
    kxil::api_restore_entity_list_text(input, entities);
    useAndSave(entities);

    size_t position = 0;
    const kxil::ReadBytes read = [&](void* target, size_t count) {
        // Position never passes the input's size, so the subtraction cannot wrap, while position +
        // count could for a huge count. With 10 bytes and position 8, a request for 3 is refused
        // and the position stays at 8.
        if (count > input.size() - position) return false;
        std::memcpy(target, input.data() + position, count);
        position += count;
        return true;
    };
    kxil::api_restore_entity_list_file(read, entities);
    useAndSave(entities);
    return 0;
}
