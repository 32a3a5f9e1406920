// The icon that the installer gives the desktop is the viewer's own, as the viewer draws it.

#include <gtest/gtest.h>

#include <QImage>
#include <QSize>

#include "viewer/resources/icons.h"

namespace {

TEST(Distribution, ItsIconIsTheViewersOwn) {
    constexpr int kIconSize = 128;
    const QImage distributed(BRISCA_BIN_FOLDER "/brisca.png");
    const QImage viewers = res::icon("brisca").pixmap(QSize(kIconSize, kIconSize), 1.0).toImage();
    ASSERT_FALSE(distributed.isNull());
    EXPECT_EQ(distributed.convertToFormat(QImage::Format_ARGB32),
              viewers.convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
