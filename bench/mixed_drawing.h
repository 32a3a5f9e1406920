#pragma once

#include <string>

namespace bench {

/// Writes a text DXF of about `lineCount` lines, made by the database: blocks of a circle and a
/// line, and in turn references to them, texts, closed polylines with an arc, solid hatches and
/// lines, on a few layers. Answers false if the database refused.
bool writeMixedDrawing(const std::string& path, int lineCount);

}  // namespace bench
