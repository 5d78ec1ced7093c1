#pragma once
// Small stand-ins for the command-processing tests: a settings store in memory that lists
// child groups sorted by name (as Qt's settings do), a document with a drawing and a LISP
// kernel, a LISP module that makes real engine instances, and a service object that records
// the commands sent and answers the support-file search from one folder.
#include "CFxDocument.h"
#include "CFxLISPEngineImpl.h"
#include "CFxLISPKernelImpl.h"
#include "CFxLISPModule.h"
#include "MemorySettings.h"
#include "CFxSystemServicesFake.h"
#include "CommandsTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

// Makes engine instances of the interpreter linked into the tests.
class TestLISPModule : public CFxLISPModule
{
public:
  CFxLISPEngine* CreateEngine() override { return new CFxLISPEngineImpl; }
  void DeleteEngine(CFxLISPEngine* engine) override { delete engine; }
};

class TestDocument : public CFxDocument
{
public:
  explicit TestDocument(bool withDrawing = true, CFxLISPModule* module = nullptr)
    : kernel(this, module)
  {
    if (withDrawing)
      database = newCommandsDatabase();
    if (module)
      kernel.Attach(nullptr);
  }
  CFxDatabase* GetFxDatabase() override { return database.get(); }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return nullptr; }
  CFxLISPKernel* GetLISPKernel() override { return &kernel; }

  CFxDatabaseImplPtr database;
  CFxLISPKernelImpl kernel;
};

// Records command chains and answers support files from one folder.
class RecordingServices : public CFxSystemServicesFake
{
public:
  struct Sent
  {
    QStringList items;
    CFxExpressionParserData options;
  };
  QList<Sent> sent;
  QString supportDir;
  CFxUI* ui = nullptr;

  CFxString FindSupportFile(const CFxString& fileName, bool, OdRxObject*, int) override
  {
    if (supportDir.isEmpty())
      return CFxString();
    const QString path = QDir(supportDir).filePath(fileName.toQString());
    return QFile::exists(path) ? CFxString(path) : CFxString();
  }
  OdResBufPtr SendCommand(const CFxExpressionParserData* options, const OdResBufPtr& chain) override
  {
    Sent s;
    if (options)
      s.options = *options;
    for (OdResBuf* rb = chain.get(); rb; rb = rb->next())
      s.items << QString::number(rb->restype()) + ":" + rb->getString().qstr();
    sent << s;
    return OdResBuf::newRb(OdResBuf::kRtNone);
  }
  CFxUI* GetUI() override { return ui; }
};

// Registers a service object for the life of a test and puts the shared one back.
class ServicesScope
{
public:
  explicit ServicesScope(CFxSystemServices* services) { SetFxSystemServices(services); }
  ~ServicesScope() { SetFxSystemServices(&commandsServices()); }
};
