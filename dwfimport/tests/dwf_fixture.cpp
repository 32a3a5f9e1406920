/*
 * Turns a drawing into text that tests can search or compare whole. describe lists the records of
 * four symbol tables, then walks the block table and lists the entities of each block, and ends
 * with the extents of the drawing. The helpers open what they read through KxDbOpened and build
 * their lines from a few shared formatters, so a change in one of those shows in all the text.
 * halfUnits stands apart: it supplies the transform that tests put into their streams.
 */
#include "dwfimport/tests/dwf_fixture.h"

#include <cstdio>
#include <memory>

#include "database/include/block_table.h"
#include "database/include/curve.h"
#include "database/include/database.h"
#include "database/include/ellipse.h"
#include "database/include/entity.h"
#include "database/include/hatch.h"
#include "database/include/kds.h"
#include "database/include/layer_table.h"
#include "database/include/memory.h"
#include "database/include/opened.h"
#include "database/include/resbuf.h"
#include "database/include/rx_class.h"
#include "database/include/symbol_table.h"
#include "database/include/text.h"

namespace test {
namespace {

// Three decimals hide smaller differences: 0.0004 reads as 0.000. A longer result than the buffer
// holds is cut off, not written past its end.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Leaves z out, so points that differ only in height read the same.
std::string point(const KxGePoint3d& point) {
    return "(" + number(point.x) + " " + number(point.y) + ")";
}

// Handles are part of each entity line, so two drawings read alike only if their entities also
// have the same handles.
std::string handleOf(const KxDbObject& object) {
    char text[32];
    object.objectId().handle().getIntoAsciiBuffer(text);
    return text;
}

/// The points a whole parameter apart from the start, which are the vertices of a polyline, and
/// the end.
std::string curveOf(const KxDbCurve& curve) {
    // Bounds the text for curves with a long parameter range.
    constexpr int kMostPoints = 64;
    double start = 0;
    double end = 0;
    if (curve.getStartParam(start) != Ozra::eOk || curve.getEndParam(end) != Ozra::eOk) return "";
    std::string text;
    // With parameters from 0 to 2.5 this lists the points at 0, 1 and 2, and the end is added
    // below. When the range is a whole number, the end point therefore appears twice.
    for (int step = 0; start + step <= end && step < kMostPoints; ++step) {
        KxGePoint3d at;
        if (curve.getPointAtParam(start + step, at) == Ozra::eOk) text += " " + point(at);
    }
    KxGePoint3d last;
    if (curve.getEndPoint(last) == Ozra::eOk) text += " to " + point(last);
    return text;
}

std::string urlOf(const KxDbObject& object) {
    resbuf* data = object.xData("PE_URL");
    std::string text;
    for (const resbuf* item = data; item; item = item->next) {
        // Group code 1000 marks a string in extended data. Each match replaces the one before, so
        // the last string is the one shown.
        if (item->code == 1000) text = std::string(" url ") + item->text();
    }
    kxdbDeleteResBuf(data);
    return text;
}

std::string entityOf(const KxDbEntity& entity) {
    char* layer = entity.layer();
    std::string text = handleOf(entity) + " " + entity.isA()->name() + " layer " + layer +
                       " colour " + std::to_string(entity.colorIndex());
    // The name was copied into text above, so the buffer that layer() returned can be released
    // here.
    delString(layer);
    if (entity.visibility() == KxDb::kInvisible) text += " invisible";
    // The kinds are tried in turn and the first match decides, so an entity gets the details of
    // one kind only.
    if (const auto* words = KxDbText::cast(&entity)) {
        char* string = words->textString();
        text += " \"" + std::string(string) + "\" at " + point(words->position()) + " height " +
                number(words->height());
        delString(string);
    } else if (const auto* hatch = KxDbHatch::cast(&entity)) {
        text += " pattern " + std::string(hatch->patternName());
    } else if (const auto* curve = KxDbCurve::cast(&entity)) {
        text += curveOf(*curve);
    }
    KxDbExtents extents;
    // An entity that can give no extents simply has none in its line.
    if (entity.getGeomExtents(extents) == Ozra::eOk) {
        text += " extents " + point(extents.minPoint()) + point(extents.maxPoint());
    }
    return text + urlOf(entity) + "\n";
}

template <class Table>
std::string recordsOf(KxDbObjectId tableId, const char* kind) {
    std::string text;
    KxDbOpened<KxDbSymbolTable> table(tableId, KxDb::kForRead);
    KxDbSymbolTableIterator* walk = nullptr;
    table->newIterator(walk);
    // Takes over the iterator, so it is freed on every way out while walk goes on being used.
    const std::unique_ptr<KxDbSymbolTableIterator> owned(walk);
    for (; !walk->done(); walk->step()) {
        KxDbObjectId id;
        walk->getRecordId(id);
        KxDbOpened<KxDbSymbolTableRecord> record(id, KxDb::kForRead);
        const char* name = nullptr;
        record->getName(name);
        text += std::string(kind) + " " + name;
        if (const auto* layer = KxDbLayerTableRecord::cast(record.get())) {
            if (layer->isOff()) text += " off";
        }
        text += "\n";
    }
    return text;
}

std::string entitiesOf(KxDbObjectId blockId) {
    KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForRead);
    const char* name = nullptr;
    block->getName(name);
    std::string text = std::string("block ") + name + "\n";
    KxDbBlockTableRecordIterator* walk = nullptr;
    block->newIterator(walk);
    const std::unique_ptr<KxDbBlockTableRecordIterator> owned(walk);
    for (; !walk->done(); walk->step()) {
        KxDbObjectId id;
        walk->getEntityId(id);
        KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
        if (entity) text += "  " + entityOf(*entity);
    }
    return text;
}

}  // namespace

// A point (800, 400) becomes (800 * 0.5 + 100, 400 * 0.5 + 200) = (500, 400). The offsets stand in
// row 3 because points are row vectors; z keeps the scale of 1 from the identity.
ZT_Units halfUnits() {
    ZT_Matrix matrix;
    matrix(0, 0) = 0.5;
    matrix(1, 1) = 0.5;
    matrix(3, 0) = 100;
    matrix(3, 1) = 200;
    ZT_Units units;
    units.set_dwf_to_application_adjoint_transform(matrix);
    units.set_units(ZT_String(u"mm"));
    return units;
}

std::string describe(KxDbDatabase& database) {
    std::string text = recordsOf<KxDbLayerTable>(database.layerTableId(), "layer") +
                       recordsOf<KxDbSymbolTable>(database.viewTableId(), "view") +
                       recordsOf<KxDbSymbolTable>(database.textStyleTableId(), "style") +
                       recordsOf<KxDbSymbolTable>(database.viewportTableId(), "viewport");
    // Blocks get their own loop because recordsOf gives back names only, and entitiesOf needs the
    // id of each block.
    KxDbOpened<KxDbSymbolTable> blocks(database.blockTableId(), KxDb::kForRead);
    KxDbSymbolTableIterator* walk = nullptr;
    blocks->newIterator(walk);
    const std::unique_ptr<KxDbSymbolTableIterator> owned(walk);
    for (; !walk->done(); walk->step()) {
        KxDbObjectId id;
        walk->getRecordId(id);
        text += entitiesOf(id);
    }
    return text + "extents " + point(database.extmin()) + point(database.extmax()) + "\n";
}

}  // namespace test
