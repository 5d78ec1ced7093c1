// A layout's page setup: its typed values are filed under the page-setup group codes, read back
// here and by ezdxf as set; values that are no numbers in a file read as defaults.
#include <gtest/gtest.h>

#include "CFxDbExtension.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLayout.h"
#include "OdDbPlotSettingsValidator.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "OdStaticRxObject.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Reaches the layout through the model space block, which holds its id. An id is returned and not
// an open object, so the caller chooses between reading and writing.
OdDbObjectId ModelLayout(OdDbDatabase* db)
{
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  return model->getLayoutId();
}

// Saves the whole drawing to memory, so a test can alter the bytes before they go to a file.
QByteArray Dxf(OdDbDatabase* db)
{
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  return out->data();
}

// The database is not initialized first, since its content comes from the file. An error thrown by
// the read passes through to the caller, which the refusal test relies on.
OdDbDatabasePtr Read(const QString& path)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(path));
  return db;
}

// A database-library hook that hears the validator calls it is given, and answers eOk.
class ValidatorHook : public CFxDbExtension
{
public:
  // The base class wants references to a flag and a path, so the hook has to own both; the tests
  // here do not look at them.
  bool saving = false;
  OdString path;
  bool& savingFlag() override { return saving; }
  OdString& savingPath() override { return path; }
  // One entry per call, in order of arrival: the number of the hook method, then its arguments.
  QStringList heard;
  const OdRxObject* validator = nullptr;
  const OdDbPlotSettings* settings = nullptr;
  // Shared end of the four overrides. It keeps the pointers of the latest call and answers eOk
  // without touching the settings, which lets the test tell the hook's path from the validator's
  // own.
  OdResult Heard(OdRxObject* v, OdDbPlotSettings* s, const QString& what)
  {
    validator = v;
    settings = s;
    heard << what;
    return eOk;
  }
  OdResult plotValidatorCall1(OdRxObject* v, OdDbPlotSettings* s, OdInt32 a) override
  {
    return Heard(v, s, QStringLiteral("1 %1").arg(a));
  }
  OdResult plotValidatorCall2(OdRxObject* v, OdDbPlotSettings* s, double a, double b) override
  {
    // QString's default number format drops needless zeros, so 1.5 and 2.0 are recorded as "2 1.5
    // 2".
    return Heard(v, s, QStringLiteral("2 %1 %2").arg(a).arg(b));
  }
  OdResult plotValidatorCall3(OdRxObject* v, OdDbPlotSettings* s, double a, double b, double c, double d) override
  {
    return Heard(v, s, QStringLiteral("3 %1 %2 %3 %4").arg(a).arg(b).arg(c).arg(d));
  }
  OdResult plotValidatorCall4(OdRxObject* v, OdDbPlotSettings* s, OdInt32 a) override
  {
    return Heard(v, s, QStringLiteral("4 %1").arg(a));
  }
};

} // namespace

// The validator's four checked setters reach the database library's hook when one is
// installed; without one the extended validator checks and sets the values itself, and a value
// out of its range leaves the page setup as it was.
TEST(PlotSettings, TheValidatorsCheckedSettersGoThroughTheHook)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  // Opened for writing because the setters in the second half change it. A layout is itself a plot
  // settings object, hence the cast.
  OdDbPlotSettingsPtr setup = OdDbPlotSettings::cast(ModelLayout(db.get()).openObject(OdDb::kForWrite));
  ASSERT_FALSE(setup.isNull());
  OdStaticRxObject<OdDbPlotSettingsValidatorEx> validator;

  ValidatorHook hook;
  // The hook is installed for the whole process but lives on this stack, so it must be taken out
  // before the test returns. The checks up to that point are non-fatal for the same reason: an
  // assertion that returned early would leave a dangling pointer behind.
  SetFxDbExtension(&hook);
  EXPECT_EQ(validator.setPlotType(setup.get(), 4), eOk);
  EXPECT_EQ(validator.setPlotOrigin(setup.get(), 1.5, 2), eOk);
  EXPECT_EQ(validator.setPlotWindowArea(setup.get(), 0, 1, 2, 3), eOk);
  EXPECT_EQ(validator.setPlotRotation(setup.get(), 3), eOk);
  // Null settings are turned down before the hook is asked, which is why the list below has four
  // entries and not five.
  EXPECT_EQ(validator.setPlotType(nullptr, 4), eNullObjectPointer);
  SetFxDbExtension(nullptr);
  EXPECT_EQ(hook.heard, (QStringList{"1 4", "2 1.5 2", "3 0 1 2 3", "4 3"}));
  EXPECT_EQ(hook.validator, &validator);
  EXPECT_EQ(hook.settings, setup.get());
  EXPECT_EQ(setup->plotRotation(), OdDbPlotSettings::k0degrees) << "the hook set nothing";

  // With no hook installed the validator does the work itself. In each group a good value is set
  // first, then a bad one is refused, and reading back must still give the good one.
  EXPECT_EQ(validator.setPlotType(setup.get(), OdDbPlotSettings::kWindow), eOk);
  EXPECT_EQ(validator.setPlotType(setup.get(), 6), eInvalidInput);
  EXPECT_EQ(setup->plotType(), OdDbPlotSettings::kWindow);
  EXPECT_EQ(validator.setPlotRotation(setup.get(), 2), eOk);
  EXPECT_EQ(validator.setPlotRotation(setup.get(), -1), eInvalidInput);
  EXPECT_EQ(setup->plotRotation(), OdDbPlotSettings::k180degrees);
  EXPECT_EQ(validator.setPlotOrigin(setup.get(), 5, 6), eOk);
  // One coordinate that is not a number is enough to refuse the point as a whole.
  EXPECT_EQ(validator.setPlotOrigin(setup.get(), std::nan(""), 6), eInvalidInput);
  EXPECT_EQ(setup->getPlotOrigin(), OdGePoint2d(5, 6));
  // The corners are given upper right first. They are stored sorted, so (3, 4) and (1, 2) read
  // back as 1, 2, 3, 4.
  EXPECT_EQ(validator.setPlotWindowArea(setup.get(), 3, 4, 1, 2), eOk);
  EXPECT_EQ(validator.setPlotWindowArea(setup.get(), 0, 0, HUGE_VAL, 1), eInvalidInput);
  // Read after the refused infinite corner, so this also shows that the refusal left the window
  // alone.
  double window[4];
  setup->getPlotWindowArea(window[0], window[1], window[2], window[3]);
  EXPECT_EQ(QList<double>(window, window + 4), (QList<double>{1, 2, 3, 4}));

  // A plain validator has no checks of its own to reach.
  OdStaticRxObject<OdDbPlotSettingsValidator> plain;
  EXPECT_EQ(plain.setPlotType(setup.get(), 1), eNotImplementedYet);
  EXPECT_EQ(setup->plotType(), OdDbPlotSettings::kWindow);
}

TEST(PlotSettings, TheTypedPageSetupIsFiledSoThatEzdxfAndThisEngineReadItBack)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  {
    // The block releases the object opened for writing before the drawing is saved below.
    OdDbPlotSettingsPtr setup = OdDbPlotSettings::cast(ModelLayout(db.get()).openObject(OdDb::kForWrite));
    ASSERT_FALSE(setup.isNull());
    EXPECT_TRUE(setup->modelType());
    EXPECT_EQ(setup->getPlotCfgName(), OdString(u"none_device")) << "a page never set up";
    setup->setPlotCfgName(OdString(u"PDF"));
    setup->setPaper(OdString(u"A3"), 420, 297);
    setup->setPlotPaperMargins(5, 6, 7, 8);
    setup->setPlotType(OdDbPlotSettings::kWindow);
    // Again given in the wrong order: the window must come back from (-10, -20) to (100, 80).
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
  // Weighting the margins by powers of ten makes one sum show both values and order: 5 + 60 + 700
  // + 8000 = 8765, and swapping any two of them changes it.
  EXPECT_DOUBLE_EQ(l + b * 10 + r * 100 + t * 1000, 5 + 60 + 700 + 8000);
  EXPECT_EQ(back->plotType(), OdDbPlotSettings::kWindow);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  back->getPlotWindowArea(x0, y0, x1, y1);
  // The smaller x and the larger y come from different corners as given, so these two checks are
  // enough to show the sorting.
  EXPECT_DOUBLE_EQ(x0, -10);
  EXPECT_DOUBLE_EQ(y1, 80);
  double paper = 0, units = 0;
  back->getCustomPrintScale(paper, units);
  // The ratio is checked and not the two numbers: 50 drawing units to one of paper. It also shows
  // that the refused 0:5 was not stored.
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
  // An interpreter that cannot be started makes the wait return false and fails the test, while a
  // missing ezdxf module skips it.
  ASSERT_TRUE(p.waitForFinished(120000));
  if (p.exitCode() != 0 && p.readAllStandardError().contains("No module named"))
    GTEST_SKIP() << "ezdxf is not installed";
  // If the script fails in another way its output does not parse, the object is empty and the
  // comparisons below fail.
  const QJsonObject seen = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  EXPECT_EQ(seen.value(QStringLiteral("device")).toString(), QStringLiteral("PDF"));
  EXPECT_EQ(seen.value(QStringLiteral("paper")).toString(), QStringLiteral("A3"));
  EXPECT_DOUBLE_EQ(seen.value(QStringLiteral("w")).toDouble(), 420);
  // Filed as a count of quarter turns: 3 stands for the 270 degrees set above.
  EXPECT_EQ(seen.value(QStringLiteral("rotation")).toInt(), 3);
  EXPECT_EQ(seen.value(QStringLiteral("type")).toInt(), 4);
  EXPECT_DOUBLE_EQ(seen.value(QStringLiteral("den")).toDouble(), 50);
  // Centring is one bit among the layout flags, so it is masked out; other bits, such as the model
  // flag, may be set.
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
  // Fatal checks, because indexOf gives -1 for no match and the edit below would then hit the
  // wrong bytes.
  ASSERT_GT(setup, 0);
  // The newlines on both sides keep a longer number that contains 143 from matching.
  const int den = dxf.indexOf("\n143\n", setup);
  ASSERT_GT(den, 0);
  // The match starts at the newline before the group code and is 5 characters long, so with a
  // match at 1000 the value starts at 1005. It is replaced up to its line end, which keeps the
  // pairs of code and value lines intact.
  const int start = den + 5;
  dxf.replace(start, dxf.indexOf('\n', start) - start, "nan");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("odd.dxf"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxf);
  }
  // No database comes back at all: one bad number refuses the whole read.
  EXPECT_THROW(Read(path), OdError);
}
