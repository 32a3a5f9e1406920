#pragma once

// The places where start-up and shut-down call into the other folders of the library.

/// Registers the classes of every folder. The class hierarchy is built afterwards.
void kxdbRegisterFolderClasses();

/// Runs once the classes are linked and the editor exists.
void kxdbStartFolderServices();

/// Runs at shut-down before the application modules are unloaded, and for kxdbCleanUp.
void kxdbStopModeler();

/// Runs at shut-down after the application modules have gone, while the registry still exists.
void kxdbStopFolderServices();
