#pragma once

#include "viewer/support/help.h"

class QFileDialog;

/// Gives a file dialog a Help button, which shows the topic; by default it explains opening files
/// in other programs.
void QvFileDlgHelpHook(QFileDialog& dialog, int helpContext = kHelpOtherPrograms);
