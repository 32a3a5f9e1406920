#pragma once

// Hatch patterns by name: the solid fill, plain lines from the hatch's own angle and spacing, and
// the patterns of pattern files. docs/hatch-patterns.md describes the file.

#include <string>
#include <vector>

#include "database/annotation/hatch/hatch_loops.h"

/// What a name stands for.
enum class KxDbHatchPatternKind : int {
    kNotFound = -1,
    kPredefined = 0,  ///< in the standard pattern file
    kUserDefined = 1,
    kCustom = 2,  ///< in a pattern file of its own name
    kSolid = 3,
};

/// What a pattern is loaded from, and what comes of it.
struct KxDbHatchPatternRequest {
    std::string name;  ///< upper case; a style suffix after a comma is allowed
    double scale = 1;
    double angle = 0;
    double spacing = 1;
    bool isDouble = false;
};

KxDbHatchPatternKind kxdbHatchPatternKind(const char* name);

/// Fills `lines` with the pattern's families, scaled, turned and placed. False when the pattern
/// cannot be found or its file has a fault; `lines` is then left as it was.
bool kxdbLoadHatchPattern(const KxDbHatchPatternRequest& request,
                          std::vector<KxDbHatchPatternLine>& lines);

/// The hatch style that the text after the first comma names, or -1 without a comma.
int kxdbHatchPatternStyle(const char* name);

/// The 1-based place in the list of blank-separated keywords of the one that the input names, or
/// 0. An input that begins with '_' is sought among the keywords after the list's own '_'.
int kxdbMatchKeyword(const char* input, const char* list, int flags);

/// 0 when the texts are equal: whole for a count of -1, else on their first `count` characters.
int kxdbCompareString(const char* first, const char* second, int count);

/// Whether the last search found neither the standard pattern file nor the pattern's own.
bool kxdbHatchPatternFileMissing();

/// The name of the standard pattern file: from the environment, else the one beside the library.
std::string kxdbStandardPatternFileName();
