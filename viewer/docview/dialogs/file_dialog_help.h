#pragma once

class QFileDialog;

/// Gives a file dialog a Help button, which explains opening files in other programs.
void QvFileDlgHelpHook(QFileDialog& dialog);
