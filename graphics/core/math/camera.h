#pragma once

#include <optional>

#include "graphics/core/math/matrix.h"

/// The size of the visible area at the target.
template <class T>
struct VL_Basic_Camera_Field {
    T width = 2;
    T height = 2;
};

/// Shear angles in radians, applied after the view rotation.
template <class T>
struct VL_Basic_Camera_Obliquity {
    T x_angle = 0;
    T y_angle = 0;
};

using VL_Camera_Field = VL_Basic_Camera_Field<float>;
using VL_Camera_Field_D = VL_Basic_Camera_Field<double>;
using VL_Camera_Obliquity = VL_Basic_Camera_Obliquity<float>;
using VL_Camera_Obliquity_D = VL_Basic_Camera_Obliquity<double>;

enum class VL_Camera_Projection : int { perspective = 0, orthographic = 1 };

/// The part of a camera that exists in both precisions.
template <class T>
struct VL_Camera_Pose {
    VL_Basic_Point<T> position{0, 0, -5};
    VL_Basic_Point<T> target{0, 0, 0};
    VL_Basic_Vector<T> up_vector{0, 1, 0};
    VL_Basic_Camera_Field<T> field;
    VL_Basic_Camera_Obliquity<T> obliquity;
    VL_Basic_Vector<T> right{1, 0, 0};
    VL_Basic_Vector<T> direction{0, 0, 1};  ///< from the eye toward the target
    VL_Basic_Vector<T> back{0, 0, -1};
};

class VL_Camera_Data : public VL_Copyable<VL_Camera_Data>, public VL_Camera_Pose<float> {
public:
    void validate_double();
    void refresh_single();

    VL_Camera_Projection projection = VL_Camera_Projection::perspective;
    bool stretched = false;  ///< the field fills the viewport in x and y independently
    float wlimit = 0.05f;    ///< a point whose w is not above this is behind the eye
    float ortho_range = 4;   ///< the depth half-range of an orthographic view
    std::optional<VL_Camera_Pose<double>> double_copy;  ///< when present, the master pose
};

/// How the world is looked at. T is float or double; once a camera was given doubles, it stays in
/// double precision. Angles are radians.
class VL_Camera : public VL_Pointer<VL_Camera_Data> {
public:
    VL_Camera() : VL_Pointer(new VL_Camera_Data) {}

    /// The up vector turns with the view, and a perspective camera keeps its angle of view.
    template <std::floating_point T>
    void set_position(const VL_Basic_Point<T>& position);
    template <std::floating_point T>
    void set_target(const VL_Basic_Point<T>& target);
    /// Keeps the part of `up` that is perpendicular to the direction.
    template <std::floating_point T>
    void set_up_vector(const VL_Basic_Vector<T>& up);
    template <std::floating_point T>
    void set_field(const VL_Basic_Camera_Field<T>& field);
    template <std::floating_point T>
    void set_obliquity(const VL_Basic_Camera_Obliquity<T>& obliquity);
    void set_projection(VL_Camera_Projection projection);
    void set_stretched(bool stretched);
    void set_wlimit(float wlimit);
    void set_ortho_range(float ortho_range);

    /// Moves eye and target together.
    template <std::floating_point T>
    void dolly(const VL_Basic_Vector<T>& offset);
    template <std::floating_point T>
    void dolly(T x, T y, T z) {
        dolly(VL_Basic_Vector<T>{x, y, z});
    }
    /// Turns the eye around the target.
    template <std::floating_point T>
    void orbit(T sideways, T upward);
    /// Turns the view around the eye.
    template <std::floating_point T>
    void pan(T sideways, T upward);
    template <std::floating_point T>
    void roll(T angle);
    /// Divides the field by `factor`.
    template <std::floating_point T>
    void zoom(T factor);

    /// World to viewing space: the target at the origin, x right, y up, z away from the eye.
    VL_Matrix viewing_matrix() const;
    /// Viewing space to the square [-1, 1] x [-1, 1].
    VL_Matrix projection_matrix() const;
};
