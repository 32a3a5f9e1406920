/*
 * Keeps the transform under which the legacy engine draws, with a stack of saved frames beneath
 * it. Composing changes the current frame in place and drops its inverse, which is computed again
 * when next asked for. Each push, and each switch to the identity, needs a pop to bring the former
 * frame back.
 */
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

int kxdbComposeTransform(KxDbLegacyDrawState& state, const KxDbXform& xform) {
    KxDbLegacyDrawState::Frame& current = state.current;
    kxdbMultiplyMatrix(current.xform, xform, current.xform);
    current.inverse.reset();
    return current.xform.kind & KxDbXform::kAnyElement;
}

int kxdbPushTransform(KxDbLegacyDrawState& state, const KxDbXform& xform) {
    state.pushed.push_back(state.current);
    return kxdbComposeTransform(state, xform);
}

bool kxdbPopTransform(KxDbLegacyDrawState& state) {
    if (state.pushed.empty()) return false;
    // Brings back the saved inverse too, if there was one.
    state.current = state.pushed.back();
    state.pushed.pop_back();
    return true;
}

bool kxdbSetIdentityTransform(KxDbLegacyDrawState& state, bool restore) {
    if (restore) return kxdbPopTransform(state);
    // The fresh frame starts without an inverse.
    state.pushed.push_back(std::exchange(state.current, {}));
    return true;
}

void kxdbInverseTransformPoint(KxDbLegacyDrawState& state, KxGePoint3d& result,
                               const KxGePoint3d& point) {
    result = state.inverse() * point;
}
