#pragma once

// What the engine asks during a long walk, which stops unless the answer is 0. The input that
// stops it is handled afterwards, as usual.

#include "viewengine/include/view.h"

inline constexpr int kDrawStopped = 1010;

/// Stops for Escape, the keys that zoom and pan, either button, and a change of the window's size.
int QvViewAbortHandler();
/// Stops for those keys, and for the right button.
int QvPickAbortHandler();
/// Stops for the left button too.
int QvReplayAbortHandler();

/// Installs a handler while it lives.
class ScopedAbortHandler {
public:
    explicit ScopedAbortHandler(ViewAbortHandler handler) : m_previous(viewSetHandler(handler)) {}
    ~ScopedAbortHandler() { viewSetHandler(m_previous); }
    ScopedAbortHandler(const ScopedAbortHandler&) = delete;
    ScopedAbortHandler& operator=(const ScopedAbortHandler&) = delete;

private:
    ViewAbortHandler m_previous;
};
