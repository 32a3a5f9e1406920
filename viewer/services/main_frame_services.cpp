/*
 * Gives access to the main window and counts the scopes that hold posted commands back.
 */
#include "viewer/services/main_frame_services.h"

#include "viewer/services/application_services.h"

namespace {

// A count and not a flag, because scopes can nest.
int busyDepth = 0;

}  // namespace

CMainFrameServices& QvMainFrame() {
    return *QvApp().mainFrame();
}

CMainFrameServices::BusyScope::BusyScope() {
    ++busyDepth;
}

CMainFrameServices::BusyScope::~BusyScope() {
    --busyDepth;
}

bool CMainFrameServices::BusyScope::isHeld() {
    return busyDepth > 0;
}

bool QvSetFramePrompt(QWidget* frame, int pane, const QString& text, bool inputMode) {
    // A widget whose top-level window is not the main frame gives null, and the answer is false.
    auto* mainFrame = frame ? dynamic_cast<CMainFrameServices*>(frame->window()) : nullptr;
    return mainFrame && mainFrame->SetStatusPrompt(pane, text, inputMode);
}
