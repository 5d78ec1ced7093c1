// The drawing-file and document operations of the add-on interface: new and open through the
// document manager (with the support-file search before them), the list of documents and the
// active one, saving by type into a folder and reading the file back, the close posted to the
// main window, and the operations of the family that do nothing.
#include "AddOnInterfaceFixture.h"
#include "AddOnViewDocument.h"

#include "CFxCustomEvent.h"
#include "CFxCustomEventType.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentRequest.h"
#include "CFxFileData.h"
#include "HostAppServicesStub.h"
#include "OdStaticRxObject.h"
#include "CFxMainFrame.h"
#include "Ezdxf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <list>
#include <vector>

namespace {

// A manager that lists the documents it is given and records what it is asked to make.
class RecordingDocuments : public CFxDocumentManager
{
public:
  struct Request
  {
    QString file;
    int kind = -1;               // a plain kind; -1 for a request record
    CFxDocumentRequest request;  // the record, when one was given
    QString name;
  };
  std::vector<CFxDocument*> documents;
  CFxDocument* active = nullptr;
  CFxDocument* answer = nullptr; // what new and open give back
  std::vector<Request> made;
  std::vector<Request> opened;

  CFxDocument* GetActiveDocument() override { return active; }
  unsigned short GetDocumentCount() const override { return static_cast<unsigned short>(documents.size()); }
  CFxDocument* GetDocument(unsigned short index) override { return index < documents.size() ? documents[index] : nullptr; }
  CFxDocument* NewDocument(const CFxString& templateFile, int kind, const OdString&, const CFxString& name) override
  {
    made.push_back(Request{templateFile.toQString(), kind, {}, name.toQString()});
    return answer;
  }
  CFxDocument* NewDocument(const CFxString& templateFile, const CFxDocumentRequest& request, const OdString&,
                           const CFxString& name) override
  {
    made.push_back(Request{templateFile.toQString(), -1, request, name.toQString()});
    return answer;
  }
  CFxDocument* OpenDocument(const CFxString& file, const OdCodePageId*, int kind, const OdString&) override
  {
    opened.push_back(Request{file.toQString(), kind, {}, {}});
    return answer;
  }
  CFxDocument* OpenDocument(const CFxString& file, const OdCodePageId*, const CFxDocumentRequest& request,
                            const OdString&) override
  {
    opened.push_back(Request{file.toQString(), -1, request, {}});
    return answer;
  }
};

// Support files are the files that exist, by their whole path.
class FindingServices : public RecordingServices
{
public:
  CFxString FindSupportFile(const CFxString& name, bool, OdRxObject*, int) override
  {
    return QFileInfo(name.toQString()).isFile() ? name : CFxString();
  }
  // The save dialog's folder (kind 6): the drawings folder a test gives.
  void GetDialogFolder(int kind, CFxString& folder, const CFxFileData*) override
  {
    if (kind == 6)
      folder = CFxString(drawings);
  }
  QString drawings;
};

// A main window that keeps the program's events posted to it.
class EventWindow : public QWidget
{
public:
  std::vector<std::pair<int, CFxDocument*>> events;
  bool event(QEvent* e) override
  {
    if (e->type() == QEvent::Type(EVENT_CLOSE_DOCUMENT)) {
      events.emplace_back(int(e->type()), static_cast<CFxCustomEvent*>(e)->GetDocument());
      return true;
    }
    return QWidget::event(e);
  }
};

class WindowFrame : public CFxMainFrame
{
public:
  EventWindow window;
  QWidget* GetMainWindow() override { return &window; }
  QMenuBar* GetMenuBar() override { return nullptr; }
};

class KVTDocumentsTest : public AddOnInterfaceTest
{
protected:
  KVTDocumentsTest()
  {
    finding.documents = &manager;
    finding.frame = &frame;
    manager.documents = {&document};
    manager.active = &document;
    file = dir.filePath(QStringLiteral("plan.dxf"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("0\nEOF\n");
  }

  void AddLine() { AppendLine(document.database.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(10, 5, 0)); }

  static int Lines(OdDbDatabase* database)
  {
    int n = 0;
    OdDbBlockTableRecordPtr space = database->getModelSpaceId().openObject();
    for (OdDbBlockTableRecordIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (OdDbLine::cast(it->entity().get()))
        ++n;
    return n;
  }

  // The lines of the drawing a file holds, read back by the engine.
  static int LinesInFile(const QString& path)
  {
    CFxDatabaseImplPtr read = CFxDatabaseImpl::createObject();
    static_cast<OdDbDatabase*>(read.get())->readFile(OdString(path));
    return Lines(read.get());
  }

  // A wide text that lives as long as the test.
  const char16_t* W(const QString& text)
  {
    keep.push_back(text);
    return reinterpret_cast<const char16_t*>(keep.back().utf16());
  }

  FindingServices finding;
  RecordingDocuments manager;
  WindowFrame frame;
  QTemporaryDir dir;
  QString file;
  std::list<QString> keep;
};

TEST_F(KVTDocumentsTest, NewDocumentsTakeTheFoundTemplateOrNoneAndAMissingTemplateIsSaid)
{
  manager.answer = &document;
  EXPECT_EQ(kvt_NewDocumentW(u"Site", u""), KVT_RESULT_OK);
  ASSERT_EQ(manager.made.size(), 1u);
  EXPECT_EQ(manager.made[0].kind, 1);
  EXPECT_TRUE(manager.made[0].file.isEmpty());
  EXPECT_EQ(manager.made[0].name, QStringLiteral("Site"));

  OdStaticRxObject<HostAppServicesStub> host;
  finding.hostServices = &host;
  EXPECT_EQ(kvt_NewDocumentA("Other", file.toLocal8Bit().constData()), KVT_RESULT_OK);
  ASSERT_EQ(manager.made.size(), 2u);
  EXPECT_EQ(manager.made[1].kind, 0);
  EXPECT_EQ(manager.made[1].file, file);
  EXPECT_EQ(host.getKDTEMPLATE().qstr(), file) << "KDTEMPLATE names the template used";

  // A template that is not found makes nothing, and the user reads why on a line of its own.
  EXPECT_EQ(kvt_NewDocumentW(u"", u"nowhere.dwt"), KVT_RESULT_ERROR);
  EXPECT_EQ(manager.made.size(), 2u);
  ASSERT_FALSE(finding.printed.isEmpty());
  EXPECT_EQ(finding.printed.last(), QStringLiteral("\nTemplate \"nowhere.dwt\" cannot be loaded."));
  EXPECT_EQ(host.getKDTEMPLATE().qstr(), file) << "a template not found is not recorded";
  finding.hostServices = nullptr;

  // The manager made nothing: no success is reported.
  manager.answer = nullptr;
  EXPECT_EQ(kvt_NewDocumentW(u"", u""), KVT_RESULT_ERROR);
}

TEST_F(KVTDocumentsTest, OpenAsksForReadOnlyWithModeOneAndNeedsAFileThatIsThere)
{
  manager.answer = &document;
  struct Case
  {
    int mode;
    int kind;
  } cases[] = {{0, 0}, {1, CFxDocumentRequest::kReadOnly}, {7, 0}};
  for (const Case& c : cases) {
    manager.opened.clear();
    EXPECT_EQ(kvt_OpenDocumentW(W(file), c.mode), KVT_RESULT_OK) << c.mode;
    ASSERT_EQ(manager.opened.size(), 1u) << c.mode;
    EXPECT_EQ(manager.opened[0].kind, c.kind) << c.mode;
    EXPECT_EQ(manager.opened[0].file, file) << c.mode;
  }
  manager.opened.clear();
  EXPECT_EQ(kvt_OpenDocumentW(u"/no/such/drawing.dwg", 0), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_OpenDocumentA(nullptr, 0), KVT_RESULT_ERROR);
  EXPECT_TRUE(manager.opened.empty());
}

TEST_F(KVTDocumentsTest, InPlaceLoadsIntoTheActiveDocumentButNeverOverUnsavedChanges)
{
  manager.answer = &document;
  document.database->setDBMOD(0);
  EXPECT_EQ(kvt_OpenDrawingInPlaceW(W(file), 1), KVT_RESULT_OK);
  ASSERT_EQ(manager.opened.size(), 1u);
  EXPECT_EQ(manager.opened[0].request.kind, CFxDocumentRequest::kLoadDrawing);
  EXPECT_EQ(manager.opened[0].request.document, &document);
  EXPECT_EQ(manager.opened[0].request.flags, CFxDocumentRequest::kReadOnly);

  EXPECT_EQ(kvt_NewDrawingInPlaceW(u"Fresh", u""), KVT_RESULT_OK);
  ASSERT_EQ(manager.made.size(), 1u);
  EXPECT_EQ(manager.made[0].request.kind, CFxDocumentRequest::kCreateDrawing);
  EXPECT_EQ(manager.made[0].request.document, &document);
  EXPECT_EQ(manager.made[0].name, QStringLiteral("Fresh"));

  // A drawing with changes is not thrown away.
  AddLine();
  document.database->setDBMOD(1);
  finding.printed.clear();
  EXPECT_EQ(kvt_OpenDrawingInPlaceW(W(file), 0), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_NewDrawingInPlaceW(u"", u""), KVT_RESULT_ERROR);
  EXPECT_EQ(manager.opened.size(), 1u);
  EXPECT_EQ(manager.made.size(), 1u);
  EXPECT_EQ(finding.printed.size(), 2);
  EXPECT_EQ(Lines(document.database.get()), 1);
}

TEST_F(KVTDocumentsTest, TheListHoldsEachNamedDocumentByNumberAndPath)
{
  DrawingOnlyDocument second;
  second.database = EngineDatabaseScope::newDatabase();
  DrawingOnlyDocument unnamed;
  unnamed.database = EngineDatabaseScope::newDatabase();
  document.database->GetFileData()->SetPath(CFxString(QStringLiteral("/plans/a.dwg")));
  second.database->GetFileData()->SetPath(CFxString(QStringLiteral("/plans/b.dxf")));
  unnamed.database->GetFileData()->SetPath(CFxString());
  manager.documents = {&document, &unnamed, &second};

  kvt_resbufW* list = nullptr;
  ASSERT_EQ(kvt_ListDocumentsW(&list), KVT_RESULT_OK);
  Chain owned(list);
  std::vector<std::pair<int, QString>> entries;
  for (const kvt_resbufW* n = list; n && n->next; n = n->next->next) {
    ASSERT_EQ(n->restype, KVT_RT_SHORT);
    ASSERT_EQ(n->next->restype, KVT_RT_STRING);
    entries.emplace_back(n->value.int16, KVTChain::Text(n->next));
  }
  const std::vector<std::pair<int, QString>> expected = {{document.GetFxNumber(), QStringLiteral("/plans/a.dwg")},
                                                         {second.GetFxNumber(), QStringLiteral("/plans/b.dxf")}};
  EXPECT_EQ(entries, expected);

  kvt_resbufA* narrow = nullptr;
  ASSERT_EQ(kvt_ListDocumentsA(&narrow), KVT_RESULT_OK);
  ChainA ownedA(narrow);
  ASSERT_TRUE(narrow && narrow->next);
  EXPECT_STREQ(narrow->next->value.string, "/plans/a.dwg");

  // The active document's entry alone.
  kvt_resbufW* active = nullptr;
  ASSERT_EQ(kvt_GetActiveDocumentW(&active), KVT_RESULT_OK);
  Chain ownedActive(active);
  ASSERT_TRUE(active && active->next && !active->next->next);
  EXPECT_EQ(KVTChain::Text(active->next), QStringLiteral("/plans/a.dwg"));
  EXPECT_EQ(kvt_GetActiveDocumentW(nullptr), KVT_RESULT_ERROR);

  // A document without a drawing ends the list with a failure; no documents give no list.
  DrawingOnlyDocument empty;
  manager.documents = {&document, &empty};
  list = reinterpret_cast<kvt_resbufW*>(1);
  EXPECT_EQ(kvt_ListDocumentsW(&list), KVT_RESULT_ERROR);
  manager.documents.clear();
  ASSERT_EQ(kvt_ListDocumentsW(&list), KVT_RESULT_OK);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(kvt_ListDocumentsW(nullptr), KVT_RESULT_ERROR);
}

TEST_F(KVTDocumentsTest, SavedByTypeIntoAFolderTheDrawingReadsBackWhole)
{
  AddLine();
  AddLine();
  document.database->setDBMOD(1);
  const QString target = dir.filePath(QStringLiteral("copy.DXF"));
  ASSERT_EQ(kvt_SaveActiveDocumentByTypeW(W(target)), KVT_RESULT_OK) << finding.printed.join('|').toStdString();
  EXPECT_EQ(document.database->GetDBMOD(), 0);
  ASSERT_TRUE(QFileInfo(target).isFile());
  EXPECT_EQ(LinesInFile(target), 2);

  // Nowhere to put it: no file is written into the program's folder or over a folder.
  EXPECT_EQ(kvt_SaveActiveDocumentByTypeW(u"relative.dxf"), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_SaveActiveDocumentByTypeW(W(dir.path())), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_SaveActiveDocumentByTypeW(W(dir.filePath(QStringLiteral("no/such/folder/x.dxf")))), KVT_RESULT_ERROR);
  // A read-only drawing is not saved.
  document.database->GetFileData()->SetReadOnly(true);
  EXPECT_EQ(kvt_SaveActiveDocumentByTypeW(W(dir.filePath(QStringLiteral("again.dxf")))), KVT_RESULT_ERROR);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("again.dxf"))));
}

// A drawing never saved is saved as the user's save would save it: its automatic name in the
// drawings folder (made when missing), as a DXF file; from then on it is that file's. A file of
// that name already there is the user's and is not written over.
TEST_F(KVTDocumentsTest, AnUntitledDrawingIsSavedUnderItsAutomaticNameInTheDrawingsFolder)
{
  CFxFileData* data = document.database->GetFileData();
  data->SetPath(CFxString(QStringLiteral("Drawing1.dwg")));
  data->SetFileType(CFxFileData::kUnknown);
  data->SetNewDrawing(true);
  // No drawings folder to be had: nothing is saved.
  EXPECT_EQ(kvt_SaveActiveDocument(), KVT_RESULT_ERROR);

  finding.drawings = dir.filePath(QStringLiteral("Drawings"));
  AddLine();
  document.database->setDBMOD(1);
  ASSERT_EQ(kvt_SaveActiveDocument(), KVT_RESULT_OK) << finding.printed.join('|').toStdString();
  const QString saved = QDir(finding.drawings).filePath(QStringLiteral("Drawing1.dxf"));
  EXPECT_EQ(LinesInFile(saved), 1);
  EXPECT_EQ(document.database->GetDBMOD(), 0);
  EXPECT_FALSE(data->IsNewDrawing());
  EXPECT_EQ(QFileInfo(data->GetPath().toQString()).canonicalFilePath(), QFileInfo(saved).canonicalFilePath());
  if (vxtest::HaveEzdxf())
    EXPECT_EQ(vxtest::RunPython(QStringLiteral("-c"),
                                {QStringLiteral("import ezdxf,sys\nd=ezdxf.readfile(sys.argv[1])\n"
                                                "print(len(d.audit().errors), [e.dxftype() for e in d.modelspace()])"),
                                 saved}),
              QStringLiteral("0 ['LINE']"));

  // Saved again, it goes to its file.
  AddLine();
  ASSERT_EQ(kvt_SaveActiveDocument(), KVT_RESULT_OK);
  EXPECT_EQ(LinesInFile(saved), 2);

  // Another new drawing of the same automatic name finds the file there and leaves it alone.
  data->SetPath(CFxString(QStringLiteral("Drawing1.dwg")));
  data->SetFileType(CFxFileData::kUnknown);
  data->SetNewDrawing(true);
  AddLine();
  EXPECT_EQ(kvt_SaveActiveDocument(), KVT_RESULT_ERROR);
  EXPECT_EQ(LinesInFile(saved), 2);
}

TEST_F(KVTDocumentsTest, SaveKeepsTheFormerFileAsBackup)
{
  CFxFileData* data = document.database->GetFileData();
  const QString own = dir.filePath(QStringLiteral("own.dxf"));
  data->SetPath(CFxString(own));
  data->SetFileType(CFxFileData::kDxf);
  data->SetNewDrawing(false);
  AddLine();
  ASSERT_EQ(kvt_SaveActiveDocument(), KVT_RESULT_OK);
  AddLine();
  document.database->setDBMOD(1);
  ASSERT_EQ(kvt_SaveActiveDocument(), KVT_RESULT_OK);
  EXPECT_EQ(document.database->GetDBMOD(), 0);
  EXPECT_EQ(LinesInFile(own), 2);
  EXPECT_EQ(LinesInFile(dir.filePath(QStringLiteral("own.bak"))), 1);
}

TEST_F(KVTDocumentsTest, CloseIsPostedAfterASaveThatMustSucceedFirst)
{
  // Flag 0: posted without saving; the close comes after the call has returned.
  ASSERT_EQ(kvt_CloseActiveDocument(0), KVT_RESULT_OK);
  EXPECT_TRUE(frame.window.events.empty());
  QCoreApplication::sendPostedEvents(&frame.window);
  ASSERT_EQ(frame.window.events.size(), 1u);
  EXPECT_EQ(frame.window.events[0].second, &document);

  // Flag 1 with a save that fails: the save's answer, and the document stays.
  CFxFileData* data = document.database->GetFileData();
  data->SetNewDrawing(true);
  data->SetPath(CFxString(QStringLiteral("Drawing2.dwg")));
  EXPECT_EQ(kvt_CloseActiveDocument(1), KVT_RESULT_ERROR);
  QCoreApplication::sendPostedEvents(&frame.window);
  EXPECT_EQ(frame.window.events.size(), 1u);

  // No active document: nothing to close.
  manager.active = nullptr;
  EXPECT_EQ(kvt_CloseActiveDocument(0), KVT_RESULT_ERROR);
}

TEST_F(KVTDocumentsTest, TheFamilysEmptyOperationsAnswerFailureWhateverTheyAreGiven)
{
  int value = 7;
  EXPECT_EQ(kvt_DocumentCall317(), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_DocumentCall320(&value, nullptr, &value, nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_DocumentCall321(nullptr, nullptr, nullptr, nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_DocumentCall322(&value, &value), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_DocumentCall323(nullptr, nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_DocumentCall324A("text", nullptr, nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_DocumentCall325W(u"text", &value, nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_DocumentCall329(nullptr, &value, nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_InputCall353(nullptr, nullptr, nullptr, nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_FindDocumentCallW(u"x", document.GetFxNumber(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_FindDocumentCallA(nullptr, -3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), KVT_RESULT_ERROR);
  EXPECT_EQ(value, 7);
}

} // namespace
