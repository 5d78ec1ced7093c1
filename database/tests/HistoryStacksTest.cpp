// The named history stacks of a drawing.
#include "DatabaseTestEnvironment.h"

#include "CFxCCSInfo.h"
#include "CFxDatabaseHistory.h"
#include "CFxHistoryStack.h"
#include "CFxRefEditHistory.h"
#include "CFxRefEditSettings.h"
#include "CFxUtils.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbUCSTable.h"
#include "OdDbUCSTableRecord.h"

namespace {

// Equality rests on the number alone, so two separately built items with the same value count as
// equal. An item of another class makes the cast give null and compares unequal.
class Item : public CFxHistoryItem
{
public:
  explicit Item(int v) : value(v) {}
  CFxHistoryItem* clone() const override { return new Item(*this); }
  bool isEqualTo(const CFxHistoryItem& other) const override
  {
    const Item* o = dynamic_cast<const Item*>(&other);
    return o && o->value == value;
  }
  int value;
};

// Counts its own destructions in an int that belongs to the test. It holds only a reference, so
// that int must outlive the stack; the tests therefore declare it before the database that takes
// the stack over.
class CountedStack : public CFxHistoryStack
{
public:
  explicit CountedStack(int& destroyed) : m_destroyed(destroyed) {}
  ~CountedStack() override { ++m_destroyed; }
  bool IsEmpty() const override { return true; }
  CFxHistoryItem* Top() override { return nullptr; }
  void Pop() override {}
  void Push(const CFxHistoryItem&) override {}
  int GetStackDepth() const override { return 0; }

private:
  int& m_destroyed;
};

} // namespace

TEST(HistoryStacks, NamesDepthsAndPushRules)
{
  CFxDatabaseImplPtr db = newDatabase();
  CFxDatabaseHistory* h = db->GetHistory();
  for (const char* name : {"VERTEXMARKER", "CCS", "REFEDIT", "REFEDITUNDO", "LASTDIM", "AUTOSAVE"}) {
    CFxHistoryStack* s = h->GetHistoryStack(CFxString(name));
    ASSERT_NE(s, nullptr) << name;
    EXPECT_TRUE(s->IsEmpty()) << name;
    EXPECT_EQ(s->Top(), nullptr) << name;
    s->Pop();   // nothing to pop: nothing happens
    // Both items are temporaries with the same value, so only a comparison by value can spot the
    // second as a repeat. VERTEXMARKER and CCS drop it and stay at depth 1, while the other four
    // names reach depth 2.
    s->Push(Item(1));
    s->Push(Item(1));
    const bool keepsEqualTop = !QByteArray(name).startsWith("VERTEXMARKER") && QByteArray(name) != "CCS";
    EXPECT_EQ(s->GetStackDepth(), keepsEqualTop ? 2 : 1) << name;
  }
  CFxHistoryStack* find = h->GetHistoryStack(CFxString("FINDFILEDATA"));
  ASSERT_NE(find, nullptr);
  // This stack always has one entry: it is filled from the start, popping does not empty it, and
  // pushing does not deepen it.
  EXPECT_FALSE(find->IsEmpty());
  find->Pop();
  find->Push(Item(3));
  EXPECT_EQ(find->GetStackDepth(), 1);
  EXPECT_NE(find->Top(), nullptr);
  // Names are matched with case, and an unknown name gives null instead of creating a stack.
  EXPECT_EQ(h->GetHistoryStack(CFxString("vertexmarker")), nullptr);
  EXPECT_EQ(h->GetHistoryStack(CFxString("NOSUCH")), nullptr);
}

TEST(HistoryStacks, CcsKeepsModelAndPaperSpaceApart)
{
  CFxDatabaseImplPtr db = newDatabase();
  CFxHistoryStack* ccs = db->GetHistory()->GetHistoryStack(CFxString("CCS"));
  ASSERT_TRUE(db->getTILEMODE());
  ccs->Push(Item(1));
  ccs->Push(Item(2));
  // The stack pointer stays the same across the switch; which items it answers for depends on
  // TILEMODE at the time of each call. The 9 pushed in paper space must therefore be invisible
  // once the mode returns, leaving depth 2 with 2 on top.
  odDbSetTILEMODE(db.get(), false);
  EXPECT_TRUE(ccs->IsEmpty());
  ccs->Push(Item(9));
  EXPECT_EQ(static_cast<Item*>(ccs->Top())->value, 9);
  odDbSetTILEMODE(db.get(), true);
  EXPECT_EQ(ccs->GetStackDepth(), 2);
  EXPECT_EQ(static_cast<Item*>(ccs->Top())->value, 2);
}

TEST(HistoryStacks, ReplacedStackIsDestroyed)
{
  int destroyed = 0;
  {
    // The inner scope ends the database's life before the last check. The first count comes from
    // the replacement, the second from the database destroying the stack it still owns.
    CFxDatabaseImplPtr db = newDatabase();
    db->GetHistory()->SetHistoryStack(CFxString("MINE"), new CountedStack(destroyed));
    db->GetHistory()->SetHistoryStack(CFxString("MINE"), new CountedStack(destroyed));
    EXPECT_EQ(destroyed, 1);
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(HistoryStacks, StoringTheSameStackAgainKeepsIt)
{
  int destroyed = 0;
  CFxDatabaseImplPtr db = newDatabase();
  auto* mine = new CountedStack(destroyed);
  db->GetHistory()->SetHistoryStack(CFxString("MINE"), mine);
  // Replacing normally destroys the old stack, so storing the pointer already held needs an
  // exception; without it the history would keep a pointer to a deleted object.
  db->GetHistory()->SetHistoryStack(CFxString("MINE"), mine);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(db->GetHistory()->GetHistoryStack(CFxString("MINE")), mine);
}

namespace {
OdDbObjectId appendLine(CFxDatabaseImpl& db)
{
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db.getModelSpaceId().openObject(OdDb::kForWrite));
  OdDbLinePtr line = OdDbLine::createObject();
  return model->appendOdDbEntity(line.get());
}

// The true passed to openObject allows an erased object to be opened, which taking an erase back
// depends on.
void erase(const OdDbObjectId& id, bool erased)
{
  id.openObject(OdDb::kForWrite, true)->erase(erased);
}
} // namespace

// The top record of "REFEDIT" follows the drawing's objects exactly while a name is set;
// "REFEDITUNDO" never does.
TEST(HistoryStacks, RefEditRecordFollowsTheDrawingWhileANameIsSet)
{
  CFxDatabaseImplPtr db = newDatabase();
  CFxRefEditHistory* edit = CFxRefEditHistory::Of(db.get());
  // Both names give the same class, so the difference checked below belongs to the stack and not
  // to its type.
  auto* aside = dynamic_cast<CFxRefEditHistory*>(db->GetHistory()->GetHistoryStack(CFxString("REFEDITUNDO")));
  ASSERT_TRUE(edit && aside);

  // The name on an empty stack is only stored.
  edit->SetName(OdString(u"DOOR"));
  EXPECT_EQ(edit->GetName(), OdString(u"DOOR"));
  EXPECT_TRUE(edit->IsEmpty());
  // The name is cleared before the push so that the first line is appended while nothing is being
  // recorded.
  edit->SetName(OdString());

  edit->Push(CFxRefEditSettings(true));
  aside->Push(CFxRefEditSettings(true));
  auto* top = static_cast<CFxRefEditSettings*>(edit->Top());
  auto* asideTop = static_cast<CFxRefEditSettings*>(aside->Top());
  const OdDbObjectId before = appendLine(*db);
  EXPECT_EQ(top->ObjectCount(), 0u);   // no name: nothing heard

  // Setting the name also locks the top record's external reference and starts the recording. It
  // does not look back: the line appended earlier stays out.
  edit->SetName(OdString(u"DOOR"));
  EXPECT_TRUE(top->IsXRefLocked());
  const OdDbObjectId made = appendLine(*db);
  EXPECT_TRUE(top->Contains(made));
  EXPECT_TRUE(top->IsMadeInEdit(made));
  EXPECT_FALSE(top->Contains(before));
  // An erased object leaves the record and returns when the erase is taken back, so the record
  // matches what the drawing currently shows.
  erase(made, true);
  EXPECT_FALSE(top->Contains(made));
  erase(made, false);
  EXPECT_TRUE(top->Contains(made));
  EXPECT_EQ(asideTop->ObjectCount(), 0u);

  edit->SetName(OdString());
  EXPECT_FALSE(top->IsXRefLocked());
  const OdDbObjectId after = appendLine(*db);
  EXPECT_FALSE(top->Contains(after));
}

// The "CCS" top whose named coordinate system was erased is validated before any answer.
TEST(HistoryStacks, CcsTopWithAnErasedNamedSystemIsValidatedFirst)
{
  CFxDatabaseImplPtr db = newDatabase();
  CFxHistoryStack* ccs = db->GetHistory()->GetHistoryStack(CFxString("CCS"));
  OdDbObjectId named;
  {
    // The table and the new record are closed at the end of this block, before the record is
    // opened again for the erase.
    OdDbUCSTablePtr table = OdDbUCSTable::cast(db->getUCSTableId().openObject(OdDb::kForWrite));
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::createObject();
    ucs->setName(OdString(u"FRONT"));
    named = table->add(ucs.get());
  }
  const CFxCCSInfo front(OdGePoint3d(1, 2, 3), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 0, 1), named);
  ccs->Push(front);
  ccs->Push(front);   // equal to the top: not pushed again
  EXPECT_EQ(ccs->GetStackDepth(), 1);
  EXPECT_EQ(static_cast<CFxCCSInfo*>(ccs->Top())->GetNamedCCS(), named);

  erase(named, true);
  auto* top = static_cast<CFxCCSInfo*>(ccs->Top());
  // The entry is repaired, not dropped: only its link to the named system is cleared, while the
  // origin and the depth stay.
  EXPECT_TRUE(top->GetNamedCCS().isNull());
  EXPECT_EQ(top->GetOrigin(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(ccs->GetStackDepth(), 1);
}

// Model mode: model space current, or a sheet's floating viewport active.
TEST(HistoryStacks, ModelModeFollowsTheLayoutAndTheActiveViewport)
{
  CFxDatabaseImplPtr db = newDatabase();
  EXPECT_TRUE(CFxUtils::IsModelModeActive(nullptr));
  EXPECT_TRUE(CFxUtils::IsModelModeActive(db.get()));
  odDbSetTILEMODE(db.get(), false);
  // On a sheet, viewport number 1 is paper space itself and higher numbers are floating viewports,
  // so 1 gives false and 2 gives true.
  db->setCVPORT(1);
  EXPECT_FALSE(CFxUtils::IsModelModeActive(db.get()));
  db->setCVPORT(2);
  EXPECT_TRUE(CFxUtils::IsModelModeActive(db.get()));
}
