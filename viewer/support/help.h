#pragma once

#include <string>

/// Each is an anchor of the guide's contents page.
enum HelpContext {
    kHelpContents = 0,
    kHelpOnHelp = 1,
    kHelpOptions = 2,
    kHelpOpening = 123137,
    kHelpZooming = 66046,
    kHelpMarkup = 159749,
    kHelpPrinting = 66148,
    kHelpFonts = 131261,
    kHelpOtherPrograms = 131280,
};

std::string QvManualPath();

/// A context that has no topic shows the contents.
void QvShowManual(int context);
