/*
 * Fixes a number by hand for each message, with gaps between the groups, so a new entry needs a
 * free number and must not shift the others. The enum is unscoped, so its names are visible
 * wherever this is included.
 */
#pragma once

/// The numbers of this folder's texts, for kxdbString.
enum KxDbSolidsMessage {
    kNoOffsetPlane = 17306,
    kCannotOpenModelerFile = 17401,
    kCannotWriteModelerFile = 17402,
    kModelerTextRefused = 17403,
    kNoBodyInText = 17404,
    kSeveralBodiesInText = 17405,
    kTextIsNoBody = 17406,
    kEllipseLacksCenter = 17407,
    kEllipseLacksMajorAxis = 17408,
    kEllipseLacksRatio = 17409,
    kBadEllipse = 17410,
    kBadSplineDegree = 17411,
    kSplineLacksDegree = 17412,
    kBadSplineFitData = 17413,
    kSplineLacksKnots = 17414,
    kBadSplineWeightCount = 17415,
    kBadSplineControlData = 17416,
    kSplineLacksControlPoints = 17417,
    kModelerMissing = 17441,
    kModelerEntryMissing = 17442,
    kModelingOff = 17445,
};
