#pragma once

// What the sample generators share: a database to fill, and ways to add table records,
// entities, dimensions with their pictures, and paper-space viewports to it.

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "database/include/block_reference.h"
#include "database/include/database.h"
#include "database/include/dimension_kinds.h"
#include "database/include/kds.h"
#include "database/include/line.h"
#include "database/include/opened.h"
#include "database/include/polyline.h"
#include "database/include/reg_app_table.h"
#include "database/include/symbol_tables.h"
#include "database/include/text.h"
#include "database/include/viewport.h"

namespace sample {

inline void check(Ozra::ErrorStatus status) {
    if (status != Ozra::eOk) throw std::runtime_error("database status " + std::to_string(status));
}

enum Color : uint16_t { kRed = 1, kYellow, kGreen, kCyan, kBlue, kMagenta, kInk };

class SampleDrawing {
public:
    /// As DWG when the name ends in ".dwg", else as DXF.
    void save(std::string_view path) {
        constexpr int kDecimals = 6;
        constexpr std::string_view kDwgEnding = ".dwg";
        const std::string name(path);
        if (path.ends_with(kDwgEnding)) {
            check(m_db.saveAs(name.c_str()));
        } else {
            check(m_db.dxfOut(name.c_str(), kDecimals));
        }
    }

protected:
    template <class Record>
    KxDbOpened<Record> addRecord(KxDbObjectId table, const char* name) {
        KxDbOpened<Record> record(new Record);
        check(record->setName(name));
        check(KxDbOpened<KxDbSymbolTable>(table, KxDb::kForWrite)->add(record.get()));
        return record;
    }

    void addLayer(const char* name, Color index) {
        KxCmColor color;
        check(color.setColorIndex(index));
        addRecord<KxDbLayerTableRecord>(m_db.layerTableId(), name)->setColor(color);
    }

    /// Makes a block, and adds what follows to it.
    KxDbObjectId beginBlock(const char* name) {
        m_block = addRecord<KxDbBlockTableRecord>(m_db.blockTableId(), name)->objectId();
        return m_block;
    }

    /// Adds what follows to "*MODEL_SPACE", "*PAPER_SPACE" or another block that is there.
    void useBlock(const char* name) {
        check(
            KxDbOpened<KxDbBlockTable>(m_db.blockTableId(), KxDb::kForRead)->getAt(name, m_block));
    }

    template <class Entity, class... Arguments>
    KxDbOpened<Entity> add(Arguments... arguments) {
        KxDbOpened<Entity> entity(new Entity(arguments...));
        check(KxDbOpened<KxDbBlockTableRecord>(m_block, KxDb::kForWrite)
                  ->appendKxDbEntity(entity.get()));
        check(entity->setLayer(m_layer));
        return entity;
    }

    static KxGePoint3d at(double x, double y) { return {x, y, 0}; }

    KxDbOpened<KxDbPolyline> polyline(std::initializer_list<KxGePoint2d> points, double width) {
        KxDbOpened<KxDbPolyline> line = add<KxDbPolyline>();
        for (const KxGePoint2d& point : points) check(line->addVertexAt(line->numVerts(), point));
        check(line->setConstantWidth(width));
        return line;
    }

    KxDbObjectId rectangle(double x, double y, double width, double depth) {
        KxDbOpened<KxDbPolyline> outline =
            polyline({{x, y}, {x + width, y}, {x + width, y + depth}, {x, y + depth}}, 0);
        outline->setClosed(true);
        return outline->objectId();
    }

    /// How a dimension's picture is drawn.
    struct DimensionLook {
        double letterHeight;
        double tick;  ///< the size of the oblique strokes at the ends
        double gap;   ///< between a measured point and its extension line
    };

    /// The database does not draw dimensions: each brings its picture along, as a block. This
    /// answers a new one, which holds what `draw` adds.
    template <class Draw>
    KxDbObjectId picture(Draw draw) {
        const KxDbObjectId space = m_block;
        beginBlock("*D");
        draw();
        return std::exchange(m_block, space);
    }

    /// The picture of a distance, whose dimension line runs `offset` to the left of the way from
    /// `from` to `to`. Its text goes to `textPosition`.
    KxDbObjectId linearPicture(const KxGePoint3d& from, const KxGePoint3d& to, double offset,
                               const DimensionLook& look, KxGePoint3d& textPosition) {
        const KxGeVector3d along = (to - from).normal();
        const KxGeVector3d left = KxGeVector3d::kZAxis.crossProduct(along);
        const double angle = std::atan2(along.y, along.x);
        textPosition = from + (to - from) / 2 + left * (offset + look.tick);
        const std::string label = std::to_string(std::lround(from.distanceTo(to)));
        return picture([&] {
            add<KxDbLine>(from + left * offset, to + left * offset);
            for (const KxGePoint3d& end : {from, to}) {
                const KxGePoint3d foot = end + left * offset;
                add<KxDbLine>(end + left * std::copysign(look.gap, offset),
                              foot + left * std::copysign(look.tick, offset));
                add<KxDbLine>(foot - (along + left) * look.tick, foot + (along + left) * look.tick);
            }
            add<KxDbText>(textPosition - along * 2 * look.letterHeight, label.c_str(),
                          KxDbObjectId(), look.letterHeight, angle);
        });
    }

    /// A dimension of the distance in the direction from `from` to `to`: see linearPicture.
    void dimension(const KxGePoint3d& from, const KxGePoint3d& to, double offset,
                   const DimensionLook& look) {
        const KxGeVector3d along = (to - from).normal();
        const KxGeVector3d left = KxGeVector3d::kZAxis.crossProduct(along);
        KxGePoint3d textPosition;
        const KxDbObjectId block = linearPicture(from, to, offset, look, textPosition);
        const auto entity =
            add<KxDbRotatedDimension>(std::atan2(along.y, along.x), from, to, to + left * offset);
        check(entity->setTextPosition(textPosition));
        check(entity->setDimBlockId(block));
    }

    /// Model space from the origin to (width, height), seen whole with a margin around it. The
    /// database has its active viewport already; a second one would be a further tile.
    void frameModel(double width, double height, double margin) {
        check(m_db.setExtmin(at(-margin, -margin)));
        check(m_db.setExtmax(at(width + margin, height + margin)));
        KxDbObjectId active;
        check(KxDbOpened<KxDbSymbolTable>(m_db.viewportTableId(), KxDb::kForRead)
                  ->getAt("*ACTIVE", active));
        KxDbOpened<KxDbViewportTableRecord> view(active, KxDb::kForWrite);
        view->setCenterPoint({width / 2, height / 2});
        view->setHeight(height + 2 * margin);
        view->setWidth(width + 2 * margin);
    }

    /// Paper space holds a sheet of that size from the origin.
    void setSheetLimits(double width, double height) {
        check(m_db.setPlimmin({0, 0}));
        check(m_db.setPlimmax({width, height}));
        check(m_db.setPextmin(at(0, 0)));
        check(m_db.setPextmax(at(width, height)));
    }

    /// The first viewport of paper space brings along the overall one, which shows the sheet and
    /// must come first among the viewports. So a first viewport is made only to be erased again,
    /// and the overall one, which is made to the size of the model limits, gets the sheet's size.
    void makeOverallViewport(double sheetWidth, double sheetHeight) {
        const KxDbObjectId starter = placeViewport(at(0, 0), 1, 1, 1, {0, 0});
        check(KxDbOpened<KxDbViewport>(starter, KxDb::kForWrite)->erase());
        const KxGePoint2d middle(sheetWidth / 2, sheetHeight / 2);
        KxDbBlockTableRecordIterator* walk = nullptr;
        check(KxDbOpened<KxDbBlockTableRecord>(m_block, KxDb::kForRead)->newIterator(walk));
        const std::unique_ptr<KxDbBlockTableRecordIterator> owned(walk);
        for (; !walk->done(); walk->step()) {
            KxDbObjectId id;
            check(walk->getEntityId(id));
            KxDbOpened<KxDbViewport> overall(id, KxDb::kForWrite);
            if (!overall) continue;
            setFrame(*overall, at(middle.x, middle.y), sheetWidth, sheetHeight, sheetHeight,
                     middle);
        }
    }

    /// A viewport whose view, kept in its extended data, shows the part of model space around
    /// viewCenter at the given scale.
    KxDbObjectId placeViewport(const KxGePoint3d& center, double width, double height, double scale,
                               const KxGePoint2d& viewCenter) {
        if (!KxDbOpened<KxDbSymbolTable>(m_db.regAppTableId(), KxDb::kForRead)
                 ->has(kViewApplication))
            addRecord<KxDbRegAppTableRecord>(m_db.regAppTableId(), kViewApplication);
        const auto viewport = add<KxDbViewport>();
        setFrame(*viewport, center, width, height, height * scale, viewCenter);
        check(viewport->setOn());
        return viewport->objectId();
    }

    KxDbDatabase m_db;
    KxDbObjectId m_block;
    const char* m_layer = "0";

private:
    static void setFrame(KxDbViewport& viewport, const KxGePoint3d& center, double width,
                         double height, double viewHeight, const KxGePoint2d& viewCenter) {
        check(viewport.setCenterPoint(center));
        check(viewport.setWidth(width));
        check(viewport.setHeight(height));
        const std::unique_ptr<resbuf, void (*)(resbuf*)> view(viewData(viewHeight, viewCenter),
                                                              kxdbDeleteResBuf);
        check(viewport.setXData(view.get()));
    }

    /// The view settings in the order in which a viewport reads them: target, direction, twist,
    /// height, centre, lens, clipping, view mode, circle zoom, fast zoom, UCS icon, snap, grid,
    /// snap style and plane, snap angle, base and spacing, grid spacing and hidden lines, then an
    /// empty list of frozen layers.
    static resbuf* viewData(double viewHeight, const KxGePoint2d& viewCenter) {
        constexpr int kVersion = 16;
        constexpr double kLens = 50;
        constexpr int kCircleZoom = 100;
        constexpr int kIconVisible = 1;
        constexpr double kSnapSpacing = 10;
        const double origin[3] = {0, 0, 0};
        const double up[3] = {0, 0, 1};
        return kds_buildlist(1001, kViewApplication, 1000, "MVIEW", 1002, "{", 1070, kVersion,  //
                             1010, origin, 1010, up, 1040, 0.0, 1040, viewHeight,               //
                             1040, viewCenter.x, 1040, viewCenter.y,                            //
                             1040, kLens, 1040, 0.0, 1040, 0.0,                                 //
                             1070, 0, 1070, kCircleZoom, 1070, 1, 1070, kIconVisible,           //
                             1070, 0, 1070, 0, 1070, 0, 1070, 0,                                //
                             1040, 0.0, 1040, 0.0, 1040, 0.0,                                   //
                             1040, kSnapSpacing, 1040, kSnapSpacing,                            //
                             1040, kSnapSpacing, 1040, kSnapSpacing,                            //
                             1070, 0, 1002, "{", 1002, "}", 1002, "}", 0);
    }

    static constexpr char kViewApplication[] = "OZRA";
};

}  // namespace sample
