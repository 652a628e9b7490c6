/*
 * Checks which picture applicationIcon gives for a name: the current theme's icon when it can be
 * drawn, else one compiled into the program. SetUp writes a small icon theme into a temporary
 * folder and makes it Qt's current theme; TearDown puts back the search paths and theme name,
 * which are global to the process. The theme's PNG is plain red, so a single pixel tells it from
 * the compiled-in picture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include "ui/AppIcon.h"

namespace {

// A theme of its own with a PNG icon and an SVG-only one (no SVG plugin here).
class AppIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir root(themes.path());
        ASSERT_TRUE(root.mkpath("test/64x64/apps") && root.mkpath("test/scalable/apps"));
        QFile index(root.filePath("test/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // Both folders are listed under Directories and have a group of their own; the theme
        // lookup passes over a folder that is not listed.
        index.write("[Icon Theme]\nName=test\nDirectories=64x64/apps,scalable/apps\n\n"
                    "[64x64/apps]\nSize=64\nType=Fixed\n\n"
                    "[scalable/apps]\nSize=64\nType=Scalable\nMinSize=16\nMaxSize=512\n");
        index.close();
        QImage red(64, 64, QImage::Format_ARGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(root.filePath("test/64x64/apps/com.zeph.png_icon.png")));
        QFile svg(root.filePath("test/scalable/apps/com.zeph.svg_icon.svg"));
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'/>");
        svg.close();
        // Read before the two setters below change them, or TearDown would put the test theme
        // back.
        searchPaths = QIcon::themeSearchPaths();
        themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName("test");
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    }
    static QRgb centre(const QIcon& icon) { return icon.pixmap(64).toImage().pixel(32, 32); }

    QTemporaryDir themes;
    QStringList searchPaths;
    QString themeName;
};

TEST_F(AppIconTest, TheThemesIconWhereItDrawsElseTheCompiledInPicture) {
    EXPECT_EQ(centre(zeph::ui::applicationIcon("com.zeph.png_icon")), QColor(Qt::red).rgb());
    // Without a theme icon of that name (a program run from the build tree),
    // or with one that cannot be drawn, the compiled-in picture.
    for (const char* name : {"com.zeph.no_such_icon", "com.zeph.svg_icon"}) {
        const QIcon icon = zeph::ui::applicationIcon(name);
        ASSERT_FALSE(icon.isNull()) << name;
        for (int size : {16, 48, 128}) EXPECT_EQ(icon.pixmap(size).width(), size) << name << size;
        EXPECT_NE(centre(icon), QColor(Qt::red).rgb()) << name;
    }
}

}  // namespace
