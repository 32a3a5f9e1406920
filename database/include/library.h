#pragma once

// Starting, stopping and identifying the drawing database library.

/// Must come before any other use of the library; further calls do nothing. Every failure is
/// fatal. Answers true.
bool kxdbStartUp();

/// Unloads the application modules and takes the runtime down. No database may be left.
void kxdbShutDown();

/// Stops the solid modeler and unloads its module.
void kxdbCleanUp();

const char* kxdbGetVersion();
const char* kxdbGetBuild();
const char* kxdbGetProdname();
void kxdbVersionDialog();

enum KxModelingLevel { kNoModeling = 0, kLightModeling = 1, kFullModeling = 2 };

/// The KxModelingLevel of this library.
int kxdbIsFullAcis();

/// The key under which the library's settings lie.
const char* kxdbTethraRegistryKey();

/// The folder for temporary files, with a closing '/'.
const char* kxdbGetTempPath();

/// Whether the host wants every checksum of a drawing tested.
bool kxdbCrcCheckOption();
