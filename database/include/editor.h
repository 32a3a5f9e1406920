#pragma once

// The library's event hub. Database operations tell the editor, which tells its reactors.

#include <cstdint>

#include "database/include/editor_event_list.h"
#include "database/include/rx_object.h"

/// Overrides the events of editor_event_list.h that it wants to hear of.
class KxEditorReactor : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxEditorReactor);

#define KX_EVENT(name, parameters, ...) virtual void name parameters;
    KX_EDITOR_EVENTS(KX_EVENT)
#undef KX_EVENT
};

/// Passes each event to its reactors, in the order in which they were added.
class KxEditor : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxEditor);

    enum Flags : std::uint32_t {
        kDrawingOpen = 0x1,  ///< A host sets it; a module that is loaded then hears of the drawing.
        kReadingDxf = 0x2,
    };

    /// The reactor stays the caller's, who removes it before deleting it. A reactor may remove
    /// itself while it is being told.
    virtual void addReactor(KxEditorReactor* reactor) = 0;
    virtual void removeReactor(KxEditorReactor* reactor) = 0;

    virtual std::uint32_t flags() const = 0;
    virtual void setFlag(Flags flag, bool on) = 0;

#define KX_EVENT(name, parameters, ...) virtual void name parameters = 0;
    KX_EDITOR_EVENTS(KX_EVENT)
#undef KX_EVENT
};

/// Null before start-up and after shut-down.
KxEditor* kxedEditor();
