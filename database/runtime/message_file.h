#pragma once

// The reader of compiled message files (docs/message-file.md). One file is open at a time:
// start-up opens "kxdb.xmx", whose source is data/messages/, and makes every report fatal.

#include <cstddef>

using XmfReportFunction = void (*)(const char* text);

/// Answers 0, or -1 after a report. Without a function, a report is printed and ends the process.
int xmfOpen(const char* path, XmfReportFunction report);
void xmfClose();

/// Opens the library's message file, as start-up does: every report of the reader is fatal, and
/// that of a file that cannot be opened names its path.
void kxdbOpenMessageFile(const char* path);
bool xmfIsOpen();

/// A message, which the reader keeps. Number 0 gives null and -1 the empty text. A message that
/// does not exist is reported and gives the empty text.
const char* xmfGetMessage(int module, int number, int* length = nullptr);

/// Splits a message at its spaces, in place, into exactly `count` tokens, whose addresses are
/// stored `stride` bytes apart. Answers 0, or 1 without storing anything if the message's block
/// was loaded already: so ask for a list once, and before the messages next to it.
int xmfGetTokens(int module, int number, const char** destination, std::size_t stride, int count);
