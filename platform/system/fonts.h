#pragma once

#include <string>
#include <vector>

namespace platform {

/// One style of an installed outline font. The texts are UTF-8.
struct InstalledFont {
    std::string family;
    std::string style;     ///< "Regular", "Bold Italic" and so on.
    std::string fullName;  ///< Family and style, as the font itself gives them.
    std::string path;
    int indexInFile = 0;   ///< Above 0 only in a collection.
    int weight = 0;        ///< 400 is regular and 700 is bold.
    int characterSet = 0;  ///< From the font's own tables: 2 for a symbol font, 0 for ANSI.
    bool isItalic = false;
    bool isFixedPitch = false;
    bool isTrueType = false;
};

/// The installed fonts by family and style. The system is asked on the first call.
const std::vector<InstalledFont>& installedFonts();

}  // namespace platform
