#pragma once

#include <QImage>

#include "platform/canvas/image.h"

/// Copies a picture into the pixels of a view with its upper left corner at (x, y), leaving the
/// pixels alone where the picture has the transparent colour. What falls outside the target is
/// not drawn. Answers false, and draws nothing, for a null picture.
bool QvDrawTransparent(const canvas::Image& target, int x, int y, const QImage& picture,
                       canvas::Color transparent);

/// The same with every pixel of the picture.
bool QvDrawPicture(const canvas::Image& target, int x, int y, const QImage& picture);
