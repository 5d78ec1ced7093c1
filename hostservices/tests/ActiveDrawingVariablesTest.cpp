// Variables that live in the active drawing, with a drawing made active for the test.
#include "CFxActiveDatabaseProvider.h"
#include "HostServicesFixture.h"
#include "OdDbDatabase.h"
#include "OdError.h"

namespace
{
// The fixture is itself the provider, so code that asks for the active drawing during a test gets
// m_db.
class ActiveDrawingTest : public HostServicesTest, public CFxActiveDatabaseProvider
{
protected:
  void SetUp() override
  {
    HostServicesTest::SetUp();
    m_db = OdDbDatabase::createObject();
    SetFxActiveDatabaseProvider(this);
  }
  // The provider is a pointer to this fixture and must be cleared before the fixture is destroyed.
  void TearDown() override { SetFxActiveDatabaseProvider(nullptr); }
  OdDbDatabase* GetActiveDatabase() override { return m_db.get(); }

  OdDbDatabasePtr m_db;
};
} // namespace

TEST_F(ActiveDrawingTest, DimfitReadsAndSetsTheDrawing)
{
  struct Row { short dimfit; short atfit; short tmove; };
  // DIMFIT is kept in the drawing as two variables. Values 3, 4 and 5 all give DIMATFIT 3, so the
  // getter can tell them apart only by DIMTMOVE 0, 1 or 2.
  for (const Row& r : {Row{0, 0, 0}, Row{3, 3, 0}, Row{4, 3, 1}, Row{5, 3, 2}}) {
    hs().setDIMFIT(r.dimfit);
    EXPECT_EQ(m_db->getDIMATFIT(), r.atfit) << r.dimfit;
    EXPECT_EQ(m_db->getDIMTMOVE(), r.tmove) << r.dimfit;
    EXPECT_EQ(hs().getDIMFIT(), r.dimfit);
  }
  for (short bad : {short(6), short(-1)}) {
    try {
      hs().setDIMFIT(bad);
      FAIL() << bad;
    } catch (const OdError_InvalidSysvarValue& e) {
      EXPECT_EQ(e.name().qstr(), QStringLiteral("DIMFIT"));
    }
    // The last row above left 5 in place.
    EXPECT_EQ(hs().getDIMFIT(), 5) << "a refused value changed the drawing";
  }
}

TEST_F(ActiveDrawingTest, ScreenSizeCanBeSetWhileADrawingIsActive)
{
  EXPECT_NO_THROW(hs().setSCREENSIZE(OdGePoint2d(800.0, 600.0)));
}
