/*
 * Registers a global googletest environment during static initialisation, so the engine starts
 * before the first test and stops after the last. The drawing helpers need the engine running, so
 * call them from inside tests and not from static initialisers. addLine builds its entity and
 * hands it to addToModelSpace.
 */
#include "RenderTestEnvironment.h"

#include "EngineTestServices.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdGsInit.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

namespace {
class RenderEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    // Static because the engine uses this object until odUninitialize, long after SetUp has
    // returned.
    static OdStaticRxObject<EngineTestServices> services;
    odInitialize(&services);
    odgsInitialize();
  }
  void TearDown() override
  {
    // Shuts down in the reverse order of SetUp, since the graphics system runs on top of the
    // engine.
    odgsUninitialize();
    odUninitialize();
  }
};

// googletest takes ownership of the environment and deletes it.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new RenderEnvironment);
} // namespace

namespace rendertest {
OdDbDatabasePtr newDrawing()
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  return db;
}

OdDbObjectId addToModelSpace(OdDbDatabase* db, OdDbEntity* entity)
{
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  return ms->appendOdDbEntity(entity);
}

OdDbObjectId addLine(OdDbDatabase* db, double x1, double y1, double x2, double y2)
{
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(x1, y1, 0));
  line->setEndPoint(OdGePoint3d(x2, y2, 0));
  return addToModelSpace(db, line);
}

QStringList testDrawingPaths()
{
  const QDir data(QStringLiteral(VX_TEST_DATA_DIR));
  QDirIterator it(data.path(), { QStringLiteral("*.dxf") }, QDir::Files, QDirIterator::Subdirectories);
  QStringList paths;
  while (it.hasNext())
    paths << it.next();
  // QDirIterator promises no order; sorting keeps test runs comparable between machines.
  paths.sort();
  return paths;
}
} // namespace rendertest
