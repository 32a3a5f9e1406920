/*
 * Makes the one live editor reachable through a global pointer and the system registry, and passes
 * each editor event on to the reactors. One event list is expanded to give the reactor class empty
 * handlers and the editor the matching notifiers, so the two sets stay in step.
 */
#include "database/runtime/editor_impl.h"

#include "database/include/rx_dictionary.h"
#include "database/include/rx_service.h"

namespace {

KxEditor* g_editor = nullptr;

void ignore(const auto&...) {}

}  // namespace

KXRX_DEFINE_CLASS(KxEditorReactor, KxRxObject);
KXRX_DEFINE_CLASS(KxEditor, KxRxObject);
KXRX_DEFINE_CLASS(KxEditorImp, KxEditor);

#define KX_EVENT(name, parameters, ...)                                       \
    void KxEditorReactor::name parameters {                                   \
        ignore(__VA_ARGS__);                                                  \
    }                                                                         \
    void KxEditorImp::name parameters {                                       \
        m_reactors.notify(&KxEditorReactor::name __VA_OPT__(, ) __VA_ARGS__); \
    }
KX_EDITOR_EVENTS(KX_EVENT)
#undef KX_EVENT

KxEditorImp::KxEditorImp() {
    g_editor = this;
    kxrxSysRegistry()->atPut(KxRx::kEditorKey, this);
}

KxEditorImp::~KxEditorImp() {
    // The registry may already be gone here, while the constructor needs it to exist.
    if (KxRxDictionary* registry = kxrxSysRegistry()) registry->remove(KxRx::kEditorKey);
    g_editor = nullptr;
}

KxEditor* kxedEditor() {
    return g_editor;
}
