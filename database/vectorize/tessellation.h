#pragma once

#include <functional>

#include "database/vectorize/face_list.h"

/// Takes the indexes of a triangle's corners.
using KxGiTriangleSink = std::function<void(int32_t a, int32_t b, int32_t c)>;

/// Splits a planar face with its holes into triangles that wind as its outer loop does. The normal
/// may be null. Stops when the library's break flag is set.
void kxgiTessellateFace(const KxGePoint3d* points, const KxGeVector3d* normal, KxGiFaceList face,
                        const KxGiTriangleSink& sink);

/// The bits that kxgiClassifyLoop answers.
enum KxGiLoopClass { kLoopConcave = 1, kLoopHasLength = 2, kLoopNotSimple = 4 };

/// Looks at the outer loop of a face.
int kxgiClassifyLoop(const KxGePoint3d* points, KxGiFaceList face);
