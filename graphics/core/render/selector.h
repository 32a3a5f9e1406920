#pragma once

#include <cstdint>
#include <deque>

#include "graphics/core/render/renderer.h"

struct VL_Selector_Item {
    std::uintptr_t key = 0;
    int primitive_number = 0;
    float z = 0;
};

/// A physical renderer that picks. A concrete selector calls set_selector_actions, and then
/// installs hit tests in the integer actions, which report with add_selection_item.
class VL_Selector_Data : public VL_Physical_Renderer_Data {
public:
    /// Numbers a primitive for as long as it lives, unless it is a piece of one being drawn.
    class Primitive_Scope {
    public:
        explicit Primitive_Scope(const VL_Selector_Data& selector) : m_selector(selector) {
            if (m_selector.depth++ == 0) ++m_selector.primitive_number;
        }
        Primitive_Scope(const Primitive_Scope&) = delete;
        ~Primitive_Scope() { --m_selector.depth; }

    private:
        const VL_Selector_Data& m_selector;
    };

    /// Routes the 3D and float actions, stripped of their colours, through `standard`, which must
    /// outlive the selector. The integer actions, but for the dots, then do nothing.
    void set_selector_actions(const VL_Routine_Table& standard = VD_Standard_Routines());

    /// Records a hit of the primitive being drawn.
    void add_selection_item(float z) const;
    /// Takes the nearest hit, of equals the earliest. False when none is left.
    bool show_next_selection_item(VL_Selector_Item* item);

    /// Forgets the hits, and resets the key and the counts.
    void begin_picture() override;
    void end_picture() override {}
    void update_rectangle(const VL_Int_Rectangle&) override {}
    void realize_palette() override {}

    std::uintptr_t key = 0;  ///< the client's tag for what it draws next
    // Routines receive their renderer as const, and a selector counts while they run.
    mutable int primitive_number = 0;  ///< primitives drawn since the client last reset it
    mutable int item_count = 0;        ///< hits since the picture began
    mutable int depth = 0;             ///< selector routines now running

private:
    template <const auto& Standard, class... Keys>
    void route(Keys... keys);

    const VL_Routine_Table* m_standard = nullptr;
    mutable std::deque<VL_Selector_Item> m_items;
    mutable bool m_items_sorted = true;
};
