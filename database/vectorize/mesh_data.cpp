/*
 * Implements the optional edge, face and vertex attributes that accompany a mesh or shell. Each
 * object gets its implementation from KxGiImpService in its constructor and hands it back in its
 * destructor, so both must run between kxgiInit and kxgiTerm. The setters for arrays store the
 * bare pointer: nothing is copied, no length is recorded, and the caller's array has to stay alive
 * as long as the pointer is used. The getters return that same pointer, which is null for an
 * attribute that was not set.
 */
#include "database/include/mesh_data.h"

#include "database/vectorize/gi_service.h"

KXRX_DEFINE_CLASS(KxGiEdgeData, KxRxObject);

KxGiEdgeData::KxGiEdgeData() : m_imp(KxGiImpService::instance().newEdgeData()) {}

// Goes through the service instead of a plain delete, so that the side that allocated the
// implementation also frees it.
KxGiEdgeData::~KxGiEdgeData() {
    KxGiImpService::instance().deleteEdgeData(m_imp);
}

// Passing null withdraws the attribute again, since null is also the initial state. The same holds
// for the other array setters.
void KxGiEdgeData::setColors(const int16_t* colors) {
    m_imp->colors = colors;
}

const int16_t* KxGiEdgeData::colors() const {
    return m_imp->colors;
}

void KxGiEdgeData::setLayerIds(const KxDbObjectId* layers) {
    m_imp->layers = layers;
}

const KxDbObjectId* KxGiEdgeData::layerIds() const {
    return m_imp->layers;
}

void KxGiEdgeData::setLinetypeIds(const KxDbObjectId* linetypes) {
    m_imp->linetypes = linetypes;
}

const KxDbObjectId* KxGiEdgeData::linetypeIds() const {
    return m_imp->linetypes;
}

void KxGiEdgeData::setSelectionMarkers(const int32_t* markers) {
    m_imp->markers = markers;
}

const int32_t* KxGiEdgeData::selectionMarkers() const {
    return m_imp->markers;
}

void KxGiEdgeData::setVisibility(const uint8_t* visibility) {
    m_imp->visibility = visibility;
}

const uint8_t* KxGiEdgeData::visibility() const {
    return m_imp->visibility;
}

KXRX_DEFINE_CLASS(KxGiFaceData, KxRxObject);

KxGiFaceData::KxGiFaceData() : m_imp(KxGiImpService::instance().newFaceData()) {}

KxGiFaceData::~KxGiFaceData() {
    KxGiImpService::instance().deleteFaceData(m_imp);
}

void KxGiFaceData::setColors(const int16_t* colors) {
    m_imp->colors = colors;
}

const int16_t* KxGiFaceData::colors() const {
    return m_imp->colors;
}

void KxGiFaceData::setLayerIds(const KxDbObjectId* layers) {
    m_imp->layers = layers;
}

const KxDbObjectId* KxGiFaceData::layerIds() const {
    return m_imp->layers;
}

void KxGiFaceData::setSelectionMarkers(const int32_t* markers) {
    m_imp->markers = markers;
}

const int32_t* KxGiFaceData::selectionMarkers() const {
    return m_imp->markers;
}

void KxGiFaceData::setNormals(const KxGeVector3d* normals) {
    m_imp->normals = normals;
}

const KxGeVector3d* KxGiFaceData::normals() const {
    return m_imp->normals;
}

void KxGiFaceData::setVisibility(const uint8_t* visibility) {
    m_imp->visibility = visibility;
}

const uint8_t* KxGiFaceData::visibility() const {
    return m_imp->visibility;
}

KXRX_DEFINE_CLASS(KxGiVertexData, KxRxObject);

KxGiVertexData::KxGiVertexData() : m_imp(KxGiImpService::instance().newVertexData()) {}

KxGiVertexData::~KxGiVertexData() {
    KxGiImpService::instance().deleteVertexData(m_imp);
}

void KxGiVertexData::setNormals(const KxGeVector3d* normals) {
    m_imp->normals = normals;
}

const KxGeVector3d* KxGiVertexData::normals() const {
    return m_imp->normals;
}

// Held by value, unlike the arrays; it reads as kNoOrientation until it is set.
void KxGiVertexData::setOrientationFlag(int32_t orientation) {
    m_imp->orientation = orientation;
}

int32_t KxGiVertexData::orientationFlag() const {
    return m_imp->orientation;
}
