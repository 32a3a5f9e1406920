#pragma once

#include <string>

#include "data/text_compiler/text_source.h"

/// The bytes of a compiled message file. Throws std::runtime_error for what it cannot hold.
std::string compileMessages(const Texts& texts);

/// The C++ source of the table that database/runtime/resource_library.h declares.
std::string compileStrings(const Texts& texts);
