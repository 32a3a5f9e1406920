#pragma once

#include <string>

/// Opens the file in the program that the desktop has for it. Where that is none, or the viewer
/// itself, the user is asked for one. False when nothing was started.
bool QvOpenWithAssociatedProgram(const std::string& path);

enum BrowserKind { kNoBrowser = 0, kAddressBrowser = 1, kPageFileBrowser = 2 };
BrowserKind QvDetectBrowser();
bool QvHasBrowser();
/// Shows the manual in the web browser.
void QvOpenWebPage();

/// Follows a symbolic link. False, with `resolved` equal to `path`, for anything else.
bool QvResolveShortcut(const std::string& path, std::string& resolved);
