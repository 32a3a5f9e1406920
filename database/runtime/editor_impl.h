#pragma once

#include "database/include/editor.h"
#include "database/runtime/containers/reactor_list.h"

/// There is one at a time. It stands in the system registry for as long as it lives. Its class is
/// never registered, so that its `isA` is null and it passes every kind test.
class KxEditorImp : public KxEditor {
public:
    KXRX_DECLARE_CLASS(KxEditorImp);

    KxEditorImp();
    ~KxEditorImp() override;

    void addReactor(KxEditorReactor* reactor) override { m_reactors.add(reactor); }
    void removeReactor(KxEditorReactor* reactor) override { m_reactors.remove(reactor); }

    std::uint32_t flags() const override { return m_flags; }
    void setFlag(Flags flag, bool on) override { m_flags = on ? m_flags | flag : m_flags & ~flag; }

#define KX_EVENT(name, parameters, ...) void name parameters override;
    KX_EDITOR_EVENTS(KX_EVENT)
#undef KX_EVENT

private:
    KxReactorList<KxEditorReactor> m_reactors;
    std::uint32_t m_flags = 0;
};
