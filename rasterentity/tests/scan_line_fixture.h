#pragma once

#include <string>

#include "database/include/scan_lines.h"
#include "geometry/foundation/matrix2d.h"
#include "rasterentity/tests/image_drawing.h"
#include "rasterentity/tests/image_files.h"

/// A drawing with one image of a picture file, placed one drawing unit a pixel with its lower left
/// corner at the origin, and loaded.
class ScanLineDrawing : public ImageDrawing {
protected:
    void placePicture(const RgbPicture& picture, const std::string& fileName = "picture.png") {
        placePicture(picture, {double(picture.width), 0, 0}, {0, double(picture.height), 0},
                     fileName);
    }

    void placePicture(const RgbPicture& picture, const KxGeVector3d& u, const KxGeVector3d& v,
                      const std::string& fileName = "picture.png") {
        const std::string path = m_folder.file(fileName);
        ASSERT_TRUE(writePng(path, picture));
        m_size = KxGeVector2d(picture.width, picture.height);
        m_definitionId = addDefinition("PICTURE", m_size);
        {
            const KxDbOpened<KxDbRasterImageDef> definition(m_definitionId, KxDb::kForWrite);
            ASSERT_EQ(definition->setActiveFileName(path.c_str()), Ozra::eOk);
            ASSERT_EQ(definition->load(), Ozra::eOk);
        }
        m_imageId = addImage(m_definitionId, u, v);
    }

    /// The matrix that the image gives its viewport when the view shows the model as it is.
    KxGeMatrix2d pixelToView() const {
        return KxGeMatrix2d::alignCoordSys(KxGePoint2d(-0.5, -0.5), KxGeVector2d(m_size.x, 0),
                                           KxGeVector2d(0, m_size.y), KxGePoint2d(0, m_size.y),
                                           KxGeVector2d(m_size.x, 0), KxGeVector2d(0, -m_size.y));
    }

    /// A request for the whole image at `scale` buffer pixels an image pixel.
    KxGiRequestScanLines wholeImage(double scale, int32_t organization, int32_t orientation) const {
        KxGiRequestScanLines request;
        request.x1 = static_cast<int32_t>(m_size.x * scale) - 1;
        request.y1 = static_cast<int32_t>(m_size.y * scale) - 1;
        request.lowerLeft = KxGePoint2d(0, 0);
        request.upperRight = KxGePoint2d(m_size.x, m_size.y);
        request.organization = organization;
        request.orientation = orientation;
        request.colorDepth = organization >= kGiImageBGR ? 24 : 32;
        request.pixelToView = pixelToView();
        return request;
    }

    TestFolder m_folder;
    KxGeVector2d m_size;
    KxDbObjectId m_definitionId;
    KxDbObjectId m_imageId;
};
