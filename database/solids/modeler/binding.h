#pragma once

// Loads, starts and stops the modeler module. A drawing without solids never loads it.

#include <cstdint>
#include <string>

/// These two count, and answer the number of starts that are outstanding.
int kxdbModelerStart();
int kxdbModelerEnd();
bool kxdbIsModelerStarted();

/// Loads the module if need be, and starts its kernel. A module that cannot be loaded is reported
/// once, and not looked for again before a full shutdown.
void kxdbModelerLoad();
/// Whether the module is there, after an attempt to load it.
bool kxdbIsModelerAvailable();
/// Stops the kernel, and with `fully` unloads the module.
void kxdbModelerShutdown(bool fully);
/// Names the module file in place of the one of the modeling level; empty takes that back.
void kxdbSetModelerFileName(std::string name);

int kxdbAcisGetDeleteBulletins();
int kxdbAcisSetDeleteBulletins(int flag);
/// Has the kernel forget its history of changes. Neither loads the module.
int kxdbModelerDeleteBulletins();
int kxdbAcisDeleteModelerBulletins();

inline constexpr int kDefaultModelerSaveVersion = 16;
/// False when the module does not accept the version.
bool kxdbSetAcisDwgVer(int version);
int kxdbModelerSaveVersion();

/// Keeps the kernel informed of the editor's commands.
void kxdbAddModelerSaveReactor();
void kxdbRemoveModelerSaveReactor();
