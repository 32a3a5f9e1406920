#pragma once

// kxil: the solid-modeling kernel as the modeler module sees it.
//
// A body owns its whole topology: lumps, shells, faces, loops, coedges, edges, vertices and wires.
// Each entity keeps the links that walk it, and they stay the same through copies, saves and
// transforms, so an index in a fixed walk names one entity in every copy. An edge or a wire body
// may also stand alone, as a curve handle. Entities carry attributes, which follow them through
// copy, save and transform.
//
// Every api_ call answers an outcome, and nothing is ever thrown out of this interface.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kxil {

// Values.

struct position {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct vector {
    double x = 0;
    double y = 0;
    double z = 0;
};

/// A transform of uniform scale, rotation, reflection and translation: p -> scale (R p) + t.
struct transf {
    double rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    vector translation;
    double scale = 1;
    bool reflects = false;

    position apply(const position& p) const;
    vector applyToVector(const vector& v) const;
    bool isIdentity() const;
    /// The transform of `first` followed by `then`.
    static transf compose(const transf& first, const transf& then);
};

/// The kernel's coordinate transform: origin, and the unit x and y axes of a right-handed system.
transf coordinate_transf(const position& origin, const vector& xAxis, const vector& yAxis);
transf scale_transf(double scale);
/// Reflects through the plane through the origin with this normal.
transf reflect_transf(const vector& normal);

struct box {
    position low;
    position high;
};

// Errors.

/// The message modules whose codes the caller compares with.
enum MessageModule {
    kernel_errorsys_errmod = 1,
    kernel_heap_errmod = 2,
    kernel_api_errmod = 3,
    kernel_geometry_errmod = 4,
    kernel_restore_errmod = 5,
};

/// The error code of message `number` of a module; never 0.
int message_code(MessageModule module, int number);
/// The kernel's text for an error code, or null when it has none.
const char* find_err_mess(int code);

inline constexpr int kInterruptMessage = 12;
inline constexpr int kHeapExhaustedMessage = 7;
inline constexpr int kEndOfRestoreMessage = 0;
inline constexpr int kNoWireMessage = 22;
inline constexpr int kBadArgumentMessage = 1;
inline constexpr int kConstructionFailedMessage = 2;
inline constexpr int kBadTextMessage = 1;

struct outcome {
    int error_number = 0;

    bool ok() const { return error_number == 0; }
};

/// Runs `body` so that a kernel error, an exhausted heap or any exception becomes the outcome.
outcome api_bracket(const std::function<outcome()>& body);

// Host hooks and options. They are accepted and change nothing in the modelling.

using PrintFunction = int(const char* format, ...);
using AbortFunction = void(const char* format, ...);
using ProgressPoll = void();
void sendOzraPrintfPtrToAcis(PrintFunction* print);
void sendOzraErrorAbortPtrToAcis(AbortFunction* abort);
void sendOzraProgressPollingPtrToAcis(ProgressPoll* poll);
void removeOzraProgressPollingCallback();
/// Prints through the host's print function, if there is one.
void kernel_print(const char* text);
/// Asks a running operation to stop at its next poll.
void raise_interrupt();
/// Long operations call this between their steps: it calls the host's progress poll, if there
/// is one, and answers true when the operation is to stop because an interrupt was raised.
bool kernel_poll();

class option {
public:
    explicit option(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }
    int value() const { return m_value; }
    void set(int value) { m_value = value; }

private:
    std::string m_name;
    int m_value = 0;
};
/// Null for a name that the kernel does not know.
option* find_option(const char* name);

outcome api_start_modeller();
outcome api_stop_modeller();
outcome api_initialise_faceter(int meshManager);
outcome api_terminate_faceter();
outcome api_minimize_memory();
bool is_modeller_started();

// Entities.

enum TypeId {
    BODY_TYPE = 1,
    LUMP_TYPE,
    SHELL_TYPE,
    FACE_TYPE,
    LOOP_TYPE,
    COEDGE_TYPE,
    EDGE_TYPE,
    VERTEX_TYPE,
    WIRE_TYPE,
    // Surfaces.
    PLANE_TYPE = 20,
    CONE_TYPE,
    SPHERE_TYPE,
    TORUS_TYPE,
    SPLINE_TYPE,
    // Curves.
    STRAIGHT_TYPE = 30,
    ELLIPSE_TYPE,
    INTCURVE_TYPE,
};

class ENTITY;
class BODY;
class LUMP;
class SHELL;
class FACE;
class LOOP;
class COEDGE;
class EDGE;
class VERTEX;
class WIRE;
struct ShapeData;
struct BodyData;

/// What an attribute's save writes and its restore reads: numbers without the locale.
class attrib_writer {
public:
    virtual ~attrib_writer() = default;
    virtual void write_int(int64_t value) = 0;
    virtual void write_real(double value) = 0;
};

class attrib_reader {
public:
    virtual ~attrib_reader() = default;
    /// False after the first failure, which stays.
    virtual bool read_int(int64_t& value) = 0;
    virtual bool read_real(double& value) = 0;
};

/// Data of the caller's hung on an entity. The owner owns it.
class ATTRIB {
public:
    virtual ~ATTRIB() = default;
    /// The restore definition's name; the caller registers it with register_attrib_class.
    virtual const char* type_name() const = 0;
    /// The attribute for a copy of the owner.
    virtual std::unique_ptr<ATTRIB> copy() const = 0;
    virtual void save(attrib_writer& writer) const = 0;
    /// False refuses the text.
    virtual bool restore(attrib_reader& reader) = 0;
    /// The owner was split; `piece` is the new part.
    virtual void split_owner(ENTITY* piece) { (void)piece; }
    /// The owner merges into `other`; `deleting` when the owner goes.
    virtual void merge_owner(ENTITY* other, bool deleting) {
        (void)other;
        (void)deleting;
    }
    virtual void trans_owner(const transf& transform) { (void)transform; }

    ENTITY* owner() const { return m_owner; }

private:
    friend class ENTITY;
    ENTITY* m_owner = nullptr;
};

using AttribFactory = std::unique_ptr<ATTRIB> (*)();
/// Lets restore make an empty attribute by its name. Answers false for a second registration.
bool register_attrib_class(const char* typeName, AttribFactory factory);
void unregister_attrib_class(const char* typeName);

class ENTITY {
public:
    virtual ~ENTITY();
    ENTITY(const ENTITY&) = delete;
    ENTITY& operator=(const ENTITY&) = delete;

    virtual TypeId identity() const = 0;
    /// The body that owns this entity, itself for a body, null for a free edge.
    virtual BODY* owning_body() const = 0;

    /// The first attribute whose type name is `typeName`, or null.
    ATTRIB* find_attrib(const char* typeName) const;
    void add_attrib(std::unique_ptr<ATTRIB> attribute);
    /// Hands the attribute back to the caller, or null when it is not here.
    std::unique_ptr<ATTRIB> unhook_attrib(ATTRIB* attribute);
    const std::vector<std::unique_ptr<ATTRIB>>& attribs() const { return m_attribs; }

protected:
    ENTITY() = default;
    void copyAttribsFrom(const ENTITY& other);

private:
    std::vector<std::unique_ptr<ATTRIB>> m_attribs;
};

/// Whether `entity` is an entity that the kernel made and has not deleted.
bool is_live_entity(const void* entity);
/// How many edges, faces and bodies the kernel has made that are still alive.
std::size_t live_entity_count();

class VERTEX : public ENTITY {
public:
    TypeId identity() const override { return VERTEX_TYPE; }
    BODY* owning_body() const override { return m_body; }
    position point() const { return m_point; }
    /// An edge that ends here.
    EDGE* edge() const { return m_edge; }

private:
    friend struct BodyData;
    friend class EDGE;
    VERTEX() = default;
    BODY* m_body = nullptr;
    position m_point;
    EDGE* m_edge = nullptr;
};

struct ellipse_data {
    position centre;
    vector normal;
    /// Its length is the major radius.
    vector major_axis;
    double radius_ratio = 1;
};

struct spline_data {
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    std::vector<position> control_points;
    std::vector<double> knots;
    std::vector<double> weights;
};

class EDGE : public ENTITY {
public:
    ~EDGE() override;
    TypeId identity() const override { return EDGE_TYPE; }
    BODY* owning_body() const override { return m_body; }
    VERTEX* start() const { return m_start; }
    VERTEX* end() const { return m_end; }
    COEDGE* coedge() const { return m_coedge; }
    /// Whether the edge runs against its curve.
    bool sense_reversed() const { return false; }
    /// STRAIGHT_TYPE, ELLIPSE_TYPE, INTCURVE_TYPE, or 0 for an edge without a curve.
    int curve_type() const;
    double start_param() const;
    double end_param() const;
    bool curve_closed() const;
    bool curve_periodic() const;
    position eval_position(double param) const;
    /// First and second derivatives at a curve parameter.
    void eval(double param, position& point, vector* first, vector* second) const;
    /// False for a curve that is no ellipse.
    bool ellipse(ellipse_data& data) const;
    /// The NURBS form of any curve. False without a curve.
    bool spline(spline_data& data) const;

    ShapeData& shape() const { return *m_shape; }

private:
    friend struct BodyData;
    EDGE();
    BODY* m_body = nullptr;
    VERTEX* m_start = nullptr;
    VERTEX* m_end = nullptr;
    COEDGE* m_coedge = nullptr;
    std::unique_ptr<ShapeData> m_shape;
    // A free edge owns its vertices.
    std::unique_ptr<VERTEX> m_ownStart;
    std::unique_ptr<VERTEX> m_ownEnd;
};

class COEDGE : public ENTITY {
public:
    TypeId identity() const override { return COEDGE_TYPE; }
    BODY* owning_body() const override { return m_body; }
    COEDGE* next() const { return m_next; }
    COEDGE* previous() const { return m_previous; }
    COEDGE* partner() const { return m_partner; }
    EDGE* edge() const { return m_edge; }
    /// Whether the coedge runs against its edge.
    bool reversed() const { return m_reversed; }
    LOOP* loop() const { return m_loop; }
    WIRE* wire() const { return m_wire; }
    VERTEX* start() const;
    VERTEX* end() const;

private:
    friend struct BodyData;
    COEDGE() = default;
    BODY* m_body = nullptr;
    COEDGE* m_next = nullptr;
    COEDGE* m_previous = nullptr;
    COEDGE* m_partner = nullptr;
    EDGE* m_edge = nullptr;
    bool m_reversed = false;
    LOOP* m_loop = nullptr;
    WIRE* m_wire = nullptr;
};

class LOOP : public ENTITY {
public:
    TypeId identity() const override { return LOOP_TYPE; }
    BODY* owning_body() const override { return m_body; }
    LOOP* next() const { return m_next; }
    COEDGE* start() const { return m_start; }
    FACE* face() const { return m_face; }
    /// The loop's place among the loops of its face, from 0.
    int key() const { return m_key; }

private:
    friend struct BodyData;
    LOOP() = default;
    BODY* m_body = nullptr;
    LOOP* m_next = nullptr;
    COEDGE* m_start = nullptr;
    FACE* m_face = nullptr;
    int m_key = 0;
};

struct plane_data {
    position root;
    vector normal;
};

class FACE : public ENTITY {
public:
    ~FACE() override;
    TypeId identity() const override { return FACE_TYPE; }
    BODY* owning_body() const override { return m_body; }
    FACE* next() const { return m_next; }
    LOOP* loop() const { return m_loop; }
    SHELL* shell() const { return m_shell; }
    /// Whether the face's outside is against its surface's normal.
    bool sense_reversed() const { return m_reversed; }
    bool double_sided() const { return false; }
    /// PLANE_TYPE, CONE_TYPE, SPHERE_TYPE, TORUS_TYPE, SPLINE_TYPE, or 0 without a surface.
    int surface_type() const;
    /// The surface's own plane, not turned by the face's sense. False for another surface.
    bool plane(plane_data& data) const;
    /// The centre of a sphere or a torus. False for another surface.
    bool centre(position& point) const;
    bool u_periodic() const;
    bool v_periodic() const;

    ShapeData& shape() const { return *m_shape; }

private:
    friend struct BodyData;
    FACE();
    BODY* m_body = nullptr;
    FACE* m_next = nullptr;
    LOOP* m_loop = nullptr;
    SHELL* m_shell = nullptr;
    bool m_reversed = false;
    std::unique_ptr<ShapeData> m_shape;
};

class WIRE : public ENTITY {
public:
    TypeId identity() const override { return WIRE_TYPE; }
    BODY* owning_body() const override { return m_body; }
    WIRE* next() const { return m_next; }
    COEDGE* coedge() const { return m_coedge; }
    SHELL* shell() const { return m_shell; }

private:
    friend struct BodyData;
    WIRE() = default;
    BODY* m_body = nullptr;
    WIRE* m_next = nullptr;
    COEDGE* m_coedge = nullptr;
    SHELL* m_shell = nullptr;
};

class SHELL : public ENTITY {
public:
    TypeId identity() const override { return SHELL_TYPE; }
    BODY* owning_body() const override { return m_body; }
    SHELL* next() const { return m_next; }
    FACE* face() const { return m_face; }
    WIRE* wire() const { return m_wire; }
    LUMP* lump() const { return m_lump; }

private:
    friend struct BodyData;
    SHELL() = default;
    BODY* m_body = nullptr;
    SHELL* m_next = nullptr;
    FACE* m_face = nullptr;
    WIRE* m_wire = nullptr;
    LUMP* m_lump = nullptr;
};

class LUMP : public ENTITY {
public:
    TypeId identity() const override { return LUMP_TYPE; }
    BODY* owning_body() const override { return m_body; }
    LUMP* next() const { return m_next; }
    SHELL* shell() const { return m_shell; }

private:
    friend struct BodyData;
    LUMP() = default;
    BODY* m_body = nullptr;
    LUMP* m_next = nullptr;
    SHELL* m_shell = nullptr;
};

class BODY : public ENTITY {
public:
    ~BODY() override;
    TypeId identity() const override { return BODY_TYPE; }
    BODY* owning_body() const override { return const_cast<BODY*>(this); }
    LUMP* lump() const;
    /// The body's own wire, which only a body without lumps has.
    WIRE* wire() const;
    /// Null when the body's geometry is where it is drawn.
    const transf* transform() const;

    BodyData& data() const { return *m_data; }

private:
    friend struct BodyData;
    BODY();
    std::unique_ptr<BodyData> m_data;
};

// The fixed walks. They fix every index of the saved attributes and of the subentity ids.

/// The coedges of a loop's ring, from its start.
std::vector<COEDGE*> loop_coedges(const LOOP* loop);
/// Lumps, their shells, each shell's faces.
std::vector<FACE*> body_faces(const BODY* body);
/// Each face's loops and their coedges; each edge once, at its first coedge.
std::vector<EDGE*> body_face_edges(const BODY* body);
/// The edges of the wires, each once.
std::vector<EDGE*> body_wire_edges(const BODY* body);
/// The start vertices of the face coedges, then those of the wire coedges; each once.
std::vector<VERTEX*> body_vertices(const BODY* body);

// Operations. An entity that an operation answers belongs to the caller, who deletes it with
// api_del_entity.

outcome api_copy_entity(const ENTITY* entity, ENTITY*& copy);
outcome api_del_entity(ENTITY* entity);
/// The area of a body's faces, within the relative accuracy.
outcome api_ent_area(const ENTITY* entity, double accuracy, double& area, double& achieved);
/// The length of a wire body's edges. A body without wire answers kNoWireMessage of the api.
outcome api_wire_len(const BODY* body, double& length);
/// The edges and vertices that are not manifold, and with `strict` the open ones too.
struct manifold_report {
    std::vector<EDGE*> non_manifold_edges;
    std::vector<VERTEX*> non_manifold_vertices;
    std::vector<EDGE*> free_edges;
    std::vector<VERTEX*> free_vertices;
};
outcome api_manifold_class(const BODY* body, manifold_report& report);
outcome api_apply_transf(ENTITY* entity, const transf& transform);
/// Bakes the body's transform into its geometry.
outcome api_change_body_trans(BODY* body, const transf* transform);
outcome api_reverse_body(BODY* body);
outcome api_body_to_2d(BODY* body);
outcome get_body_box(const BODY* body, box& result);
/// Sum of a volume's tetrahedra; for tests of closed bodies.
outcome api_body_volume(const BODY* body, double& volume);

// Construction.

outcome api_mk_ed_line(const position& start, const position& end, EDGE*& edge);
/// A straight edge of no length at the root, both of its ends one vertex, on the line through
/// the root along the direction: a line seen end-on, which keeps a direction.
outcome api_mk_ed_line_at_point(const position& root, const vector& direction, EDGE*& edge);
outcome api_mk_ed_ellipse(const position& centre, const vector& normal, const vector& majorAxis,
                          double ratio, double startParam, double endParam, EDGE*& edge);
outcome api_mk_ed_bs3_curve(const spline_data& spline, EDGE*& edge);
/// A wire body of copies of the edges, joined in their order.
outcome api_make_ewire(const std::vector<EDGE*>& edges, BODY*& body);
/// A wire body through the points, with bulged arcs in the plane of the normal.
outcome api_make_kwire(const std::vector<position>& points, const std::vector<double>& bulges,
                       const vector& normal, BODY*& body);
/// A free copy of an edge.
outcome api_edge(const EDGE* edge, EDGE*& copy);
/// A sheet body of copies of the faces.
outcome api_sheet_from_ff(const std::vector<FACE*>& faces, BODY*& body);
/// Removes the face from its body, keeping its boundary edges as wire edges.
outcome api_uncover_face(FACE* face);
/// The edges around a vertex.
outcome api_q_edges_around_vertex(const VERTEX* vertex, std::vector<EDGE*>& edges);
/// Changes the parameter range of a free edge or body edge, moving its vertices.
outcome api_set_edge_params(EDGE* edge, double startParam, double endParam);

// Curves. These work on free edges, whose curve they may change in place; parameters are those
// of the edge's curve.

/// A cubic through the points; a null tangent leaves its end free.
outcome api_interpolate_cubic(const std::vector<position>& points, const vector* startTangent,
                              const vector* endTangent, double tolerance, EDGE*& edge);
/// Inserts a knot once, or raises the degree, of a spline edge.
outcome api_bs3_insert_knot(EDGE* edge, double param);
outcome api_bs3_raise_degree(EDGE* edge, int degree);
/// One spline of the two, the second following the first; either may be reversed first.
outcome api_bs3_join(const EDGE* first, bool reverseFirst, const EDGE* second, bool reverseSecond,
                     EDGE*& joined);
/// The parameters inside the curve where it is not tangent-continuous.
outcome api_curve_tangent_breaks(const EDGE* edge, std::vector<double>& params);
/// A free edge on the part of the curve between the two parameters.
outcome api_subset_edge(const EDGE* edge, double from, double to, EDGE*& piece);
/// The planar wire body offset by the distance in the plane of the normal.
outcome api_offset_planar_wire(const BODY* wire, double distance, const vector& normal,
                               BODY*& result);
/// The foot of the perpendicular from the point, nearest the guess when one is given.
outcome api_curve_closest_point(const EDGE* edge, const position& point, const double* guess,
                                position& foot, double& param);
outcome api_curve_length(const EDGE* edge, double from, double to, double& length);
outcome api_curve_param_at_length(const EDGE* edge, double from, double length, double& param);
outcome api_curve_box(const EDGE* edge, double from, double to, box& result);
/// The area of the planar face that the closed wire body bounds.
outcome api_cover_area(const BODY* wire, double accuracy, double& area);
/// Changes the ellipse of a free edge, keeping its parameter range.
outcome api_set_ellipse(EDGE* edge, const ellipse_data& ellipse);

/// A fillet arc of the radius between two coplanar curves, near the point; the parameters of the
/// two curves where it touches them.
outcome api_fillet_curves(const EDGE* first, const EDGE* second, const position& near,
                          double radius, EDGE*& fillet, double& firstParam, double& secondParam);

/// The line that touches both curves, seen along the normal, found from starting parameters near
/// the places where it touches them; the parameters become those places.
outcome api_tangent_line(const EDGE* first, const EDGE* second, const vector& normal,
                         double& firstParam, double& secondParam);
/// The line from the point that touches the curve, seen along the normal, found from a starting
/// parameter near the place where it touches; the parameter becomes that place.
outcome api_tangent_line_from_point(const EDGE* curve, const position& point, const vector& normal,
                                    double& param);

enum CurveRelation { kCrossing = 0, kTangent = 2, kCoincident = 3 };

struct curve_curve_int {
    position point;
    double param1 = 0;
    double param2 = 0;
    /// Before and after the point, as CurveRelation.
    int relation1 = kCrossing;
    int relation2 = kCrossing;
};

outcome api_intersect_curves(const EDGE* first, const EDGE* second,
                             std::vector<curve_curve_int>& intersections);
/// Where a planar curve crosses or touches itself, each place once, with the curve's parameters
/// of its two passes; a coincident stretch is given by its first point. A curve that lies in no
/// plane has none.
outcome api_curve_self_intersections(const EDGE* edge, std::vector<curve_curve_int>& intersections);

// Test and sample shapes: closed solids in the positive octant unless placed elsewhere.

outcome api_make_cuboid(const position& low, const position& high, BODY*& body);
outcome api_make_cylinder(const position& base, double radius, double height, BODY*& body);
outcome api_make_cone(const position& base, double baseRadius, double topRadius, double height,
                      BODY*& body);
outcome api_make_sphere(const position& centre, double radius, BODY*& body);
outcome api_make_torus(const position& centre, double majorRadius, double minorRadius, BODY*& body);
/// A planar sheet (a region) of a rectangle, with a round hole when the radius is positive.
outcome api_make_plate(const position& low, const position& high, const position& holeCentre,
                       double holeRadius, BODY*& body);
/// A box with a cylindrical hole through it along z.
outcome api_make_block_with_hole(const position& low, const position& high,
                                 const position& holeCentre, double holeRadius, BODY*& body);

// Filing. The text and the binary form are described in docs/solid-text.md.

inline constexpr int kSaveVersion16 = 106;
inline constexpr int kSaveVersion15 = 105;
void api_save_version(int major, int minor);
int save_version();

/// Bodies and free edges, in their order.
outcome api_save_entity_list_text(const std::vector<ENTITY*>& entities, std::string& text);
outcome api_restore_entity_list_text(const std::string& text, std::vector<ENTITY*>& entities);

using WriteBytes = std::function<bool(const void* bytes, size_t count)>;
using ReadBytes = std::function<bool(void* bytes, size_t count)>;
/// The binary form: self-delimiting, so that whatever follows it stays unread.
outcome api_save_entity_list_file(const std::vector<ENTITY*>& entities, const WriteBytes& write);
outcome api_restore_entity_list_file(const ReadBytes& read, std::vector<ENTITY*>& entities);

// Facetting.

struct REFINEMENT {
    double surface_tolerance = 0;
    double normal_tolerance = 30;
    double aspect_ratio = 0;
    double flatness = 0;
    int mode = 0;
};

/// The tokens of a vertex template: what each node of a mesh carries.
enum VertexToken { kTokenPosition = 0, kTokenNormal = 1, kTokenModelEntity = 8 };

struct VERTEX_TEMPLATE {
    std::vector<int> tokens;
};

/// Receives the facets of each face, in the order of its operations.
class MESH_MANAGER {
public:
    virtual ~MESH_MANAGER() = default;
    virtual void begin_mesh_output(FACE* face, ENTITY* reference,
                                   const VERTEX_TEMPLATE* format) = 0;
    virtual void announce_counts(int polygons, int nodes, int polygonNodes) = 0;
    /// Answers the node's handle, which the corners of polygons name.
    virtual void* announce_indexed_node(int index, const double uv[2], const position& point,
                                        const vector& normal) = 0;
    virtual void start_indexed_polygon(int polygon, int corners) = 0;
    /// `reference` is the edge or vertex the node lies on, or null inside the face.
    virtual void announce_indexed_polynode(ENTITY* reference, int polygon, int corner,
                                           void* node) = 0;
    virtual void end_mesh_output(FACE* face, ENTITY* reference) = 0;
    virtual void save_mesh_output(ENTITY* entity) = 0;
};

/// Null uninstalls; the caller keeps the manager alive while it is installed.
outcome api_set_mesh_manager(MESH_MANAGER* manager);
MESH_MANAGER* installed_mesh_manager();
/// Facets every face of the body through the installed mesh manager.
outcome api_facet_body(BODY* body, const REFINEMENT& refinement, const VERTEX_TEMPLATE& format);
outcome api_delete_body_facets(BODY* body);

/// Points along a curve within the deviation, at most `maxPoints`.
outcome api_facet_curve(const EDGE* edge, double startParam, double endParam, double deviation,
                        int maxPoints, std::vector<position>& points);

/// The u and v isolines of a face, trimmed to it, as free edges.
outcome api_face_nu_nv_isolines(const FACE* face, int uCount, int vCount, const transf* transform,
                                std::vector<EDGE*>& edges);

// Data that the caller hangs on a face under a key pair; the face owns it.
class facet_data {
public:
    virtual ~facet_data() = default;
};
/// Replaces what the face held under the key pair.
outcome af_update(ENTITY* entity, int key1, int key2, std::unique_ptr<facet_data> data);
/// Null when the face holds nothing under the pair.
outcome af_query(const ENTITY* entity, int key1, int key2, facet_data*& data);

}  // namespace kxil
