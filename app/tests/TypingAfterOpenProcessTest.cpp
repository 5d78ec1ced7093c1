// What a user types while and right after a drawing opens, with the whole program on a virtual
// display and real keys: nothing typed is lost, and it runs in the drawing that opened.
#include "TestSupport.h"
#include "VexilOnDisplay.h"
#include "VexilProcessSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using vxe2e::Vexil;
using vxprocess::drawingSummary;
using vxprocess::entitiesOf;

// A drawing of one red line, far from the origin, so that ZOOM E moves the view.
void makeDrawing(const QString& path)
{
  vxe2e::writeWithEzdxf(path, QStringLiteral("m.add_line((500,500),(600,500),dxfattribs={'color':1})\n"));
}

// Starts the program, has it ask on the command line (FILEDIA 0) and closes its first drawing:
// the window has no drawing open.
::testing::AssertionResult startWithoutDrawing(Vexil& vexil)
{
  if (::testing::AssertionResult started = vexil.started("NONAME_1"); !started)
    return started;
  vexil.type("FILEDIA");
  vexil.type("0");
  vexil.type("CLOSE");
  vxe2e::waitUntil([&] { return !(vexil.mainTitle().contains("NONAME_1")); }, 200);
  if (vexil.mainTitle().contains("NONAME_1"))
    return ::testing::AssertionFailure() << "CLOSE left the drawing open\n" << vexil.output().toStdString();
  return ::testing::AssertionSuccess();
}

// Types text without waiting for the program (the keys queue up as a fast typist's do).
void typeAtOnce(const QString& display, const QString& text)
{
  vxtest::VirtualDisplay::runOn(display, "xdotool", {"type", "--delay", "20", "--", text});
  vxtest::VirtualDisplay::runOn(display, "xdotool", {"key", "Return"});
}

// The dark (text) pixels of an area of a picture.
int darkPixels(const QImage& image, const QRect& area)
{
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.valid(x, y) && qGray(image.pixel(x, y)) < 100)
        ++n;
  return n;
}

// Waits (up to 30 s) until the file holds the number of entities.
QStringList waitForEntities(const QString& drawing, int count)
{
  QStringList found;
  vxe2e::waitUntil([&] {
    if (QFile::exists(drawing))
      found = entitiesOf(drawingSummary(drawing));
    return found.size() == count;
  }, 500);
  return found;
}

} // namespace

// With no drawing open, OPEN asks for the file on the command line; the drawing it opens takes
// what is typed the moment it shows: ZOOM E zooms (E is not ERASE), and a circle drawn at once
// is in the drawing.
TEST(TypingAfterOpenProcess, WhatIsTypedOnceTheOpenedDrawingShowsRunsThereInOrder)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("plan.dxf");
  makeDrawing(drawing);
  Vexil vexil(display.name(), dir.filePath("home"), QString());
  ASSERT_TRUE(startWithoutDrawing(vexil));

  vexil.type("OPEN");
  ASSERT_TRUE(vexil.waitForOutput("File name:")) << vexil.output().toStdString();
  // The question shows on the command line, at the bottom of the window above the status bar
  // (past the text cursor at the line's start).
  const QRect window = vexil.mainWindowGeometry();
  const QRect line(window.left() + 15, window.bottom() - 70, 385, 35);
  int asked = 0;
  vxe2e::waitUntil([&] { return (asked = darkPixels(display.screenshot(dir.filePath("asked.png")), line)) >= 40; }, 300);
  EXPECT_GE(asked, 40) << "the command line does not show the file name question";
  typeAtOnce(display.name(), drawing);
  ASSERT_FALSE(vexil.waitForTitle("plan").isEmpty()) << vexil.output().toStdString();
  const qsizetype opened = vexil.output().size();
  typeAtOnce(display.name(), "ZOOM");
  typeAtOnce(display.name(), "E");
  typeAtOnce(display.name(), "CIRCLE");
  typeAtOnce(display.name(), "550,550");
  typeAtOnce(display.name(), "5");
  typeAtOnce(display.name(), "QSAVE");

  const QStringList entities = waitForEntities(drawing, 2);
  const QByteArray after = vexil.output().mid(opened);
  EXPECT_EQ(entities, (QStringList{"CIRCLE 0 550,550 5", "LINE 0 500,500 600,500"})) << after.toStdString();
  EXPECT_FALSE(after.contains("Select objects")) << "E started ERASE\n" << after.toStdString();
  EXPECT_FALSE(after.contains("Unrecognized command")) << after.toStdString();
  vexil.quit();
}

// A line pasted with no drawing open, OPEN, the file's name and a command: the command runs in
// the drawing OPEN opened.
TEST(TypingAfterOpenProcess, APastedLineGoesOnInTheDrawingItsOpenOpened)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("pasted.dxf");
  makeDrawing(drawing);
  Vexil vexil(display.name(), dir.filePath("home"), QString());
  ASSERT_TRUE(startWithoutDrawing(vexil));

  QProcess clip;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display.name());
  clip.setProcessEnvironment(env);
  clip.start("xclip", {"-selection", "clipboard"});
  ASSERT_TRUE(clip.waitForStarted());
  clip.write(QStringLiteral("OPEN\n%1\nCIRCLE 550,550 5\nQSAVE\n").arg(drawing).toUtf8());
  clip.closeWriteChannel();
  ASSERT_TRUE(clip.waitForFinished(20000));
  vexil.focusMainWindow();
  vexil.key("shift+Insert");

  const QStringList entities = waitForEntities(drawing, 2);
  EXPECT_EQ(entities, (QStringList{"CIRCLE 0 550,550 5", "LINE 0 500,500 600,500"})) << vexil.output().toStdString();
  EXPECT_FALSE(vexil.output().contains("needs an open drawing")) << vexil.output().toStdString();
  vexil.quit();
}

// A LISP expression typed at a prompt that reads a value as text (SETVAR's new value, ZOOM's
// scale) is read whole, blanks and all, and its value answers the prompt.
TEST(TypingAfterOpenProcess, ALispExpressionTypedAtAValuePromptAnswersItWhole)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  Vexil vexil(display.name(), dir.filePath("home"), QString());
  ASSERT_TRUE(vexil.started("NONAME_1"));
  // The save question at the end comes on the command line.
  vexil.type("FILEDIA");
  vexil.type("0");

  vexil.type("SETVAR");
  vexil.type("LTSCALE");
  vexil.type("(+ 1 2)");
  vexil.type("ZOOM");
  vexil.type("(setq s 2)");
  vexil.type("SETVAR");
  vexil.type("LTSCALE");
  EXPECT_TRUE(vexil.waitForOutput("New value for LTSCALE <3")) << vexil.output().toStdString();
  vexil.key("Escape");
  EXPECT_FALSE(vexil.output().contains("Unrecognized command")) << vexil.output().toStdString();
  EXPECT_FALSE(vexil.output().contains("Requires a")) << vexil.output().toStdString();
  EXPECT_FALSE(vexil.output().contains("required")) << vexil.output().toStdString();
  vexil.quit(1);
}
