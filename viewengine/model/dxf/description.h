#pragma once

// Which groups the engine's own DXF writer gives each entity. The file has three parts, each after
// a line that begins with '=':
//   header variables   lines of  $NAME:group:count
//   tables, entities   a name, the number of its descriptors, then one line for each:
//                      offset:kind:group:default:length
// Offsets and lengths are bytes of a DwgEntRecord. A line that begins with ';' is a comment.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewengine/include/entity_record.h"

namespace tarvos {

enum GroupKind {
    kInt16Group = 0x01,
    kInt32Group = 0x02,
    kRealGroup = 0x04,
    kTextGroup = 0x08,
    kByteGroup = 0x10,
    kOptionalGroup = 0x20,  ///< left out when it has its default
};

struct GroupDescriptor {
    int offset = 0;
    int kind = 0;
    int code = 0;
    std::string defaultText;
    double defaultNumber = 0;
    int length = 0;
};

using GroupDescriptors = std::vector<GroupDescriptor>;

struct HeaderVariableGroups {
    std::string name;
    GroupDescriptors groups;
};

inline constexpr std::array<std::string_view, 8> kDxfTableNames{
    "APPID", "DIMSTYLE", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "VPORT"};

struct DxfDescription {
    std::vector<HeaderVariableGroups> headerVariables;
    std::array<std::optional<GroupDescriptors>, kDxfTableNames.size()> tables;
    /// By type code. Entry 0 has the groups of every entity; a type with none is not written.
    std::array<std::optional<GroupDescriptors>, DWG_ENT_TYPE_COUNT> entities;
};

/// Null outside dxfInit and dxfTerm.
const DxfDescription* dxfDescription();

/// What a DXF file calls a type.
std::string dxfEntityName(int type);

}  // namespace tarvos
