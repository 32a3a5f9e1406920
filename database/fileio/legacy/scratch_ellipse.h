#pragma once

// One ellipse that curve code may borrow, in place of making a new one each time.

class KxDbEllipse;
class KxGePoint3d;
class KxGeVector3d;

/// While the shared one is in use, this makes another.
KxDbEllipse* kxdbAcquireScratchEllipse(const KxGePoint3d& center, const KxGeVector3d& normal,
                                       const KxGeVector3d& majorAxis, double radiusRatio,
                                       double startAngle, double endAngle);
void kxdbReleaseScratchEllipse(KxDbEllipse* ellipse);
void kxdbFreeCachedEllipse();
