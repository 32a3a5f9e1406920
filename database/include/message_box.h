#pragma once

// The library has no windows of its own. A program that has can show its few boxes.

#include <string>

struct KxMessageBox {
    enum Buttons { kOkButton, kAbortRetryIgnoreButtons };
    enum Answer { kOk, kAbort, kRetry, kIgnore };

    std::string title;
    std::string text;
    Buttons buttons = kOkButton;
};

using KxMessageBoxHandler = KxMessageBox::Answer (*)(const KxMessageBox& box);

/// Null selects the default, which prints on standard error and, given the choice, aborts.
void kxdbSetMessageBoxHandler(KxMessageBoxHandler handler);

KxMessageBox::Answer kxdbShowMessageBox(const KxMessageBox& box);
