#pragma once

// Questions about objects that need no knowledge of their classes.

#include "database/include/object_id.h"

inline constexpr int kMlineStyleNameSize = 32;

/// Copies at most 31 characters of a multiline style's name. Answers the status of a failed open,
/// or eNotThatKindOfClass.
Ozra::ErrorStatus kxdbGetMlineStyleName(KxDbObjectId style, char name[kMlineStyleNameSize]);

/// The names of the class that a proxy stands for, for the caller to free with delString. Answers
/// eWrongObjectType for anything but a proxy, and eInvalidIndex if its drawing lists no such class.
Ozra::ErrorStatus kxdbGetProxyInfo(const KxDbObject* proxy, char*& className, char*& dxfName,
                                   char*& appName);

/// The number, in its drawing's class list, of the class that a proxy stands for. False for an
/// object that is no proxy.
bool kxdbProxyClassNumber(const KxDbObject& object, int32_t& number);

/// The bytes that one object of a standard class takes, with its implementation; 0 for any other
/// name. Case does not matter.
int kxdbGetObjectSize(const char* className);
