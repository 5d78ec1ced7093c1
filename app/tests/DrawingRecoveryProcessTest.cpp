// A damaged drawing opened in the running program: the user takes the recovery the open offers,
// and the drawing opens with what could be read, its audit told on the command line and kept
// in the ".adt" file beside it. Driven with synthetic X events on a virtual display.
#include "VexilOnDisplay.h"
#include "VexilProcessSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace vxe2e;

TEST(DrawingRecoveryProcess, ADamagedDrawingOpensWithWhatTheRecoveryRead)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
  const QString start = dir.filePath("start.dxf");
  writeWithEzdxf(start, "m.add_line((0,0),(1,1))");
  // Two lines and a circle whose radius has a broken group code.
  const QString damaged = dir.filePath("damaged.dxf");
  writeWithEzdxf(damaged, "m.add_line((0,0),(10,0))\n"
                          "m.add_line((10,0),(10,10))\n"
                          "m.add_circle((5,5),2.5)");
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype circle = bytes.indexOf("\nCIRCLE\n", bytes.indexOf("\nENTITIES\n"));
    ASSERT_GT(circle, 0);
    const qsizetype radius = bytes.indexOf("\n 40\n", circle);
    ASSERT_GT(radius, circle);
    bytes.replace(radius, 4, "\n 4x0");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  const QString audit = dir.filePath("damaged.adt");

  Vexil vexil(display.name(), dir.filePath("home"), start);
  ASSERT_TRUE(vexil.started("start"));
  vexil.focusMainWindow();
  vexil.type("AUDITCTL 1");
  vexil.type("FILEDIA 0");
  vexil.type("OPEN");
  vexil.type(damaged);
  // The open asks whether to recover the drawing: Yes, the box's default button.
  const QString question = vexil.waitForTitle("Open Drawing");
  ASSERT_FALSE(question.isEmpty()) << vexil.output().toStdString();
  display.run("xdotool", { "windowfocus", "--sync", question });
  vexil.key("Return");
  ASSERT_TRUE(vexil.waitForOutput("The drawing was recovered: ")) << vexil.output().toStdString();
  EXPECT_FALSE(vexil.waitForTitle("damaged").isEmpty()) << vexil.output().toStdString();

  // The audit file holds what the command line told.
  QFile file(audit);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  for (const QString& line : lines)
    EXPECT_TRUE(vexil.output().contains(line.toUtf8())) << line.toStdString() << "\n" << vexil.output().toStdString();

  // The two lines were read; the circle could not be.
  const QString saved = dir.filePath("saved.dxf");
  vexil.focusMainWindow();
  vexil.type(QStringLiteral("SAVEAS \"%1\"").arg(saved));
  vxe2e::waitUntil([&] { return QFile::exists(saved) || vexil.process().state() == QProcess::NotRunning; });
  const QStringList entities = vxprocess::entitiesOf(vxprocess::drawingSummary(saved));
  EXPECT_EQ(entities.size(), 2) << entities.join('\n').toStdString() << "\n" << vexil.output().toStdString();
  EXPECT_EQ(entities.filter(QRegularExpression("^LINE ")).size(), 2) << entities.join('\n').toStdString();
  vexil.quit();
}
