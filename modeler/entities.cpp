// Copying, deleting, measuring, transforming and filing kernel entities.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "database/include/extents.h"
#include "modeler/curve_utilities.h"
#include "modeler/module_state.h"

using namespace KxModeler;
using modeler::bodyOf;
using modeler::entityOf;

namespace {

constexpr double kAreaAccuracy = 0.001;
constexpr double kSmallestScale = 1e-10;
constexpr double kUniformSpread = 1e-7;
constexpr double kUnitScale = 1e-7;
constexpr size_t kTextPiece = 4096;

// Handles for which entityOf gives null are dropped without an error, so a saved list can be
// shorter than the one passed in. The order of the rest is kept.
std::vector<kxil::ENTITY*> entitiesOf(const List& list) {
    std::vector<kxil::ENTITY*> entities;
    for (void* item : list) {
        if (kxil::ENTITY* entity = entityOf(item)) entities.push_back(entity);
    }
    return entities;
}

/// Every restored body is drawn where its geometry is.
void bakeTransforms(const std::vector<kxil::ENTITY*>& entities) {
    // Only bodies that carry a transform are touched. Passing null to api_change_body_trans takes
    // that transform away, and its outcome does not stop the loop or fail the restore.
    for (kxil::ENTITY* entity : entities) {
        if (kxil::BODY* body = bodyOf(entity); body && body->transform())
            modeler::checkOutcome(kxil::api_change_body_trans(body, nullptr));
    }
}

// Shared end of the file and stream restores. The list is touched only after the kernel has
// succeeded, so a failed restore adds nothing to it, and transforms are baked before any caller
// can see the entities.
Status restored(const kxil::outcome& result, const std::vector<kxil::ENTITY*>& entities,
                List& list) {
    if (!modeler::checkOutcome(result)) return Ozra::eGeneralModelingFailure;
    bakeTransforms(entities);
    for (kxil::ENTITY* entity : entities) list.append(entity);
    return Ozra::eOk;
}

/// The text form has no length of its own: it runs to the end of the stream. Pieces shrink to
/// one byte near the end, since a read that answers false takes nothing.
std::string textToEnd(ReadBytes* read) {
    // The piece size stays the same after a successful read and is halved after a failed one. With
    // 4100 bytes, one read takes 4096, the attempts from 4096 down to 8 fail, and a read of 4
    // takes the rest. Then 4, 2 and 1 fail, the piece becomes 0 and the loop ends.
    std::string text;
    for (size_t piece = kTextPiece; piece > 0;) {
        const size_t at = text.size();
        text.resize(at + piece);
        if (read(text.data() + at, piece)) continue;
        // The string was grown before the read, so a failed read has to cut it back or the text
        // would end in filler bytes.
        text.resize(at);
        piece /= 2;
    }
    return text;
}

}  // namespace

namespace modeler {

// Builds the kernel transform as rotation, then scale and mirror, then translation. The output is
// already written when the function returns false, so callers may use it only on true.
bool modelerMatrixToTransf(const KxGeMatrix3d& matrix, kxil::transf& transform) {
    const KxGeVector3d x = matrix.column(0);
    const KxGeVector3d y = matrix.column(1);
    const KxGeVector3d z = matrix.column(2);
    const KxGeVector3d shift = matrix.column(3);
    transform = kxil::coordinate_transf({shift.x, shift.y, shift.z}, toVector(x), toVector(y));
    const double lx = x.length();
    const double ly = y.length();
    const double lz = z.length();
    // The mean column length is the scale, and the spread is measured relative to it. Lengths 2,
    // 2, 2 give s = 2 and spread 0, which passes. Lengths 1, 1, 2 give s = 4/3 and spread (1/3 +
    // 1/3 + 2/3) / (4/3) = 1, which is refused. The test on s comes first because s is the
    // divisor.
    const double s = (lx + ly + lz) / 3;
    if (s <= kSmallestScale) return false;
    const double spread = (std::abs(s - lx) + std::abs(s - ly) + std::abs(s - lz)) / s;
    if (spread > kUniformSpread) return false;
    // The translation is set aside while scale and mirror are composed, and joined again last.
    // Otherwise the scale would also act on the shift.
    const kxil::transf translation = [&] {
        kxil::transf moved;
        moved.translation = transform.translation;
        return moved;
    }();
    kxil::transf linear = transform;
    linear.translation = {};
    if (std::abs(s - 1) > kUnitScale) linear = kxil::transf::compose(kxil::scale_transf(s), linear);
    // A negative triple product means a left-handed matrix. The transform was made from the x and
    // y columns alone, so the mirror in z has to be added separately.
    if (x.dotProduct(y.crossProduct(z)) < 0)
        linear = kxil::transf::compose(kxil::reflect_transf({0, 0, 1}), linear);
    transform = kxil::transf::compose(linear, translation);
    return true;
}

}  // namespace modeler

extern "C" {

Status Func_047(Handle entity, Handle& copy) {
    copy = nullptr;
    kxil::ENTITY* found = entityOf(entity);
    // A null handle is a successful copy of nothing, while a handle that is not null but yields no
    // entity is an error.
    if (!entity) return Ozra::eOk;
    kxil::ENTITY* made = nullptr;
    if (!found || !modeler::checkOutcome(kxil::api_copy_entity(found, made)))
        return Ozra::eGeneralModelingFailure;
    copy = made;
    return Ozra::eOk;
}

Status Func_003(Handle entity) {
    const int32_t* quitting = modeler::host().quitting;
    // The host may supply no quitting flag at all, which counts as not quitting.
    if ((quitting && *quitting) || !entity) return Ozra::eOk;
    kxil::ENTITY* found = entityOf(entity);
    if (!found || !modeler::checkOutcome(kxil::api_del_entity(found)))
        return Ozra::eGeneralModelingFailure;
    return Ozra::eOk;
}

Status Func_008(Handle entity, double& area) {
    const kxil::ENTITY* found = entityOf(entity);
    double achieved = 0;
    if (!found ||
        !modeler::checkOutcome(kxil::api_ent_area(found, kAreaAccuracy, area, achieved))) {
        // The kernel writes straight into the caller's variable, so a failure resets it to 0.
        area = 0;
        return Ozra::eGeneralModelingFailure;
    }
    return Ozra::eOk;
}

Status Func_041(Handle body, double& length) {
    length = 0;
    const kxil::BODY* found = bodyOf(body);
    if (!found) return Ozra::eGeneralModelingFailure;
    const kxil::outcome result = kxil::api_wire_len(found, length);
    // A body without wires is an expected case here: this one error number counts as length 0, and
    // the face edges are still added below. Other kernel errors end the call.
    const int noWire = kxil::message_code(kxil::kernel_api_errmod, kxil::kNoWireMessage);
    if (result.error_number == noWire) {
        length = 0;
    } else if (!modeler::checkOutcome(result)) {
        length = 0;
        return Ozra::eGeneralModelingFailure;
    }
    length = std::abs(length);
    // The loop runs inside api_bracket, so the first edge that cannot be measured ends it and its
    // outcome becomes the result of the whole bracket.
    const kxil::outcome faceEdges = kxil::api_bracket([&] {
        for (const kxil::EDGE* edge : kxil::body_face_edges(found)) {
            // An edge with no curve has nothing to measure.
            if (edge->curve_type() == 0) continue;
            double edgeLength = 0;
            const kxil::outcome measured =
                kxil::api_curve_length(edge, edge->start_param(), edge->end_param(), edgeLength);
            if (!measured.ok()) return measured;
            length += edgeLength;
        }
        return kxil::outcome{};
    });
    return modeler::checkOutcome(faceEdges) ? Ozra::eOk : Ozra::eGeneralModelingFailure;
}

Status Func_098(Handle body, KxDbExtents& extents) {
    const kxil::BODY* found = bodyOf(body);
    kxil::box bounds;
    if (!found || !modeler::checkOutcome(kxil::get_body_box(found, bounds)))
        return Ozra::eGeneralModelingFailure;
    extents.set(modeler::toPoint(bounds.low), modeler::toPoint(bounds.high));
    return Ozra::eOk;
}

Status Func_023(Handle body, const KxGeMatrix3d& matrix) {
    kxil::BODY* found = bodyOf(body);
    if (!found || matrix == KxGeMatrix3d::kIdentity) return Ozra::eOk;
    kxil::transf transform;
    if (!modeler::modelerMatrixToTransf(matrix, transform)) return Ozra::eGeneralModelingFailure;
    // The order matters: the matrix is first applied to the body, and then the body's transform is
    // removed as for restored bodies, leaving the result in the geometry.
    if (!modeler::checkOutcome(kxil::api_apply_transf(found, transform)) ||
        !modeler::checkOutcome(kxil::api_change_body_trans(found, nullptr)))
        return Ozra::eGeneralModelingFailure;
    return Ozra::eOk;
}

Status Func_040(Handle body) {
    if (kxil::BODY* found = bodyOf(body)) modeler::checkOutcome(kxil::api_body_to_2d(found));
    return Ozra::eOk;
}

// The reversed body goes through Func_040 again, whether or not the reversal succeeded. The result
// is 0 in each case.
int Func_027(Handle body) {
    kxil::BODY* found = bodyOf(body);
    if (!found) return 0;
    modeler::checkOutcome(kxil::api_reverse_body(found));
    Func_040(body);
    return 0;
}

Status Func_096(Handle face, Point& centre) {
    const kxil::FACE* found = modeler::faceOf(face);
    kxil::position point;
    if (!found || !found->centre(point)) return Ozra::eInvalidInput;
    centre = modeler::toPoint(point);
    return Ozra::eOk;
}

// A non-zero argument selects 5 instead of 6 and turns the approximation option on; zero turns it
// off again, so the two settings move together.
int Func_033(int older) {
    kxil::api_save_version(1, older ? 5 : 6);
    if (kxil::option* approximate = kxil::find_option("save_unknown_subtype_as_approx"))
        approximate->set(older ? 1 : 0);
    return 0;
}

Status Func_032(const char* path, bool asText, const List& list) {
    if (!path) return Ozra::eInvalidInput;
    std::string text;
    // The text is complete before the file is opened, so a kernel failure leaves an existing file
    // as it was.
    if (!modeler::checkOutcome(kxil::api_save_entity_list_text(entitiesOf(list), text)))
        return Ozra::eGeneralModelingFailure;
    (void)asText;
    std::ofstream file(path, std::ios::binary);
    if (!file) return Ozra::eFileAccessErr;
    file << text;
    // Closing flushes the buffer, so the stream is tested only afterwards; a write that fails at
    // the flush is then still reported.
    file.close();
    return file ? Ozra::eOk : Ozra::eGeneralModelingFailure;
}

Status Func_035(const char* path, bool asText, List& list) {
    if (!path) return Ozra::eInvalidInput;
    (void)asText;
    std::ifstream file(path, std::ios::binary);
    if (!file) return Ozra::eFileAccessErr;
    // The braces for the end iterator also keep this line from being parsed as a function
    // declaration.
    const std::string text(std::istreambuf_iterator<char>(file), {});
    std::vector<kxil::ENTITY*> entities;
    return restored(kxil::api_restore_entity_list_text(text, entities), entities, list);
}

// The flag, which the binary filers leave clear, selects the kernel's bare text: the database
// then moves its solid data through memory rather than through a temporary file.
Status Func_069(WriteBytes* write, bool asText, const List& list) {
    if (asText) {
        std::string text;
        if (!modeler::checkOutcome(kxil::api_save_entity_list_text(entitiesOf(list), text)))
            return Ozra::eGeneralModelingFailure;
        // An empty text is a success without calling the writer.
        return text.empty() || write(text.data(), text.size()) ? Ozra::eOk
                                                               : Ozra::eGeneralModelingFailure;
    }
    const kxil::WriteBytes writer = [write](const void* bytes, size_t count) {
        return write(bytes, count);
    };
    return modeler::checkOutcome(kxil::api_save_entity_list_file(entitiesOf(list), writer))
               ? Ozra::eOk
               : Ozra::eGeneralModelingFailure;
}

Status Func_070(ReadBytes* read, bool asText, List& list) {
    // Unlike the file restore, which appends to what the list holds, this one clears it first, so
    // a failure leaves it empty.
    list.reset(0);
    std::vector<kxil::ENTITY*> entities;
    if (asText) {
        const std::string text = textToEnd(read);
        return restored(kxil::api_restore_entity_list_text(text, entities), entities, list);
    }
    const kxil::ReadBytes reader = [read](void* bytes, size_t count) { return read(bytes, count); };
    return restored(kxil::api_restore_entity_list_file(reader, entities), entities, list);
}
}
