/*
 * Checks that CFxArgumentLine::Split recovers the arguments from lines quoted by Python's
 * list2cmdline, by Join and by hand. The outside encoder matters because Join and Split could
 * share a mistake and still agree. It needs /usr/bin/python3.
 */
#include "CFxArgumentLine.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The command line Python's own encoder makes of the arguments.
QString joinWithPython(const QStringList& arguments)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 { QStringLiteral("-c"),
                   QStringLiteral("import subprocess,sys,json; "
                                  "sys.stdout.write(subprocess.list2cmdline(json.loads(sys.stdin.read(), strict=False)))") });
    QStringList quoted;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash added
    // for a quote would be doubled too. A raw tab passes because of strict=False.
    for (QString a : arguments)
        quoted << QLatin1Char('"') + a.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\"")) + QLatin1Char('"');
    python.write((QLatin1Char('[') + quoted.join(QLatin1Char(',')) + QLatin1Char(']')).toUtf8());
    // Python reads until end of input, so without this it would wait until the timeout.
    python.closeWriteChannel();
    python.waitForFinished(10000);
    return QString::fromUtf8(python.readAllStandardOutput());
}

TEST(CFxArgumentLine, SplitsWhatAnIndependentEncoderJoined)
{
    const std::vector<QStringList> lists = {
        { "/opt/vexil/bin/vexil", "/home/u/a  b.dxf" },
        { "vexil", "-p", "Work", "C:\\Users\\me\\plan.dwg" },
        { "vexil", "C:\\dir with blank\\", "x" },
        { "vexil", "say \"hi\"", "back\\\\\"slash" },
        { "vexil", "", "tab\there" },
    };
    for (const QStringList& args : lists) {
        const QString line = joinWithPython(args);
        EXPECT_EQ(CFxArgumentLine::Split(line), args) << line.toStdString();
        EXPECT_EQ(CFxArgumentLine::Split(CFxArgumentLine::Join(args)), args);
    }
}

TEST(CFxArgumentLine, UnquotedAndOldStyleLinesAreSplitAtBlanks)
{
    EXPECT_EQ(CFxArgumentLine::Split(QStringLiteral("vexil /home/u/plan.dxf")),
              QStringList({ "vexil", "/home/u/plan.dxf" }));
    // Every argument quoted and followed by a blank, double blanks inside a path kept.
    EXPECT_EQ(CFxArgumentLine::Split(QStringLiteral("\"/opt/vexil\" \"-nologo\" \"/home/u/a  b.dxf\" ")),
              QStringList({ "/opt/vexil", "-nologo", "/home/u/a  b.dxf" }));
    // Blanks alone give no argument, not an empty one.
    EXPECT_TRUE(CFxArgumentLine::Split(QStringLiteral("   ")).isEmpty());
}

} // namespace
