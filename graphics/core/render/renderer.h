#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/core/options/renderer_options.h"
#include "graphics/core/render/actions.h"

class VL_Physical_Renderer_Data;

/// One level of a renderer stack. It starts with the actions of the renderer below and replaces
/// those that it does itself. A stack is used by one thread at a time:
///
///     set user options, establish_all, begin_picture_all, call..., end_picture_all, update_all
class VL_Renderer_Data : public VL_Counted {
public:
    /// A renderer over `below`, which must not be null and is kept alive.
    explicit VL_Renderer_Data(const VL_Renderer_Data* below);
    VL_Renderer_Data(const VL_Renderer_Data&) = delete;
    ~VL_Renderer_Data() override;

    VL_Counted* copy() const override { return nullptr; }

    /// Runs an action on the renderer that installed it:
    /// `call(VL_Action_Index::draw_2di_polyline, &rendition, count, points)`.
    template <class... Arguments>
    void call(VL_Action_Key<Arguments...> key, std::type_identity_t<Arguments>... arguments) const {
        const VL_Action& action = actions[key.index];
        key.invoke(action.routine, action.renderer, arguments...);
    }

    /// Installs a routine of this renderer's own. Null gives the entry back to the renderer below
    /// at the next establish.
    template <class Key>
    void set_action(Key key, typename Key::Routine routine) {
        actions[key.index].set(this, Key::erase(routine));
    }
    /// Installs VD_No_Action.
    void set_no_action(int index) { actions[index].set(this, VD_No_Action); }

    /// Scratch memory of at least `size` bytes, shared by all routines of this renderer. Its
    /// contents are lost when it grows.
    void* procure_raster_buffer(long size) const;

    /// Refreshes the inherited actions and the current options, lets the renderer prepare itself
    /// and passes its palette down. Answers what establish_renderer answered.
    int establish();
    /// Establishes from the bottom up. Answers 1, and stops, when a lower renderer fails.
    virtual int establish_all();
    /// The device first.
    virtual void begin_picture_all();
    /// The device last.
    virtual void end_picture_all();
    /// Shows this renderer's whole window.
    void update();
    /// Shows the whole window of this renderer and of each below it.
    void update_all();
    /// Shows a rectangle here and, moved by the window origins, on each renderer below.
    virtual void update_all(const VL_Int_Rectangle& rectangle);

    // What each kind of renderer does at those steps.
    /// Answers 0 for success.
    virtual int establish_renderer() = 0;
    virtual void begin_picture() = 0;
    virtual void end_picture() = 0;
    virtual void update_rectangle(const VL_Int_Rectangle& rectangle) = 0;

    /// Rebuilds the current options as the user's over the inherited ones, and clamps the window.
    void update_current_options();
    /// Takes back the colours that the last establish merged below, and notes the user's palette.
    void remove_old_options();
    virtual void optimize_current_options();
    virtual void optimize_current_renderer_options(VL_Renderer_Data& upper);
    virtual VL_Option_Table& inherited_options();
    virtual VL_Renderer_Options& inherited_renderer_options();
    virtual const VL_Renderer_Options& inherited_renderer_options() const;
    virtual VL_Option_Table& query_user_configuration() { return configuration; }

    virtual void validate_line_pattern_lengths();
    virtual void validate_face_pattern_bits();

    VL_Pointer<VL_Renderer_Data> below;    ///< empty for a physical renderer
    std::vector<VL_Renderer_Data*> above;  ///< not owned
    VL_Physical_Renderer_Data* bottom = nullptr;
    std::array<VL_Action, VL_Action_Index::action_count> actions;
    VL_Pointer<VL_Counted> module;  ///< the module that made this renderer, if it was recorded

    bool palette_installed = false;
    VL_Palette installed_palette;

    VL_Option_Table user_options;     ///< what the client asks for
    VL_Option_Table current_options;  ///< what is in force since the last establish
    VL_Option_Table configuration;
    VL_Renderer_Options user_renderer_options{user_options};
    VL_Renderer_Options current_renderer_options{current_options};

    const std::int16_t* const* line_patterns = nullptr;   ///< see VL_Line_Patterns
    const unsigned char* const* face_patterns = nullptr;  ///< see VL_Face_Patterns

    /// The eight rows of face pattern `n`, which is neither solid nor the face bundle's own.
    const unsigned char* face_pattern_bits(int n) const { return face_patterns[n]; }

protected:
    /// A renderer with nothing below it, and the standard actions.
    VL_Renderer_Data();

    /// Reinstalls the standard drawing routines. The frame buffer actions and those that have no
    /// standard form keep what they hold.
    void set_standard_actions();
    /// Takes every entry that is not this renderer's own from the renderer below.
    void inherit_actions();

private:
    mutable std::vector<std::byte> m_raster_buffer;
};

using VL_Renderer = VL_Pointer<VL_Renderer_Data>;

/// The bottom of a stack.
class VL_Physical_Renderer_Data : public VL_Renderer_Data {
public:
    VL_Physical_Renderer_Data() { bottom = this; }

    /// Makes the physical "Palette" option the device's palette.
    virtual void realize_palette() = 0;

    void optimize_current_options() override;
    /// Merges as every renderer does, and notes what reaches the physical palette this way, so
    /// that the next establish of this renderer takes it back.
    void optimize_current_renderer_options(VL_Renderer_Data& upper) override;
    /// Takes back from the physical palette what the renderers above merged into it.
    void take_back_palettes_from_above();
    VL_Option_Table& inherited_options() override;
    VL_Renderer_Options& inherited_renderer_options() override;
    const VL_Renderer_Options& inherited_renderer_options() const override;

    VL_Option_Table physical_options;  ///< what the device really has
    VL_Renderer_Options physical_renderer_options{physical_options};
    float pattern_scale = 0.5f;  ///< pixels for each unit of a dash pattern

    /// The palettes merged into the physical palette for the renderers above since this renderer
    /// was last established, in the order they came.
    std::vector<VL_Palette> palettes_from_above;
};

class VL_Device_Data : public VL_Physical_Renderer_Data {
public:
    VL_Device_Options user_device_options{user_options};
    VL_Device_Options current_device_options{current_options};
};

using VL_Device = VL_Pointer<VL_Device_Data>;

class VL_Plotter_Device_Data : public VL_Device_Data {
public:
    virtual void begin_document() = 0;
    virtual void end_document() = 0;

    VL_Plotter_Options user_plotter_options{user_options};
    VL_Plotter_Options current_plotter_options{current_options};
};
