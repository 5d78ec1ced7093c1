// Which commands belong to another drawing's LISP code: those whose group names LISP and is
// not the group of the drawing asking.
#include <gtest/gtest.h>

#include "CFxCommand.h"
#include "CFxString.h"
#include "OdEdCommand.h"
#include "OdRxObjectImpl.h"

namespace {

class GroupCommand : public OdEdCommand
{
public:
  QString group;
  const OdString groupName() const override { return OdString(group); }
  const OdString globalName() const override { return OdString(u"_NAMED"); }
  void execute(OdEdCommandContext*) override {}
};

} // namespace

TEST(CFxCommandGroup, OnlyLISPGroupsOfOtherDrawingsAreForeign)
{
  // Two drawings: only their addresses name their groups.
  const int first = 0, second = 0;
  const auto* mine = reinterpret_cast<const CFxDocument*>(&first);
  const auto* theirs = reinterpret_cast<const CFxDocument*>(&second);
  const QString myGroup = CFxCommand::GetLISPGroupName(mine).toQString();
  const QString theirGroup = CFxCommand::GetLISPGroupName(theirs).toQString();
  struct Case
  {
    QString group;
    const CFxDocument* document;
    bool foreign;
  };
  const Case cases[] = {
    {theirGroup, mine, true},            // another drawing's LISP command
    {myGroup, mine, false},              // this drawing's own
    {myGroup, nullptr, true},            // no drawing asks: every LISP group is foreign
    {QStringLiteral("ACAD_LISP"), mine, true},   // "LISP" anywhere in the name
    {QStringLiteral("LIS"), mine, false},        // shorter than the word
    {QStringLiteral("LISLISP"), mine, true},     // found after a false start
    {QStringLiteral("lisp"), mine, false},       // the word in capitals only
    {QStringLiteral("FXBUILTIN"), mine, false},
    {QString(), nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group.toStdString());
    OdSmartPtr<GroupCommand> command = OdRxObjectImpl<GroupCommand>::createObject();
    command->group = c.group;
    EXPECT_EQ(CFxCommand::IsForeignLISPCommand(command.get(), c.document), c.foreign);
  }
  EXPECT_FALSE(CFxCommand::IsForeignLISPCommand(nullptr, mine));
}
