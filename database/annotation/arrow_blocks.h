#pragma once

#include <string>

/// An arrowhead's block name as it is stored: in upper case, and empty for null, for "." and for
/// the word that means "none".
std::string kxdbNormalArrowName(const char* name);

/// Whether the block of an arrowhead can be had. This library makes none, and misses none.
inline bool kxdbEnsureArrowBlock(const char* /*name*/) {
    return true;
}

/// Whether the name is exactly that of an arrowhead which needs no block, in either spelling.
bool kxdbIsBuiltInArrowName(const char* name);
