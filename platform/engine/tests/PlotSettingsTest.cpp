// A layout's page setup: its typed values are filed under the page-setup group codes, read back
// here and by ezdxf as set; values that are no numbers in a file read as defaults.
#include <gtest/gtest.h>

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLayout.h"
#include "OdError.h"
#include "OdMemoryStream.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace {

OdDbObjectId ModelLayout(OdDbDatabase* db)
{
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  return model->getLayoutId();
}

QByteArray Dxf(OdDbDatabase* db)
{
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  return out->data();
}

OdDbDatabasePtr Read(const QString& path)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(path));
  return db;
}

} // namespace

TEST(PlotSettings, TheTypedPageSetupIsFiledSoThatEzdxfAndThisEngineReadItBack)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  {
    OdDbPlotSettingsPtr setup = OdDbPlotSettings::cast(ModelLayout(db.get()).openObject(OdDb::kForWrite));
    ASSERT_FALSE(setup.isNull());
    EXPECT_TRUE(setup->modelType());
    EXPECT_EQ(setup->getPlotCfgName(), OdString(u"none_device")) << "a page never set up";
    setup->setPlotCfgName(OdString(u"PDF"));
    setup->setPaper(OdString(u"A3"), 420, 297);
    setup->setPlotPaperMargins(5, 6, 7, 8);
    setup->setPlotType(OdDbPlotSettings::kWindow);
    setup->setPlotWindowArea(100, 80, -10, -20);
    setup->setCustomPrintScale(1, 50);
    setup->setPlotRotation(OdDbPlotSettings::k270degrees);
    setup->setPlotCentered(false);
    setup->setPlotOrigin(OdGePoint2d(12.5, 7));
    setup->setCustomPrintScale(0, 5);  // refused: the scale stays 1:50
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("setup.dxf"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Dxf(db.get()));
  }

  OdDbDatabasePtr again = Read(path);
  OdDbPlotSettingsPtr back = OdDbPlotSettings::cast(ModelLayout(again.get()).openObject());
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->getPlotCfgName(), OdString(u"PDF"));
  EXPECT_EQ(back->getCanonicalMediaName(), OdString(u"A3"));
  double w = 0, h = 0;
  back->getPlotPaperSize(w, h);
  EXPECT_DOUBLE_EQ(w, 420);
  EXPECT_DOUBLE_EQ(h, 297);
  double l = 0, b = 0, r = 0, t = 0;
  back->getPlotPaperMargins(l, b, r, t);
  EXPECT_DOUBLE_EQ(l + b * 10 + r * 100 + t * 1000, 5 + 60 + 700 + 8000);
  EXPECT_EQ(back->plotType(), OdDbPlotSettings::kWindow);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  back->getPlotWindowArea(x0, y0, x1, y1);
  EXPECT_DOUBLE_EQ(x0, -10);
  EXPECT_DOUBLE_EQ(y1, 80);
  double paper = 0, units = 0;
  back->getCustomPrintScale(paper, units);
  EXPECT_DOUBLE_EQ(units / paper, 50);
  EXPECT_FALSE(back->isScaledToFit());
  EXPECT_EQ(back->plotRotation(), OdDbPlotSettings::k270degrees);
  EXPECT_FALSE(back->plotCentered());
  EXPECT_DOUBLE_EQ(back->getPlotOrigin().x, 12.5);
  EXPECT_TRUE(back->modelType()) << "the model flag is kept among the flags";

  // ezdxf reads the same values from the model layout.
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          { QStringLiteral("-c"),
            QStringLiteral("import ezdxf,json,sys\n"
                           "d=ezdxf.readfile(sys.argv[1]).layouts.get('Model').dxf_layout.dxf\n"
                           "print(json.dumps({'device':d.plot_configuration_file,'paper':d.paper_size,"
                           "'w':d.paper_width,'h':d.paper_height,'rotation':d.plot_rotation,'type':d.plot_type,"
                           "'num':d.scale_numerator,'den':d.scale_denominator,'flags':d.plot_layout_flags,"
                           "'x':d.plot_origin_x_offset}))\n"),
            path });
  ASSERT_TRUE(p.waitForFinished(120000));
  if (p.exitCode() != 0 && p.readAllStandardError().contains("No module named"))
    GTEST_SKIP() << "ezdxf is not installed";
  const QJsonObject seen = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  EXPECT_EQ(seen.value(QStringLiteral("device")).toString(), QStringLiteral("PDF"));
  EXPECT_EQ(seen.value(QStringLiteral("paper")).toString(), QStringLiteral("A3"));
  EXPECT_DOUBLE_EQ(seen.value(QStringLiteral("w")).toDouble(), 420);
  EXPECT_EQ(seen.value(QStringLiteral("rotation")).toInt(), 3);
  EXPECT_EQ(seen.value(QStringLiteral("type")).toInt(), 4);
  EXPECT_DOUBLE_EQ(seen.value(QStringLiteral("den")).toDouble(), 50);
  EXPECT_EQ(seen.value(QStringLiteral("flags")).toInt() & 4, 0) << "not centred";
  EXPECT_DOUBLE_EQ(seen.value(QStringLiteral("x")).toDouble(), 12.5);
}

TEST(PlotSettings, APageSetupWhoseNumbersAreNoNumbersIsRefusedWithTheFile)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  QByteArray dxf = Dxf(db.get());
  // The model layout's scale denominator becomes "nan".
  const int setup = dxf.indexOf("AcDbPlotSettings");
  ASSERT_GT(setup, 0);
  const int den = dxf.indexOf("\n143\n", setup);
  ASSERT_GT(den, 0);
  const int start = den + 5;
  dxf.replace(start, dxf.indexOf('\n', start) - start, "nan");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("odd.dxf"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxf);
  }
  EXPECT_THROW(Read(path), OdError);
}
