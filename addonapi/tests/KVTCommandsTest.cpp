// The command calls of the add-on interface that need no command to run: lists refused before
// anything runs, the value handed to the document's command context, and commands looked up,
// undefined, redefined and translated by name.
#include "AddOnInterfaceFixture.h"
#include "DrawingCommandDocument.h"
#include "OdEdCommandStack.h"
#include "OdRxObjectImpl.h"

#include <string>

namespace {

// Checks the command calls of the add-on interface against one registered command whose execute
// does nothing, so each outcome is read from return codes, ERRNO, the document's state value or
// the command's undefined flag. The fixture puts the command on the shared command stack before a
// test and takes its group off afterwards. The tests then reach it through the C entries, by its
// global or its local name.
class NamedCommand : public OdEdCommand
{
public:
  const OdString groupName() const override { return OdString(u"KVTCOMMANDSTEST"); }
  const OdString globalName() const override { return OdString(u"_KVTPROBE"); }
  const OdString localName() const override { return OdString(u"SONDE"); }
  void execute(OdEdCommandContext*) override {}
};

class CommandsTest : public ::testing::Test, protected AddOnDrawingOf<DrawingCommandDocument>
{
protected:
  void SetUp() override
  {
    probe = OdRxObjectImpl<NamedCommand>::createObject();
    odedRegCmds()->addCommand(probe.get());
  }
  // The group name here must stay equal to what NamedCommand::groupName() returns, or the command
  // outlives its test on the shared stack.
  void TearDown() override { odedRegCmds()->removeGroup(OdString(u"KVTCOMMANDSTEST")); }

  OdSmartPtr<NamedCommand> probe;
};

} // namespace

TEST_F(CommandsTest, ListsThatCannotBeBuiltOrAreUnbalancedRunNothing)
{
  // A first code of 0 is an empty list, which is answered apart from an error.
  EXPECT_EQ(kvt_RunCommandW(0), KVT_RESULT_NONE);
  // An unsupported type code: ERRNO 13.
  EXPECT_EQ(kvt_RunCommandW(KVT_RT_STRING, u"_KVTPROBE", 85, 0), KVT_RESULT_ERROR);
  EXPECT_EQ(document.database->getERRNO(), 13);
  // A list begun and never ended.
  EXPECT_EQ(kvt_RunCommandW(KVT_RT_STRING, u"_KVTPROBE", KVT_RT_LIST_BEGIN, KVT_RT_SHORT, 1, 0), KVT_RESULT_ERROR);
  // The opposite imbalance, an end without a beginning, through the 8-bit entry.
  EXPECT_EQ(kvt_RunCommandA(KVT_RT_STRING, "_KVTPROBE", KVT_RT_LIST_END, 0), KVT_RESULT_ERROR);
  EXPECT_TRUE(document.IsIdle());
}

TEST_F(CommandsTest, TheContextValueIsStoredInTheDocumentsCommandContext)
{
  ASSERT_EQ(document.GetStateValue(), 0);
  EXPECT_EQ(kvt_SetCommandContextValue(7), KVT_RESULT_OK);
  EXPECT_EQ(document.GetStateValue(), 7);
}

TEST_F(CommandsTest, CommandsAreTranslatedUndefinedAndRedefinedByEitherName)
{
  struct Case
  {
    const char16_t* asked;
    const char16_t* other;
  };
  // The lower-case sonde finds the command too, and the answer comes in the registered spelling.
  for (const Case& c : {Case{u"_KVTPROBE", u"SONDE"}, Case{u"sonde", u"_KVTPROBE"}}) {
    char16_t* other = nullptr;
    ASSERT_EQ(kvt_TranslateCommandNameW(c.asked, &other), KVT_RESULT_OK);
    EXPECT_EQ(std::u16string(other), c.other);
    kvt_FreeStringW(other);
  }
  char* global = nullptr;
  ASSERT_EQ(kvt_GetCommandGlobalNameA("SONDE", &global), KVT_RESULT_OK);
  EXPECT_STREQ(global, "_KVTPROBE");
  kvt_FreeStringA(global);

  // Undefining by the local name and redefining by the global one must change the flag of the same
  // object.
  EXPECT_EQ(kvt_UndefineCommandW(u"SONDE"), KVT_RESULT_OK);
  EXPECT_TRUE(probe->isUndefined());
  EXPECT_EQ(kvt_RedefineCommandA("_KVTPROBE"), KVT_RESULT_OK);
  EXPECT_FALSE(probe->isUndefined());

  // The pointer starts as non-null, so the null found afterwards was written by the failing call.
  char16_t* none = reinterpret_cast<char16_t*>(1);
  EXPECT_EQ(kvt_TranslateCommandNameW(u"NOSUCHCOMMAND", &none), KVT_RESULT_ERROR);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(kvt_UndefineCommandW(u"NOSUCHCOMMAND"), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_RedefineCommandW(u"NOSUCHCOMMAND"), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_GetCommandGlobalNameA("NOSUCHCOMMAND", &global), KVT_RESULT_ERROR);
}
