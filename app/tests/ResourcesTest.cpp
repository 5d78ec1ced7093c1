/*
 * Checks the style sheet, pictures and message files the program uses at run time. Some are
 * compiled in and open directly under ":/"; others lie beside the program, and those in
 * resource.rcc can be opened only while that file is registered.
 */
#include "LoadTranslations.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QResource>
#include <gtest/gtest.h>

namespace {

TEST(CompiledInResources, StyleSheetColoursLineEdits)
{
    QFile qss(QStringLiteral(":/stylesheets/default.qss"));
    ASSERT_TRUE(qss.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(qss.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("#B1CEED")));
    EXPECT_TRUE(text.contains(QStringLiteral("readOnly=\"true\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("white")));
    EXPECT_TRUE(text.contains(QStringLiteral("color: black")));
}

TEST(CompiledInResources, PicturesNamedByTheProgramOpen)
{
    // QImage is null both when the path does not exist and when the picture cannot be decoded, so
    // one check covers both. The path is printed on failure because the loop shares a single line.
    for (const char* path : { ":/images/nopreview.png", ":/images/QSELECT.png", ":/images/PICKADD_Multi.png",
                              ":/images/PICKADD_Single.png", ":/images/Select_Entities.png",
                              ":/images/matrixtoolbar/leftArrows.png", ":/images/matrixtoolbar/downArrows.png",
                              ":/images/icons/snap/snap12.png", ":/images/icons/draw/3d_polyline 1.png",
                              ":/images/small_icons/refedit/close_component-16x.png",
                              ":/images/small_icons/draw/rectangle_cloud.png", ":/images/plot/ZOOMWIN.png",
                              ":/images/dzoom.png", ":/images/shared/cancel.png" }) {
        EXPECT_FALSE(QImage(QString::fromLatin1(path)).isNull()) << path;
    }
    // The small set has no snap12.
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/images/small_icons/snap/snap12.png")));
    // The reverse case: this picture belongs to the small set, where the list above opens it.
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/images/icons/refedit/close_component-16x.png")));
}

TEST(CompiledInResources, TreeHoldsTheLargeAndSmallSets)
{
    // Walks the whole tree below the root; the QDir::Files filter keeps folders out of the count.
    auto count = [](const QString& root) {
        int n = 0;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++n;
        }
        return n;
    };
    // The totals are exact, so adding or removing an icon means changing the number here.
    EXPECT_EQ(count(QStringLiteral(":/images/icons")), 381);
    EXPECT_EQ(count(QStringLiteral(":/images/small_icons")), 378);
    // Without an iterator only the direct subfolders are counted, not nested ones.
    EXPECT_EQ(QDir(QStringLiteral(":/images/icons")).entryList(QDir::Dirs).size(), 23);
}

TEST(ExternalResources, ResourceFileBesideTheProgramHoldsSplashIconAndZoomCursor)
{
    const QString rcc = vxtest::binDir() + QStringLiteral("/resource.rcc");
    ASSERT_TRUE(QFile::exists(rcc));
    // Registering adds the file's contents to the ":/" tree, so the lookups below must come after
    // it.
    ASSERT_TRUE(QResource::registerResource(rcc));
    const QImage splash(QStringLiteral(":/images/splash.png"));
    ASSERT_FALSE(splash.isNull());
    EXPECT_TRUE(splash.hasAlphaChannel());
    EXPECT_FALSE(QImage(QStringLiteral(":/images/dzoom.png")).isNull());
    // An icon made from a path may not show that the file is missing, so a pixmap is requested to
    // force the picture to be read.
    EXPECT_FALSE(QIcon(QStringLiteral(":/icon/program.ico")).pixmap(32, 32).isNull());
    QResource::unregisterResource(rcc);
}

TEST(Translations, GermanMessagesAreCompiledBesideTheProgram)
{
    // The names come from the program's own list, so a module added there also needs its compiled
    // German file.
    for (const QString& module : TranslationModules())
        EXPECT_TRUE(QFile::exists(vxtest::binDir() + QStringLiteral("/messages/german/") + module + QStringLiteral(".qm")))
            << module.toStdString();
}

} // namespace
