#pragma once

#include <QString>

#include "platform/system/message.h"

void QvMessageBox(platform::Severity severity, const QString& text);

/// With nobody to answer, the answer is no.
bool QvAskYesNo(const QString& question);

/// Shows the wait cursor while it lives.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
