#pragma once

// What the library does at the points where a full editor would take part.

class KxGePoint3d;
class KxGeVector3d;

const char* kxrxEmptyMessage();
/// The runtime's console printer. It prints nothing.
[[gnu::format(printf, 1, 2)]] int kxrxPrintf(const char* format, ...);
int kxrxLinkerInitFlagHook();
void kxrxBeforeAppMessageHook();
void kxrxModuleUnloadedHook();

// A host that knows its view would clip endless lines here. They answer 0: skip the primitive.
inline int kxgiExplodeXlineClipHook(KxGePoint3d* /*ends*/) {
    return 0;
}
inline int kxgiExplodeXlineClipHook2(KxGePoint3d* /*ends*/) {
    return 0;
}
inline int kxgiExplodeRayClipHook(KxGePoint3d* /*ends*/) {
    return 0;
}
inline int kxgiExplodeRayClipHook2(KxGePoint3d* /*ends*/) {
    return 0;
}

// A host could find the circle, or the arc, through three points here. They answer 0: there is
// none.
inline int kxgiMetafileClipHook(const KxGePoint3d* /*points*/, KxGePoint3d& /*center*/,
                                KxGeVector3d& /*normal*/, double& /*radius*/) {
    return 0;
}
inline int kxgiMetafileClipHook2(const KxGePoint3d* /*points*/, KxGePoint3d& /*center*/,
                                 KxGeVector3d& /*normal*/, double& /*radius*/,
                                 double& /*startAngle*/, double& /*sweep*/) {
    return 0;
}
