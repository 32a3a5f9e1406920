/*
 * Stores a polyline as an array of points with optional lists of bulges and widths, and a block of
 * properties that is allocated only when one differs from its default. Inserting or removing a
 * vertex updates the points and whichever lists exist, so an index means the same vertex in all of
 * them. A constant width and a width list exclude each other: storing one removes the other. Lists
 * may be dense or sparse, a difference hidden inside List. Storage grows by one rule of its own,
 * and capacities are kept in copies.
 */
#include "database/include/polyline_buffer.h"

#include <algorithm>
#include <utility>

namespace {

/// Below this, an array grows as if it had this many places.
constexpr unsigned kLeastGrownCapacity = 100;
/// An array that is full grows by this part of itself.
constexpr unsigned kGrowthDivisor = 5;

bool isZero(double value) {
    return std::abs(value) < KxDbPolylineBuffer::kZero;
}

double snapped(double value) {
    // Makes tiny values exactly 0, because the flags test for exact zeros and a remnant would keep
    // the property block allocated.
    return isZero(value) ? 0 : value;
}

/// The capacity of a full array once it has grown: 0 to 99 become 120, then 144, 172 and so on.
size_t grownCapacity(size_t capacity) {
    const size_t base = std::max<size_t>(capacity, kLeastGrownCapacity);
    return base + base / kGrowthDivisor;
}

/// Makes room for one more, by the growth rule rather than the library's own.
template <class Value>
void makeRoomForOne(std::vector<Value>& values) {
    // Reserving before the insertion keeps the vector from reallocating by its own growth factor.
    if (values.size() == values.capacity()) values.reserve(grownCapacity(values.capacity()));
}

/// A copy with the capacity of its source.
template <class Value>
std::vector<Value> copyWithCapacity(const std::vector<Value>& source) {
    std::vector<Value> copy;
    // A plain vector copy need not keep the spare capacity, so it is reserved before the elements
    // arrive.
    copy.reserve(source.capacity());
    copy.assign(source.begin(), source.end());
    return copy;
}

}  // namespace

struct KxDbPolylineBuffer::Widths {
    double start = 0;
    double end = 0;

    // Both ends are compared within the tolerance: for width 2, the pair 2 and 2 passes while 2
    // and 3 does not.
    bool areBoth(double width) const { return isZero(start - width) && isZero(end - width); }
};

struct KxDbPolylineBuffer::Properties {
    double elevation = 0;
    double constantWidth = 0;
    double thickness = 0;
    KxGeVector3d normal = KxGeVector3d::kZAxis;

    // Flags are worked out from the values on demand. A result of 0 means everything is at its
    // default, which setProperties takes as the sign that no block is needed.
    uint32_t flags() const {
        uint32_t flags = 0;
        if (normal.x != 0 || normal.y != 0 || normal.z != 1) flags |= kHasNormal;
        if (thickness != 0) flags |= kHasThickness;
        if (constantWidth != 0) flags |= kHasConstantWidth;
        if (elevation != 0) flags |= kHasElevation;
        return flags;
    }
};

/// A value for each vertex. The sparse form keeps those that are not zero, with their vertices.
template <class Value>
class KxDbPolylineBuffer::List {
public:
    static std::unique_ptr<List> empty(unsigned capacity, bool isSparse) {
        // No capacity means no list at all, and a null list stands for zero bulges, or for the
        // constant width.
        if (capacity == 0) return nullptr;
        auto list = std::make_unique<List>();
        list->m_isSparse = isSparse;
        list->m_values.reserve(capacity);
        return list;
    }
    /// A dense list with the same value for each vertex, and room for as many as the vertices.
    static std::unique_ptr<List> filled(unsigned count, const Value& value, size_t capacity) {
        auto list = std::make_unique<List>();
        list->m_values.reserve(std::max<size_t>(capacity, count));
        list->m_values.assign(count, value);
        return list;
    }

    List() = default;
    // Written out to keep the capacity of both arrays, which the default copy would not promise.
    List(const List& other)
        : m_values(copyWithCapacity(other.m_values)),
          m_vertices(copyWithCapacity(other.m_vertices)),
          m_isSparse(other.m_isSparse) {}
    List& operator=(const List&) = delete;
    // Bulges have a tolerance of their own, separate from the one used for lengths.
    static bool isNone(double bulge) { return std::abs(bulge) < kZeroBulge; }
    static bool isNone(const Widths& widths) { return widths.areBoth(0); }

    bool isSparse() const { return m_isSparse; }
    const std::vector<Value>& entries() const { return m_values; }
    /// A dense list keeps room for as many values as there is room for vertices.
    void reserve(size_t capacity) {
        if (!m_isSparse) m_values.reserve(capacity);
    }
    bool hasValues() const {
        // A dense list can consist of nothing but zeros, so the existence of a list does not mean
        // that it says anything.
        return std::ranges::any_of(m_values, [](const Value& value) { return !isNone(value); });
    }

    Value at(unsigned vertex) const {
        const size_t entry = search(vertex);
        // A vertex without an entry in a sparse list has the zero value.
        return holds(entry, vertex) ? m_values[entry] : Value{};
    }

    void set(unsigned vertex, const Value& value) {
        const size_t entry = search(vertex);
        if (!holds(entry, vertex)) return insertEntry(entry, vertex, value);
        m_values[entry] = value;
        // A sparse list never keeps a zero entry. With entries for vertices 1 and 4, setting
        // vertex 2 to 0.5 gives 1, 2, 4, and setting it back to 0 gives 1, 4 again. A dense list
        // overwrites in place, since erasing would shift later vertices.
        if (m_isSparse && isNone(value)) eraseEntry(entry);
    }

    void insertVertex(unsigned vertex, const Value& value) {
        const size_t entry = search(vertex);
        // Later vertices move up even when the new value is zero and gets no entry. With entries
        // for 1, 4 and 6, inserting vertex 4 turns them into 1, 5 and 7. A dense list has no
        // vertex numbers, so the loop does nothing there.
        for (size_t later = entry; later < m_vertices.size(); ++later) ++m_vertices[later];
        insertEntry(entry, vertex, value);
    }

    void removeVertex(unsigned vertex) {
        const size_t entry = search(vertex);
        if (holds(entry, vertex)) eraseEntry(entry);
        // After the erasure, entry already points at the first later vertex. With entries for 1, 4
        // and 6, removing vertex 4 leaves 1 and 5; removing vertex 2 instead leaves 1, 3 and 5.
        for (size_t later = entry; later < m_vertices.size(); ++later) --m_vertices[later];
    }

    void shrink() {
        m_values.shrink_to_fit();
        m_vertices.shrink_to_fit();
    }

private:
    /// The entry of the vertex, or else the first of a later one.
    size_t search(unsigned vertex) const {
        // Binary search works because m_vertices stays in ascending order. In a dense list the
        // vertex number is itself the position.
        return m_isSparse ? std::ranges::lower_bound(m_vertices, vertex) - m_vertices.begin()
                          : vertex;
    }
    bool holds(size_t entry, unsigned vertex) const {
        // A dense list answers true without looking at the range, so callers check the index
        // against numVerts first.
        return !m_isSparse || (entry < m_vertices.size() && m_vertices[entry] == vertex);
    }
    void insertEntry(size_t entry, unsigned vertex, const Value& value) {
        if (m_isSparse && isNone(value)) return;
        makeRoomForOne(m_values);
        // Keeps the vertex numbers at the same capacity as their values, so the two arrays grow
        // together.
        if (m_isSparse) m_vertices.reserve(m_values.capacity());
        m_values.insert(m_values.begin() + entry, value);
        if (m_isSparse) m_vertices.insert(m_vertices.begin() + entry, vertex);
    }
    void eraseEntry(size_t entry) {
        m_values.erase(m_values.begin() + entry);
        if (m_isSparse) m_vertices.erase(m_vertices.begin() + entry);
    }

    std::vector<Value> m_values;
    // Runs parallel to m_values, ascending and without duplicates, in a sparse list; stays empty
    // in a dense one.
    std::vector<unsigned> m_vertices;
    bool m_isSparse = false;
};

KxDbPolylineBuffer::KxDbPolylineBuffer(unsigned vertexCapacity, unsigned bulgeCapacity,
                                       unsigned widthCapacity, bool sparseBulges,
                                       bool sparseWidths) {
    resizeArrays(false, vertexCapacity, bulgeCapacity, widthCapacity, sparseBulges, sparseWidths);
}

KxDbPolylineBuffer::KxDbPolylineBuffer(const KxDbPolylineBuffer& other)
    : m_points(copyWithCapacity(other.m_points)) {
    copyListsAndPropertiesOf(other);
}

KxDbPolylineBuffer& KxDbPolylineBuffer::operator=(const KxDbPolylineBuffer& other) {
    if (this == &other) return *this;
    // Assignment keeps the storage that is large enough already.
    if (m_points.capacity() != other.m_points.capacity()) {
        m_points = copyWithCapacity(other.m_points);
    } else {
        m_points.assign(other.m_points.begin(), other.m_points.end());
    }
    copyListsAndPropertiesOf(other);
    return *this;
}

void KxDbPolylineBuffer::copyListsAndPropertiesOf(const KxDbPolylineBuffer& other) {
    // Lists are copied in full, so the two buffers share no storage.
    m_bulges = other.m_bulges ? std::make_unique<List<double>>(*other.m_bulges) : nullptr;
    m_widths = other.m_widths ? std::make_unique<List<Widths>>(*other.m_widths) : nullptr;
    setProperties(other.properties());
    m_ownerFlags = other.m_ownerFlags;
}

// Defined here because the nested types held by the smart pointers are complete only in this file.
KxDbPolylineBuffer::~KxDbPolylineBuffer() = default;

uint32_t KxDbPolylineBuffer::flags() const {
    // Only the owner's flags are stored; the rest are derived from what is present. A list sets
    // its flag even if its values are all zero.
    uint32_t flags = m_ownerFlags | properties().flags();
    if (m_bulges) flags |= m_bulges->isSparse() ? kHasBulgeList | kSparseBulges : kHasBulgeList;
    if (m_widths) flags |= m_widths->isSparse() ? kHasWidthList | kSparseWidths : kHasWidthList;
    return flags;
}

// Properties ------------------------------------------------------------------------------------

const KxDbPolylineBuffer::Properties& KxDbPolylineBuffer::properties() const {
    // Shared by the buffers that have no block of their own. The returned reference holds only
    // until the next setProperties, which may free the block.
    static constexpr Properties kDefaults;
    return m_properties ? *m_properties : kDefaults;
}

void KxDbPolylineBuffer::setProperties(const Properties& properties) const {
    // Const, like storeConstantWidth, because the query hasConstantWidth may rewrite how widths
    // are stored.
    m_properties = properties.flags() != 0 ? std::make_unique<Properties>(properties) : nullptr;
}

void KxDbPolylineBuffer::makeDefaultProperties() {
    m_properties.reset();
}

void KxDbPolylineBuffer::getElevation(double& elevation) const {
    elevation = properties().elevation;
}

void KxDbPolylineBuffer::setElevation(double elevation) {
    // Works on a copy, since properties may refer to the shared defaults, which must not change.
    Properties changed = properties();
    changed.elevation = snapped(elevation);
    setProperties(changed);
}

void KxDbPolylineBuffer::getThickness(double& thickness) const {
    thickness = properties().thickness;
}

void KxDbPolylineBuffer::setThickness(double thickness) {
    Properties changed = properties();
    changed.thickness = snapped(thickness);
    setProperties(changed);
}

void KxDbPolylineBuffer::getNormal(KxGeVector3d& normal) const {
    normal = properties().normal;
}

Ozra::ErrorStatus KxDbPolylineBuffer::setNormal(const KxGeVector3d& normal) {
    const bool isVertical = isZero(normal.x) && isZero(normal.y);
    if (isVertical && isZero(normal.z)) return Ozra::eInvalidInput;

    Properties changed = properties();
    // A near-vertical upward normal becomes exactly the Z axis, so (0, 0, 5) counts as the
    // default. Others are stored as given, without being normalized, and one that points straight
    // down keeps its sign.
    changed.normal = isVertical && normal.z > 0 ? KxGeVector3d::kZAxis : normal;
    setProperties(changed);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolylineBuffer::getConstantWidth(double& width) const {
    // Refuses while a list exists, even if its widths all agree; hasConstantWidth is what turns
    // such a list into a constant.
    if (m_widths) return Ozra::eInvalidInput;
    width = properties().constantWidth;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolylineBuffer::setConstantWidth(double width) {
    if (width < 0) return Ozra::eInvalidInput;
    storeConstantWidth(width);
    return Ozra::eOk;
}

void KxDbPolylineBuffer::storeConstantWidth(double width) const {
    Properties changed = properties();
    changed.constantWidth = snapped(width);
    setProperties(changed);
    // Dropping the list here is what keeps it from existing beside a constant width.
    m_widths.reset();
}

bool KxDbPolylineBuffer::hasBulges() const {
    return m_bulges && m_bulges->hasValues();
}

bool KxDbPolylineBuffer::hasWidth() const {
    return properties().constantWidth != 0 || hasVariableWidth();
}

bool KxDbPolylineBuffer::hasVariableWidth() const {
    return m_widths && m_widths->hasValues();
}

bool KxDbPolylineBuffer::hasConstantWidth() const {
    // An empty list has no width to compare. In sparse form it means zero width at every vertex,
    // and the list is left in place.
    if (!m_widths || m_widths->entries().empty()) return true;

    // In a sparse list the first entry may belong to a later vertex. If only vertex 3 has width 2,
    // the comparison already fails at vertex 0, whose width is 0.
    const double width = m_widths->entries().front().start;
    for (unsigned i = 0; i < numVerts(); ++i) {
        if (!m_widths->at(i).areBoth(width)) return false;
    }
    // A constant width is never negative, so such a list has to stay.
    if (snapped(width) < 0) return false;
    // Replaces the list by the one width it held, although the method is a query; the list is gone
    // afterwards.
    storeConstantWidth(width);
    return true;
}

// Vertices --------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbPolylineBuffer::addVertexAt(unsigned index, const KxGePoint2d& point,
                                                  double bulge) {
    // An index equal to the number of vertices is allowed and appends.
    if (index > numVerts()) return Ozra::eInvalidIndex;

    makeRoomForVertex();
    m_points.insert(m_points.begin() + index, point);
    // The new vertex enters the lists with zeros to keep them aligned with the points. The bulge
    // is set last, because setBulgeAt accepts only an index that already exists.
    if (m_bulges) m_bulges->insertVertex(index, 0);
    if (m_widths) m_widths->insertVertex(index, {});
    return setBulgeAt(index, bulge);
}

void KxDbPolylineBuffer::makeRoomForVertex() {
    if (numVerts() < m_points.capacity()) return;
    m_points.reserve(grownCapacity(m_points.capacity()));
    // Lists follow the new capacity of the points, so that a dense one has room for the coming
    // vertex too.
    if (m_bulges) m_bulges->reserve(m_points.capacity());
    if (m_widths) m_widths->reserve(m_points.capacity());
}

Ozra::ErrorStatus KxDbPolylineBuffer::addVertexWithVariableWidth(unsigned index,
                                                                 const KxGePoint2d& point,
                                                                 double bulge, double startWidth,
                                                                 double endWidth) {
    const Ozra::ErrorStatus status = addVertexAt(index, point, bulge);
    // The widths are set after the insertion. Under a constant width of 2, a vertex added with 2
    // and 2 creates no list.
    return status == Ozra::eOk ? setVariableWidth(index, startWidth, endWidth) : status;
}

Ozra::ErrorStatus KxDbPolylineBuffer::removeVertexAt(unsigned index) {
    if (index >= numVerts()) return Ozra::eInvalidIndex;

    m_points.erase(m_points.begin() + index);
    if (m_bulges) m_bulges->removeVertex(index);
    if (m_widths) m_widths->removeVertex(index);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolylineBuffer::getPointAt(unsigned index, KxGePoint2d& point) const {
    if (index >= numVerts()) return Ozra::eInvalidIndex;
    point = m_points[index];
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolylineBuffer::setPointAt(unsigned index, const KxGePoint2d& point) {
    if (index >= numVerts()) return Ozra::eInvalidIndex;
    m_points[index] = point;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolylineBuffer::getBulgeAt(unsigned index, double& bulge) const {
    if (index >= numVerts()) return Ozra::eInvalidIndex;
    bulge = m_bulges ? m_bulges->at(index) : 0;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolylineBuffer::setBulgeAt(unsigned index, double bulge) {
    if (index >= numVerts()) return Ozra::eInvalidIndex;
    // A zero bulge needs no list, so a polyline of straight segments never allocates one here.
    if (!m_bulges && List<double>::isNone(bulge)) return Ozra::eOk;

    // Starts dense with a zero for each present vertex, which includes the one addVertexAt has
    // just inserted.
    if (!m_bulges) m_bulges = List<double>::filled(numVerts(), 0, m_points.capacity());
    m_bulges->set(index, bulge);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolylineBuffer::getVariableWidth(unsigned index, double& startWidth,
                                                       double& endWidth) const {
    if (m_widths && index >= numVerts()) return Ozra::eInvalidIndex;

    const double constant = properties().constantWidth;
    // Without a list, the constant width serves as both start and end.
    const Widths widths = m_widths ? m_widths->at(index) : Widths{constant, constant};
    startWidth = widths.start;
    endWidth = widths.end;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbPolylineBuffer::setVariableWidth(unsigned index, double startWidth,
                                                       double endWidth) {
    if (index >= numVerts()) return Ozra::eInvalidIndex;

    const Widths widths{startWidth, endWidth};
    if (!m_widths) {
        // Read before storeConstantWidth(0) clears it, and the list is built only after that call,
        // which would otherwise drop it. With constant width 2 and three vertices, giving vertex 1
        // the widths 2 and 5 yields 2-2, 2-5, 2-2.
        const double constant = properties().constantWidth;
        if (widths.areBoth(constant)) return Ozra::eOk;
        storeConstantWidth(0);
        m_widths = List<Widths>::filled(numVerts(), {constant, constant}, m_points.capacity());
    }
    m_widths->set(index, widths);
    return Ozra::eOk;
}

// Storage ---------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbPolylineBuffer::resizeArrays(bool keepProperties, unsigned vertexCapacity,
                                                   unsigned bulgeCapacity, unsigned widthCapacity,
                                                   bool sparseBulges, bool sparseWidths) {
    if (!keepProperties) {
        // Existing points and lists are discarded in any case; keepProperties spares only the
        // properties and the owner's flags.
        makeDefaultProperties();
        m_ownerFlags = 0;
    }
    // A width list and a constant width are never kept together.
    if (widthCapacity > 0) storeConstantWidth(0);

    m_points.clear();
    // Clearing a vector keeps its storage, so another capacity, smaller or larger, needs a fresh
    // vector.
    if (m_points.capacity() != vertexCapacity) {
        m_points = std::vector<KxGePoint2d>();
        m_points.reserve(vertexCapacity);
    }
    m_bulges = List<double>::empty(bulgeCapacity, sparseBulges);
    m_widths = List<Widths>::empty(widthCapacity, sparseWidths);
    return Ozra::eOk;
}

void KxDbPolylineBuffer::takePoints(bool keepProperties, std::vector<KxGePoint2d>&& points) {
    constexpr unsigned kNoRoom = 0;
    // Has to come before the move, because it empties m_points.
    resizeArrays(keepProperties, kNoRoom);
    m_points = std::move(points);
}

Ozra::ErrorStatus KxDbPolylineBuffer::minimizeMemoryUsage() {
    m_points.shrink_to_fit();
    // Removes a list that holds only zeros, which reads the same as no list.
    if (!hasBulges()) m_bulges.reset();
    if (m_bulges) m_bulges->shrink();
    if (m_widths && m_widths->entries().empty()) m_widths.reset();
    // This test also folds a list of equal widths into a constant. When it answers false a list
    // must exist, so m_widths can be used without a null check.
    if (!hasConstantWidth()) m_widths->shrink();
    return Ozra::eOk;
}
