/*
 * Moves and turns a camera, and derives its viewing and projection matrices. The pose exists in
 * single precision and, once a caller has used double, also in a double copy, which is then the
 * master. Each change of the pose goes through change_pose, which works on the master and then
 * refreshes the single form, so the two agree after rounding. The motions keep the axes in step:
 * whoever changes the direction or the up vector must derive the right vector again, and the back
 * vector is the negated direction.
 */
#include "graphics/core/math/camera.h"

#include <type_traits>

namespace {

template <class To, class From>
VL_Camera_Pose<To> converted(const VL_Camera_Pose<From>& pose) {
    return {pose.position.template as<To>(),
            pose.target.template as<To>(),
            pose.up_vector.template as<To>(),
            {static_cast<To>(pose.field.width), static_cast<To>(pose.field.height)},
            {static_cast<To>(pose.obliquity.x_angle), static_cast<To>(pose.obliquity.y_angle)},
            pose.right.template as<To>(),
            pose.direction.template as<To>(),
            pose.back.template as<To>()};
}

/// Runs `work` on the master form of the pose.
template <class Work>
auto with_pose(VL_Camera_Data& data, Work work) {
    // Both calls must return the same type, so the work is written for either precision and may
    // not return the pose's own number type.
    if (data.double_copy) return work(*data.double_copy);
    return work(static_cast<VL_Camera_Pose<float>&>(data));
}

VL_Camera_Pose<double> exact_pose(const VL_Camera_Data& data) {
    return data.double_copy.value_or(converted<double, float>(data));
}

/// Changes the pose: in double precision if T is double, or the camera already has that.
template <class T, class Change>
void change_pose(VL_Camera& camera, Change change) {
    // A float change to a camera that has a double copy is made in that copy. Writing to the
    // single form alone would be lost, as refresh_single() overwrites it.
    VL_Camera_Data& data = *camera.modify();
    if (std::is_same_v<T, double>) data.validate_double();
    with_pose(data, change);
    data.refresh_single();
}

template <class Value>
void change_setting(VL_Camera& camera, Value VL_Camera_Data::*setting, Value value) {
    // An equal value returns before modify() is called, so it does not count as a change.
    if (camera.data->*setting != value) camera.modify()->*setting = value;
}

template <class E>
E eye_distance(const VL_Camera_Pose<E>& pose) {
    return (pose.target - pose.position).length();
}

template <class E>
void derive_right(VL_Camera_Pose<E>& pose) {
    // The order of the product fixes the handedness: up (0, 1, 0) and direction (0, 0, 1) give
    // right (1, 0, 0).
    pose.right = pose.up_vector.cross(pose.direction).normalized();
}

// The angle takes no part in deducing E, so a float angle can go with double vectors. The result
// has unit length, which keeps rounding errors from growing over many turns.
template <class E>
VL_Basic_Vector<E> rotated(VL_Basic_Vector<E> vector, const VL_Basic_Vector<E>& axis,
                           std::type_identity_t<E> angle) {
    VL_Matrix rotation;
    rotation.rotate(axis, angle);
    rotation.adjoint().transform(vector, vector);
    return vector.normalized();
}

/// Points the axes from the eye at the target, and turns the up vector along.
template <class E>
void aim(VL_Camera_Pose<E>& pose) {
    constexpr double nearly_parallel = 0.999;
    const VL_Basic_Vector<E> old_direction = pose.direction;
    pose.direction = (pose.target - pose.position).normalized();
    pose.back = -pose.direction;

    const E cosine = pose.direction.dot(old_direction);
    // For a turn below about 2.6 degrees the cross product is too short to give a reliable axis,
    // so the up and right vectors stay as they are.
    if (cosine >= nearly_parallel) return;
    // Nearly opposite directions give no reliable axis either. The up vector then stays and only
    // the right vector changes sides: turning from (0, 0, 1) to (0, 0, -1) with up (0, 1, 0) moves
    // right from (1, 0, 0) to (-1, 0, 0).
    if (cosine > -nearly_parallel) {
        const VL_Basic_Vector<E> axis = old_direction.cross(pose.direction).normalized();
        pose.up_vector = rotated(pose.up_vector, axis, VD_ACos(static_cast<float>(cosine)));
    }
    derive_right(pose);
}

enum class Sight_End { eye, target };

template <class E>
VL_Basic_Point<E>& point_at(VL_Camera_Pose<E>& pose, Sight_End end) {
    return end == Sight_End::eye ? pose.position : pose.target;
}

// Shared by the eye and the target. Both ends of the line of sight determine the direction and the
// distance, so either move needs the same repairs.
template <class T>
void move_sight_end(VL_Camera& camera, Sight_End end, VL_Basic_Point<T> point) {
    // Compared in double precision, so that a small double move is not lost in rounding to float.
    VL_Camera_Pose<double> present = exact_pose(*camera);
    if (point_at(present, end) == point.template as<double>()) return;

    const bool keeps_angle = camera->projection == VL_Camera_Projection::perspective;
    change_pose<T>(camera, [&]<class E>(VL_Camera_Pose<E>& pose) {
        // Measured before the point is replaced, as the field is scaled by the ratio of the two
        // distances.
        const E old_distance = eye_distance(pose);
        point_at(pose, end) = point.template as<E>();
        const E distance = eye_distance(pose);
        // An eye on the target, as between two moves, leaves the axes and the field as they were.
        if (distance == 0) return;

        aim(pose);
        // In perspective the field grows with the distance, which keeps the angle of view: from
        // distance 10 to 20, a width of 4 becomes 8. After an old distance of 0 there is no ratio,
        // and the field stays.
        if (!keeps_angle || old_distance == 0) return;
        pose.field.width = distance * (pose.field.width / old_distance);
        pose.field.height = distance * (pose.field.height / old_distance);
    });
}

/// Turns the direction about the up vector, and then about the right vector.
template <class E>
void turn(VL_Camera_Pose<E>& pose, double about_up, double about_right) {
    if (about_up != 0) {
        pose.direction = rotated(pose.direction, pose.up_vector, static_cast<E>(about_up));
        // The second turn needs the new right vector, so it is derived in between.
        derive_right(pose);
    }
    if (about_right != 0) {
        pose.direction = rotated(pose.direction, pose.right, static_cast<E>(about_right));
        // The reverse of derive_right(): the right vector is the axis and stays, and the up vector
        // follows from it.
        pose.up_vector = pose.direction.cross(pose.right).normalized();
    }
    pose.back = -pose.direction;
}

}  // namespace

void VL_Camera_Data::validate_double() {
    double_copy = exact_pose(*this);
}

// Without a double copy the single form is itself the master, and nothing is to be done.
void VL_Camera_Data::refresh_single() {
    if (double_copy) static_cast<VL_Camera_Pose<float>&>(*this) = converted<float>(*double_copy);
}

template <std::floating_point T>
void VL_Camera::set_position(const VL_Basic_Point<T>& position) {
    move_sight_end(*this, Sight_End::eye, position);
}

template <std::floating_point T>
void VL_Camera::set_target(const VL_Basic_Point<T>& target) {
    move_sight_end(*this, Sight_End::target, target);
}

template <std::floating_point T>
void VL_Camera::set_up_vector(const VL_Basic_Vector<T>& up) {
    change_pose<T>(*this, [up]<class E>(VL_Camera_Pose<E>& pose) {
        // The two products remove the part of the up vector that lies along the direction: with
        // direction (0, 0, 1), an up vector of (0, 1, 1) becomes (0, 1, 0). The direction itself
        // never changes here.
        const VL_Basic_Vector<E> sideways = up.template as<E>().normalized().cross(pose.direction);
        pose.up_vector = pose.direction.cross(sideways).normalized();
        derive_right(pose);
    });
}

template <std::floating_point T>
void VL_Camera::set_field(const VL_Basic_Camera_Field<T>& field) {
    // Compared with the master, as the rounded single field could equal a value that the double
    // one does not.
    const VL_Camera_Field_D present = exact_pose(*data).field;
    if (field.width == present.width && field.height == present.height) return;

    change_pose<T>(*this, [field]<class E>(VL_Camera_Pose<E>& pose) {
        pose.field = {static_cast<E>(field.width), static_cast<E>(field.height)};
    });
}

template <std::floating_point T>
void VL_Camera::set_obliquity(const VL_Basic_Camera_Obliquity<T>& obliquity) {
    const VL_Camera_Obliquity& present = data->obliquity;
    if (obliquity.x_angle == present.x_angle && obliquity.y_angle == present.y_angle) return;

    change_pose<T>(*this, [obliquity]<class E>(VL_Camera_Pose<E>& pose) {
        pose.obliquity = {static_cast<E>(obliquity.x_angle), static_cast<E>(obliquity.y_angle)};
    });
}

void VL_Camera::set_projection(VL_Camera_Projection projection) {
    change_setting(*this, &VL_Camera_Data::projection, projection);
}

void VL_Camera::set_stretched(bool stretched) {
    change_setting(*this, &VL_Camera_Data::stretched, stretched);
}

void VL_Camera::set_wlimit(float wlimit) {
    change_setting(*this, &VL_Camera_Data::wlimit, wlimit);
}

void VL_Camera::set_ortho_range(float ortho_range) {
    change_setting(*this, &VL_Camera_Data::ortho_range, ortho_range);
}

template <std::floating_point T>
void VL_Camera::dolly(const VL_Basic_Vector<T>& offset) {
    if (offset == VL_Basic_Vector<T>{}) return;
    change_pose<T>(*this, [offset]<class E>(VL_Camera_Pose<E>& pose) {
        // Both ends move by the same offset, so the axes, the distance and the field remain valid.
        pose.position = pose.position + offset.template as<E>();
        pose.target = pose.target + offset.template as<E>();
    });
}

template <std::floating_point T>
void VL_Camera::orbit(T sideways, T upward) {
    if (sideways == 0 && upward == 0) return;
    change_pose<T>(*this, [&](auto& pose) {
        // The signs are opposite to those in pan(): here the eye swings about the target, at the
        // other end of the line of sight.
        turn(pose, sideways, -upward);
        // turn() changes only the axes, so the distance is still that of the old eye, and the eye
        // is put back at that distance.
        pose.position = pose.target + pose.back * eye_distance(pose);
    });
}

template <std::floating_point T>
void VL_Camera::pan(T sideways, T upward) {
    if (sideways == 0 && upward == 0) return;
    change_pose<T>(*this, [&](auto& pose) {
        turn(pose, -sideways, upward);
        // The eye stays, and the target is placed at the old distance along the new direction.
        pose.target = pose.position + pose.direction * eye_distance(pose);
    });
}

template <std::floating_point T>
void VL_Camera::roll(T angle) {
    if (angle == 0) return;
    change_pose<T>(*this, [&]<class E>(VL_Camera_Pose<E>& pose) {
        // The direction is the axis of the turn, so the eye, the target and the back vector stay
        // as they are.
        pose.up_vector = rotated(pose.up_vector, pose.direction, static_cast<E>(angle));
        derive_right(pose);
    });
}

template <std::floating_point T>
void VL_Camera::zoom(T factor) {
    change_pose<T>(*this, [&]<class E>(VL_Camera_Pose<E>& pose) {
        // A larger factor narrows the field and so enlarges the picture: with factor 2, a field of
        // 40 x 20 becomes 20 x 10. The eye does not move.
        pose.field.width /= static_cast<E>(factor);
        pose.field.height /= static_cast<E>(factor);
    });
}

VL_Matrix VL_Camera::viewing_matrix() const {
    return with_pose(*data, []<class E>(const VL_Camera_Pose<E>& pose) {
        VL_Matrix view;
        // The target goes to the origin first, so the change of axes and the shear that follow
        // leave it there.
        view.translate(-pose.target.x, -pose.target.y, -pose.target.z);
        // Each argument gathers one coordinate of all three axes: first the x parts of right, up
        // and direction, then the y parts, then the z parts.
        view.change_basis<E>({pose.right.x, pose.up_vector.x, pose.direction.x},
                             {pose.right.y, pose.up_vector.y, pose.direction.y},
                             {pose.right.z, pose.up_vector.z, pose.direction.z});
        view.shear_z(pose.obliquity.x_angle, pose.obliquity.y_angle);
        return view;
    });
}

VL_Matrix VL_Camera::projection_matrix() const {
    const bool perspective = data->projection == VL_Camera_Projection::perspective;
    return with_pose(*data, [perspective](const auto& pose) {
        VL_Matrix projection;
        projection.project(pose.field.width, pose.field.height, eye_distance(pose), perspective);
        return projection;
    });
}

// The templates are defined in this source file, so other sources can link only to the forms
// instantiated here. A new templated motion must be added to this list.
#define INSTANTIATE_MOTIONS(T)                                                   \
    template void VL_Camera::set_position(const VL_Basic_Point<T>&);             \
    template void VL_Camera::set_target(const VL_Basic_Point<T>&);               \
    template void VL_Camera::set_up_vector(const VL_Basic_Vector<T>&);           \
    template void VL_Camera::set_field(const VL_Basic_Camera_Field<T>&);         \
    template void VL_Camera::set_obliquity(const VL_Basic_Camera_Obliquity<T>&); \
    template void VL_Camera::dolly(const VL_Basic_Vector<T>&);                   \
    template void VL_Camera::orbit(T, T);                                        \
    template void VL_Camera::pan(T, T);                                          \
    template void VL_Camera::roll(T);                                            \
    template void VL_Camera::zoom(T)

INSTANTIATE_MOTIONS(float);
INSTANTIATE_MOTIONS(double);
