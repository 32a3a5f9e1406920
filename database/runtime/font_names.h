#pragma once

// The family names inside TrueType font files and collections.

#include <string>

#include "platform/system/bytes.h"

/// The family name in one language, in the system's code page. The fonts of a collection count
/// from 1; a file of one font has the index 0.
bool readFamilyName(platform::ByteView file, int fontIndex, int language, std::string& name);

/// Replaces a face as a system of that locale names it by the English name in its font file. The
/// "@" of a vertical face stays. False, with the face unchanged, when the file has none.
bool englishFaceFromFile(const std::string& path, std::string& face, int locale);
