// The settings, profile and alias readers and the folder copy against damaged and hostile input.
#include "CFxProfileImpl.h"
#include "CFxProfileLoadReport.h"
#include "CFxSettingsImpl.h"
#include "CFxBoundedFile.h"
#include "SettingsTestFiles.h"
#include "UserDataFolder.h"
#include "XmlSettingsFormat.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Feeds damaged, oversized, endless and looping input to the settings reader, the settings store,
// the alias reader and the folder copy, and checks that each one refuses or bounds it and still
// keeps what it should. Nested builds the deep documents: depth 2 of <x> gives <x><x></x></x>,
// with the inner text in the middle. Files are made in a QTemporaryDir of the test's own, so no
// test sees the files of another. The list of CFxProfileLoadReport is static, however, so the
// alias test clears it before, between and after its cases.
QByteArray Nested(const QByteArray& open, const QByteArray& close, int depth, const QByteArray& inner = {})
{
    return open.repeated(depth) + inner + close.repeated(depth);
}

TEST(HostileSettings, TextThatXmlCannotCarryIsWrittenEscapedAndReadBackEqual)
{
    // The literal is split after \x01 because a hex escape takes every hex digit that follows:
    // "\x01b" would be the single character 0x1b. Tab, CR and LF are allowed in XML, but a parser
    // turns them into spaces when they stand unescaped in an attribute, so they need escaping as
    // well.
    const QString control = QStringLiteral("a\x01" "b\x1b[31m\x7f") + QChar(0xFFFE) + QStringLiteral("\t\r\n end");
    const QString loneSurrogate = QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y");
    // The part of a key before the slash is its group, so the fourth entry puts a control
    // character in a group name and not in a value: names need the same escaping as values.
    const XmlSettingsMap map{{QStringLiteral("variables/USERS1"), control},
                             {QStringLiteral("variables/USERS2"), loneSurrogate},
                             {QStringLiteral("variables/NUL"), QString(QChar(0))},
                             {QStringLiteral("g\x02name/k"), QStringLiteral("in a group with a control character")},
                             {QStringLiteral("variables/plain"), QStringLiteral("<&\">")}};
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(WriteXmlSettingsFile(buffer, map));
    XmlSettingsMap back;
    QString error;
    // The bytes are taken from the buffer directly, so the device position left at the end by the
    // writing does not matter.
    ASSERT_TRUE(ReadXmlSettingsBytes(buffer.data(), back, &error)) << error.toStdString();
    EXPECT_EQ(back.value(QStringLiteral("variables/USERS1")).toString(), control);
    EXPECT_EQ(back.value(QStringLiteral("variables/NUL")).toString(), QString(QChar(0)));
    EXPECT_EQ(back.value(QStringLiteral("g\x02name/k")).toString(), QStringLiteral("in a group with a control character"));
    EXPECT_EQ(back.value(QStringLiteral("variables/plain")).toString(), QStringLiteral("<&\">"));
    // A lone surrogate has no UTF-8 form: it comes back as the replacement character, and the
    // rest of the file is read all the same.
    EXPECT_TRUE(back.value(QStringLiteral("variables/USERS2")).toString().startsWith(QLatin1Char('x')));
    // Plain values stay plain in the file.
    EXPECT_TRUE(buffer.data().contains("value=\"&lt;&amp;&quot;&gt;\"")) << buffer.data().constData();
}

TEST(HostileSettings, AProfileWithAControlCharacterIsSavedAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("profile.xml"));
    WriteFile(path, "");
    // Split for the same reason as above: the c of "controls" is a hex digit and would be drawn
    // into the escape \x0b.
    const QString text = QStringLiteral("line\x03with\x0b" "controls");
    {
        CFxSettingsImpl s(1, path, false);
        s.SetString(QStringLiteral("variables"), QStringLiteral("USERS1"), text);
        s.SetInt(QStringLiteral("preferences_display"), QStringLiteral("HistoryLines"), 77);
        ASSERT_TRUE(s.Sync());
    }
    // The first store is destroyed by now, so these checks go through the file and not through its
    // memory.
    CFxSettingsImpl back(1, path, false);
    EXPECT_FALSE(back.ReadFailed()) << back.ReadError().toStdString();
    EXPECT_EQ(back.GetString(QStringLiteral("variables"), QStringLiteral("USERS1")), text);
    EXPECT_EQ(back.GetInt(QStringLiteral("preferences_display"), QStringLiteral("HistoryLines")), 77);
}

TEST(HostileSettings, HostileFilesAreRefusedOrReadInBoundedTimeAndMemory)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.xml"));
    // Opening a pipe for reading blocks until somebody writes to it, and nobody does here. The
    // reader therefore has to look at the kind of file first, or this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = dir.filePath(QStringLiteral("big.xml"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the cap is the smallest size that must be refused. resize sets the length
        // without the test having to build that much data.
        ASSERT_TRUE(f.resize(CFxBoundedFile::kSettingsCap + 1));
    }
    struct Case {
        QString path;
        const char* why;  // a piece of the refusal
    };
    const Case refused[] = {
        {QStringLiteral("/dev/zero"), "a device"},
        {fifo, "a pipe"},
        {dir.path(), "a folder"},
        {big, "longer than"},
    };
    for (const Case& c : refused) {
        XmlSettingsMap map;
        QString error;
        EXPECT_FALSE(ReadXmlSettingsPath(c.path, map, &error)) << c.path.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.why))) << error.toStdString();
    }

    // 200,000 groups deep: read as a stream, the levels past the bound skipped, the rest kept.
    const QByteArray deep = "<settings><setting name=\"before\" type=\"int\" value=\"1\"/>"
                            + Nested("<group name=\"g\">", "</group>", 200000)
                            + "<setting name=\"after\" type=\"int\" value=\"2\"/></settings>";
    // The groups hold no settings, so the two outer ones are all there is. Finding "after" under
    // its plain name shows that the reader counted all 200,000 closing tags, the skipped levels
    // included, and was back at the top level.
    XmlSettingsMap map;
    QString error;
    ASSERT_TRUE(ReadXmlSettingsBytes(deep, map, &error)) << error.toStdString();
    EXPECT_EQ(map.value(QStringLiteral("before")).toInt(), 1);
    EXPECT_EQ(map.value(QStringLiteral("after")).toInt(), 2);
    EXPECT_EQ(map.size(), 2);
}

TEST(HostileSettings, EachDamagedFileIsKeptUnderItsOwnBadName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("profile.xml"));
    // A tag that breaks off, text without markup and an end tag that does not match: three
    // different ways for the parser to fail.
    const QByteArray damages[] = {"<settings><group", "not xml at all", "<settings></oops>"};
    for (const QByteArray& damage : damages) {
        WriteFile(path, damage);
        CFxSettingsImpl s(1, path, false);
        EXPECT_TRUE(s.ReadFailed());
        EXPECT_FALSE(s.ReadError().isEmpty());
        // The change gives Sync something to write. The save is what puts the damaged file aside
        // before a new one takes its place, and the next round then overwrites that new file with
        // other damage.
        s.SetInt(QStringLiteral("g"), QStringLiteral("k"), 1);
        ASSERT_TRUE(s.Sync());
    }
    // The first damaged file gets .bad, and later ones are numbered from 2, so an earlier copy is
    // not overwritten by a later one.
    EXPECT_EQ(ReadAll(path + QStringLiteral(".bad")), QString::fromLatin1(damages[0]));
    EXPECT_EQ(ReadAll(path + QStringLiteral(".2.bad")), QString::fromLatin1(damages[1]));
    EXPECT_EQ(ReadAll(path + QStringLiteral(".3.bad")), QString::fromLatin1(damages[2]));
}

TEST(HostileSettings, AFailedWriteReportsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/profile.xml");
    const QByteArray before = "<settings><setting name=\"k\" type=\"int\" value=\"1\"/></settings>";
    WriteFile(path, before);
    CFxSettingsImpl s(1, path, false);
    // An empty group name addresses a setting directly under the root, which is where the file
    // above holds k.
    s.SetInt(QString(), QStringLiteral("k"), 2);
    // The new file cannot be made beside the old one: the save says so and the old file stays.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    // Mode 0500 forbids making files in the folder but leaves the old file itself writable, so a
    // save that wrote straight into the old file would still succeed and fail this test. Root
    // ignores the mode, so the checks are left out then.
    const bool writable = QFileInfo(folder).isWritable(); // root writes anyway
    // EXPECT and not ASSERT: leaving the test here would skip the chmod that gives the folder its
    // write permission back, and QTemporaryDir could not empty it.
    if (!writable)
        EXPECT_FALSE(s.Sync());
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    if (!writable)
        EXPECT_EQ(ReadAll(path), QString::fromLatin1(before));
}

TEST(HostileAliases, DeepLongAndDeviceAliasFilesGiveWhatTheyHoldOrNothing)
{
    QTemporaryDir dir;
    CFxProfileLoadReport::Clear();
    struct Case {
        const char* name;
        QByteArray text;
        // Entries expected in the map, which can be fewer than the records in the file, as equal
        // aliases share one key.
        int aliases;
        bool reported;
    };
    // deep.xml and fine.xml start with the same good record, yet only fine.xml gives it: a refused
    // file yields nothing, not the part read before the trouble. In long.xml one record of 36
    // characters is repeated 300,000 times, about 10.8 million bytes. Read in full it would give
    // one alias, so 0 shows the refusal.
    const Case cases[] = {
        {"deep.xml", "<aliases><record alias=\"l\" command=\"line\"/>" + Nested("<x>", "</x>", 200000) + "</aliases>", 0, true},
        {"fine.xml", "<aliases><record alias=\"l\" command=\"line\"/>" + Nested("<x>", "</x>", 100) + "</aliases>", 1, false},
        {"long.xml", "<aliases>" + QByteArray("<record alias=\"c\" command=\"circle\"/>").repeated(300000) + "</aliases>", 0, true},
        {"broken.xml", "<aliases><record alias=\"z\" command=\"zoom\"/>", 0, true},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        WriteFile(path, c.text);
        QMap<QString, QString> map;
        CFxProfileImpl::ReadAliasFile(path, map);
        EXPECT_EQ(map.size(), c.aliases) << c.name;
        EXPECT_EQ(CFxProfileLoadReport::Pending().size() > 0, c.reported) << c.name;
        CFxProfileLoadReport::Clear();
    }
    // A device is refused by name.
    QMap<QString, QString> map;
    CFxProfileImpl::ReadAliasFile(QStringLiteral("/dev/zero"), map);
    EXPECT_TRUE(map.isEmpty());
    // ASSERT, because front() below must not be called on an empty list.
    ASSERT_EQ(CFxProfileLoadReport::Pending().size(), 1);
    EXPECT_TRUE(CFxProfileLoadReport::Pending().front().contains(QStringLiteral("/dev/zero")));
    CFxProfileLoadReport::Clear();
}

TEST(HostileCopy, LinksAreNotFollowedAndTheCopyIsBounded)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("old"));
    Touch(source + QStringLiteral("/profile.xml"), "<settings/>");
    Touch(source + QStringLiteral("/sub/a.txt"), "a");
    // A loop of links and a link out of the tree.
    ASSERT_TRUE(QFile::link(source, source + QStringLiteral("/sub/loop")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), source + QStringLiteral("/etc")));
    const QString target = dir.filePath(QStringLiteral("new"));
    QDir().mkpath(target);
    const CopyTreeReport report = CopyFolderTree(source, target);
    EXPECT_FALSE(report.stopped);
    // Each link counts as one skipped entry, whatever it points to.
    EXPECT_EQ(report.skipped.size(), 2);
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/profile.xml")));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/sub/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/sub/loop")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/etc")));

    // Depth and size bounds stop a tree that is too deep or too large.
    QString deep = source;
    for (int i = 0; i < 5; ++i)
        deep += QStringLiteral("/d");
    Touch(deep + QStringLiteral("/x.txt"), "x");
    CopyTreeLimits limits;
    // The loop above made five nested d folders. With a depth of 3 the copy still enters d/d/d,
    // and the fourth is listed as skipped, so x.txt in the fifth is not reached.
    limits.maxDepth = 3;
    const CopyTreeReport shallow = CopyFolderTree(source, dir.filePath(QStringLiteral("shallow")), limits);
    EXPECT_TRUE(shallow.skipped.contains(QDir::toNativeSeparators(source + QStringLiteral("/d/d/d/d"))))
        << shallow.skipped.join(u' ').toStdString();
    // Fresh limits, so that only the byte bound differs from the defaults. profile.xml alone has
    // 11 bytes and breaks the bound of 5, in whatever order the files are visited. This bound sets
    // stopped, where the depth bound is seen in the skipped list.
    limits = CopyTreeLimits();
    limits.maxBytes = 5;
    EXPECT_TRUE(CopyFolderTree(source, dir.filePath(QStringLiteral("small")), limits).stopped);
}

} // namespace
