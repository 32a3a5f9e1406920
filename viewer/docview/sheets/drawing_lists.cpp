// The layers, views, blocks and external references of a drawing sheet view.

#include <QComboBox>
#include <algorithm>
#include <tuple>

#include "platform/system/code_page.h"
#include "platform/system/paths.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/support/wildcards.h"

namespace {

constexpr char kWorldUcs[] = "*WORLD";
constexpr Vec3 kPlanDirection{0, 0, 1};
constexpr std::string_view kReservedLayers[] = {"0", "BRMKREDLINE", "BRMKNOTE", "BRMKLINK"};

bool accepts(const std::string& filter, const std::string& name) {
    return filter.empty() || QvWildMatch(filter, name);
}

void offer(NameList& list, const std::string& filter, const char* name, int data, bool isSelected) {
    if (accepts(filter, name)) list.push_back({QvDrawingText(name), data, isSelected});
}

/// Leaves the last of the selected items selected.
void keepOneSelection(NameList& list) {
    bool isTaken = false;
    for (auto item = list.rbegin(); item != list.rend(); ++item) {
        item->isSelected = item->isSelected && !isTaken;
        isTaken = isTaken || item->isSelected;
    }
}

template <class Visitor>
void forEachLayer(const DwgRecord* drawing, Visitor visit) {
    for (int index = 0; index < dwgLayerCount(drawing); ++index) {
        DwgLayer layer{};
        if (dwgLayerGet(drawing, index, &layer) == DWG_OK) visit(index, layer);
    }
}

bool isSame(const Vec3& a, const Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool isSame(const MapView3D& a, const MapView3D& b) {
    const auto numbers = [](const MapView3D& v) {
        return std::tie(v.height, v.width, v.centre.x, v.centre.y, v.lensLength, v.twist,
                        v.frontClip, v.backClip, v.mode);
    };
    return numbers(a) == numbers(b) && isSame(a.target, b.target) &&
           isSame(a.direction, b.direction);
}

Vec3 zAxisOf(const DwgUcs& ucs) {
    Vec3 axis{};
    vec3Cross(&axis, &ucs.xAxis, &ucs.yAxis);
    return axis;
}

struct NamedItems {
    const DwgRecord* drawing;
    const std::string& filter;
    MapView3D shown{};

    int addViews(NameList& list) const {
        if (dwgViewCount(drawing) < 1) {
            list.push_back({text::kNoNamedViews, NameListItem::kNoData, true});
            return DWG_FAILED;
        }
        DwgView view{};
        for (int index = 0; dwgViewGet(drawing, index, &view) == DWG_OK; ++index) {
            offer(list, filter, view.name, index, isSame(view.view, shown));
        }
        return DWG_OK;
    }

    void addUcss(NameList& list) const {
        const bool isPlan = isSame(shown.direction, kPlanDirection);
        offer(list, filter, kWorldUcs, std::max(0, dwgUcsCount(drawing)), isPlan);
        DwgUcs ucs{};
        for (int index = 0; dwgUcsGet(drawing, index, &ucs) == DWG_OK; ++index) {
            offer(list, filter, ucs.name, index, !isPlan && isSame(zAxisOf(ucs), shown.direction));
        }
    }

    void addViewports(NameList& list) const {
        if (dwgVPortCount(drawing) < 1) list.push_back({text::kNoViewports});
        std::string previousName;
        int duplicates = 0;
        DwgVPort port{};
        for (int index = 0; dwgVPortGet(drawing, index, &port) == DWG_OK; ++index) {
            if (!accepts(filter, port.name)) continue;
            QString name = QvDrawingText(port.name);
            if (previousName == port.name) name += QString("[%1]").arg(++duplicates);
            previousName = port.name;
            list.push_back({name, index, isSame(port.view.direction, shown.direction)});
        }
    }
};

void setBlockDisplay(ViewRecord* view, ViewBlockDisplay display) {
    ViewDwgControl control{};
    viewDwgGetControl(view, &control);
    control.blockDisplay = display;
    viewDwgSetControl(view, &control);
}

}  // namespace

int CQvOzraVw::FillLayerList(NameList& list, const std::string& filter) {
    const bool hidesFrozen = dwgSetLayerFilter(drawing(), DWG_KEEP) & DWG_FILTER_FROZEN_LAYERS;
    const CDwgOptGroup& options = m_pView ? m_pView->m_dwgOptions : QvApp().m_dwgOptions;
    forEachLayer(drawing(), [&](int index, const DwgLayer& layer) {
        if (hidesFrozen && (layer.flags & DWG_LAYER_FROZEN)) return;
        const bool isUnusedXrefLayer = layer.name[0] == '|' && !(layer.flags & DWG_SYMBOL_USED);
        if (isUnusedXrefLayer && options.m_nLayerListMode != 0) return;
        const int setting = viewDwgSetLayer(m_binding.view, index, DWG_KEEP);
        const bool isOff =
            setting == VIEW_LAYER_OFF || (setting == VIEW_LAYER_AS_DRAWN && layer.colour < 0);
        offer(list, filter, layer.name, index, !isOff);
    });
    return 0;
}

int CQvOzraVw::ApplyLayerList(const NameList& list) {
    for (const NameListItem& item : list) {
        DwgLayer layer{};
        if (dwgLayerGet(drawing(), item.data, &layer) != DWG_OK) continue;
        const int forced = item.isSelected ? VIEW_LAYER_ON : VIEW_LAYER_OFF;
        if (viewDwgSetLayer(m_binding.view, item.data, DWG_KEEP) == forced) continue;
        const bool isAsDrawn = item.isSelected ? layer.colour > 0 : layer.colour < 0;
        viewDwgSetLayer(m_binding.view, item.data, isAsDrawn ? VIEW_LAYER_AS_DRAWN : forced);
    }
    if (dwgXrefCount(drawing()) > 0) viewSetupXrefsLayersVisibilityFromBase(m_binding.view);
    return 0;
}

int CQvOzraVw::AddFrozenLayers(NameList& list, const std::string& filter, bool select) {
    forEachLayer(drawing(), [&](int index, const DwgLayer& layer) {
        if (layer.flags & DWG_LAYER_FROZEN) offer(list, filter, layer.name, index, select);
    });
    return 0;
}

int CQvOzraVw::RemoveFrozenLayers(NameList& list, const std::string& filter) {
    std::erase_if(list, [&](const NameListItem& item) {
        DwgLayer layer{};
        return dwgLayerGet(drawing(), item.data, &layer) == DWG_OK &&
               (layer.flags & DWG_LAYER_FROZEN) && accepts(filter, layer.name);
    });
    return 0;
}

int CQvOzraVw::FillLayerCombo(QComboBox& combo) {
    forEachLayer(drawing(), [&](int, const DwgLayer& layer) {
        if (std::ranges::count(kReservedLayers, std::string_view(layer.name))) return;
        combo.addItem(QvDrawingText(layer.name));
    });
    return 0;
}

int CQvOzraVw::FillNamedList(NameList& list, NamedItemKind kind, const std::string& filter) {
    NamedItems items{drawing(), filter};
    mapGet3D(m_binding.viewMap, &items.shown);
    int status = DWG_OK;
    if (kind == kNamedViews) status = items.addViews(list);
    if (kind == kNamedUcss) items.addUcss(list);
    if (kind == kNamedViewports) items.addViewports(list);
    keepOneSelection(list);
    return status;
}

int CQvOzraVw::ApplyNamedItem(CQvView* view, NamedItemKind kind, int index) {
    if (!view) return DWG_FAILED;
    const auto show = [this](bool isPaper, const MapView3D& setup) {
        const bool hasPaper = dwgAnyPaperSpace(drawing());
        SetPaperSpace(hasPaper ? int(isPaper) : kNoPaperSpace);
        mapSet3D(m_binding.viewMap, &setup);
    };
    if (kind == kNamedViews) {
        DwgView named{};
        if (dwgViewGet(drawing(), index, &named) != DWG_OK) return DWG_FAILED;
        show(named.flags & DWG_VIEW_PAPER_SPACE, named.view);
    } else if (kind == kNamedViewports) {
        DwgVPort port{};
        if (dwgVPortGet(drawing(), index, &port) != DWG_OK) return DWG_FAILED;
        show(false, port.view);
    } else if (index == std::max(0, dwgUcsCount(drawing()))) {
        runCommand({view}, cmd::kPlanView);
    } else {
        DwgUcs ucs{};
        if (dwgUcsGet(drawing(), index, &ucs) != DWG_OK) return DWG_FAILED;
        MapView3D setup{};
        mapGet3D(m_binding.viewMap, &setup);
        setup.direction = zAxisOf(ucs);
        mapSet3D(m_binding.viewMap, &setup);
    }
    return 0;
}

int CQvOzraVw::FillBlockList(NameList& list, const std::string& filter) {
    if (hasDatabase() && viewDwg13BlockListSetup(m_binding.view) == DWG_FAILED) return DWG_FAILED;
    list.push_back({text::kMainEntities, NameListItem::kNoData, m_areMainEntitiesShown});
    if (hasDatabase()) {
        fillDatabaseBlocks(list, filter);
    } else {
        fillEngineBlocks(list, filter);
    }
    return 0;
}

void CQvOzraVw::fillDatabaseBlocks(NameList& list, const std::string& filter) {
    const int count = viewDwg13BlockListCount(m_binding.view);
    for (int index = 0; index < count; ++index) {
        char name[DWG_MAX_PATH] = {};
        std::uint16_t isVisible = 1;
        viewDwg13BlockListGet(m_binding.view, index, name, &isVisible, nullptr);
        if (index == std::ssize(m_blockVisibility)) m_blockVisibility.push_back(isVisible != 0);
        if (name[0] != '*') offer(list, filter, name, index, m_blockVisibility[index]);
    }
}

void CQvOzraVw::fillEngineBlocks(NameList& list, const std::string& filter) {
    DwgBlock block{};
    for (int index = 0; dwgBlockGet(drawing(), index, &block) == DWG_OK; ++index) {
        int isVisible = 1;
        dwgBlockGetVis(drawing(), index, &isVisible);
        if (index == std::ssize(m_blockVisibility)) m_blockVisibility.push_back(isVisible != 0);
        if (block.name[0] == '*' || (block.flags & DWG_BLOCK_XREF)) continue;
        offer(list, filter, block.name, index, m_blockVisibility[index]);
    }
}

int CQvOzraVw::ApplyBlockList(const NameList& list) {
    for (const NameListItem& item : list) {
        if (item.data == NameListItem::kNoData) {
            m_areMainEntitiesShown = item.isSelected;
        } else if (item.data >= 0 && item.data < std::ssize(m_blockVisibility)) {
            m_blockVisibility[item.data] = item.isSelected;
        }
    }
    return 0;
}

void CQvOzraVw::applyBlockVisibility() {
    if (!m_areMainEntitiesShown) setBlockDisplay(m_binding.view, VIEW_BLOCKS_ONLY);
    const bool isDatabase = hasDatabase();
    for (int index = 0; index < std::ssize(m_blockVisibility); ++index) {
        if (isDatabase) {
            viewDwg13SetBlockVisibilityFromIndex(m_binding.view, index, m_blockVisibility[index]);
        } else {
            dwgBlockSetVis(drawing(), index, m_blockVisibility[index]);
        }
    }
}

void CQvOzraVw::resetBlockVisibility() {
    if (!m_blockVisibility.empty()) dwgBlockResetVis(drawing());
    setBlockDisplay(m_binding.view, VIEW_BLOCKS_VISIBLE);
}

int CQvOzraVw::FillXrefList(NameList& list, const std::string& filter) {
    const int count = dwgXrefCount(drawing());
    if (count < 1) list.push_back({text::kNoXrefs});
    const platform::CodePage& page = platform::CodePage::system();
    const std::string upperFilter = page.upperCased(filter);
    for (int index = 0; index < count; ++index) {
        char path[DWG_MAX_PATH] = {};
        int isOn = 0;
        if (dwgXrefGet(drawing(), index, path, &isOn, nullptr) != DWG_OK) continue;
        const std::string name = page.upperCased(platform::fileNameOf(path));
        offer(list, upperFilter, name.c_str(), index, isOn != 0);
    }
    return 0;
}

int CQvOzraVw::ApplyXrefList(const NameList& list) {
    for (const NameListItem& item : list) {
        if (item.data != NameListItem::kNoData) dwgXrefSet(drawing(), item.data, item.isSelected);
    }
    return 0;
}
