#pragma once

#include <memory>
#include <string>

class CQvDoc;
class CQvSheet;

/// The redline sheet (a `CQvRed`) of a file; null when its drawing cannot be read.
std::unique_ptr<CQvSheet> QvLoadRedline(CQvDoc& document, const std::string& path);
