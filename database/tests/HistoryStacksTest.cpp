// The named history stacks of a drawing.
#include "DatabaseTestEnvironment.h"

#include "CFxDatabaseHistory.h"
#include "CFxHistoryStack.h"

namespace {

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
  for (const char* name : {"VERTEXMARKER", "CCS", "REFEDIT", "REFEDITUNDO"}) {
    CFxHistoryStack* s = h->GetHistoryStack(CFxString(name));
    ASSERT_NE(s, nullptr) << name;
    EXPECT_TRUE(s->IsEmpty()) << name;
    EXPECT_EQ(s->Top(), nullptr) << name;
    s->Pop();   // nothing to pop: nothing happens
    s->Push(Item(1));
    s->Push(Item(1));
    const bool keepsEqualTop = QByteArray(name).startsWith("REFEDIT");
    EXPECT_EQ(s->GetStackDepth(), keepsEqualTop ? 2 : 1) << name;
  }
  CFxHistoryStack* find = h->GetHistoryStack(CFxString("FINDFILEDATA"));
  ASSERT_NE(find, nullptr);
  EXPECT_FALSE(find->IsEmpty());
  find->Pop();
  find->Push(Item(3));
  EXPECT_EQ(find->GetStackDepth(), 1);
  EXPECT_NE(find->Top(), nullptr);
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
    CFxDatabaseImplPtr db = newDatabase();
    db->GetHistory()->SetHistoryStack(CFxString("MINE"), new CountedStack(destroyed));
    db->GetHistory()->SetHistoryStack(CFxString("MINE"), new CountedStack(destroyed));
    EXPECT_EQ(destroyed, 1);
  }
  EXPECT_EQ(destroyed, 2);
}
