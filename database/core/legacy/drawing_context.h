#pragma once

// The engine's services (the fonts of a text style, the measure of a text, the view of a viewport)
// work on the drawing that is current in a context. An object of a drawing asks them through the
// context that serves its own drawing, so that a call on it never sees another drawing's values,
// and no drawing becomes or stops being current anywhere.

#include <memory>

class KxDbDatabase;
class KxDbLegacyContext;
struct KxDbHeaderValues;
struct KxDbLegacyView;
struct KxUnitSettings;

/// The header values of a drawing: the engine's where it is current in a context, in use or not,
/// else those that its header keeps. For no drawing, those of the current drawing.
const KxDbHeaderValues& kxdbHeaderValuesOf(const KxDbDatabase* drawing);
/// The current view of the context that a drawing is current in, in use or not. A drawing current
/// nowhere, and no drawing, take the current view of the context in use.
const KxDbLegacyView& kxdbCurrentViewOf(const KxDbDatabase* drawing);

/// The units in which a drawing's numbers are written and read: those of the context that it is
/// current in, in use or not, else those of its header. For no drawing, those in use.
KxUnitSettings kxdbUnitSettingsOf(const KxDbDatabase* drawing);

/// The context that serves a drawing while it lives: the one that the drawing is current in, in use
/// or not; else one of its own, with the drawing current in it and the views that it had when it
/// was last current. For no drawing, the context in use serves.
class KxDbDrawingContext {
public:
    explicit KxDbDrawingContext(KxDbDatabase* drawing);
    ~KxDbDrawingContext();
    KxDbDrawingContext(const KxDbDrawingContext&) = delete;
    KxDbDrawingContext& operator=(const KxDbDrawingContext&) = delete;

    KxDbLegacyContext& context() const { return *m_context; }

private:
    std::unique_ptr<KxDbLegacyContext> m_own;
    KxDbLegacyContext* m_context;
};

/// Puts the context that serves a drawing in use while it lives, for code that asks the engine for
/// the current drawing: an entity that is in no drawing, drawn or measured for one that is. The
/// context that was in use comes back after, with its current drawing as it was.
class KxDbDrawingContextInUse {
public:
    explicit KxDbDrawingContextInUse(KxDbDatabase* drawing);
    ~KxDbDrawingContextInUse();
    KxDbDrawingContextInUse(const KxDbDrawingContextInUse&) = delete;
    KxDbDrawingContextInUse& operator=(const KxDbDrawingContextInUse&) = delete;

    KxDbLegacyContext& context() const { return m_served.context(); }

private:
    struct Use;
    KxDbDrawingContext m_served;
    std::unique_ptr<Use> m_use;
};
