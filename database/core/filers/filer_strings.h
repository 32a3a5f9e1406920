#pragma once

/// The numbers of the messages that the DXF filers record.
enum KxDbFilerString {
    kStringBadDxfObject = 61201,
    kStringNextObject = 61202,
    kStringNextSubclass = 61203,
    kStringXDataFollows = 61204,
    kStringBrokenHandle = 61205,
    kStringHandleExpected = 61206,
    kStringSubclassExpected = 61207,
    kStringUnknownApplication = 61208,
    kStringBadXDataItem = 61209,
};
