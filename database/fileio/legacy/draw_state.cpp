#include "database/fileio/legacy/draw_state.h"

#include <utility>

#include "database/fileio/legacy/legacy_context.h"

const KxDbXform& KxDbLegacyDrawState::inverse() {
    if (!current.inverse) kxdbInvertMatrix(current.inverse.emplace(), current.xform);
    return *current.inverse;
}

KxDbLegacyDrawState& kxdbLegacyDrawState() {
    return kxdbLegacyContext().drawState();
}

int kxdbComposeTransform(const KxDbXform& xform) {
    KxDbLegacyDrawState::Frame& current = kxdbLegacyDrawState().current;
    kxdbMultiplyMatrix(current.xform, xform, current.xform);
    current.inverse.reset();
    return current.xform.kind & KxDbXform::kAnyElement;
}

int kxdbPushTransform(const KxDbXform& xform) {
    KxDbLegacyDrawState& state = kxdbLegacyDrawState();
    state.pushed.push_back(state.current);
    return kxdbComposeTransform(xform);
}

bool kxdbPopTransform() {
    KxDbLegacyDrawState& state = kxdbLegacyDrawState();
    if (state.pushed.empty()) return false;
    state.current = state.pushed.back();
    state.pushed.pop_back();
    return true;
}

bool kxdbSetIdentityTransform(bool restore) {
    if (restore) return kxdbPopTransform();
    KxDbLegacyDrawState& state = kxdbLegacyDrawState();
    state.pushed.push_back(std::exchange(state.current, {}));
    return true;
}

void kxdbInverseTransformPoint(KxGePoint3d& result, const KxGePoint3d& point) {
    result = kxdbLegacyDrawState().inverse() * point;
}
