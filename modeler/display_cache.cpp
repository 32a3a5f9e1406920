#include "modeler/display_cache.h"

#include <cmath>

#include "database/include/dwg_filer.h"
#include "database/include/world_draw.h"
#include "modeler/module_state.h"

using namespace KxModeler;

extern "C" Status Func_003(Handle entity);
extern "C" Status Func_047(Handle entity, Handle& copy);

namespace modeler {

namespace {

constexpr int kMostCurvePoints = 500;
constexpr double kTwoThirdsTurn = 6.283185307179586 * 2 / 3;
constexpr double kFourThirdsTurn = 6.283185307179586 * 4 / 3;
constexpr double kFiledScale = 1.0;

void tessellateEdge(ModelerWireRecord& record, const kxil::EDGE* edge, double deviation,
                    const KxGeMatrix3d* matrix) {
    record.kind = kPolyline;
    record.points.clear();
    double start = edge->start_param();
    double end = edge->end_param();
    if (edge->sense_reversed()) {
        const double low = -end;
        end = -start;
        start = low;
    }
    std::vector<kxil::position> points;
    const kxil::outcome facetted =
        kxil::api_facet_curve(edge, start, end, deviation, kMostCurvePoints, points);
    int count = facetted.ok() ? static_cast<int>(points.size()) : kMostCurvePoints;
    if (count < 2 || count >= kMostCurvePoints) {
        count = count < 2 ? 2 : kMostCurvePoints;
        points.clear();
        const kxil::outcome evaluated = kxil::api_bracket([&] {
            for (int i = 0; i < count; ++i)
                points.push_back(edge->eval_position(start + (end - start) * i / (count - 1)));
            return kxil::outcome{};
        });
        if (!evaluated.ok()) points.clear();
    }
    for (const kxil::position& point : points) {
        KxGePoint3d drawn = toPoint(point);
        if (matrix) drawn.transformBy(*matrix);
        record.points.push_back(drawn);
    }
}

void retessellate(ModelerWireRecord& record, const kxil::EDGE* bodyEdge, double deviation) {
    if (record.kind != kPolyline) return;
    if (record.keptEdge) {
        const double scale = record.transform ? record.transform->scale() : 1.0;
        tessellateEdge(record, record.keptEdge, deviation / scale,
                       record.transform ? &*record.transform : nullptr);
    } else if (bodyEdge) {
        tessellateEdge(record, bodyEdge, deviation, nullptr);
    }
}

}  // namespace

ModelerWireRecord::~ModelerWireRecord() {
    if (keptEdge) Func_003(keptEdge);
}

std::unique_ptr<ModelerWireRecord> ModelerWireRecord::copy() const {
    auto result = std::make_unique<ModelerWireRecord>();
    result->kind = kind;
    result->marker = marker;
    result->color = color;
    result->points = points;
    result->transform = transform;
    if (keptEdge) {
        Handle edge = nullptr;
        if (Func_047(keptEdge, edge) == Ozra::eOk)
            result->keptEdge = static_cast<kxil::EDGE*>(edge);
    }
    return result;
}

void ModelerWireList::empty(int32_t newValid) {
    records.clear();
    deviation = -1.0;
    valid = newValid;
}

void ModelerWireList::copyFrom(const ModelerWireList& other) {
    empty(other.valid);
    for (const auto& record : other.records) records.push_back(record->copy());
    deviation = other.deviation;
}

void ModelerWireList::transform(const KxGeMatrix3d& matrix) {
    if (!valid) return;
    for (const auto& record : records) {
        for (KxGePoint3d& point : record->points) point.transformBy(matrix);
        if (record->keptEdge)
            record->transform = matrix * record->transform.value_or(KxGeMatrix3d::kIdentity);
    }
    deviation *= matrix.scale();
}

void ModelerWireList::setColor(int color) {
    if (!valid) return;
    for (const auto& record : records) record->color = static_cast<uint16_t>(color);
}

void ModelerDisplayCache::clear() {
    centreValid = false;
    isolineCount = 0;
    faceEdges.empty(0);
    wireEdges.empty(0);
    isolines.empty(0);
    silhouettes.clear();
    facetDeviation = -1.0;
}

void ModelerDisplayCache::copyFrom(const ModelerDisplayCache& other) {
    clear();
    centreValid = other.centreValid;
    centre = other.centre;
    isolineCount = other.isolineCount;
    faceEdges.copyFrom(other.faceEdges);
    wireEdges.copyFrom(other.wireEdges);
    isolines.copyFrom(other.isolines);
    for (const auto& record : other.silhouettes) {
        auto copy = std::make_unique<ModelerSilhouetteRecord>();
        copy->viewportId = record->viewportId;
        copy->first = record->first;
        copy->second = record->second;
        copy->direction = record->direction;
        copy->perspective = record->perspective;
        copy->list.copyFrom(record->list);
        silhouettes.push_back(std::move(copy));
    }
}

std::unique_ptr<ModelerWireRecord> modelerBuildWireRecord(kxil::EDGE* edge, double deviation,
                                                          int color, int marker, bool keep) {
    auto record = std::make_unique<ModelerWireRecord>();
    record->marker = marker;
    record->color = static_cast<uint16_t>(color);
    const bool hasEnds = edge->start() && edge->end();
    if (hasEnds && edge->curve_type() != 0) {
        int own = color;
        if (colorOf(edge, own)) record->color = static_cast<uint16_t>(own);
        kxil::ellipse_data ellipse;
        const bool isCircle = edge->ellipse(ellipse) && ellipse.radius_ratio == 1.0;
        const bool isReversed = edge->sense_reversed();
        if (edge->curve_type() == kxil::STRAIGHT_TYPE) {
            record->kind = kLine;
            record->points = {toPoint(edge->start()->point()), toPoint(edge->end()->point())};
        } else if (isCircle && edge->start() == edge->end()) {
            record->kind = kFullCircle;
            const double first = isReversed ? kFourThirdsTurn : kTwoThirdsTurn;
            const double second = isReversed ? kTwoThirdsTurn : kFourThirdsTurn;
            record->points = {toPoint(edge->start()->point()), toPoint(edge->eval_position(first)),
                              toPoint(edge->eval_position(second))};
        } else if (isCircle) {
            record->kind = kArc;
            double middle = (edge->start_param() + edge->end_param()) / 2;
            if (isReversed) middle = -middle;
            record->points = {toPoint(edge->start()->point()), toPoint(edge->eval_position(middle)),
                              toPoint(edge->end()->point())};
        } else {
            tessellateEdge(*record, edge, deviation, nullptr);
            record->transform = KxGeMatrix3d::kIdentity;
            if (keep) record->keptEdge = edge;
        }
    }
    if (keep && record->keptEdge != edge) Func_003(edge);
    return record;
}

void modelerBuildWireList(ModelerWireList& list, const std::vector<kxil::EDGE*>& edges,
                          int firstMarker, int markerStep, int color, double deviation, bool keep,
                          bool append, const KxGiDrawPass* draw) {
    if (!append) list.empty(0);
    int marker = firstMarker;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (draw && draw->regenAbort()) {
            // The edges still outside the list are the list's to delete when it keeps them.
            if (keep) {
                for (size_t j = i; j < edges.size(); ++j) Func_003(edges[j]);
            }
            list.empty(0);
            return;
        }
        list.records.push_back(modelerBuildWireRecord(edges[i], deviation, color, marker, keep));
        marker += markerStep;
    }
    list.valid = 1;
    list.deviation = deviation;
}

void modelerRetessellateWireList(ModelerWireList& list, const std::vector<kxil::EDGE*>& edges,
                                 double deviation) {
    if (!list.valid) return;
    for (size_t i = 0; i < list.records.size(); ++i)
        retessellate(*list.records[i], i < edges.size() ? edges[i] : nullptr, deviation);
    list.deviation = deviation;
}

}  // namespace modeler

// Filing.

namespace {

using modeler::ModelerDisplayCache;
using modeler::ModelerWireList;
using modeler::ModelerWireRecord;

constexpr int kMostRecords = 1 << 20;

ModelerDisplayCache* cacheOf(Handle handle) {
    return static_cast<ModelerDisplayCache*>(handle);
}

void writeRecord(KxDbDwgFiler* filer, const ModelerWireRecord& record, List& keptEdges) {
    filer->writeUInt8(record.kind);
    filer->writeInt32(record.marker);
    filer->writeUInt16(record.color);
    int32_t edgeIndex = -1;
    if (record.keptEdge) edgeIndex = keptEdges.append(record.keptEdge);
    filer->writeInt32(edgeIndex);
    const uint16_t count = record.keptEdge ? 0 : static_cast<uint16_t>(record.points.size());
    filer->writeUInt16(count);
    for (uint16_t i = 0; i < count; ++i) filer->writePoint3d(record.points[i]);
    filer->writeBoolean(record.transform.has_value());
    if (!record.transform) return;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            filer->writeDouble(record.transform->entry[row][column]);
    }
    for (int row = 0; row < 3; ++row) filer->writeDouble(record.transform->entry[row][3]);
    filer->writeDouble(modeler::kFiledScale);
    filer->writeBoolean(true);
    filer->writeBoolean(false);
    filer->writeBoolean(false);
}

void writeList(KxDbDwgFiler* filer, const ModelerWireList& list, List& keptEdges) {
    filer->writeBoolean(list.valid != 0);
    if (!list.valid) return;
    filer->writeInt32(static_cast<int32_t>(list.records.size()));
    for (const auto& record : list.records) writeRecord(filer, *record, keptEdges);
}

/// Reads a record; its edge index waits in the marker of `edgeIndices`.
bool readRecord(KxDbDwgFiler* filer, ModelerWireRecord& record, int32_t& edgeIndex) {
    uint8_t kind = 0;
    uint16_t color = 0;
    uint16_t count = 0;
    filer->readUInt8(&kind);
    filer->readInt32(&record.marker);
    filer->readUInt16(&color);
    filer->readInt32(&edgeIndex);
    filer->readUInt16(&count);
    if (!filer->isOk() || kind > modeler::kPolyline) return false;
    record.kind = static_cast<modeler::WireKind>(kind);
    record.color = color;
    record.points.resize(count);
    for (KxGePoint3d& point : record.points) filer->readPoint3d(&point);
    bool hasTransform = false;
    filer->readBoolean(&hasTransform);
    if (hasTransform) {
        KxGeMatrix3d matrix;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                filer->readDouble(&matrix.entry[row][column]);
        }
        KxGeVector3d translation;
        filer->readVector3d(&translation);
        matrix.setTranslation(translation);
        double scale = 0;
        bool flag = false;
        filer->readDouble(&scale);
        filer->readBoolean(&flag);
        filer->readBoolean(&flag);
        filer->readBoolean(&flag);
        record.transform = matrix;
    }
    return filer->isOk();
}

bool readList(KxDbDwgFiler* filer, ModelerWireList& list,
              std::vector<std::pair<ModelerWireRecord*, int32_t>>& edgeIndices) {
    bool valid = false;
    filer->readBoolean(&valid);
    list.empty(valid ? 1 : 0);
    if (!valid) return filer->isOk();
    int32_t count = 0;
    filer->readInt32(&count);
    if (!filer->isOk() || count < 0 || count > kMostRecords) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<ModelerWireRecord>();
        int32_t edgeIndex = -1;
        if (!readRecord(filer, *record, edgeIndex)) return false;
        edgeIndices.emplace_back(record.get(), edgeIndex);
        list.records.push_back(std::move(record));
    }
    return true;
}

}  // namespace

extern "C" {

Handle Func_073(Handle source) {
    auto* cache = new ModelerDisplayCache;
    if (source) cache->copyFrom(*cacheOf(source));
    return cache;
}

Status Func_074(Handle source, Handle& target) {
    if (!target) target = new ModelerDisplayCache;
    if (source)
        cacheOf(target)->copyFrom(*cacheOf(source));
    else
        cacheOf(target)->clear();
    return Ozra::eOk;
}

Status Func_075(Handle& cache) {
    delete cacheOf(cache);
    cache = nullptr;
    return Ozra::eOk;
}

Status Func_077(Handle handle, KxDbDwgFiler* filer, bool isWanted) {
    if (!handle || !filer) return Ozra::eInvalidInput;
    ModelerDisplayCache& cache = *cacheOf(handle);
    filer->writeBoolean(isWanted);
    if (!isWanted) return filer->filerStatus();
    filer->writeBoolean(cache.centreValid);
    if (cache.centreValid) filer->writePoint3d(cache.centre);
    filer->writeInt32(cache.isolineCount);
    List keptEdges;
    writeList(filer, cache.isolines, keptEdges);
    filer->writeInt32(static_cast<int32_t>(cache.silhouettes.size()));
    for (const auto& record : cache.silhouettes) {
        filer->writeUInt32(record->viewportId);
        filer->writePoint3d(record->first);
        filer->writePoint3d(record->second);
        filer->writeVector3d(record->direction);
        filer->writeBoolean(record->perspective != 0);
        writeList(filer, record->list, keptEdges);
    }
    if (modeler::host().saveBodies) {
        const Status saved = modeler::host().saveBodies(filer, keptEdges);
        if (saved != Ozra::eOk) return saved;
    }
    return filer->filerStatus();
}

Status Func_076(Handle handle, KxDbDwgFiler* filer) {
    if (!handle || !filer) return Ozra::eInvalidInput;
    ModelerDisplayCache& cache = *cacheOf(handle);
    cache.clear();
    bool present = false;
    filer->readBoolean(&present);
    if (!present || !filer->isOk()) return filer->filerStatus();
    std::vector<std::pair<ModelerWireRecord*, int32_t>> edgeIndices;
    bool centreValid = false;
    filer->readBoolean(&centreValid);
    cache.centreValid = centreValid;
    if (centreValid) filer->readPoint3d(&cache.centre);
    filer->readInt32(&cache.isolineCount);
    bool isRead = readList(filer, cache.isolines, edgeIndices);
    int32_t silhouetteCount = 0;
    filer->readInt32(&silhouetteCount);
    isRead = isRead && filer->isOk() && silhouetteCount >= 0 && silhouetteCount <= kMostRecords;
    for (int32_t i = 0; isRead && i < silhouetteCount; ++i) {
        auto record = std::make_unique<modeler::ModelerSilhouetteRecord>();
        filer->readUInt32(&record->viewportId);
        filer->readPoint3d(&record->first);
        filer->readPoint3d(&record->second);
        filer->readVector3d(&record->direction);
        bool perspective = false;
        filer->readBoolean(&perspective);
        record->perspective = perspective;
        isRead = readList(filer, record->list, edgeIndices);
        cache.silhouettes.push_back(std::move(record));
    }
    if (!isRead) {
        cache.clear();
        return filer->isOk() ? Ozra::eInvalidInput : filer->filerStatus();
    }
    List edges;
    if (modeler::host().restoreBodies) {
        const Status restored = modeler::host().restoreBodies(filer, edges);
        if (restored != Ozra::eOk) {
            cache.clear();
            return restored;
        }
    }
    std::vector<bool> isTaken(edges.length(), false);
    for (const auto& [record, index] : edgeIndices) {
        const bool inRange = index >= 0 && index < edges.length();
        // An edge that a damaged list names twice is kept once.
        if (!inRange || isTaken[index] || !modeler::edgeOf(edges[index])) continue;
        record->keptEdge = static_cast<kxil::EDGE*>(edges[index]);
        isTaken[index] = true;
    }
    for (int i = 0; i < edges.length(); ++i) {
        if (!isTaken[i]) Func_003(edges[i]);
    }
    return filer->filerStatus();
}

Status Func_078(Handle handle, int color) {
    if (!handle) return Ozra::eInvalidInput;
    ModelerDisplayCache& cache = *cacheOf(handle);
    cache.faceEdges.setColor(color);
    cache.wireEdges.setColor(color);
    cache.isolines.setColor(color);
    for (const auto& record : cache.silhouettes) record->list.setColor(color);
    return Ozra::eOk;
}

Status Func_079(Handle handle) {
    if (!handle) return Ozra::eInvalidInput;
    cacheOf(handle)->clear();
    return Ozra::eOk;
}

Status Func_080(Handle handle, Handle body) {
    if (!handle) return Ozra::eInvalidInput;
    cacheOf(handle)->facetDeviation = -1.0;
    if (kxil::BODY* found = modeler::bodyOf(body)) kxil::api_delete_body_facets(found);
    return Ozra::eOk;
}

Status Func_089(Handle handle, const KxGeMatrix3d& matrix, int keep) {
    ModelerDisplayCache& cache = *cacheOf(handle);
    kxil::transf transform;
    if (!modeler::modelerMatrixToTransf(matrix, transform)) return Ozra::eGeneralModelingFailure;
    if (transform.isIdentity()) return Ozra::eOk;
    // Scaling and reflection change what the edges look like; the next draw builds them anew.
    const bool changesShape = transform.scale != 1 || transform.reflects;
    if (!keep && changesShape) {
        cache.faceEdges.empty(0);
        cache.wireEdges.empty(0);
    } else {
        cache.faceEdges.transform(matrix);
        cache.wireEdges.transform(matrix);
    }
    cache.isolines.transform(matrix);
    bool isPureTranslation = true;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            isPureTranslation =
                isPureTranslation && matrix.entry[row][column] == (row == column ? 1 : 0);
    }
    for (const auto& record : cache.silhouettes) {
        if (record->perspective || !isPureTranslation)
            record->list.empty(0);
        else
            record->list.transform(matrix);
    }
    cache.facetDeviation = -1.0;
    if (cache.centreValid) cache.centre.transformBy(matrix);
    return Ozra::eOk;
}

int Func_114(Handle handle) {
    const ModelerDisplayCache& cache = *cacheOf(handle);
    if (cache.wireEdges.records.empty()) return 0;
    return static_cast<int>(cache.wireEdges.records.front()->points.size());
}
}
