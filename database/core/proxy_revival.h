#pragma once

class KxDbObject;

/// Whether a proxy keeps its object as DXF groups, rather than as the bits of a drawing file.
bool kxdbProxyHoldsGroups(const KxDbObject& proxy);

/// Builds the real object of such a proxy: new, open for write and in no database; null when that
/// fails. An entity takes the transformation that the proxy has gathered, which then loses it.
KxDbObject* kxdbReviveFromGroups(KxDbObject& proxy);
