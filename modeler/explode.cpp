// Splitting a body into a sheet body per face and a wire body per wire edge.

#include "modeler/face_shells.h"
#include "modeler/module_state.h"

using namespace KxModeler;

// C linkage leaves the parameter types out of the symbol, so the linker would not notice if this
// declaration drifted from the definition.
extern "C" Status Func_003(Handle entity);

namespace {

// Used on failure, so that callers do not receive a partial result.
void deleteAll(List& pieces) {
    for (void* piece : pieces) Func_003(piece);
    pieces.reset(0);
}

}  // namespace

extern "C" {

Status Func_091(Handle body, List& pieces) {
    pieces.reset(0);
    const kxil::BODY* found = modeler::bodyOf(body);
    if (!found) return Ozra::eGeneralModelingFailure;
    modeler::FaceIterator faces(found);
    kxil::FACE* first = faces.nextFace();
    // The second nextFace call must find nothing. A single face without a wire is split into its
    // boundary edges, since a sheet of it would only repeat the body.
    const bool isSingleFace = first && !faces.nextFace() && !modeler::modelerBodyWire(found);

    kxil::BODY* boundary = nullptr;
    if (isSingleFace) {
        if (!modeler::checkOutcome(kxil::api_sheet_from_ff({first}, boundary)))
            return Ozra::eGeneralModelingFailure;
        // Uncovering removes the face and leaves its edges as wire edges, which body_wire_edges
        // collects below.
        if (!modeler::checkOutcome(kxil::api_uncover_face(kxil::body_faces(boundary).front()))) {
            Func_003(boundary);
            return Ozra::eGeneralModelingFailure;
        }
    } else {
        for (kxil::FACE* face : kxil::body_faces(found)) {
            kxil::BODY* sheet = nullptr;
            if (!modeler::checkOutcome(kxil::api_sheet_from_ff({face}, sheet))) {
                deleteAll(pieces);
                return Ozra::eGeneralModelingFailure;
            }
            pieces.append(sheet);
        }
    }
    std::vector<kxil::EDGE*> edges = kxil::body_wire_edges(found);
    if (boundary) {
        const std::vector<kxil::EDGE*> more = kxil::body_wire_edges(boundary);
        edges.insert(edges.end(), more.begin(), more.end());
    }
    for (const kxil::EDGE* edge : edges) {
        if (edge->curve_type() == 0) continue;
        kxil::EDGE* copy = nullptr;
        kxil::BODY* wire = nullptr;
        const bool isMade = modeler::checkOutcome(kxil::api_edge(edge, copy)) &&
                            modeler::checkOutcome(kxil::api_make_ewire({copy}, wire));
        // The edge copy serves only as input to api_make_ewire and is deleted whether or not the
        // wire was made. It is null if api_edge failed.
        if (copy) kxil::api_del_entity(copy);
        if (!isMade) {
            deleteAll(pieces);
            if (boundary) Func_003(boundary);
            return Ozra::eGeneralModelingFailure;
        }
        pieces.append(wire);
    }
    // The edges in the loop belong to the boundary body, so it can go only after the last one is
    // copied.
    if (boundary) Func_003(boundary);
    return Ozra::eOk;
}
}
