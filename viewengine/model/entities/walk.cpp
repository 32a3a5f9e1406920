/*
 * Moves a drawing's current position through the entity section or a block and returns the ids of
 * elements that pass the filters. A step finds the current element, optionally jumps to the end of
 * its sequence, and then goes forward until one is accepted. The position is shared state in
 * curBlock and curEntity, so nested walks must save and restore it. An id of 0 marks the end, and
 * bridged drawings mostly go to the dwg13 functions.
 */
#include "viewengine/include/bridge.h"
#include "viewengine/include/entities.h"
#include "viewengine/model/entities/element_access.h"

using namespace tarvos;

namespace {

enum class Erased { Skip, Include };

const DwgLayer* layerOf(const DwgRecord& dwg, const Element& element) {
    // Layer 0 stands for the inherited layer: with inheritLayer at 3, an element on layer 0 is
    // judged by layer 3.
    const int index = element.head.layer != 0 ? element.head.layer : dwg.inheritLayer;
    return dwg.layers.has(index) ? &dwg.layers[index] : nullptr;
}

bool passesLayerFilter(const DwgRecord& dwg, const Element& element) {
    const int filter = dwg.filters.layerFilter;
    if (element.head.code() == DWG_ENT_VIEWPORT && (filter & DWG_FILTER_EXEMPT_VIEWPORTS))
        return true;
    const DwgLayer* layer = layerOf(dwg, element);
    if (!layer) return false;

    const bool frozen = layer->flags & DWG_LAYER_FROZEN;
    if (frozen && (filter & DWG_FILTER_FROZEN_LAYERS)) return false;
    if (layer->colour < 0 && (filter & DWG_FILTER_OFF_LAYERS)) return false;
    // The visible-layer filter rejects only layers that are thawed and have a positive colour.
    // With that filter alone, colour 7 is rejected, while colour -7 or a frozen layer passes.
    return frozen || layer->colour <= 0 || !(filter & DWG_FILTER_VISIBLE_LAYERS);
}

bool passesSpaceFilter(DwgRecord& dwg, const Element& element) {
    const int filter = dwg.filters.spaceFilter;
    // Space is tested only in the entity section; elements inside blocks pass.
    if (filter == 0 || dwg.curBlock != DWG_ENTITY_SECTION) return true;
    return !(filter & (isInPaperSpace(dwg, element) ? DWG_FILTER_MODEL_SPACE_ONLY
                                                    : DWG_FILTER_PAPER_SPACE_ONLY));
}

bool passesFunctions(DwgRecord& dwg, const Element& element) {
    if (!dwg.filterFuncs) return true;
    DwgEntHeader header;
    dwgEntGetHeader(&dwg, element.id, &header);
    return dwgEntFilter(&dwg, &header) >= 1;
}

bool isAccepted(DwgRecord& dwg, const Element& element, Erased erased) {
    // Erased elements are decided here alone, so a walk that includes them returns them whatever
    // the filters say.
    if (element.head.isErased()) return erased == Erased::Include;
    if (!dwg.filters.filtersOn) return true;
    // The callbacks come last, so they are called only for elements that the settings let through.
    return passesLayerFilter(dwg, element) && passesSpaceFilter(dwg, element) &&
           passesFunctions(dwg, element);
}

Element following(DwgRecord& dwg, const Element& element) {
    // ENDBLK closes a block, and the empty element returned after it stops the loops instead of
    // letting them run on past the block.
    const bool endsBlock =
        dwg.curBlock != DWG_ENTITY_SECTION && element.head.type == DWG_ENT_ENDBLK;
    return endsBlock ? Element{} : nextElement(dwg, element);
}

/// The SEQEND of the sequence that the element starts or lies in; else the element itself.
Element endOfSequence(DwgRecord& dwg, Element element) {
    const int code = element.head.code();
    if (!element.head.startsSequence() && code != DWG_ENT_VERTEX && code != DWG_ENT_ATTRIB)
        return element;
    while (element && element.head.code() != DWG_ENT_SEQEND) element = following(dwg, element);
    // Empty when the elements run out before a SEQEND.
    return element;
}

/// On file, an INSERT of the entity section takes its attributes with it onto a frozen layer.
bool hidesItsAttributes(const DwgRecord& dwg, const Element& element) {
    if (element.head.type != DWG_ENT_INSERT || isMemoryId(element.id)) return false;
    if (dwg.curBlock != DWG_ENTITY_SECTION || !(dwg.filters.layerFilter & DWG_FILTER_FROZEN_LAYERS))
        return false;
    const DwgLayer* layer = layerOf(dwg, element);
    return layer && (layer->flags & DWG_LAYER_FROZEN);
}

/// Makes the first accepted element from `candidate` on the current one.
DwgEntId stopAtAccepted(DwgRecord& dwg, Element candidate, Erased erased) {
    while (candidate && !isAccepted(dwg, candidate, erased)) {
        // Attributes may lie on other layers and would pass by themselves. For a frozen INSERT,
        // ATTRIB, SEQEND, LINE the candidate jumps to SEQEND, and the next step reaches LINE.
        if (hidesItsAttributes(dwg, candidate)) candidate = endOfSequence(dwg, candidate);
        candidate = following(dwg, candidate);
    }
    dwg.curEntity = candidate.id;
    return dwg.curEntity;
}

DwgEntId advance(DwgRecord& dwg, Erased erased) {
    Element current = elementAt(dwg, dwg.curEntity);
    // Starting from the SEQEND means that the parts of a sequence are never returned one by one:
    // after a POLYLINE comes the element behind its SEQEND.
    if (dwg.filters.filtersOn && dwg.filters.sequenceFilter) current = endOfSequence(dwg, current);
    return stopAtAccepted(dwg, following(dwg, current), erased);
}

bool isWalkable(const DwgRecord& dwg, int block) {
    return block == DWG_ENTITY_SECTION || dwg.blocks.has(block);
}

DwgEntId storeBase(const DwgRecord& dwg) {
    return !dwg.isBridged() && (dwg.loadFlags & DWG_LOAD_ENTITIES) ? kFirstMemoryId : 0;
}

}  // namespace

DwgEntId dwgEntFirst(DwgRecord* dwg, int block) {
    if (dwg->isBridged()) return dwg13EntFirst(dwg, block);
    if (isWalkable(*dwg, block)) dwg->curBlock = block;
    return stopAtAccepted(*dwg, firstElement(*dwg, block), Erased::Skip);
}

DwgEntId dwgEntNext(DwgRecord* dwg) {
    return dwg->isBridged() ? dwg13EntNext(dwg) : advance(*dwg, Erased::Skip);
}

DwgEntId dwgEntNextDel(DwgRecord* dwg) {
    return dwg->isBridged() ? dwg13EntNextDel(dwg) : advance(*dwg, Erased::Include);
}

DwgEntId dwgEntSkipSequence(DwgRecord* dwg) {
    // Stops on the SEQEND itself, so the following dwgEntNext continues behind the sequence.
    if (!dwg->isBridged()) dwg->curEntity = endOfSequence(*dwg, elementAt(*dwg, dwg->curEntity)).id;
    return dwg->curEntity;
}

// Goes to an entity without asking the filters. Arguments refused early leave the walk where it
// was.
DwgEntId dwgEntGoto(DwgRecord* dwg, int block, DwgEntId id) {
    if (dwg->isBridged()) return dwg13EntGoto(dwg, block, id);
    if (!isWalkable(*dwg, block) || id == 0 || id == DWG_UNKNOWN_ENTITY) return 0;
    if (block == dwg->curBlock && id == dwg->curEntity) return id;

    const bool onFile = !isMemoryId(id);
    const auto sectionStart =
        block == DWG_ENTITY_SECTION ? place::kEntityStart : place::kBlockStart;
    // An id on file that lies before the start of its section cannot be an entity there.
    if (onFile && std::cmp_less(fileOffsetOf(id), dwg->header.get(sectionStart))) return 0;

    const Element element = elementAt(*dwg, id);
    // An entity on file must be found at exactly this id and not be erased; one in memory only has
    // to exist.
    const bool reached = onFile ? element.id == id && !element.head.isErased() : element.id != 0;
    dwg->curBlock = block;
    // A failed lookup still switches the block and clears the current entity.
    dwg->curEntity = reached ? id : 0;
    return dwg->curEntity;
}

int dwgEntCur(const DwgRecord* dwg, int* block, DwgEntId* id) {
    if (block) *block = dwg->curBlock;
    if (id) *id = dwg->curEntity;
    return DWG_OK;
}

int dwgSetInheritLayer(DwgRecord* dwg, int layer) {
    const int previous = dwg->inheritLayer;
    if (dwg->layers.has(layer)) dwg->inheritLayer = static_cast<uint16_t>(layer);
    return previous;
}

int32_t dwgEntidToOffset(const DwgRecord* dwg, DwgEntId id) {
    // Offsets in memory count from 0, so -1 has to stand for no entity: the first memory id gives
    // 0, and id 0 gives -1.
    return id == 0 ? -1 : static_cast<int32_t>(id - storeBase(*dwg));
}

DwgEntId dwgOffsetToEntid(const DwgRecord* dwg, int32_t offset) {
    return offset == -1 ? 0 : static_cast<DwgEntId>(offset) + storeBase(*dwg);
}
