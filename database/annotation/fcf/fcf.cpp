/*
 * Forms the public face of the feature control frame: KxDbFcf holds no data here and passes its
 * calls on to a KxDbImpFcf created with it. Setters store through change(), while sizes, styles
 * and layout are left to the implementation object.
 */
#include "database/annotation/fcf/fcf_impl.h"
#include "database/runtime/host_hooks.h"

KXRX_DEFINE_CLASS(KxDbFcf, KxDbEntity, .create = kxrxNew<KxDbFcf>, .dxfName = "TOLERANCE",
                  .appName = KxDb::kAppNone);

KxDbFcf::KxDbFcf() : KxDbEntity(KxDbServices::newImp<KxDbImpFcf>()) {}

KxDbFcf::KxDbFcf(const char* text, const KxGePoint3d& location, const KxGeVector3d& normal,
                 const KxGeVector3d& direction)
    : KxDbFcf() {
    // Without a text there is nothing to place: the frame keeps all its defaults.
    if (!text) return;
    setText(text);
    setLocation(location);
    setOrientation(normal, direction);
}

// A null text is stored as an empty one, which makes a frame without lines.
void KxDbFcf::setText(const char* text) {
    imp()->change(imp()->text, text ? text : "");
}

char* KxDbFcf::text(int line) const {
    if (line == kAllLines) return kxdbCopyOrNull(imp()->text, "text");
    const std::vector<std::string_view> lines = imp()->lines();
    if (line < 0 || line >= std::ssize(lines)) return nullptr;
    // The view does not end with a null character at the end of its line, so it is copied into a
    // string first.
    return kxdbCopyOrNull(std::string(lines[line]), "text");
}

void KxDbFcf::setLocation(const KxGePoint3d& location) {
    imp()->change(imp()->location, location);
}
KxGePoint3d KxDbFcf::location() const {
    return imp()->location;
}

void KxDbFcf::setOrientation(const KxGeVector3d& normal, const KxGeVector3d& direction) {
    // Both axes are stored with unit length, but they are not made square to each other here. That
    // remains the caller's part.
    imp()->change(imp()->normal, normal.normal());
    imp()->direction = direction.normal();
}

KxGeVector3d KxDbFcf::normal() const {
    return imp()->normal;
}
KxGeVector3d KxDbFcf::direction() const {
    return imp()->direction;
}
void KxDbFcf::getBoundingPoints(KxGePoint3dArray& points) const {
    imp()->getBoundingPoints(points);
}
void KxDbFcf::setDimensionStyle(KxDbHardPointerId style) {
    imp()->setDimensionStyle(style);
}
KxDbHardPointerId KxDbFcf::dimensionStyle() const {
    return imp()->dimensionStyle();
}
void KxDbFcf::setDimVars() {
    imp()->setDimVars();
}

void KxDbFcf::edit() {
    // The frame is recorded as modified before the hook gets to change it.
    imp()->recordModified();
    kxdbFcfModifiedHook(this);
}
