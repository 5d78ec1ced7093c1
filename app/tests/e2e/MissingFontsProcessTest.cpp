// A drawing whose text styles name TrueType fonts this system lacks (the OpenSans and Liberation
// families of ezdxf's standard styles, arial.ttf, swisseb.ttf) opens in a fresh home without a
// question, started with the drawing or opened from a start-up script: the fonts take FONTALT,
// the program's own simplex.shx, said in one line.
#include "TestSupport.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// ezdxf's standard styles, with texts in some of them and two styles of fonts few systems have.
void writeStandardStylesDrawing(const QString& path)
{
  QProcess make;
  make.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import ezdxf,sys\n"
                             "d=ezdxf.new('R2010',setup=True)\n"
                             "d.styles.new('Office',dxfattribs={'font':'arial.ttf'})\n"
                             "d.styles.new('Swiss',dxfattribs={'font':'swisseb.ttf'})\n"
                             "m=d.modelspace()\n"
                             "for i,s in enumerate(['OpenSans','LiberationSans','Office','Swiss','Standard']):\n"
                             "  m.add_text('Text %d' % i,dxfattribs={'style':s,'height':5,'insert':(0,10*i)})\n"
                             "m.add_line((0,0),(100,60))\n"
                             "d.saveas(sys.argv[1])\n"),
              path});
  ASSERT_TRUE(make.waitForFinished(vxtest::kHangMs));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
}

class MissingFonts : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(dir.isValid());
    drawing = dir.filePath(QStringLiteral("standard styles.dxf"));
    writeStandardStylesDrawing(drawing);
  }
  void TearDown() override
  {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(10000);
    }
  }
  // What the program printed so far.
  const QByteArray& output()
  {
    program.waitForReadyRead(0);
    seen += program.readAllStandardError();
    return seen;
  }
  // The shown windows whose titles hold the text.
  QStringList windows(const QString& title) const
  {
    return display.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                   QStringLiteral("--name"), title})
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // The drawing is shown, no font was asked for, and the substitution was said in one line. A
  // question would come before that line (the line ends the placement of the drawing's fonts).
  void expectOpenedWithoutAQuestion()
  {
    const QByteArray said("Substituting [simplex.shx] for ");
    bool shown = false;
    vxtest::waitUntil([&] {
      shown = output().contains(said) && !windows(QStringLiteral("standard styles")).isEmpty();
      return shown || program.state() == QProcess::NotRunning;
    });
    ASSERT_TRUE(shown) << "windows: " << display.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")}).toStdString()
                       << "\n" << output().toStdString();
    EXPECT_TRUE(windows(QStringLiteral("Missing Font")).isEmpty()) << "a font was asked for";
    EXPECT_EQ(output().count("Substituting ["), 1) << output().toStdString();
    for (const char* font : {"[OpenSans-Regular]", "[LiberationSans-Regular]", "[arial]", "[swisseb]"})
      EXPECT_TRUE(output().contains(font)) << font << "\n" << output().toStdString();
    EXPECT_FALSE(output().contains("[txt")) << output().toStdString();
  }

  vxtest::VirtualDisplay display;
  QTemporaryDir dir;
  QString drawing;
  QProcess program;
  QByteArray seen;
};

} // namespace

TEST_F(MissingFonts, ADrawingNamedAtTheStartOpensWithoutAQuestion)
{
  vxtest::VirtualDisplay::startProgramOn(display.name(), program, dir.filePath(QStringLiteral("home")),
                                         {QStringLiteral("-nologo"), drawing});
  ASSERT_TRUE(program.waitForStarted());
  expectOpenedWithoutAQuestion();
}

TEST_F(MissingFonts, ADrawingOpenedFromAStartUpScriptOpensWithoutAQuestion)
{
  const QString script = dir.filePath(QStringLiteral("open.scr"));
  QFile file(script);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringLiteral("FILEDIA 0\nOPEN \"%1\"\n").arg(drawing).toUtf8());
  file.close();
  vxtest::VirtualDisplay::startProgramOn(display.name(), program, dir.filePath(QStringLiteral("home")),
                                         {QStringLiteral("-nologo"), QStringLiteral("-b"), script});
  ASSERT_TRUE(program.waitForStarted());
  expectOpenedWithoutAQuestion();
}
