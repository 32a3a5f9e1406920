#pragma once

// What the library does at the points where a full editor would take part.

const char* kxrxEmptyMessage();
/// The runtime's console printer. It prints nothing.
[[gnu::format(printf, 1, 2)]] int kxrxPrintf(const char* format, ...);
int kxrxLinkerInitFlagHook();
void kxrxBeforeAppMessageHook();
void kxrxModuleUnloadedHook();

// A host that knows its view would clip endless lines here. They answer 0: skip the primitive.
inline int kxgiExplodeXlineClipHook() {
    return 0;
}
inline int kxgiExplodeXlineClipHook2() {
    return 0;
}
inline int kxgiExplodeRayClipHook() {
    return 0;
}
inline int kxgiExplodeRayClipHook2() {
    return 0;
}
inline int kxgiMetafileClipHook() {
    return 0;
}
inline int kxgiMetafileClipHook2() {
    return 0;
}
