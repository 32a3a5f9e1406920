#pragma once

// Which files open with the viewer. The key store has the record, and the desktop is told of it.

#include <span>
#include <string>

struct FileType {
    int iconIndex;
    std::string extension;
    std::string progId;
    std::string description;
    std::string mimeType;
};

/// The types that the viewer always claims, and those that the user may give it.
std::span<const FileType> QvOwnFileTypes();
std::span<const FileType> QvOptionalFileTypes();

/// Registers the program itself, and the module that loads raster images in drawings.
bool RegisterTemplateVerbs();
/// On the first run, extensions are also taken from other owners. False, with nothing done, when
/// the program itself is not registered.
bool RegisterFileTypes(bool isFirstRun);
/// Takes the optional types that nobody has.
void RegisterFirstRun();

/// Does the first run's registration, if an installer has asked for it.
void QvRegisterOnFirstRun();
void QvMarkFirstRunDone();

bool IsAssociated(const std::string& extension);
void QvAssociate(const FileType& type);
void QvDissociate(const FileType& type);
/// The bare name of the program that is registered for the extension; empty if there is none.
std::string QvProgramOfExtension(const std::string& extension);

/// Writes the desktop entry and the MIME types for the extensions that are associated.
void QvPublishFileTypes();
/// Has the desktop read them again.
void QvRefreshDesktop();
