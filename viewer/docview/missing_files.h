#pragma once

// What the engine asks when it cannot find a drawing's font or external reference. Each handler is
// a FileMissingHandler.

#include <string>

class QWidget;

extern "C" {
int xrefs_handler(char* name, char** userPath);
int ShxHandler(char* name, char** userPath);
}

/// Lets `brisio` look for the reference before the user is asked.
int XrefLookupHandler(char* name, char** userPath);

/// Lets the user map the font to another. Answers FILE_MISSING_RETRY for OK.
int QvMapFontDialog(QWidget* owner, const std::string& missingName);

/// Ends the effect of "Skip All".
void QvResumeAsking();
