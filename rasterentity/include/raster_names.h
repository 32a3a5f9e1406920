#pragma once

/// The application that the raster classes and their service belong to.
inline constexpr const char* kRasterAppName = "PXM";
/// The entries of the named-objects dictionary that raster images use.
inline constexpr const char* kImageDictionaryKey = "OZRA_IMAGE_DICT";
inline constexpr const char* kRasterVariablesKey = "OZRA_IMAGE_VARS";
