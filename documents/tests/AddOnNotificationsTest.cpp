// What the add-on applications and the add-on database hooks hear of documents: a new drawing
// (1), a drawing about to open (2) and opened (3), told through the add-on interface of the
// document active until then; entities appended (hook 4), modified (hook 1, notification 9)
// and erased (hook 2), with the entity the interface's iteration goes on from.
#include "CFxLISPKernel.h"
#include "CFxAPI.h"
#include "CFxDatabase.h"
#include "CFxDocumentImpl.h"
#include "CFxFileData.h"
#include "CKVTWrapper.h"
#include "DocumentsTestEnvironment.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString describe(const OdResBuf* value)
{
  if (!value)
    return QString();
  if (value->restype() == OdResBuf::kRtString)
    return QLatin1Char(' ') + value->getString().qstr();
  if (value->restype() == OdResBuf::kRtInt16)
    return QLatin1Char(' ') + QString::number(value->getInt16());
  return QStringLiteral(" ?");
}

class AddOnNotificationsTest : public DocumentsTest
{
protected:
  void SetUp() override
  {
    DocumentsTest::SetUp();
    CKVTWrapper::Install();
    m_application = CKVTWrapper::AddApplication([this](int code, const OdResBuf* value) {
      m_heard << QString::number(code) + describe(value);
    });
    m_hook = CKVTWrapper::AddDatabaseHook([this](int event, const OdDbObjectId& id) {
      m_heard << QStringLiteral("hook %1").arg(event) + (id == m_line ? QStringLiteral(" line") : QString());
    });
  }
  void TearDown() override
  {
    m_manager.CloseAllDocuments();
    CKVTWrapper::RemoveDatabaseHook(m_hook);
    CKVTWrapper::RemoveApplication(m_application);
    CKVTWrapper::Uninstall();
    DocumentsTest::TearDown();
  }

  QStringList m_heard;
  OdDbObjectId m_line;
  int m_application = 0;
  int m_hook = 0;
};

} // namespace

TEST_F(AddOnNotificationsTest, DrawingsMadeAndOpenedAreToldThroughTheActiveDocument)
{
  // The first drawing: no document was active, so no add-on interface could tell of it.
  CFxDocument* first = NewDrawing();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(m_heard.isEmpty()) << m_heard.join('|').toStdString();
  ASSERT_NE(first->GetKVTWrapper(), nullptr);
  EXPECT_EQ(first->GetKVTWrapper()->GetDocument(), first);
  EXPECT_EQ(FXAPI(), first->GetKVTWrapper());
  // The LISP kernel holds the document's add-on object for its engine.
  ASSERT_NE(first->GetLISPKernel(), nullptr);
  EXPECT_EQ(first->GetLISPKernel()->GetAddOnApi(), static_cast<void*>(first->GetKVTWrapper()));

  CFxDocument* second = NewDrawing();
  ASSERT_NE(second, nullptr);
  const QString autoName = second->GetFxDatabase()->GetFileData()->GetPath().toQString();
  EXPECT_EQ(m_heard, QStringList({ QStringLiteral("1 ") + autoName }));

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plan.dxf"));
  ASSERT_TRUE(QFile::copy(vxtest::dataPath(QStringLiteral("plan.dxf")), path));
  m_heard.clear();
  CFxDocument* opened = m_manager.OpenDocument(CFxString(path), nullptr, 0, OdString());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(m_heard, QStringList({ "2 " + path, "3 " + path }));

  // A drawing that cannot be opened is announced, and nothing more.
  m_heard.clear();
  EXPECT_EQ(m_manager.OpenDocument(CFxString(dir.filePath(QStringLiteral("none.dxf"))), nullptr, 0, OdString()), nullptr);
  EXPECT_EQ(m_heard, QStringList({ "2 " + dir.filePath(QStringLiteral("none.dxf")) }));
}

TEST_F(AddOnNotificationsTest, EntityChangesReachTheDatabaseHooks)
{
  CFxDocumentImplPtr doc(static_cast<CFxDocumentImpl*>(NewDrawing()));
  ASSERT_FALSE(doc.isNull());
  CFxAPI* api = doc->GetKVTWrapper();
  ASSERT_NE(api, nullptr);
  CFxDatabase* db = doc->GetFxDatabase();

  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite).get());
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 1, 0));
  m_line = model->appendOdDbEntity(line.get());
  line.release();
  model.release();
  // The id is known once the append returns; model space itself was changed (9).
  EXPECT_EQ(m_heard, QStringList({ "hook 4", "9" }));
  // The entity appended is the one the iteration goes on from.
  EXPECT_EQ(api->GetLastEntity(), m_line);

  m_heard.clear();
  OdDbLine::cast(m_line.safeOpenObject(OdDb::kForWrite).get())->setStartPoint(OdGePoint3d(2, 0, 0));
  EXPECT_EQ(m_heard, QStringList({ "hook 1 line", "9" }));
  EXPECT_EQ(api->GetLastEntity(), m_line);

  // A layer is no entity: the applications hear of the change, the hooks do not.
  m_heard.clear();
  OdDbLayerTableRecord::cast(db->getLayerZeroId().safeOpenObject(OdDb::kForWrite).get())->setColorIndex(3);
  EXPECT_EQ(m_heard, QStringList({ "9" }));
  EXPECT_EQ(api->GetLastEntity(), m_line);

  m_heard.clear();
  m_line.safeOpenObject(OdDb::kForWrite)->erase(true);
  EXPECT_EQ(m_heard, QStringList({ "hook 2 line" }));
  EXPECT_TRUE(api->GetLastEntity().isNull());

  // A detached document's interface is unbound.
  m_manager.CloseDocument(doc.get());
  EXPECT_EQ(api->GetDocument(), nullptr);
}
