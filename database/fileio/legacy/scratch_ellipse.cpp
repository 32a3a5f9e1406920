#include "database/fileio/legacy/scratch_ellipse.h"

#include "database/include/ellipse.h"

namespace {

KxDbEllipse* cached = nullptr;
bool isInUse = false;

}  // namespace

KxDbEllipse* kxdbAcquireScratchEllipse(const KxGePoint3d& center, const KxGeVector3d& normal,
                                       const KxGeVector3d& majorAxis, double radiusRatio,
                                       double startAngle, double endAngle) {
    if (isInUse)
        return new KxDbEllipse(center, normal, majorAxis, radiusRatio, startAngle, endAngle);

    if (cached) {
        cached->set(center, normal, majorAxis, radiusRatio, startAngle, endAngle);
    } else {
        cached = new KxDbEllipse(center, normal, majorAxis, radiusRatio, startAngle, endAngle);
    }
    isInUse = true;
    return cached;
}

void kxdbReleaseScratchEllipse(KxDbEllipse* ellipse) {
    if (ellipse == cached) {
        isInUse = false;
    } else {
        delete ellipse;
    }
}

void kxdbFreeCachedEllipse() {
    delete std::exchange(cached, nullptr);
    isInUse = false;
}
