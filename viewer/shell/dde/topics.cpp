/*
 * Answers what DDE partners ask about the server and about the active drawing. CQvDDEServer
 * chooses the conversation by topic, and the dispatcher then calls its OnRequest. Replies on the
 * system topic come from a fixed table, while those on the control topic are read from the drawing
 * at each request, so no state is kept between transactions. An empty reply refuses the item.
 */
#include "viewer/shell/dde/topics.h"

#include "platform/system/ascii.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/main_view.h"
#include "viewer/shell/application.h"
#include "viewer/shell/frames/main_frame.h"

using desktop::dde::Reply;

namespace {

constexpr char kSystemTopic[] = "System";
constexpr char kControlTopic[] = "Control";
constexpr int kCoordinateDecimals = 6;

// TopicItemList repeats the items that CQvControlConv answers, so an item added there is announced
// to partners only if it is added here too.
constexpr std::pair<const char*, const char*> kSystemItems[] = {
    {"Topics", "Control, System"},
    {"SysItems", "Formats, Help, ReturnMessage, Status, SysItems, TopicItemList, Topics"},
    {"ReturnMessage", "Not Available"},
    {"Status", "Server is READY"},
    {"Formats", "CF_TEXT, CF_BITMAP"},
    {"Help", "Not Implemented"},
    {"TopicItemList",
     "BlockCount, EntCount, FileName, LayerCount, ModelExtents, PaperExtents, ViewCount"},
};

/// Null unless the active view shows a drawing.
DwgRecord* activeDrawing() {
    const auto* view = dynamic_cast<CQvView*>(QvMainFrame().GetActiveView());
    const CQvSheetVw* sheetView = view ? view->GetFirstSheetVw() : nullptr;
    return sheetView && sheetView->m_pSheet ? sheetView->m_pSheet->drawing() : nullptr;
}

// Visits each entity of the section on every request, so the time grows with the drawing.
int countEntities(DwgRecord* drawing) {
    int count = 0;
    for (DwgEntId id = dwgEntFirst(drawing, DWG_ENTITY_SECTION); id; id = dwgEntNext(drawing))
        ++count;
    return count;
}

std::string pointText(const Vec3& point) {
    return "( " + QvFormatFixed(point.x, kCoordinateDecimals) + ", " +
           QvFormatFixed(point.y, kCoordinateDecimals) + ", " +
           QvFormatFixed(point.z, kCoordinateDecimals) + " )";
}

// Both corners start at zero, so a corner that the call leaves untouched is reported as zeros.
std::string extentsText(const DwgRecord* drawing, DwgSpace space) {
    Vec3 minimum{};
    Vec3 maximum{};
    dwgGetExtents(drawing, space, &minimum, &maximum);
    return pointText(minimum) + ", " + pointText(maximum);
}

// Case counts here, unlike for "FileName" in OnRequest: "filename" is answered, "entcount" is not.
Reply valueOf(DwgRecord* drawing, const std::string& item) {
    if (item == "EntCount") return std::to_string(countEntities(drawing));
    if (item == "BlockCount") return std::to_string(dwgBlockCount(drawing));
    if (item == "ViewCount") return std::to_string(dwgViewCount(drawing));
    if (item == "LayerCount") return std::to_string(dwgLayerCount(drawing));
    if (item == "ModelExtents") return extentsText(drawing, DWG_MODEL_SPACE);
    if (item == "PaperExtents") return extentsText(drawing, DWG_PAPER_SPACE);
    return std::nullopt;
}

}  // namespace

Reply CQvSystemConv::OnRequest(const std::string& item) {
    for (const auto& [name, reply] : kSystemItems) {
        if (platform::equalNoCase(item, name)) return reply;
    }
    return std::nullopt;
}

Reply CQvControlConv::OnRequest(const std::string& item) {
    DwgRecord* drawing = activeDrawing();
    if (!drawing) return std::nullopt;
    // The file name is read without reopening the drawing, so this case returns before dwgReopen.
    if (platform::equalNoCase(item, "FileName")) {
        char path[DWG_MAX_PATH] = "";
        dwgGetFileName(drawing, path);
        return item + " is " + path;
    }
    // Reopening and closing must stay paired. valueOf returns normally for an unknown item too,
    // and its result is a string of its own, so it can be used after dwgClose.
    dwgReopen(drawing);
    const Reply value = valueOf(drawing, item);
    dwgClose(drawing);
    return value ? Reply(item + " = " + *value) : std::nullopt;
}

std::vector<std::string> CQvDDEServer::OnWildConnect() const {
    return {kSystemTopic, kControlTopic};
}

std::unique_ptr<CDDEServerConv> CQvDDEServer::OnConnect(const std::string& topic) const {
    if (platform::equalNoCase(topic, kSystemTopic)) return std::make_unique<CQvSystemConv>();
    if (platform::equalNoCase(topic, kControlTopic)) return std::make_unique<CQvControlConv>();
    return nullptr;
}
