#pragma once

// Each call replaces what the clipboard holds.

#include <string_view>

#include "platform/canvas/image.h"

namespace desktop {

inline constexpr char kVectorPictureType[] = "image/svg+xml";

/// The text is UTF-8.
void copyText(std::string_view text);
void copyBitmap(const canvas::Image& image);

/// Takes the document of a `canvas::Recording`.
void copyVectorPicture(std::string_view svgDocument);

}  // namespace desktop
