/*
 * Checks the command input history, a list shared by the whole program that records commands,
 * their prompt answers and the commands run inside them. Recording a command opens a record and
 * recording null closes the innermost one; a LISP expression is opened by its text and closed by
 * an empty name. Whatever is opened while another record is open becomes an item of that record,
 * so only outermost records count in the history. Because the list outlives a test, each test
 * clears it at its start and its end.
 */
#include <gtest/gtest.h>

#include "CFxHistoryArg.h"
#include "CFxHistoryCommand.h"
#include "CommandInputHistory.h"
#include "CommandTestSupport.h"

namespace {

TEST(CommandInputHistoryTest, RecordsNestAndCloseInOrder)
{
  ClearCommandInputHistory();
  OdStaticRxObject<TestCommand> line;
  line.global = OdString(u"_LINE");
  line.local = OdString(u"LINE");
  OdStaticRxObject<TestCommand> zoom;
  zoom.global = OdString(u"_ZOOM");

  RecordHistoryCommand(&line);
  // The answer goes to the innermost open record, so adding it before ZOOM opens makes it item 0
  // of LINE.
  GetCurrentHistoryCommand()->AddItem(CFxHistoryArg::Create(OdResBuf::newRb(5009, OdGePoint3d(1, 1, 0)).get()));
  RecordHistoryCommand(&zoom);          // a transparent command inside LINE
  EXPECT_EQ(GetCurrentHistoryCommand()->GetGlobalName().toQString(), QStringLiteral("_ZOOM"));
  // The first null closes ZOOM and makes LINE current again, the second closes LINE.
  RecordHistoryCommand(nullptr);
  RecordHistoryCommand(nullptr);
  RecordHistoryCommand(nullptr);        // nothing open: nothing happens
  EXPECT_EQ(GetCurrentHistoryCommand(), nullptr);
  RecordHistoryCommandName(CFxString("(+ 1 2)"));
  RecordHistoryCommandName(CFxString());

  // Two records, not three: ZOOM is item 1 of LINE, and the expression is the second top-level
  // record.
  const auto& records = GetCommandInputHistory();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->GetLocalName().toQString(), QStringLiteral("LINE"));
  ASSERT_EQ(records[0]->GetItemCount(), 2);
  EXPECT_NE(dynamic_cast<const CFxHistoryArg*>(records[0]->GetItem(0)), nullptr);
  EXPECT_NE(dynamic_cast<const CFxHistoryCommand*>(records[0]->GetItem(1)), nullptr);
  // A record made from text has flags -1 and keeps the text as its value.
  EXPECT_EQ(records[1]->GetFlags(), -1);
  EXPECT_EQ(records[1]->GetValue()->getString().qstr(), QStringLiteral("(+ 1 2)"));
  ClearCommandInputHistory();
  EXPECT_TRUE(GetCommandInputHistory().empty());
}

// A long run keeps a bounded history, and an open record survives the trimming.
TEST(CommandInputHistoryTest, HistoryIsBounded)
{
  ClearCommandInputHistory();
  OdStaticRxObject<TestCommand> command;
  command.global = OdString(u"_SETVAR");
  for (int i = 0; i < kMaxTopLevelRecords + 10; ++i) {
    RecordHistoryCommand(&command);
    RecordHistoryCommand(nullptr);
  }
  // Ten more records than the limit were closed, yet the size stays at the limit.
  EXPECT_EQ(GetCommandInputHistory().size(), size_t(kMaxTopLevelRecords));
  RecordHistoryCommand(&command);
  CFxHistoryCommand* open = GetCurrentHistoryCommand();
  for (int i = 0; i < CFxHistoryCommand::kMaxItems + 5; ++i)
    open->AddItem(CFxHistoryArg::Create(OdResBuf::newRb(5010, OdInt32(i)).get()));
  EXPECT_EQ(open->GetItemCount(), int(CFxHistoryCommand::kMaxItems));
  EXPECT_EQ(GetCommandInputHistory().back(), open);
  RecordHistoryCommand(nullptr);
  ClearCommandInputHistory();
}

} // namespace

#include "CFxCommandLanguages.h"
#include "CFxCommandHistoryProvider.h"
#include "SaveHistory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// "history.txt" is the program's command history: every record on a line of its own, with the
// answers its prompts were given and the commands run inside it.
TEST(CommandInputHistoryTest, TheHistoryFileListsTheProgramsRecordsWithTheirAnswers)
{
  ClearCommandInputHistory();
  CFxCommandLanguages::Install();
  OdStaticRxObject<TestCommand> line;
  line.global = OdString(u"_LINE");
  line.local = OdString(u"LINE");
  OdStaticRxObject<TestCommand> zoom;
  zoom.global = OdString(u"_ZOOM");
  zoom.local = OdString(u"ZOOM");
  RecordHistoryCommand(&line);
  GetFxCommandHistoryProvider()->GetCurrentHistoryCommand()->AddItem(
      CFxHistoryArg::Create(OdResBuf::newRb(5005, u"1,2").get()));
  RecordHistoryCommand(&zoom);
  GetCurrentHistoryCommand()->AddItem(CFxHistoryArg::Create(OdResBuf::newRb(5005, u"E").get()));
  RecordHistoryCommand(nullptr);
  // ZOOM is closed by now, so 2.5 and the cancel belong to LINE and follow ZOOM's own answer in
  // the file.
  GetCurrentHistoryCommand()->AddItem(CFxHistoryArg::Create(OdResBuf::newRb(5001, 2.5).get()));
  GetCurrentHistoryCommand()->AddItem(CFxHistoryArg::Create(OdResBuf::newRb(-5002).get()));
  RecordHistoryCommand(nullptr);
  RecordHistoryCommandName(CFxString("(+ 1 2)"));
  RecordHistoryCommandName(CFxString());

  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("history.txt"));
  ASSERT_TRUE(SaveHistory(nullptr, CFxString(path)));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  // Local names are written, a nested command gets an apostrophe, and the -5002 answer reads
  // *Cancel*.
  EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("LINE 1,2 'ZOOM E 2.5 *Cancel*\n(+ 1 2)\n"));
  CFxCommandLanguages::Uninstall();
  ClearCommandInputHistory();
}

} // namespace
