#pragma once

#include <string>

namespace bench {

/// Writes a text DXF of about `entityCount` entities, made by the database: blocks of a circle and
/// a line, and in turn references to them, texts, closed polylines with an arc, solid hatches and
/// LINE entities, on a few layers. Answers false if the database refused.
bool writeMixedDrawing(const std::string& path, int entityCount);

}  // namespace bench
