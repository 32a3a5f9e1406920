#pragma once

#include <string>

/// Starts what the choices of the front end name. Nothing is reported to the front end: what goes
/// wrong, the opener tells the user itself.
class Opener {
public:
    virtual ~Opener() = default;
    /// Runs a program, or opens a document with the desktop's program for it.
    virtual void open(const std::string& path) = 0;
    /// Shows a folder in the desktop's file manager.
    virtual void explore(const std::string& folder) = 0;
};

/// Starts programs with an argument list, never through a shell, and hands documents and folders
/// to the desktop.
class DesktopOpener : public Opener {
public:
    void open(const std::string& path) override;
    void explore(const std::string& folder) override;
};
