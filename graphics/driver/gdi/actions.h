#pragma once

// The drawing actions that the device and the off-screen renderer both hand to a surface. Where a
// surface cannot draw a thing as the rendition asks, the core's standard routine does.

#include "graphics/driver/gdi/context_state.h"

/// `Owner` is a renderer with a public, mutable GDI_Context_State called `gdi`.
template <class Owner>
class GDI_Actions {
public:
    /// Those that hold for every surface: dots, lines, faces and clearing.
    static void install_primitives(Owner& owner);

    /// Those that depend on the options: clipping by the surface, images, and reading back.
    static void install_established(Owner& owner);

    /// What the clearing of the drawing buffer does: the rendition's hard clip is filled with its
    /// background colour, or with its face pattern in its background and contrast colours.
    static void clear(const Owner& owner, const VL_Rendition& rendition);
};
