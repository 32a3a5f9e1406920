#pragma once

// The numbers by which a drawing file names the classes of its objects.

#include <cstdint>
#include <vector>

class KxRxClass;

namespace KxDb {

inline constexpr uint16_t kZombieEntityClassNumber = 498;
inline constexpr uint16_t kZombieObjectClassNumber = 499;
/// From here on, a number has the meaning that the drawing's class list gives it.
inline constexpr uint16_t kFirstCustomClassNumber = 500;

}  // namespace KxDb

struct KxDbFixedClass {
    KxRxClass* rxClass;
    uint16_t number;
};

/// The registered classes that have the same number in every drawing, by ascending number.
const std::vector<KxDbFixedClass>& kxdbFixedClasses();
/// Null for a number that is not fixed.
KxRxClass* kxdbClassOfFixedNumber(int number);
/// Zero for a class that has no fixed number.
uint16_t kxdbFixedNumberOfClass(const KxRxClass* rxClass);

/// For start-up and shut-down.
void kxdbRefreshFixedClasses();
void kxdbForgetFixedClasses();

/// Whether the class is, or derives from, one of the two that stand in for unknown classes.
bool kxdbIsZombieClass(const KxRxClass* rxClass);
/// Whether the class is the one of that name, or derives from it.
bool kxdbIsClassOrDescendant(const KxRxClass* rxClass, const char* className);
