/*
 * Exposes the 2D polyline vertex to callers by forwarding each call to its internals object, where
 * values are stored and changes recorded. The internals' setters report no failure, so the setters
 * that return a status answer eOk. The tangent angle and the flag that puts it to use are
 * separate, so a caller who wants the angle to count has to set both.
 */
#include "database/entities/vertex_2d_impl.h"

KXRX_DEFINE_CLASS(KxDb2dVertex, KxDbVertex, .create = kxrxNew<KxDb2dVertex>, .dxfName = "VERTEX",
                  .appName = KxDb::kAppNone);

KxDb2dVertex::KxDb2dVertex() : KxDbVertex(KxDbServices::newImp<KxDbImp2dVertex>()) {}

KxDb2dVertex::KxDb2dVertex(const KxGePoint3d& position, double bulge, double startWidth,
                           double endWidth, double tangent)
    : KxDb2dVertex() {
    imp()->construct(position, bulge, startWidth, endWidth, tangent);
}

KxDb::Vertex2dType KxDb2dVertex::vertexType() const {
    return imp()->vertexType();
}

// Replaces the former type and leaves the tangent flag as it was.
void KxDb2dVertex::setVertexType(KxDb::Vertex2dType type) {
    imp()->setVertexType(type);
}

KxGePoint3d KxDb2dVertex::position() const {
    return imp()->position();
}

Ozra::ErrorStatus KxDb2dVertex::setPosition(const KxGePoint3d& position) {
    imp()->setPosition(position);
    return Ozra::eOk;
}

double KxDb2dVertex::startWidth() const {
    return imp()->startWidth();
}

Ozra::ErrorStatus KxDb2dVertex::setStartWidth(double width) {
    imp()->setStartWidth(width);
    return Ozra::eOk;
}

double KxDb2dVertex::endWidth() const {
    return imp()->endWidth();
}

Ozra::ErrorStatus KxDb2dVertex::setEndWidth(double width) {
    imp()->setEndWidth(width);
    return Ozra::eOk;
}

double KxDb2dVertex::bulge() const {
    return imp()->bulge();
}

// The bulge is the tangent of a quarter of the arc's angle, so 0 is a straight segment and 1 a
// half circle; the sign gives the turning direction.
Ozra::ErrorStatus KxDb2dVertex::setBulge(double bulge) {
    imp()->setBulge(bulge);
    return Ozra::eOk;
}

double KxDb2dVertex::tangent() const {
    return imp()->tangent();
}

Ozra::ErrorStatus KxDb2dVertex::setTangent(double angle) {
    imp()->setTangent(angle);
    return Ozra::eOk;
}

bool KxDb2dVertex::isTangentUsed() const {
    return imp()->isTangentUsed();
}

Ozra::ErrorStatus KxDb2dVertex::useTangent() {
    imp()->useTangent();
    return Ozra::eOk;
}

// Clears only the flag. The angle stays stored, and useTangent brings it back into use.
Ozra::ErrorStatus KxDb2dVertex::ignoreTangent() {
    imp()->ignoreTangent();
    return Ozra::eOk;
}
