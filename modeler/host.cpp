/*
 * Links the host program and the solid-modeling kernel: message texts, error reports, handle
 * checks and value conversions. message() asks the message file first, then the built-in table,
 * and at last formats the bare numbers. checkOutcome() turns a kernel outcome into a bool and
 * reports failures through the callbacks in the one shared Host. Untyped handles pass through
 * entityOf(), which tests that they are live before the typed lookups ask for their kind.
 */
#include <cstdio>

#include "modeler/message_file.h"
#include "modeler/module_state.h"

namespace modeler {

namespace {

struct MessageText {
    int module;
    int number;
    const char* text;
};

// The texts of the module's messages when its message file cannot be read.
constexpr MessageText kMessages[] = {
    {5, 2, "The isolines of a face could not be made."},
    {5, 3, "The faces of a solid could not be facetted."},
    {10, 1, "The ellipse could not be made."},
    {10, 2, "The curve could not be made into a wire."},
    {10, 3, "The major axis of an ellipse is too short."},
    {10, 5, "The minor axis of an ellipse is too short."},
    {10, 6, "The ellipse has no minor direction."},
    {10, 7, "The curve could not be offset."},
    {10, 8, "The projected ellipse is too flat; its ratio is raised."},
    {10, 9, "The spline has no fit data.\n"},
    {10, 10, "No fillet joins the two splines."},
    {10, 11, "The spline could not be made from its control points."},
    {10, 12, "No spline runs through the fit points."},
    {10, 13, "The spline could not be copied."},
    {10, 14, "A spline with a tangent break cannot be made periodic."},
    {11, 1, "No circle touches the three curves."},
    {11, 2, "No tangent reaches the curve from the point."},
    {11, 3, "No common tangent touches the two curves."},
    {11, 4, "The common tangent of the two curves does not converge."},
    {12, 1, "The spline edge could not be made."},
    {12, 2, "The spline wire could not be made."},
    {20, 1, "The solid-modeling kernel could not be started."},
    {20, 2, "The faceter of the solid-modeling kernel could not be started."},
    {22, 1, "Modeler error %d:\n"},
    {22, 2, "Modeler error %d.\n"},
    {22, 4, "\nInterrupted.\n"},
};

constexpr char kMissingMessage[] = "Modeler message %d/%d";

}  // namespace

// Built on the first call and handed out by reference, so a callback set through it takes effect
// at the next print.
Host& host() {
    static Host instance;
    return instance;
}

// The text goes through "%s" so that a percent sign in it prints as itself. Without a print
// callback it is dropped.
void hostPrint(const char* text) {
    if (host().print) host().print("%s", text);
}

// When the file has no text, message(10, 3) finds its row in the table, while message(10, 4) has
// no row and yields "Modeler message 10/4".
const char* message(int module, int number) {
    if (const char* text = messageFile().text(module, number)) return text;
    for (const MessageText& entry : kMessages) {
        if (entry.module == module && entry.number == number) return entry.text;
    }
    // Static, so the pointer outlives the call; the next number without a text overwrites it.
    static char fallback[64];
    std::snprintf(fallback, sizeof fallback, kMissingMessage, module, number);
    return fallback;
}

bool checkOutcome(const kxil::outcome& result, const char* context) {
    if (result.ok()) return true;
    const int code = result.error_number;
    // An interrupt still fails the call, but nothing is printed for it.
    if (code == kxil::message_code(kxil::kernel_errorsys_errmod, kxil::kInterruptMessage))
        return false;
    if (KxModeler::Print* print = host().print) {
        if (context) print("\n%s\n", context);
        print("\n");
        if (const char* text = kxil::find_err_mess(code)) {
            print("\n");
            // The message text itself serves as the format here, so the texts 22/1 and 22/2 must
            // take one int, also when they come from the message file.
            print(message(22, 1), code);
            print("     %s\n", text);
        } else {
            print(message(22, 2), code);
        }
    }
    const bool isHeapExhausted =
        code == kxil::message_code(kxil::kernel_heap_errmod, kxil::kHeapExhaustedMessage);
    // Called after the printing, so the report is already out when the host takes over.
    if (isHeapExhausted && host().fatal) host().fatal("");
    return false;
}

// The liveness test must precede the cast: the typed lookups below call identity() on the result.
kxil::ENTITY* entityOf(KxModeler::Handle handle) {
    if (!kxil::is_live_entity(handle)) return nullptr;
    return static_cast<kxil::ENTITY*>(handle);
}

kxil::BODY* bodyOf(KxModeler::Handle handle) {
    kxil::ENTITY* entity = entityOf(handle);
    return entity && entity->identity() == kxil::BODY_TYPE ? static_cast<kxil::BODY*>(entity)
                                                           : nullptr;
}

kxil::FACE* faceOf(KxModeler::Handle handle) {
    kxil::ENTITY* entity = entityOf(handle);
    return entity && entity->identity() == kxil::FACE_TYPE ? static_cast<kxil::FACE*>(entity)
                                                           : nullptr;
}

kxil::EDGE* edgeOf(KxModeler::Handle handle) {
    kxil::ENTITY* entity = entityOf(handle);
    return entity && entity->identity() == kxil::EDGE_TYPE ? static_cast<kxil::EDGE*>(entity)
                                                           : nullptr;
}

// Wire edges hang on the body itself or on the first shell of its first lump. A body with both a
// lump and a wire of its own gives null.
kxil::WIRE* modelerBodyWire(const kxil::BODY* body) {
    if (!body) return nullptr;
    if (!body->lump()) return body->wire();
    if (body->wire()) return nullptr;
    const kxil::SHELL* shell = body->lump()->shell();
    return shell ? shell->wire() : nullptr;
}

// Accepts an edge, or a body that consists of one edge and nothing else; other handles give null.
kxil::EDGE* singleEdgeOf(KxModeler::Handle handle) {
    if (kxil::EDGE* edge = edgeOf(handle)) return edge;
    const kxil::BODY* body = bodyOf(handle);
    if (!body) return nullptr;
    if (body->lump() && (body->wire() || body->lump()->next())) return nullptr;
    const kxil::SHELL* shell = body->lump() ? body->lump()->shell() : nullptr;
    // Faces beside the wire mean that the body is more than an edge.
    if (shell && shell->face() && shell->wire()) return nullptr;
    const kxil::WIRE* wire = modelerBodyWire(body);
    if (!wire || wire->next()) return nullptr;
    const kxil::COEDGE* coedge = wire->coedge();
    if (!coedge || coedge->partner()) return nullptr;
    // In a wire of one edge the coedge is its own neighbour on both sides.
    if (coedge->next() != coedge || coedge->previous() != coedge) return nullptr;
    return coedge->edge();
}

void fillList(KxModeler::List& list, bool append, const std::vector<kxil::ENTITY*>& entities) {
    if (!append) list.reset(0);
    for (kxil::ENTITY* entity : entities) list.append(entity);
}

kxil::position toPosition(const KxGePoint3d& point) {
    return {point.x, point.y, point.z};
}

kxil::vector toVector(const KxGeVector3d& vector) {
    return {vector.x, vector.y, vector.z};
}

KxGePoint3d toPoint(const kxil::position& point) {
    return {point.x, point.y, point.z};
}

KxGeVector3d toVector(const kxil::vector& vector) {
    return {vector.x, vector.y, vector.z};
}

// The scale is multiplied into the rotation but not into the translation: scale 2, no rotation and
// a shift of 5 along x give 2 on the diagonal and 5 in entry[0][3].
KxGeMatrix3d toMatrix(const kxil::transf& transform) {
    KxGeMatrix3d matrix;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            matrix.entry[row][column] = transform.scale * transform.rotation[row][column];
    }
    matrix.entry[0][3] = transform.translation.x;
    matrix.entry[1][3] = transform.translation.y;
    matrix.entry[2][3] = transform.translation.z;
    return matrix;
}

}  // namespace modeler
