#pragma once

#include "platform/system/module_version.h"

/// Exports the version record that the loader and the toolkit ask of a plug-in module. `kinds` is
/// the hexadecimal text of its VL_Module_Type bits.
#define VL_PLUG_IN_VERSION(name, kinds)                                                            \
    BRISCA_MODULE_VERSION(.productVersion = {0, 5, 0, 0}, .moduleName = name, .moduleType = kinds, \
                          .modulePlatform = "1")

/// Options that the renderers which draw on a canvas::Surface share with those who use them.
/// "Context ID" holds the address of the surface to draw on, and "Window ID" that of the surface
/// which the window shows. The client owns both, and keeps them alive while it uses the stack.
namespace VL_Surface_Option {

inline constexpr char window_id[] = "Window ID";
inline constexpr char context_id[] = "Context ID";
inline constexpr char background_palette[] = "Background Palette";
inline constexpr char disable_clipping[] = "Disable Clipping";
inline constexpr char frame_buffer_handle[] = "GDI Frame Buffer Handle";
/// True on a renderer whose "Context ID" others may draw on.
inline constexpr char gdi_compatible[] = "GDI Compatible";
/// Set by a client while it clears the whole window to begin a picture that it draws and shows
/// at once, reading nothing from the surfaces meanwhile. An off-screen renderer may then draw that
/// picture straight in the pixels of the window's "Context ID" rather than in its frame buffer,
/// and leave it there until something else draws on those pixels.
inline constexpr char whole_picture_next[] = "Whole Picture Next";

}  // namespace VL_Surface_Option
