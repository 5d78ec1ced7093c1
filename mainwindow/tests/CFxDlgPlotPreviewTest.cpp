// The print preview: it shows the plotter's one page; Print ends it with 1, Close and Escape
// with 2; without an output to print on, Print is not offered.
#include "CFxDlgPlotPreview.h"
#include "CFxPlotterPreview.h"

#include "EngineDatabaseScope.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class PreviewTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db = EngineDatabaseScope::newDatabase();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(100, 50, 0));
    space->appendOdDbEntity(line);
  }
  void TearDown() override { db.release(); }
  // Runs the dialog, doing what is given once it shows.
  static int Run(CFxDlgPlotPreview& dialog, const std::function<void()>& then)
  {
    QTimer::singleShot(50, &dialog, then);
    return dialog.exec();
  }
  EngineDatabaseScope m_engine;
  CFxDatabaseImplPtr db;
};
} // namespace

TEST_F(PreviewTest, PrintEndsWithOneAndCloseWithTwo)
{
  const CFxPlotterPreview plotter(db.get(), CFxPlotterPreview::Settings());
  {
    CFxDlgPlotPreview dialog(plotter, nullptr);
    EXPECT_TRUE(dialog.GetPrintAction()->isVisible());
    int pages = 0;
    EXPECT_EQ(Run(dialog, [&] {
                pages = dialog.GetPageView()->pageCount();
                dialog.GetPrintAction()->trigger();
              }),
              1);
    EXPECT_EQ(pages, 1);
  }
  {
    CFxDlgPlotPreview dialog(plotter, nullptr);
    EXPECT_EQ(Run(dialog, [&] { dialog.GetCloseAction()->trigger(); }), 2);
  }
  {
    CFxDlgPlotPreview dialog(plotter, nullptr);
    EXPECT_EQ(Run(dialog, [&] { dialog.reject(); }), 2) << "Escape closes";
  }
}

TEST_F(PreviewTest, WithoutAnOutputPrintIsNotOffered)
{
  CFxPlotterPreview::Settings settings;
  settings.device = QStringLiteral("No Such Printer");
  const CFxPlotterPreview plotter(db.get(), settings);
  CFxDlgPlotPreview dialog(plotter, nullptr);
  EXPECT_FALSE(dialog.GetPrintAction()->isVisible());
}
