/*
 * Each handler reads the pending input once and turns it into the engine's answer. The three share
 * the inputs that stop a pick, and differ only in what they add to them.
 */
#include "viewer/docview/abort_handlers.h"

#include "platform/desktop/pending_input.h"

namespace {

bool stopsPick(const desktop::PendingInput& input) {
    return input.escape || input.navigationKey || input.rightButton;
}

int answer(bool stops) {
    return stops ? kDrawStopped : 0;
}

}  // namespace

int QvViewAbortHandler() {
    const desktop::PendingInput input = desktop::pendingInput();
    return answer(stopsPick(input) || input.leftButton || input.resize);
}

int QvPickAbortHandler() {
    return answer(stopsPick(desktop::pendingInput()));
}

int QvReplayAbortHandler() {
    const desktop::PendingInput input = desktop::pendingInput();
    return answer(stopsPick(input) || input.leftButton);
}
