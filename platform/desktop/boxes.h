#pragma once

// Message boxes and dialogs, and what becomes of them when nobody is there to answer.

#include <functional>

#include "platform/system/message.h"

class QDialog;

namespace desktop {

/// True where there is no screen: under Qt's offscreen and minimal platforms.
bool isUnattended();

/// Shows a message in a box over the active window, or answers it unattended. The program gives
/// this to `platform::setMessageHandler` at start, and all code then calls `platform::ask`.
platform::Answer showMessageBox(const platform::Message& message);

/// Runs a modal dialog, and answers its result. Every dialog, also a file or print dialog, is run
/// through here and never by its own `exec`. Unattended, it is cancelled.
int runDialog(QDialog& dialog);

/// Stands in for the user in a test: it gets the dialog shown, fills it in, and accepts or rejects
/// it. A dialog that it leaves open is cancelled. Answers the driver that was set before.
using DialogDriver = std::function<void(QDialog&)>;
DialogDriver setDialogDriver(DialogDriver driver);

}  // namespace desktop
