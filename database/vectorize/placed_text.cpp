#include "database/vectorize/placed_text.h"

#include "database/vectorize/plane_geometry.h"

std::unique_ptr<KxDbText> kxgiNewText(const KxGePoint3d& position, const KxGeVector3d& normal,
                                      const KxGeVector3d& direction, double height,
                                      double widthFactor, double oblique, const char* string,
                                      KxDbObjectId style) {
    auto text = std::make_unique<KxDbText>(position, string, style, height);
    // The position is kept in the plane of the normal, so the normal comes first.
    text->setNormal(normal.normal());
    text->setPosition(position);
    text->setRotation(kxgiAngleInPlane(direction, normal));
    text->setWidthFactor(widthFactor);
    text->setOblique(oblique);
    return text;
}
