#pragma once

namespace tarvos {

/// The paper-space viewport that is the sheet itself. Those above it show model space.
inline constexpr int kSheetViewport = 1;

}  // namespace tarvos
