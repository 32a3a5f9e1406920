#pragma once

// A sound real is a normal number or positive zero. These set every other one to 0, and answer
// whether all were sound.

class KxGePoint2d;
class KxGePoint3d;

bool kxdbRepairReal(double& value);
bool kxdbRepairPoint2d(KxGePoint2d& point);
bool kxdbRepairPoint3d(KxGePoint3d& point);
bool kxdbRepairXYZ(double coordinates[3]);

enum class KxRadiusOwner { kCircle, kArc, kOther };

/// Sets a negative radius that a legacy reader met to 1, says so if asked, and answers false.
bool kxdbCheckRadius(double& radius, KxRadiusOwner owner, bool messagesWanted);
