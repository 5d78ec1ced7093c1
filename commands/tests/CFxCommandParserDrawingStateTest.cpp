// What the command parser asks of the drawing's state around a run: commands marked as not
// allowed during in-place reference editing do not start while the drawing's "REFEDIT" history
// holds an open edit; a command run while another waits at a prompt makes the waiting
// selection drop what its remove flags name.
#include <gtest/gtest.h>

#include "CFxCommandStringEntry.h"
#include "CFxDatabaseHistory.h"
#include "CFxDocumentInput.h"
#include "CFxHistoryStack.h"
#include "CFxRefEditHistory.h"
#include "CFxRefEditSettings.h"
#include "DrawingTestDocument.h"

namespace {
const OdInt32 kNotDuringRefEdit = 0x20000000;
}

TEST(CommandParserRefEdit, MarkedCommandsWaitUntilTheEditIsClosed)
{
  CommandEngine engine;
  TestServices services;
  DrawingTestDocument document;
  services.documents.active = &document;
  TestCommand* bind = engine.Add(u"_BIND", u"BIND", kNotDuringRefEdit);
  TestCommand* line = engine.Add(u"_LINE", u"LINE");
  const auto run = [&document](const char16_t* text) {
    CFxCommandStringEntry::StartCommandParser(true, &document, nullptr, textChain(text));
  };

  EXPECT_FALSE(document.IsRefEditActive());
  run(u"BIND\n");
  EXPECT_EQ(bind->runs, 1);

  CFxRefEditHistory* edits = CFxRefEditHistory::Of(document.database.get());
  ASSERT_NE(edits, nullptr);
  edits->Push(CFxRefEditSettings(false));
  EXPECT_FALSE(document.IsRefEditActive());   // a record alone opens no edit: the name does
  edits->SetName(OdString(u"PART"));
  ASSERT_TRUE(document.IsRefEditActive());
  // Refused with its message; the rest of the input goes with it.
  run(u"BIND\nLINE\n");
  EXPECT_EQ(bind->runs, 1);
  EXPECT_EQ(line->runs, 0);
  EXPECT_TRUE(services.all().contains(QStringLiteral("BIND command not allowed during reference editing.")))
      << services.all().toStdString();
  EXPECT_EQ(document.GetCommandCount(), 0u);
  run(u"LINE\n");
  EXPECT_EQ(line->runs, 1);

  edits->SetName(OdString());
  edits->Pop();
  run(u"BIND\n");
  EXPECT_EQ(bind->runs, 2);
}

namespace {
// Counts what the parser asks of the document's input.
class CountingInput : public CFxDocumentInput
{
public:
  int drops = 0;
  OdDbUserIO* UserIO() override { return nullptr; }
  void AddInputContextReactor(CFxInputContextReactor*) override {}
  void RemoveInputContextReactor(CFxInputContextReactor*) override {}
  bool LocalKeyword(const QString&, QString&) const override { return false; }
  void DropFromWaitingSelection() override { ++drops; }
};

class InputDocument : public DrawingTestDocument
{
public:
  CountingInput input;
  CFxDocumentInput* GetDocumentInput() override { return &input; }
};
} // namespace

TEST(CommandParserDrawingState, ACommandRunAtAPromptMakesTheWaitingSelectionDropWhatItMayNotKeep)
{
  CommandEngine engine;
  TestServices services;
  InputDocument document;
  services.documents.active = &document;
  QStringList answers;
  engine.Add(u"_ERASE", u"ERASE", 0, [&answers](OdEdCommandContext* c) { answers << readAnswers(c, 1); });
  engine.Add(u"_LAYOFF", u"LAYOFF", OdEdCommand::kTransparent);
  CFxCommandStringEntry::StartCommandParser(true, &document, nullptr, textChain(u"ERASE 'LAYOFF 1,1\n"));
  EXPECT_EQ(answers, QStringList{ QStringLiteral("1,1") });
  // Once after the transparent run, while ERASE waited; not after ERASE itself ended.
  EXPECT_EQ(document.input.drops, 1);
}
