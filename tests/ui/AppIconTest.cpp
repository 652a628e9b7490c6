#include <gtest/gtest.h>

#include <QPixmap>

#include "ui/AppIcon.h"

// Without a theme icon of that name (a program run from the build tree) the
// compiled-in picture is the icon.
TEST(AppIcon, FallsBackToTheCompiledInPicture) {
    const QIcon icon = zeph::ui::applicationIcon(QStringLiteral("com.zeph.no_such_icon"));
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 48, 128}) EXPECT_EQ(icon.pixmap(size).width(), size) << size;
}
