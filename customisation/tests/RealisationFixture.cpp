/*
 * Starts the engine once for the whole test program with a handful of do-nothing commands, then
 * gives each test its own customisation manager, window and documents, joined through one service
 * object. A triggered entry's macro ends in RecordingServices, which logs it and, for a new
 * drawing, calls TestDocuments::Open; that in turn notifies the manager, which switches its state.
 * The service object must hold its pointers before it is installed, and stays installed until the
 * manager and frame are gone.
 */
#include "RealisationFixture.h"

#include "EngineTestServices.h"
#include "OdEdCommand.h"
#include "OdEdCommandStack.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"

#include "realisation/CFxMenuImpl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>

namespace {

class TestCommand : public OdEdCommand
{
public:
  // Separate from construction because createObject passes no arguments; call it before
  // addCommand, or the command registers under an empty name.
  void Set(const char* name) { m_name = QString::fromLatin1(name); }
  const OdString groupName() const override { return OdString(QStringLiteral("CUSTOMISATION_TESTS")); }
  const OdString globalName() const override { return OdString(m_name); }
  void execute(OdEdCommandContext*) override {}

private:
  QString m_name;
};

// The engine with the commands the realisation tests offer: not ERASE, U, REDO or CIRCLE.
class RealisationEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    // Static because the engine uses it beyond SetUp, until odUninitialize in TearDown.
    static OdStaticRxObject<EngineTestServices> services;
    odInitialize(&services);
    for (const char* name : { "NEW", "OPEN", "QUIT", "CLOSE", "QSAVE", "LINE", "ZOOM", "SETACTIVEDOCUMENT" }) {
      OdSmartPtr<TestCommand> command = OdRxObjectImpl<TestCommand>::createObject();
      command->Set(name);
      odedRegCmds()->addCommand(command.get());
    }
  }
  void TearDown() override
  {
    odedRegCmds()->removeGroup(OdString(QStringLiteral("CUSTOMISATION_TESTS")));
    odUninitialize();
  }
};

// Runs during static initialisation, so the environment is known before the tests start;
// GoogleTest owns and deletes it.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new RealisationEnvironment);

} // namespace

TestFrame::TestFrame()
{
  setCentralWidget(new QWidget(this));
  properties = new QDockWidget(QStringLiteral("Properties"), this);
  // Workspace files refer to a dock by this object name, so changing it detaches the dock from
  // them.
  properties->setObjectName(QStringLiteral("PropertyWindow"));
  addDockWidget(Qt::RightDockWidgetArea, properties);
  setStatusBar(new QStatusBar(this));
}

bool TestFrame::SetDockLimits(QWidget* dock, int minWidth, int minHeight, int maxWidth, int maxHeight)
{
  auto* own = qobject_cast<QDockWidget*>(dock);
  if (!own || own->parentWidget() != this)
    return false;
  // A pair counts only when both numbers are non-negative: 200 with -1 leaves the minimum size as
  // it was.
  if (minWidth >= 0 && minHeight >= 0)
    own->setMinimumSize(minWidth, minHeight);
  if (maxWidth >= 0 && maxHeight >= 0)
    own->setMaximumSize(maxWidth, maxHeight);
  return true;
}

QStringList TestFrame::MenuTitles()
{
  QStringList out;
  for (QAction* action : menuBar()->actions())
    out << action->text();
  return out;
}

QStringList TestFrame::Entries(const QString& title)
{
  QStringList out;
  for (QAction* action : menuBar()->actions())
    if (action->text() == title)
      if (auto* menu = qobject_cast<CFxMenuImpl*>(action->menu())) {
        menu->Fill();
        for (QAction* entry : menu->actions())
          out << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
      }
  return out;
}

// Compares only the text before the tab, so "&New" finds "&New\tCtrl+N". Null when no menu or
// entry matches.
QAction* TestFrame::Entry(const QString& title, const QString& text)
{
  for (QAction* action : menuBar()->actions())
    if (action->text() == title)
      if (auto* menu = qobject_cast<CFxMenuImpl*>(action->menu())) {
        menu->Fill();
        for (QAction* entry : menu->actions())
          if (entry->text().section(QLatin1Char('\t'), 0, 0) == text)
            return entry;
      }
  return nullptr;
}

void TestFrame::PlaceToolBar(const ToolBarPlace& place, QToolBar* bar)
{
  // Any other value, such as 0, falls to the top.
  const Qt::ToolBarArea area = place.orientation == 1   ? Qt::LeftToolBarArea
                               : place.orientation == 2 ? Qt::RightToolBarArea
                               : place.orientation == 8 ? Qt::BottomToolBarArea
                                                        : Qt::TopToolBarArea;
  addToolBar(area, bar);
}

void TestDocuments::Open()
{
  // Listed before the notices go out, so the manager already finds it as the active document.
  m_documents.push_back(std::make_unique<TestDocument>());
  m_ui.DocumentCreateStarted(m_documents.back().get());
  m_ui.DocumentCreated(m_documents.back().get());
}

void TestDocuments::CloseActive()
{
  // Needs an open document. Taken off the list first, so the count is already lower during the
  // notice, while the object itself lives until the function returns.
  std::unique_ptr<TestDocument> closing = std::move(m_documents.back());
  m_documents.pop_back();
  m_ui.DocumentDestroyed(closing.get(), CFxString());
}

OdResBufPtr RecordingServices::SendCommandString(const CFxString& text, const CFxExpressionParserData* options)
{
  return SendCommandString(options != nullptr, text, options);
}

OdResBufPtr RecordingServices::SendCommandString(bool typedInput, const CFxString& text,
                                                 const CFxExpressionParserData* options)
{
  sentTyped.push_back(typedInput);
  // A default entry stands in for null options, keeping the three lists the same length and index.
  sentOptions.push_back(options ? *options : CFxExpressionParserData());
  sent << text.toQString();
  if (text.toQString().contains(QLatin1String("_NEW")))
    static_cast<TestDocuments*>(documents)->Open();
  return OdResBufPtr();
}

CFxString RecordingServices::FindSupportFile(const CFxString& name, bool, OdRxObject*, int)
{
  // The empty check matters: QDir of an empty string means the working folder, where a file could
  // be found by accident.
  const QString path = supportFolder.isEmpty() ? QString() : QDir(supportFolder).filePath(name.toQString());
  return CFxString(QFileInfo::exists(path) ? path : QString());
}

void RealisationTest::SetUp()
{
  m_ui = std::make_unique<CFxUIImpl>();
  m_frame = std::make_unique<TestFrame>();
  m_documents = std::make_unique<TestDocuments>(*m_ui);
  m_profiles.current = &m_profile;
  m_services.documents = m_documents.get();
  m_services.frame = m_frame.get();
  m_services.profiles = &m_profiles;
  m_services.ui = m_ui.get();
  SetFxSystemServices(&m_services);
}

void RealisationTest::TearDown()
{
  // Cleared while the frame and services still exist, since the shortcuts being freed sit on the
  // frame.
  m_ui->ClearCustomization();
  m_services.ui = nullptr;
  m_ui.reset();
  m_frame.reset();
  SetFxSystemServices(nullptr);
}

QString RealisationTest::Defaults(const QString& relative) const
{
  return QStringLiteral(VX_TEST_DATA_DIR "/../../../resources/defaultfiles/") + relative;
}

void RealisationTest::LoadShipped(const QString& workspaceFolder)
{
  const QString main = m_dir.filePath(QStringLiteral("main.xml"));
  // Copied because saving writes back to the loaded file. QFile::copy never overwrites, so a
  // main.xml already there is kept.
  QFile::copy(Defaults(QStringLiteral("UI/english/main.xml")), main);
  QString folder = workspaceFolder;
  if (folder.isEmpty()) {
    folder = m_dir.filePath(QStringLiteral("Workspace"));
    QDir().mkpath(folder);
    QFile::copy(Defaults(QStringLiteral("Workspace/default.xml")), folder + QStringLiteral("/default.xml"));
  }
  m_ui->LoadCustomization(Defaults(QStringLiteral("StartupMenu/english/menu.xml")), main, { folder }, m_profile.workspace);
  m_ui->FillMenuBar(m_frame->menuBar());
  m_ui->SwitchStartupMode(true);
}
