#pragma once

// Where the library looks for the fonts, references and images that a drawing names.

#include <string>

/// Replaces the search path by a list of folders separated by ';', unless that names none.
void setMainSearchPath(const char* folders);

/// The font that stands in for one that cannot be found; at most 259 characters are kept.
void setFontAlt(const char* name);
const char* kxdbFontAlt();

/// Names the folder of the drawing at hand, which is searched after the first of the path.
void kxdbSetDrawingSearchDir(const char* folder);

/// Finds a regular file as named, or on the search path if the name is relative. The name may
/// have backslashes and the wrong case. `result` gets the full path, and only on success.
bool kxdbFindFile(const char* name, std::string& result);
/// As kxdbFindFile, but a name without an extension gets this one (given without its dot).
bool kxdbFindFileDefaultExt(const char* name, const char* extension, std::string& result);
/// As kxdbFindFileDefaultExt, but a name with another extension fails.
bool kxdbFindFileWithExt(const char* name, const char* extension, std::string& result);
