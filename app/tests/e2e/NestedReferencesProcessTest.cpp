// Small drawings whose block references repeat their blocks billions of times over, written
// here: blocks that each insert the next eight times twelve deep, and 400 references of blocks
// ten wide and six deep. Opened by the program on a virtual display with a private session bus,
// each shows; ZOOM E and REGEN end; a client's call made while they run is answered; and the
// window takes typing and paints the drawing afterwards.
#include "PrivateBus.h"
#include "VexilOnDisplay.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace vxe2e;

namespace {

// A client's call answered later than this froze the program for it: no answer takes a
// fraction of this, however busy the machine, and the unbounded regenerations took about a minute.
constexpr int kAnswerMs = 60000;

QByteArray number(double value)
{
  return QByteArray::number(value, 'g', 12);
}

// A DXF of blocks B1 .. B<levels>: B1 holds the line (0,0)-(1,0), each higher one perBlock
// references of the one below, the i-th at (i * step, i % 3), scaled and turned by i * turn
// degrees, step growing by the factor from level to level; model space holds `top` references
// of the highest in rows of twenty, topStep apart along a row and 0.6 of that between rows.
QByteArray nestedBlocks(int perBlock, int levels, double scale, double step, double growth, double turn, int top,
                        double topStep)
{
  int handle = 0x100;
  const auto next = [&handle] { return QByteArray::number(handle++, 16).toUpper(); };
  const auto insert = [&](int block, double x, double y, double s, double degrees) {
    return "0\nINSERT\n5\n" + next() + "\n8\n0\n2\nB" + QByteArray::number(block) + "\n10\n" + number(x) + "\n20\n"
           + number(y) + "\n30\n0\n41\n" + number(s) + "\n42\n" + number(s) + "\n43\n" + number(s) + "\n50\n"
           + number(degrees) + "\n";
  };
  QByteArray dxf = "0\nSECTION\n2\nBLOCKS\n";
  for (int level = 1; level <= levels; ++level) {
    dxf += "0\nBLOCK\n5\n" + next() + "\n8\n0\n2\nB" + QByteArray::number(level) + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
    if (level == 1)
      dxf += "0\nLINE\n5\n" + next() + "\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    else
      for (int i = 0; i < perBlock; ++i)
        dxf += insert(level - 1, i * step, i % 3, scale, i * turn);
    if (level > 1)
      step *= growth;
    dxf += "0\nENDBLK\n5\n" + next() + "\n8\n0\n";
  }
  dxf += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < top; ++i)
    dxf += insert(levels, (i % 20) * topStep, (i / 20) * topStep * 0.6, 1.0, 0.0);
  dxf += "0\nENDSEC\n0\nEOF\n";
  return dxf;
}

class NestedReferences : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(display.ok());
    ASSERT_FALSE(bus.Address().isEmpty()) << "no private bus";
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
    // The program started below finds the private bus in the environment it inherits.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toLocal8Bit());
    client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("nested-references-client"));
    ASSERT_TRUE(client.isConnected());
  }
  void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("nested-references-client")); }

  // Waits until the program is on the bus (it takes its name once its first drawing is open).
  bool onBus()
  {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kHangMs) {
      if (client.interface()->isServiceRegistered(QStringLiteral("org.vexil.Vexil")))
        return true;
      QThread::msleep(100);
    }
    return false;
  }

  // Types the command; once the program says it began (the text, when one is given), asks the
  // program's version on the bus: the call must be answered, as soon as an idle program answers
  // it, whatever the command still does. What was answered, or why not.
  ::testing::AssertionResult answeredDuring(Vexil& vexil, const QString& command, const QByteArray& began = {})
  {
    const qsizetype from = vexil.output().size();
    display.run("xdotool", { "type", "--delay", "40", "--", command });
    display.run("xdotool", { "key", "Return" });
    QElapsedTimer clock;
    clock.start();
    while (!vexil.output().mid(from).contains(began) && clock.elapsed() < kHangMs
           && vexil.process().state() != QProcess::NotRunning)
      vexil.process().waitForReadyRead(5);
    if (!vexil.output().mid(from).contains(began))
      return ::testing::AssertionFailure() << command.toStdString() << " never said \"" << began.toStdString()
                                           << "\":\n" << vexil.output().mid(from).toStdString();
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.vexil.Vexil"), QStringLiteral("/org/vexil/Vexil/Application"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask << QStringLiteral("org.vexil.Vexil.Application") << QStringLiteral("Version");
    clock.restart();
    QDBusPendingCall call = client.asyncCall(ask, kHangMs);
    call.waitForFinished();
    const qint64 took = clock.elapsed();
    if (call.isError())
      return ::testing::AssertionFailure() << "the call during " << command.toStdString() << " failed: "
                                           << call.error().message().toStdString();
    if (took > kAnswerMs)
      return ::testing::AssertionFailure() << "the call during " << command.toStdString() << " was answered after " << took
                                           << " ms";
    return ::testing::AssertionSuccess() << "answered in " << took << " ms";
  }

  // The drawing opened, zoomed to its extents and regenerated, a call answered during each,
  // then typing taken and the drawing painted.
  void openZoomAndRegenerate(const QString& name, const QByteArray& dxf)
  {
    const QString drawing = dir.filePath(name + QStringLiteral(".dxf"));
    {
      QFile file(drawing);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(dxf), dxf.size());
    }
    Vexil vexil(display.name(), dir.filePath(QStringLiteral("home")), drawing);
    ASSERT_TRUE(vexil.started(name));
    ASSERT_TRUE(onBus()) << vexil.output().toStdString();
    vexil.focusMainWindow();

    vexil.type(QStringLiteral("ZOOM"));
    ASSERT_TRUE(vexil.waitForOutput("[All/Extents/Previous/Window/Scale]")) << vexil.output().toStdString();
    EXPECT_TRUE(answeredDuring(vexil, QStringLiteral("E")));
    EXPECT_TRUE(answeredDuring(vexil, QStringLiteral("REGEN"), "Regenerating model."));
    // The window takes typing again ...
    vexil.type(QStringLiteral("NOSUCH"));
    ASSERT_TRUE(vexil.waitForOutput("Unrecognized command NOSUCH")) << vexil.output().toStdString();
    // ... and shows the drawing: lines in white on the black of model space, in the middle of
    // the window (the view).
    const QRect window = vexil.mainWindowGeometry();
    const QRect middle(window.x() + window.width() / 4, window.y() + window.height() / 4, window.width() / 2,
                       window.height() / 2);
    int lines = 0;
    for (int i = 0; i < 30 && lines <= 30; ++i) {
      const QImage shown = display.screenshot(dir.filePath(QStringLiteral("shown.png"))).copy(middle);
      boxOf(shown, QColor(Qt::white), &lines);
      if (lines <= 30)
        QThread::msleep(500);
    }
    EXPECT_GT(lines, 30) << "no lines shown in the middle of the window";
  }

  vxtest::VirtualDisplay display;
  PrivateBus bus;
  QTemporaryDir dir;
  QDBusConnection client { QString() };
};

TEST_F(NestedReferences, BlocksThatEachInsertTheNextEightTimesTwelveDeepOpenZoomAndRegenerate)
{
  const QByteArray dxf = nestedBlocks(8, 12, 0.5, 1.5, 1.0, 6.0, 1, 0.0);
  ASSERT_LT(dxf.size(), 32 * 1024);
  openZoomAndRegenerate(QStringLiteral("eight"), dxf);
}

TEST_F(NestedReferences, FourHundredReferencesOfBlocksTenWideAndSixDeepZoomAndRegenerate)
{
  // Each level ten copies of the one below side by side, 1.2 of its width apart (B6 is about
  // 12^5 wide); the references in rows of twenty.
  const QByteArray dxf = nestedBlocks(10, 6, 1.0, 1.2, 12.0, 0.0, 400, 1.2 * 248832 * 1.2);
  ASSERT_LT(dxf.size(), 80 * 1024);
  openZoomAndRegenerate(QStringLiteral("wide"), dxf);
}

} // namespace
