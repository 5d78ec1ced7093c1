/*
 * Checks that one object derived from CFxEditorReactor can be reached as a command stack, LISP
 * engine or editor reactor through the run-time casts, and that the pointers those casts give
 * share its reference count. A counting subclass records which callbacks arrive. The fixture
 * starts the engine and registers the class before each test, then undoes both in reverse order.
 */
#include <gtest/gtest.h>

#include "CFxEditorReactor.h"

#include "OdError.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"
#include "OdStaticRxObject.h"

namespace {

// The engine runs for these tests without files: every file operation fails.
class NoFileServices : public OdRxSystemServices
{
public:
  OdStreamBufPtr createFile(const OdString&, Oda::FileAccessMode, Oda::FileShareMode,
                            Oda::FileCreationDisposition) override
  {
    throw OdError(eFileNotFound);
  }
  bool accessFile(const OdString&, int) override { return false; }
  OdInt64 getFileCTime(const OdString&) override { return -1; }
  OdInt64 getFileMTime(const OdString&) override { return -1; }
  OdInt64 getFileSize(const OdString&) override { return -1; }
  OdString formatMessage(unsigned int, va_list*) override { return OdString(); }
  OdCodePageId systemCodePage() const override { return CP_ANSI_1252; }
  int numThreads() const override { return 1; }
  int numLoadThreads() const override { return 1; }
};

// Declares no run-time class of its own, so isA() on such an object answers with the descriptor of
// CFxEditorReactor.
class CountingReactor : public CFxEditorReactor
{
public:
  void commandWillStart(OdEdCommand*, OdEdCommandContext*) override { ++commands; }
  void lispEnded(OdEdCommandContext*) override { ++lisp; }
  void sysVarChanged(OdDbDatabase*, const OdString&) override { ++sysvars; }
  int commands = 0;
  int lisp = 0;
  int sysvars = 0;
};

struct EditorReactorFixture : testing::Test
{
  void SetUp() override
  {
    // The engine comes up first, because registering a class needs its class dictionary.
    odInitialize(&m_services);
    CFxEditorReactor::rxInit();
  }
  void TearDown() override
  {
    CFxEditorReactor::rxUninit();
    odUninitialize();
  }
  OdStaticRxObject<NoFileServices> m_services;
};

} // namespace

TEST_F(EditorReactorFixture, EveryBaseIsReachedThroughItsOwnCast)
{
  OdSmartPtr<CountingReactor> r = OdRxObjectImpl<CountingReactor>::createObject();
  const OdRxObject* obj = r->rxObject();
  EXPECT_EQ(r->numRefs(), 1);

  OdEdCommandStackReactorPtr stack = OdEdCommandStackReactor::cast(obj);
  ASSERT_FALSE(stack.isNull());
  stack->commandWillStart(nullptr, nullptr);
  OdEdLispEngineReactorPtr lisp = OdEdLispEngineReactor::cast(obj);
  ASSERT_FALSE(lisp.isNull());
  lisp->lispEnded(nullptr);
  OdEditorReactorPtr editor = OdEditorReactor::cast(obj);
  ASSERT_FALSE(editor.isNull());
  editor->sysVarChanged(nullptr, OdString(u"OSMODE"));
  EXPECT_EQ(r->commands, 1);
  EXPECT_EQ(r->lisp, 1);
  EXPECT_EQ(r->sysvars, 1);

  // The casts share the object's one count.
  EXPECT_EQ(r->numRefs(), 4);
  // The four references are r and the three cast pointers, so releasing those three leaves only
  // the one r holds.
  stack.release();
  lisp.release();
  editor.release();
  EXPECT_EQ(r->numRefs(), 1);

  CFxEditorReactorPtr back = CFxEditorReactor::cast(obj);
  EXPECT_EQ(back.get(), r.get());
  EXPECT_EQ(obj->isA(), CFxEditorReactor::desc());
  EXPECT_TRUE(obj->isKindOf(OdEditorReactor::desc()));
}

TEST_F(EditorReactorFixture, FlagsArePerReactorAndOtherClassesDoNotCast)
{
  // Two objects are needed to show that the flags belong to the object: setting 0x1 on a must
  // leave b at 0.
  OdStaticRxObject<CountingReactor> a, b;
  a.setFlags(0x1);
  EXPECT_EQ(a.flags(), 0x1);
  EXPECT_EQ(b.flags(), 0);
  // A plain command stack reactor is only a base of CFxEditorReactor, so the cast down to it gives
  // null.
  EXPECT_TRUE(CFxEditorReactor::cast(OdRxObjectImpl<OdEdCommandStackReactor>::createObject().get()).isNull());
}
