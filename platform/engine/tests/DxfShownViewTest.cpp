// A saved drawing keeps the view a window shows of its active viewport: the writer asks the
// application's hook for that view and writes it in place of the stored one, leaving the
// drawing itself as it was.
#include <gtest/gtest.h>

#include "CFxDbExtension.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbLayout.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdError.h"
#include "OdGsView.h"
#include "OdMemoryStream.h"
#include "OdStaticRxObject.h"

#include <optional>

namespace {

// A camera with fixed values, as a window's view would answer them.
class FixedView : public OdGsView
{
public:
  OdGePoint3d eye, at;
  OdGeVector3d up{0, 1, 0};
  double width = 1, height = 1;

  OdGePoint3d position() const override { return eye; }
  OdGePoint3d target() const override { return at; }
  OdGeVector3d upVector() const override { return up; }
  double fieldWidth() const override { return width; }
  double fieldHeight() const override { return height; }
  bool isPerspective() const override { return false; }
  void setView(const OdGePoint3d&, const OdGePoint3d&, const OdGeVector3d&, double, double, Projection) override {}
  OdGeMatrix3d viewingMatrix() const override { return OdGeMatrix3d(); }
  bool viewExtents(OdGeBoundBlock3d&) const override { return false; }
  void zoom(double) override {}
  void dolly(double, double, double) override {}
  void zoomExtents(const OdGePoint3d&, const OdGePoint3d&) override {}
};

// The application's hook: answers a view for model space, for the sheet, or refuses the drawing.
class ViewHook : public CFxDbExtension
{
public:
  bool saving = false;
  OdString path;
  bool& savingFlag() override { return saving; }
  OdString& savingPath() override { return path; }

  OdGsView* model = nullptr;
  OdGsView* sheet = nullptr;
  bool refuse = false;
  int asked = 0;
  OdSmartPtr<OdGsView> getActiveViewportView(OdDbDatabase*, bool modelSpace) override
  {
    ++asked;
    if (refuse)
      throw OdError(eNotThatKindOfClass);
    return OdSmartPtr<OdGsView>(modelSpace ? model : sheet);
  }
};

class Installed
{
public:
  explicit Installed(CFxDbExtension* hook) : m_previous(GetFxDbExtension()) { SetFxDbExtension(hook); }
  ~Installed() { SetFxDbExtension(m_previous); }

private:
  CFxDbExtension* m_previous;
};

// Counts the changes of the drawing's view objects (the save writes other things it keeps up).
class ModifyCounter : public OdDbDatabaseReactor
{
public:
  int count = 0;
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject* object) override { count += isView(object); }
  void objectModified(const OdDbDatabase*, const OdDbObject* object) override { count += isView(object); }
  void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override
  {
    count += name.qstr().startsWith(QStringLiteral("VIEW"));
  }

private:
  static bool isView(const OdDbObject* object)
  {
    return object->isKindOf(OdDbViewportTableRecord::desc()) || object->isKindOf(OdDbViewport::desc());
  }
};

OdDbDatabasePtr newDatabase()
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize();
  return db;
}

// Model space's active record keeps centre (5, 5), height 10, width 20, target (2, 0, 0).
void storeModelView(OdDbDatabase* db)
{
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(db->getActiveViewportId().openObject(OdDb::kForWrite));
  record->setTarget(OdGePoint3d(2, 0, 0));
  record->setCenterPoint(OdGePoint2d(5, 5));
  record->setHeight(10);
  record->setWidth(20);
}

// The sheet's own viewport, made its layout's active one: view centre (100, 80), height 200.
OdDbObjectId addSheetViewport(OdDbDatabase* db)
{
  OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite));
  OdDbViewportPtr own = OdDbViewport::createObject();
  own->setWidth(297);
  own->setHeight(210);
  own->setViewCenter(OdGePoint2d(100, 80));
  own->setViewHeight(200);
  const OdDbObjectId id = paper->appendOdDbEntity(own.get());
  OdDbLayoutPtr layout = OdDbLayout::cast(paper->getLayoutId().openObject(OdDb::kForWrite));
  layout->setActiveViewportId(id);
  return id;
}

OdDbDatabasePtr savedAndRead(OdDbDatabase* db)
{
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  OdDbDatabasePtr back = OdDbDatabase::createObject();
  back->readFile(OdMemoryStream::createNew(out->data()));
  return back;
}

OdDbViewportTableRecordPtr activeRecord(OdDbDatabase* db)
{
  return OdDbViewportTableRecord::cast(db->getActiveViewportId().openObject());
}

OdDbViewportPtr sheetViewport(OdDbDatabase* db)
{
  OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
  OdDbLayoutPtr layout = OdDbLayout::cast(paper->getLayoutId().openObject());
  return OdDbViewport::cast(layout->activeViewportId().openObject());
}

} // namespace

// The view shown of model space goes into the active record: its centre in the plane of view
// relative to the record's target, its height, width and direction. The drawing is left alone.
TEST(DxfShownView, ModelSpaceViewShownIsWrittenInPlaceOfTheStoredOne)
{
  struct Case
  {
    const char* name;
    OdGePoint3d at;
    OdGeVector3d towardsEye;
    OdGeVector3d up;
    OdGePoint2d centre;  // expected, relative to the record's target (2, 0, 0)
  };
  const Case cases[] = {
    {"plan", OdGePoint3d(40, 30, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(0, 1, 0), OdGePoint2d(38, 30)},
    // From the front: x stays right, z is up on the screen.
    {"front", OdGePoint3d(12, 0, 7), OdGeVector3d(0, -1, 0), OdGeVector3d(0, 0, 1), OdGePoint2d(10, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbDatabasePtr db = newDatabase();
    storeModelView(db.get());
    OdStaticRxObject<FixedView> view;
    view.at = c.at;
    view.eye = c.at + c.towardsEye * 5;
    view.up = c.up;
    view.width = 90;
    view.height = 45;
    ViewHook hook;
    hook.model = &view;
    Installed installed(&hook);
    OdStaticRxObject<ModifyCounter> modifies;
    db->addReactor(&modifies);

    OdDbDatabasePtr back = savedAndRead(db.get());
    db->removeReactor(&modifies);

    OdDbViewportTableRecordPtr written = activeRecord(back.get());
    EXPECT_NEAR(written->centerPoint().x, c.centre.x, 1e-9);
    EXPECT_NEAR(written->centerPoint().y, c.centre.y, 1e-9);
    EXPECT_DOUBLE_EQ(written->height(), 45);
    EXPECT_DOUBLE_EQ(written->width(), 90);
    EXPECT_TRUE(written->viewDirection().isEqualTo(c.towardsEye));
    EXPECT_EQ(written->target(), OdGePoint3d(2, 0, 0));

    OdDbViewportTableRecordPtr stored = activeRecord(db.get());
    EXPECT_EQ(stored->centerPoint(), OdGePoint2d(5, 5));
    EXPECT_EQ(stored->height(), 10);
    EXPECT_EQ(stored->width(), 20);
    EXPECT_EQ(modifies.count, 0);
    EXPECT_GT(hook.asked, 0);
  }
}

// The view shown of the sheet goes into the layout's active viewport: view centre and height.
TEST(DxfShownView, SheetViewShownIsWrittenIntoTheActiveViewport)
{
  OdDbDatabasePtr db = newDatabase();
  addSheetViewport(db.get());
  OdStaticRxObject<FixedView> view;
  view.at = OdGePoint3d(150, 120, 0);
  view.eye = OdGePoint3d(150, 120, 1);
  view.width = 60;
  view.height = 30;
  ViewHook hook;
  hook.sheet = &view;
  Installed installed(&hook);

  OdDbDatabasePtr back = savedAndRead(db.get());
  OdDbViewportPtr written = sheetViewport(back.get());
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written->viewCenter(), OdGePoint2d(150, 120));
  EXPECT_DOUBLE_EQ(written->viewHeight(), 30);
  EXPECT_DOUBLE_EQ(written->width(), 297);  // its size on the sheet stays
  EXPECT_EQ(sheetViewport(db.get())->viewCenter(), OdGePoint2d(100, 80));
  EXPECT_EQ(activeRecord(back.get())->centerPoint(), activeRecord(db.get())->centerPoint());
}

// No hook, no view, a hook that refuses the drawing, or a view without a usable camera: the
// stored views are written and the save goes through.
TEST(DxfShownView, StoredViewsAreWrittenWithoutAUsableShownView)
{
  OdStaticRxObject<FixedView> flat;  // no field to show
  flat.eye = OdGePoint3d(0, 0, 1);
  flat.width = 0;
  flat.height = 0;
  OdStaticRxObject<FixedView> sideways;  // up along the direction of view
  sideways.eye = OdGePoint3d(0, 0, 1);
  sideways.up = OdGeVector3d(0, 0, 1);
  sideways.width = 4;
  sideways.height = 2;

  enum Kind { kNoHook, kNoView, kRefused, kFlat, kSideways };
  for (Kind kind : {kNoHook, kNoView, kRefused, kFlat, kSideways}) {
    SCOPED_TRACE(int(kind));
    OdDbDatabasePtr db = newDatabase();
    storeModelView(db.get());
    addSheetViewport(db.get());
    ViewHook hook;
    hook.refuse = kind == kRefused;
    hook.model = hook.sheet = kind == kFlat ? &flat : kind == kSideways ? &sideways : nullptr;
    std::optional<Installed> installed;
    installed.emplace(kind == kNoHook ? nullptr : &hook);

    OdDbDatabasePtr back;
    ASSERT_NO_THROW(back = savedAndRead(db.get()));
    OdDbViewportTableRecordPtr written = activeRecord(back.get());
    EXPECT_EQ(written->centerPoint(), OdGePoint2d(5, 5));
    EXPECT_EQ(written->height(), 10);
    EXPECT_EQ(written->width(), 20);
    EXPECT_EQ(sheetViewport(back.get())->viewCenter(), OdGePoint2d(100, 80));
    EXPECT_EQ(sheetViewport(back.get())->viewHeight(), 200);
  }
}
