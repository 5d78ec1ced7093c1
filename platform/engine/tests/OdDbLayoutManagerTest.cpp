// The layout operations of the engine's layout manager: sheets made, copied with their
// entities, deleted (never the last, the current one handing over), renamed and reordered,
// with the reactors told; what they leave is written to and read back from DXF.
#include <gtest/gtest.h>

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "OdDbLayoutManager.h"
#include "OdDbLine.h"
#include "OdError.h"
#include "OdMemoryStream.h"

#include <QStringList>

namespace {

OdDbDatabasePtr newDatabase()
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize();
  return db;
}

// "name:taborder" of the sheets, in tab order.
QStringList sheets(OdDbDatabase* db)
{
  std::vector<std::pair<int, QString>> found;
  OdDbDictionaryPtr dict = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject());
  for (const OdDbDictionary::Entry& e : dict->entries()) {
    OdDbLayoutPtr l = OdDbLayout::cast(e.id.openObject());
    if (!l.isNull() && l->getBlockTableRecordId() != db->getModelSpaceId())
      found.emplace_back(l->getTabOrder(), l->getLayoutName().qstr() + QLatin1Char(':') + QString::number(l->getTabOrder()));
  }
  std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
  QStringList out;
  for (auto& f : found)
    out << f.second;
  return out;
}

int entityCount(OdDbDatabase* db, const char16_t* layout)
{
  OdDbLayoutPtr l = OdDbLayout::cast(db->findLayoutNamed(OdString(layout)).openObject());
  OdDbBlockTableRecordPtr b = OdDbBlockTableRecord::cast(l->getBlockTableRecordId().openObject());
  int n = 0;
  for (OdDbBlockTableRecordIteratorPtr it = b->newIterator(); !it->done(); it->step())
    ++n;
  return n;
}

struct Recorder : OdDbLayoutManagerReactor
{
  QStringList heard;
  void layoutCreated(const OdString& name, const OdDbObjectId&) override { heard << "created " + name.qstr(); }
  void layoutToBeRemoved(const OdString& name, const OdDbObjectId&) override { heard << "removing " + name.qstr(); }
  void layoutRemoved(const OdString& name, const OdDbObjectId&) override { heard << "removed " + name.qstr(); }
  void layoutRenamed(const OdString& o, const OdString& n, const OdDbObjectId&) override
  {
    heard << "renamed " + o.qstr() + " " + n.qstr();
  }
  void layoutsReordered() override { heard << "reordered"; }
  void layoutToBeSwitched(const OdString& name, const OdDbObjectId&) override { heard << "leaving " + name.qstr(); }
  void layoutSwitched(const OdString& name, const OdDbObjectId&) override { heard << "switched " + name.qstr(); }
};

class LayoutOperations : public ::testing::Test
{
protected:
  void SetUp() override { manager.addReactor(&recorder); }
  void TearDown() override { manager.removeReactor(&recorder); }
  OdDbLayoutManager& manager = OdDbLayoutManager::instance();
  Recorder recorder;
  OdDbDatabasePtr db = newDatabase();
};

} // namespace

TEST_F(LayoutOperations, MadeCopiedMovedAndRenamedSheetsKeepATabOrderOfTheirOwn)
{
  manager.createLayout(db, OdString(u"Sheet Two"));
  EXPECT_EQ(sheets(db), QStringList({ "Layout1:1", "Sheet Two:2" }));
  // A copy takes the sheet's entities along, at the position asked for.
  OdDbLayoutPtr first = OdDbLayout::cast(db->findLayoutNamed(OdString(u"Layout1")).openObject());
  OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(first->getBlockTableRecordId().openObject(OdDb::kForWrite));
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(10, 0, 0));
  paper->appendOdDbEntity(line);
  manager.cloneLayout(db, OdString(u"Layout1"), OdString(u"Layout1(1)"), 3);
  EXPECT_EQ(sheets(db), QStringList({ "Layout1:1", "Sheet Two:2", "Layout1(1):3" }));
  EXPECT_EQ(entityCount(db, u"Layout1(1)"), entityCount(db, u"Layout1"));
  EXPECT_GE(entityCount(db, u"Layout1(1)"), 1);
  // Moved to the front, then to the end.
  manager.setTabOrder(db, OdString(u"Layout1(1)"), 1);
  EXPECT_EQ(sheets(db), QStringList({ "Layout1(1):1", "Layout1:2", "Sheet Two:3" }));
  manager.setTabOrder(db, OdString(u"Layout1(1)"), 3);
  EXPECT_EQ(sheets(db), QStringList({ "Layout1:1", "Sheet Two:2", "Layout1(1):3" }));
  // A change of letter case alone is a rename; another sheet's name is refused.
  manager.renameLayout(db, OdString(u"Sheet Two"), OdString(u"SHEET TWO"));
  EXPECT_FALSE(db->findLayoutNamed(OdString(u"SHEET TWO")).isNull());
  EXPECT_THROW(manager.renameLayout(db, OdString(u"SHEET TWO"), OdString(u"layout1")), OdError);
  EXPECT_THROW(manager.createLayout(db, OdString(u"LAYOUT1")), OdError);
  EXPECT_THROW(manager.renameLayout(db, OdString(u"Model"), OdString(u"Other")), OdError);
  EXPECT_EQ(recorder.heard, QStringList({ "created Sheet Two", "created Layout1(1)", "reordered", "reordered",
                                          "reordered", "renamed Sheet Two SHEET TWO" }));

  // All of it survives a save and a read.
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  OdDbDatabasePtr again = OdDbDatabase::createObject();
  const QByteArray bytes = out->data();
  again->readDxf(bytes.constData(), std::size_t(bytes.size()));
  EXPECT_EQ(sheets(again), QStringList({ "Layout1:1", "SHEET TWO:2", "Layout1(1):3" }));
  EXPECT_EQ(entityCount(again, u"Layout1(1)"), entityCount(db, u"Layout1(1)"));
}

TEST_F(LayoutOperations, DeletingHandsTheCurrentSheetOverAndKeepsTheLastOne)
{
  manager.createLayout(db, OdString(u"B"));
  manager.createLayout(db, OdString(u"C"));
  db->setCurrentLayout(db->findLayoutNamed(OdString(u"B")));
  manager.deleteLayout(db, OdString(u"B"));
  EXPECT_EQ(sheets(db), QStringList({ "Layout1:1", "C:2" }));
  OdDbLayoutPtr current = OdDbLayout::cast(db->currentLayoutId().openObject());
  ASSERT_FALSE(current.isNull());
  EXPECT_EQ(current->getLayoutName().qstr(), QStringLiteral("C"));
  EXPECT_EQ(current->getBlockTableRecordId(), db->getPaperSpaceId());
  manager.deleteLayout(db, OdString(u"C"));
  EXPECT_THROW(manager.deleteLayout(db, OdString(u"Layout1")), OdError);
  EXPECT_THROW(manager.deleteLayout(db, OdString(u"Model")), OdError);
  EXPECT_THROW(manager.deleteLayout(db, OdString(u"None")), OdError);
  EXPECT_EQ(sheets(db), QStringList({ "Layout1:1" }));
  EXPECT_EQ(recorder.heard.filter("removed"), QStringList({ "removed B", "removed C" }));
}

// A switch of sheets undone and redone is told as a switch: the window shows the layout that
// is current again rather than the one the step had left.
TEST_F(LayoutOperations, UndoingAndRedoingASwitchTellsTheReactorsWhichLayoutIsCurrent)
{
  manager.createLayout(db, OdString(u"B"));
  const auto currentName = [&] {
    OdDbLayoutPtr l = OdDbLayout::cast(db->currentLayoutId().openObject());
    return l.isNull() ? QString() : l->getLayoutName().qstr();
  };
  db->startUndoRecord();
  db->setCurrentLayout(db->findLayoutNamed(OdString(u"B")));
  db->startUndoRecord();
  db->setCurrentLayout(db->findLayoutNamed(OdString(u"Model")));
  recorder.heard.clear();
  // Back to B (paper to paper is no TILEMODE change), then to the model.
  db->undo();
  EXPECT_EQ(currentName(), QStringLiteral("B"));
  EXPECT_EQ(recorder.heard, QStringList({ "leaving Model", "switched B" }));
  db->undo();
  EXPECT_EQ(currentName(), QStringLiteral("Model"));
  db->redo();
  EXPECT_EQ(currentName(), QStringLiteral("B"));
  EXPECT_EQ(recorder.heard, QStringList({ "leaving Model", "switched B", "leaving B", "switched Model",
                                          "leaving Model", "switched B" }));
  // A step that leaves the current layout alone tells nothing of layouts.
  recorder.heard.clear();
  db->startUndoRecord();
  db->setTILEMODE(db->getTILEMODE());
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(line);
  line.release();
  db->undo();
  EXPECT_TRUE(recorder.heard.filter("switched").isEmpty()) << recorder.heard.join(", ").toStdString();
}
