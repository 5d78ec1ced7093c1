// An answered point becomes the drawing's LASTPOINT through the document site: the program's
// drawing stores it with no change notification (a recording makes no variable record of it)
// and no undo record; the next prompt starts from it.
#include <gtest/gtest.h>

#include "CFxDatabaseReactor.h"
#include "CFxDocumentUserIOSite.h"
#include "DrawingOnlyDocument.h"
#include "EngineDatabaseScope.h"

namespace {

class HeardChanges : public CFxDatabaseReactor
{
public:
  QStringList names;
  void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override { names << "will " + name.qstr(); }
  void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override { names << name.qstr(); }
  void addRef() override {}
  void release() override {}
};

}  // namespace

TEST(CFxDocumentUserIOSiteLastPoint, StoredInTheProgramsDrawingWithoutNoticeOrUndo)
{
  DrawingOnlyDocument document;
  document.database = EngineDatabaseScope::newDatabase();
  HeardChanges heard;
  document.database->AddFxReactor(&heard);
  {
    CFxDocumentUserIOSite site(&document);
    const bool undoWasOff = document.database->isUndoRecordingDisabled();
    for (const OdGePoint3d& p : {OdGePoint3d(1, 2, 3), OdGePoint3d(-4, 5.5, 0), OdGePoint3d(1, 2, 3)}) {
      site.SetLastPointNoUndo(p);
      EXPECT_EQ(document.database->getLASTPOINT(), p);
      EXPECT_TRUE(site.LastPoint().isEqualTo(p));
    }
    EXPECT_TRUE(heard.names.isEmpty()) << heard.names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(document.database->isUndoRecordingDisabled(), undoWasOff) << "undo recording is left as it was";
    // The variable set the ordinary way still tells its reactors.
    EXPECT_TRUE(document.database->setLASTPOINT(OdGePoint3d(7, 7, 7)));
    EXPECT_TRUE(heard.names.contains(QStringLiteral("LASTPOINT")));
  }
  document.database->RemoveFxReactor(&heard);
}
