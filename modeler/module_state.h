#pragma once

// What the module's exports share: the host's callbacks and variables, the outcome check, and the
// conversions between the database's values and the kernel's.

#include <cstdint>
#include <vector>

#include "database/solids/modeler/entries.h"
#include "modeler/exports.h"
#include "modeler/kernel/kxil.h"

namespace modeler {

/// The host table: six callbacks and six variables, handed over once after loading.
struct Host {
    KxModeler::Print* print = nullptr;
    KxModeler::Fatal* fatal = nullptr;
    KxModeler::UserBreak* userBreak = nullptr;
    KxModeler::TempName* startCallback = nullptr;
    KxModeler::SaveBodies* saveBodies = nullptr;
    KxModeler::RestoreBodies* restoreBodies = nullptr;
    const int* splineFrame = nullptr;
    const double* facetResolution = nullptr;
    int32_t* suppressMessages = nullptr;
    int32_t* quitting = nullptr;
    int32_t* interrupted = nullptr;
    const int* silhouettes = nullptr;
};

Host& host();
/// Prints through the host's print callback, when there is one.
void hostPrint(const char* text);

/// The module's messages, by module and number.
const char* message(int module, int number);

/// True for success. A failure other than an interrupt is reported with the context, if any;
/// an exhausted heap then calls the host's fatal error.
bool checkOutcome(const kxil::outcome& result, const char* context = nullptr);

/// The absolute resolution of the kernel.
inline constexpr double kResolution = 1e-6;

// Handles.

/// The kernel entity behind a handle, or null for null or a pointer that is not one.
kxil::ENTITY* entityOf(KxModeler::Handle handle);
kxil::BODY* bodyOf(KxModeler::Handle handle);
kxil::FACE* faceOf(KxModeler::Handle handle);
kxil::EDGE* edgeOf(KxModeler::Handle handle);

/// The wire that an edge query of a body looks at: its own without lumps, else that of the first
/// shell of its first lump.
kxil::WIRE* modelerBodyWire(const kxil::BODY* body);
/// An edge, or the one edge of a single-edge wire body.
kxil::EDGE* singleEdgeOf(KxModeler::Handle handle);

/// Empties the list unless appending.
void fillList(KxModeler::List& list, bool append, const std::vector<kxil::ENTITY*>& entities);

// Values.

kxil::position toPosition(const KxGePoint3d& point);
kxil::vector toVector(const KxGeVector3d& vector);
KxGePoint3d toPoint(const kxil::position& point);
KxGeVector3d toVector(const kxil::vector& vector);
KxGeMatrix3d toMatrix(const kxil::transf& transform);

/// The kernel transform of a matrix of perpendicular axes of one length; false for another.
bool modelerMatrixToTransf(const KxGeMatrix3d& matrix, kxil::transf& transform);

/// 1 the same plane facing the same way, -1 facing the other way, 0 different planes.
int modelerComparePlanes(const kxil::plane_data& a, const kxil::plane_data& b);

/// The colour of the entity's colour attribute; false when it has none.
bool colorOf(const kxil::ENTITY* entity, int& color);

}  // namespace modeler
