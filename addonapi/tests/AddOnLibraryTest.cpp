// Add-on libraries built with gcc against kvt.h, loaded into a document's LISP engine: the
// example's functions and commands come and go with it, it hears notifications while loaded
// and nothing after, and the library is unmapped when it is unloaded. Broken libraries are
// refused with their reason and leave nothing loaded. An add-on's evaluation passes the
// parser's status on and is refused while another runs, even after one that threw.
#include "AddOnInterfaceFixture.h"
#include "CFxAppInfoImpl.h"
#include "CFxApplicationsImpl.h"
#include "CFxLISPEngineImpl.h"
#include "CFxMouseHookCommand.h"
#include "RecordingLispKernel.h"
#include "KVTChains.h"
#include "OdDb2dPolyline.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "CFxCommand.h"
#include "OdEdCommand.h"
#include "OdEdCommandStack.h"
#include "OdStaticRxObject.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <dlfcn.h>

namespace {

const QString kAddOns = QStringLiteral(VX_ADDON_DIR);

class AddOnLibraryTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(logDir.isValid());
    log = logDir.filePath(QStringLiteral("heard.log"));
    qputenv("KVT_EXAMPLE_LOG", QFile::encodeName(log));
    document.database = EngineDatabaseScope::newDatabase();
    kernel.document = &document;
    kernel.engine = &lisp;
    document.kernel = &kernel;
    lisp.SetKernel(&kernel);
    api.SetDocument(&document);
    CFxAPI::SetActive(&api);
  }
  void TearDown() override
  {
    CFxAPI::SetActive(nullptr);
    api.SetDocument(nullptr);
    qunsetenv("KVT_EXAMPLE_LOG");
  }

  QString Evaluate(const QString& expression)
  {
    OdResBufPtr result;
    lisp.Evaluate(CFxString(expression), result, true);
    if (result.isNull())
      return QStringLiteral("none");
    if (result->restype() == OdResBuf::kRtDouble)
      return QString::number(result->getDouble());
    // Integers by their value; anything else (an error, say) by its type.
    if (result->restype() == OdResBuf::kRtInt16)
      return QString::number(result->getInt16());
    if (result->restype() == OdResBuf::kRtInt32)
      return QString::number(result->getInt32());
    return QString::number(result->restype());
  }
  QStringList Heard() const
  {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
      return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  static bool Mapped(const QString& path)
  {
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
      dlclose(handle);
    return handle != nullptr;
  }

  AddOnEngineScope engineScope;
  RecordingServices services;
  QTemporaryDir logDir;
  QString log;
  LispDocument document;
  RecordingKernel kernel;
  CFxLISPEngineImpl lisp;
  CKVTWrapper api;
};

} // namespace

TEST_F(AddOnLibraryTest, TheExampleDefinesItsFunctionsHearsWhileLoadedAndGoesWhenUnloaded)
{
  const QString example = kAddOns + QStringLiteral("/kvt_example.so");
  CFxString error;
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(example), error)) << error.toQString().toStdString();
  EXPECT_TRUE(Mapped(example));
  // The document's kernel opened it.
  EXPECT_EQ(kernel.libraries, QStringList{example});
  EXPECT_EQ(kernel.commands, (QStringList{QStringLiteral("HELLO"), QStringLiteral("STEPLINE")}));
  EXPECT_EQ(Evaluate(QStringLiteral("(example-twice 21)")), QStringLiteral("42"));
  EXPECT_EQ(Evaluate(QStringLiteral("(example-twice 1.25)")), QStringLiteral("2.5"));

  // The engine lists the file; notifications reach the library's 8-bit entry.
  kvt_resbufW* files = nullptr;
  ASSERT_EQ(lisp.ListAddOnFiles(&files), KVT_RESULT_OK);
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(KVTChain::Text(files), QFileInfo(example).canonicalFilePath());
  KVTChain::Free(files);
  api.NotifyApplications(KVT_MSG_COMMAND_START, u"HELLO");
  api.NotifyApplicationsCode(KVT_MSG_COMMAND_END, 5000);
  api.NotifyApplications(KVT_MSG_ENTITY_MODIFIED, nullptr);
  api.NotifyApplications(KVT_MSG_END_ATTACH, u"");
  EXPECT_EQ(Heard(), (QStringList{"10 HELLO", "11 5000", "9", "16 "}));

  ASSERT_TRUE(lisp.UnloadAddOn(CFxString(example)));
  EXPECT_FALSE(Mapped(example));
  EXPECT_TRUE(kernel.commands.isEmpty());
  EXPECT_EQ(Evaluate(QStringLiteral("(example-twice 21)")), QStringLiteral("-5001"));
  api.NotifyApplications(KVT_MSG_COMMAND_START, u"LINE");
  EXPECT_EQ(Heard().size(), 4);
  EXPECT_FALSE(lisp.UnloadAddOn(CFxString(example)));
}

TEST_F(AddOnLibraryTest, BrokenLibrariesAreRefusedWithTheirReason)
{
  QTemporaryDir dir;
  const QString text = dir.filePath(QStringLiteral("notes.so"));
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a library\n");
  file.close();
  struct Case
  {
    QString path;
    QString reason;
  };
  const Case cases[] = {
    {kAddOns + QStringLiteral("/kvt_no_entry.so"), QStringLiteral("it has no kvt_entry function")},
    {kAddOns + QStringLiteral("/kvt_refuses.so"), QStringLiteral("it refused to load (its entry answered -5001)")},
    {kAddOns + QStringLiteral("/kvt_unresolved.so"), QStringLiteral("kvt_function_that_does_not_exist")},
    {text, QStringLiteral("notes.so")},
    {dir.filePath(QStringLiteral("missing.so")), QStringLiteral("the file does not exist")},
  };
  for (const Case& c : cases) {
    CFxString error;
    EXPECT_FALSE(lisp.LoadAddOn(CFxString(c.path), error)) << c.path.toStdString();
    EXPECT_TRUE(error.toQString().contains(c.reason)) << error.toQString().toStdString();
    EXPECT_FALSE(Mapped(c.path)) << c.path.toStdString();
  }
  kvt_resbufW* files = nullptr;
  EXPECT_EQ(lisp.ListAddOnFiles(&files), KVT_RESULT_OK);
  EXPECT_EQ(files, nullptr);
  EXPECT_TRUE(kernel.commands.isEmpty());
}

// The engine opens a library only through its document's kernel: one the kernel cannot open
// is refused, and nothing of it is loaded.
TEST_F(AddOnLibraryTest, ALibraryTheKernelCannotOpenIsRefused)
{
  const QString example = kAddOns + QStringLiteral("/kvt_example.so");
  kernel.refuseLibraries = true;
  CFxString error;
  EXPECT_FALSE(lisp.LoadAddOn(CFxString(example), error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(kernel.libraries, QStringList{example});
  EXPECT_FALSE(Mapped(example));
  EXPECT_TRUE(kernel.commands.isEmpty());
  EXPECT_EQ(Evaluate(QStringLiteral("(example-twice 21)")), QStringLiteral("-5001"));
}

TEST_F(AddOnLibraryTest, AWindowsLibraryFromOlderSettingsFailsWithAMessage)
{
  CFxAppInfoImpl record{CFxString(QStringLiteral("/opt/old/tools.dll"))};
  EXPECT_EQ(record.GetType(), CFxAppInfo::kDll);
  EXPECT_FALSE(record.Load(&document));
  EXPECT_EQ(record.GetState(), 4);
  EXPECT_TRUE(services.printed.join(QString()).contains(QStringLiteral("is a Windows library")))
    << services.printed.join(u'|').toStdString();
}

TEST_F(AddOnLibraryTest, NotificationsFollowTheLibrariesLoadedAndUnloadedBetweenThem)
{
  // Copies of the example are libraries of their own, each writing to the one log.
  QTemporaryDir dir;
  QStringList copies;
  for (const char* name : {"first.so", "second.so", "third.so"}) {
    copies << dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(QFile::copy(kAddOns + QStringLiteral("/kvt_example.so"), copies.last()));
  }
  CFxString error;
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(copies[0]), error));
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(copies[1]), error));
  api.NotifyApplications(KVT_MSG_COMMAND_START, u"ONE");
  EXPECT_EQ(Heard(), (QStringList{"10 ONE", "10 ONE"}));

  // One goes: it hears nothing more and is unmapped at once.
  ASSERT_TRUE(lisp.UnloadAddOn(CFxString(copies[0])));
  EXPECT_FALSE(Mapped(copies[0]));
  api.NotifyApplications(KVT_MSG_COMMAND_START, u"TWO");
  EXPECT_EQ(Heard().mid(2), (QStringList{"10 TWO"}));

  // One comes: it hears the next message.
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(copies[2]), error));
  api.NotifyApplicationsCode(KVT_MSG_COMMAND_END, 5100);
  EXPECT_EQ(Heard().mid(3), (QStringList{"11 5100", "11 5100"}));
}

TEST_F(AddOnLibraryTest, EachLibraryHearsItsOwnCopyOfANotice)
{
  // Two copies of an add-on that changes the text it is handed: the second still hears it whole.
  QTemporaryDir dir;
  CFxString error;
  for (const char* name : {"first.so", "second.so"}) {
    const QString copy = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(QFile::copy(kAddOns + QStringLiteral("/kvt_scribble.so"), copy));
    ASSERT_TRUE(lisp.LoadAddOn(CFxString(copy), error));
  }
  api.NotifyApplications(KVT_MSG_COMMAND_START, u"LINE");
  EXPECT_EQ(Heard(), (QStringList{"10 LINE", "10 LINE"}));
}

// A library that exports both entries hears by the 8-bit one alone; one that exports only the
// wide entry hears by that one, texts and integers alike, and a notice without a text reaches
// both as a null chain, an empty text as a node holding an empty text.
TEST_F(AddOnLibraryTest, ALibraryHearsByItsEightBitEntryElseByItsWideOne)
{
  CFxString error;
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(kAddOns + QStringLiteral("/kvt_hears.so")), error));
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(kAddOns + QStringLiteral("/kvt_hears_wide.so")), error));
  api.NotifyApplications(KVT_MSG_COMMAND_START, u"LINE");
  api.NotifyApplications(KVT_MSG_ENTITY_MODIFIED, nullptr);
  api.NotifyApplications(KVT_MSG_END_ATTACH, u"");
  api.NotifyApplicationsCode(KVT_MSG_COMMAND_END, -5002);
  EXPECT_EQ(Heard(), (QStringList{"A 10 LINE", "W 10 LINE", "A 9", "W 9", "A 16 ''", "W 16 ''", "A 11 -5002",
                                  "W 11 -5002"}));
}

// A library whose file was taken away while it is loaded is not told any more.
TEST_F(AddOnLibraryTest, ALibraryWhoseFileIsGoneHearsNothing)
{
  QTemporaryDir dir;
  const QString copy = dir.filePath(QStringLiteral("gone.so"));
  ASSERT_TRUE(QFile::copy(kAddOns + QStringLiteral("/kvt_example.so"), copy));
  CFxString error;
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(copy), error));
  api.NotifyApplications(KVT_MSG_COMMAND_START, u"ONE");
  ASSERT_TRUE(QFile::remove(copy));
  api.NotifyApplications(KVT_MSG_COMMAND_START, u"TWO");
  EXPECT_EQ(Heard(), (QStringList{"10 ONE"}));
}

TEST_F(AddOnLibraryTest, ALibraryUnloadedDuringANotificationStaysMappedUntilItEnds)
{
  const QString example = kAddOns + QStringLiteral("/kvt_example.so");
  CFxString error;
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(example), error));
  {
    // What a notification runs may unload a library whose entry is still on the stack.
    CFxLISPEngine::NotifyingScope notifying;
    {
      CFxLISPEngine::NotifyingScope nested;
      ASSERT_TRUE(lisp.UnloadAddOn(CFxString(example)));
    }
    EXPECT_TRUE(Mapped(example));
    EXPECT_TRUE(kernel.commands.isEmpty());
    api.NotifyApplications(KVT_MSG_COMMAND_START, u"LATE");
    EXPECT_TRUE(Heard().isEmpty());
  }
  EXPECT_FALSE(Mapped(example));
}

namespace {

// Services whose command parser answers an evaluation as told, and may evaluate again (or
// throw) from inside it.
class EvaluatingServices : public RecordingServices
{
public:
  OdResBufPtr answer;
  int nestedStatus = 0;
  bool nest = false;
  bool raise = false;

  OdResBufPtr SendCommand(const CFxExpressionParserData*, const OdResBufPtr&) override
  {
    if (raise)
      throw std::runtime_error("parser failed");
    if (nest)
    {
      kvt_resbufW* inner = nullptr;
      nestedStatus = kvt_EvaluateTextW(u"(+ 1 2)", &inner);
      KVTChain::Free(inner);
    }
    return answer;
  }
};

} // namespace

TEST_F(AddOnLibraryTest, EvaluationPassesItsStatusOnAndRefusesToNest)
{
  EvaluatingServices parser;
  const struct
  {
    const char* what;
    OdResBufPtr answer;
    int status;
    bool value;   // a real comes back
  } cases[] = {
    { "a value", OdResBuf::newRb(OdResBuf::kRtDouble, 2.5), KVT_RESULT_OK, true },
    { "no value", OdResBuf::newRb(5000), KVT_RESULT_OK, false },
    { "cancelled", OdResBuf::newRb(-5002), -5002, false },
    { "failed", OdResBuf::newRb(-5001), KVT_RESULT_ERROR, false },
    { "nothing back", OdResBufPtr(), KVT_RESULT_ERROR, false },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    parser.answer = c.answer;
    kvt_resbufW* out = reinterpret_cast<kvt_resbufW*>(&parser);   // set to null before anything else
    EXPECT_EQ(kvt_EvaluateTextW(u"(f)", &out), c.status);
    if (c.value)
    {
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(out->restype, 5001);
      EXPECT_DOUBLE_EQ(out->value.real, 2.5);
    }
    else
      EXPECT_EQ(out, nullptr);
    KVTChain::Free(out);
  }

  // An evaluation from inside one is refused; the outer one goes on.
  parser.answer = OdResBuf::newRb(5000);
  parser.nest = true;
  EXPECT_EQ(kvt_EvaluateTextW(u"(f)", nullptr), KVT_RESULT_OK);
  EXPECT_EQ(parser.nestedStatus, KVT_RESULT_ERROR);
  // A parser that throws fails the call and leaves no evaluation marked as running.
  parser.nest = false;
  parser.raise = true;
  EXPECT_EQ(kvt_EvaluateTextW(u"(f)", nullptr), KVT_RESULT_ERROR);
  parser.raise = false;
  parser.nest = true;
  parser.nestedStatus = 0;
  EXPECT_EQ(kvt_EvaluateTextW(u"(f)", nullptr), KVT_RESULT_OK);
  EXPECT_EQ(parser.nestedStatus, KVT_RESULT_ERROR);
  parser.nest = false;
  EXPECT_EQ(kvt_EvaluateTextW(u"(f)", nullptr), KVT_RESULT_OK);
}

TEST_F(AddOnLibraryTest, AnAddOnInCMakesAnEntityAndWalksASetOfIt)
{
  const QString makes = kAddOns + QStringLiteral("/kvt_makes.so");
  CFxString error;
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(makes), error)) << error.toQString().toStdString();
  EXPECT_EQ(Evaluate(QStringLiteral("(make-and-count)")), QStringLiteral("1"));
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(document.database->getModelSpaceId().openObject());
  int lines = 0;
  for (auto it = model->newIterator(); !it->done(); it->step())
    lines += OdDbLine::cast(it->objectId().openObject()).isNull() ? 0 : 1;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(api.SelectionSets().Count(), 0) << "the add-on freed its set";
  EXPECT_TRUE(api.SelectHookReactor().IsEmpty());
  ASSERT_TRUE(lisp.UnloadAddOn(CFxString(makes)));
}

TEST_F(AddOnLibraryTest, AnAddOnInCMeasuresAndFormatsAsTheCommandLineDoes)
{
  const QString numbers = kAddOns + QStringLiteral("/kvt_numbers.so");
  CFxString error;
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(numbers), error)) << error.toQString().toStdString();
  OdResBufPtr result;
  lisp.Evaluate(CFxString(QStringLiteral("(measure-crossing)")), result, true);
  ASSERT_FALSE(result.isNull());
  ASSERT_EQ(result->restype(), OdResBuf::kRtString);
  EXPECT_EQ(result->getString().qstr(), QStringLiteral("2'-6 1/2\""));
  ASSERT_TRUE(lisp.UnloadAddOn(CFxString(numbers)));
}

TEST_F(AddOnLibraryTest, AnAddOnInCMakesAPolylineAndFitsACurveThroughIt)
{
  const QString fits = kAddOns + QStringLiteral("/kvt_fits.so");
  CFxString error;
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(fits), error)) << error.toQString().toStdString();
  EXPECT_EQ(Evaluate(QStringLiteral("(fit-curve)")), QStringLiteral("5100"));
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(document.database->getModelSpaceId().openObject());
  std::vector<OdDbObjectId> polylines;
  for (auto it = model->newIterator(); !it->done(); it->step())
    if (!OdDb2dPolyline::cast(it->objectId().openObject()).isNull())
      polylines.push_back(it->objectId());
  ASSERT_EQ(polylines.size(), 1u);
  // Four control points, three segments of 20 steps, the last point and the two ends.
  int control = 0, fit = 0;
  for (const OdDbObjectId& v : OdDb2dPolyline::cast(polylines[0].openObject())->vertexIds()) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::cast(v.openObject());
    control += vertex->vertexType() == OdDb2dVertex::k2dSplineCtlVertex ? 1 : 0;
    fit += vertex->vertexType() == OdDb2dVertex::k2dSplineFitVertex ? 1 : 0;
  }
  EXPECT_EQ(control, 4);
  EXPECT_EQ(fit, 3 * 20 + 1 + 2);
  ASSERT_TRUE(lisp.UnloadAddOn(CFxString(fits)));
}

TEST_F(AddOnLibraryTest, AnAddOnInCAppendsAndWalksEntities)
{
  const QString walks = kAddOns + QStringLiteral("/kvt_walks.so");
  CFxString error;
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(walks), error)) << error.toQString().toStdString();
  // Two entities appended and walked; the first erased, one left.
  EXPECT_EQ(Evaluate(QStringLiteral("(walk-and-append)")), QStringLiteral("21"));
  ASSERT_TRUE(lisp.UnloadAddOn(CFxString(walks)));
}

TEST_F(AddOnLibraryTest, ALibraryThatUnloadsItselfInItsOwnFunctionStaysMappedUntilTheFunctionReturns)
{
  const QString outsider = kAddOns + QStringLiteral("/kvt_outsider.so");
  LoaderServices loader;
  CFxAppInfo* record = loader.applications.LoadApplication(&document, CFxString(outsider));
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->GetState(), 2);
  qputenv("KVT_OUTSIDER_SELF", QFile::encodeName(outsider));
  OdResBufPtr result;
  lisp.Evaluate(CFxString(QStringLiteral("(outsider-unload-self)")), result, true);
  qunsetenv("KVT_OUTSIDER_SELF");
  // The function ran to its end in a library still mapped, and gave its value.
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(result->restype(), OdResBuf::kRtInt32);
  EXPECT_EQ(result->getInt32(), 7);
  // Then the library went, with its functions.
  EXPECT_NE(record->GetState(), 2);
  EXPECT_FALSE(Mapped(outsider));
  EXPECT_EQ(Evaluate(QStringLiteral("(outsider-unload-self)")), QStringLiteral("-5001"));
}

TEST_F(AddOnLibraryTest, ALibraryThatUnloadsItselfAgainWhenItIsUnloadedHearsItsUnloadOnce)
{
  const QString outsider = kAddOns + QStringLiteral("/kvt_outsider.so");
  LoaderServices loader;
  CFxAppInfo* record = loader.applications.LoadApplication(&document, CFxString(outsider));
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->GetState(), 2);
  qputenv("KVT_OUTSIDER_SELF", QFile::encodeName(outsider));
  const bool unloaded = loader.applications.UnloadApplication(&document, CFxString(outsider));
  qunsetenv("KVT_OUTSIDER_SELF");
  EXPECT_TRUE(unloaded);
  EXPECT_EQ(loader.printed.join(QString()).count(QStringLiteral("OUTSIDER UNLOADING")), 1)
    << loader.printed.join(u'|').toStdString();
  EXPECT_NE(record->GetState(), 2);
  EXPECT_FALSE(Mapped(outsider));
}

TEST_F(AddOnLibraryTest, CallsFromAThreadOfTheAddOnAreRefused)
{
  const QString outsider = kAddOns + QStringLiteral("/kvt_outsider.so");
  CFxString error;
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(outsider), error)) << error.toQString().toStdString();
  services.printed.clear();
  OdResBufPtr result;
  lisp.Evaluate(CFxString(QStringLiteral("(outsider-from-thread)")), result, true);
  // (printed variable chain command): each call refused, nothing printed, no chain made.
  QList<int> answers;
  for (const OdResBuf* rb = result.get(); rb; rb = rb->next())
    if (rb->restype() == OdResBuf::kRtInt16)
      answers << rb->getInt16();
    else if (rb->restype() == OdResBuf::kRtInt32)
      answers << rb->getInt32();
  EXPECT_EQ(answers, (QList<int>{KVT_RESULT_ERROR, KVT_RESULT_ERROR, 0, KVT_RESULT_ERROR}));
  EXPECT_TRUE(services.printed.isEmpty()) << services.printed.join(u'|').toStdString();
  ASSERT_TRUE(lisp.UnloadAddOn(CFxString(outsider)));
}

namespace {

int OwnHook(const std::uint32_t*)
{
  return 5100;
}

} // namespace

// What a library installed and its unload message left in place goes with it: its hooks (and
// only its own), and the functions and commands it defined, however many.
TEST_F(AddOnLibraryTest, UnloadingALibraryRemovesTheHooksAndCommandsItLeftBehind)
{
  const QString leaves = kAddOns + QStringLiteral("/kvt_leaves.so");
  RegisterMouseHookCommand();
  CFxString error;
  ASSERT_TRUE(lisp.LoadAddOn(CFxString(leaves), error)) << error.toQString().toStdString();
  api.DatabaseHookReactor().Add(OwnHook, CFxString());
  // The database and selection hooks and the mouse hook are taken (this document draws no
  // tracker).
  EXPECT_EQ(Evaluate(QStringLiteral("(leaves-install)")), QStringLiteral("14"));
  EXPECT_EQ(api.DatabaseHookReactor().Count(), 2);
  EXPECT_EQ(api.SelectHookReactor().Count(), 1);
  ASSERT_NE(GetMouseHookCommand(), nullptr);
  EXPECT_NE(GetMouseHookCommand()->MouseReactor().GetCallback(), nullptr);
  EXPECT_EQ(Evaluate(QStringLiteral("(leaves-define 3000)")), QStringLiteral("3000"));
  EXPECT_EQ(kernel.commands.size(), 3000);

  ASSERT_TRUE(lisp.UnloadAddOn(CFxString(leaves)));
  EXPECT_FALSE(Mapped(leaves));
  EXPECT_EQ(api.DatabaseHookReactor().Count(), 1) << "the program's own hook stays";
  EXPECT_TRUE(api.SelectHookReactor().IsEmpty());
  EXPECT_EQ(GetMouseHookCommand()->MouseReactor().GetCallback(), nullptr);
  EXPECT_TRUE(kernel.commands.isEmpty());
  EXPECT_EQ(Evaluate(QStringLiteral("(c:leaves1)")), QStringLiteral("-5001")) << "no such function";
  UnregisterMouseHookCommand();
}

// A LISP command's help is set only where the command takes it: the call answers success only
// when the help was stored.
TEST_F(AddOnLibraryTest, LispCommandHelpSucceedsOnlyWhenItIsStored)
{
  struct LispCommand : OdEdCommand
  {
    OdString group;
    const OdString groupName() const override { return group; }
    const OdString globalName() const override { return OdString(u"C:BOX"); }
    void execute(OdEdCommandContext*) override {}
  };
  OdStaticRxObject<LispCommand> command;
  command.group = CFxCommand::GetLISPGroupName(&document).toOdString();
  odedRegCmds()->addCommand(&command);
  kernel.helpKept = -1;
  EXPECT_EQ(kvt_SetLispCommandHelpW(u"c:box", u"box.chm", u"topic"), KVT_RESULT_ERROR) << "the command kept nothing";
  EXPECT_EQ(kernel.help, QStringLiteral("C:BOX box.chm topic"));
  kernel.helpKept = 0;
  EXPECT_EQ(kvt_SetLispCommandHelpW(u"c:box", u"box.chm", u"topic"), KVT_RESULT_OK);
  EXPECT_EQ(kvt_SetLispCommandHelpW(u"c:box", u"box.chm", u""), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_SetLispCommandHelpW(u"c:nosuch", u"box.chm", u"topic"), KVT_RESULT_ERROR);
  odedRegCmds()->removeGroup(command.group);
}
