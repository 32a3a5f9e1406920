#pragma once

#include "database/include/entity.h"
#include "geometry/foundation/point2d.h"

class KxDbImpViewport;

/// A rectangle of paper space through which model space is seen.
class KxDbViewport : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbViewport, KxDbImpViewport);

    KxDbViewport();

    // The frame.

    double height() const;
    Ozra::ErrorStatus setHeight(double height);
    double width() const;
    Ozra::ErrorStatus setWidth(double width);
    KxGePoint3d centerPoint() const;
    Ozra::ErrorStatus setCenterPoint(const KxGePoint3d& center);

    /// -1 unless the viewport is an active one of the current drawing.
    int16_t number() const;
    bool isOn() const;
    /// These fail for a viewport that is not in the paper space of a database.
    Ozra::ErrorStatus setOn();
    Ozra::ErrorStatus setOff();

    // The view. It is kept in the extended data, which a change reaches when the viewport is
    // closed. The setters fail while the viewport is an active one of the current drawing.

    KxGePoint3d viewTarget() const;
    Ozra::ErrorStatus setViewTarget(const KxGePoint3d& target);
    /// From the target to the eye.
    KxGeVector3d viewDirection() const;
    Ozra::ErrorStatus setViewDirection(const KxGeVector3d& direction);
    double viewHeight() const;
    KxGePoint2d viewCenter() const;
    double twistAngle() const;
    Ozra::ErrorStatus setTwistAngle(double angle);
    double lensLength() const;
    Ozra::ErrorStatus setLensLength(double length);
    bool isPerspectiveOn() const;
    Ozra::ErrorStatus setPerspectiveOn();
    Ozra::ErrorStatus setPerspectiveOff();

    bool isFrontClipOn() const;
    Ozra::ErrorStatus setFrontClipOn();
    Ozra::ErrorStatus setFrontClipOff();
    bool isBackClipOn() const;
    Ozra::ErrorStatus setBackClipOn();
    Ozra::ErrorStatus setBackClipOff();
    bool isFrontClipAtEyeOn() const;
    Ozra::ErrorStatus setFrontClipAtEyeOn();
    Ozra::ErrorStatus setFrontClipAtEyeOff();
    double frontClipDistance() const;
    Ozra::ErrorStatus setFrontClipDistance(double distance);
    double backClipDistance() const;
    Ozra::ErrorStatus setBackClipDistance(double distance);

    bool isUcsFollowModeOn() const;
    Ozra::ErrorStatus setUcsFollowModeOn();
    Ozra::ErrorStatus setUcsFollowModeOff();
    bool isUcsIconVisible() const;
    Ozra::ErrorStatus setUcsIconVisible();
    Ozra::ErrorStatus setUcsIconInvisible();
    bool isUcsIconAtOrigin() const;
    Ozra::ErrorStatus setUcsIconAtOrigin();
    Ozra::ErrorStatus setUcsIconAtCorner();

    bool isFastZoomOn() const;
    Ozra::ErrorStatus setFastZoomOn();
    Ozra::ErrorStatus setFastZoomOff();
    uint16_t circleSides() const;
    Ozra::ErrorStatus setCircleSides(uint16_t sides);
    bool hiddenLinesRemoved() const;
    Ozra::ErrorStatus removeHiddenLines();
    Ozra::ErrorStatus showHiddenLines();

    bool isSnapOn() const;
    Ozra::ErrorStatus setSnapOn();
    Ozra::ErrorStatus setSnapOff();
    bool isSnapIsometric() const;
    Ozra::ErrorStatus setSnapIsometric();
    Ozra::ErrorStatus setSnapStandard();
    double snapAngle() const;
    Ozra::ErrorStatus setSnapAngle(double angle);
    KxGePoint2d snapBasePoint() const;
    Ozra::ErrorStatus setSnapBasePoint(const KxGePoint2d& point);
    KxGeVector2d snapIncrement() const;
    Ozra::ErrorStatus setSnapIncrement(const KxGeVector2d& increment);
    uint16_t snapIsoPair() const;
    Ozra::ErrorStatus setSnapIsoPair(uint16_t pair);

    bool isGridOn() const;
    Ozra::ErrorStatus setGridOn();
    Ozra::ErrorStatus setGridOff();
    KxGeVector2d gridIncrement() const;
    Ozra::ErrorStatus setGridIncrement(const KxGeVector2d& increment);
};
