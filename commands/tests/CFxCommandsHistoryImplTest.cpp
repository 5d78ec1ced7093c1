/*
 * Checks the history that an edited document keeps of typed commands and prompt answers: what
 * enters it, how it is browsed, and what the crash log shows. Commands enter as resolved tokens
 * through RecordToken, answers through a begin, answer, end sequence whose prompt kind picks the
 * list. The last command typed decides whether later answers are kept, so the order of Type and
 * Answer calls in a test matters. Browsing and recent texts work on the list of the prompt that
 * waits, which is why tests leave a prompt begun before they recall.
 */
#include <gtest/gtest.h>

#include "CommandTestSupport.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// A prompt of a kind as the input engine tells it: begin, the accepted answer, end.
void Answer(CFxCommandsHistoryImpl& history, CFxInputContextReactor::PromptKind kind, int status,
            const OdResBufPtr& answer)
{
  history.beginPrompt(kind, QString());
  // 5100 is the status of an accepted answer. With another status, such as the -5002 of a
  // cancelled prompt, no answer is sent, so a null pointer may be passed.
  if (status == 5100)
    history.promptAnswer(kind, answer.get());
  history.endPrompt(kind, status);
}

// Gives each test a fresh document and a small set of commands. Names must be added in SetUp
// before they are typed, since a name the engine lacks is recorded as plain text instead of as a
// command.
class HistoryTest : public ::testing::Test
{
protected:
  CommandEngine engine;
  TestServices services;
  PipelineDocument document;

  void SetUp() override
  {
    engine.Add(u"_LINE", u"LINE");
    engine.Add(u"_CIRCLE", u"CIRCLE");
    // Typing this one turns recording off until a recorded command is typed.
    engine.Add(u"_SECRET", u"SECRET", OdEdCommand::kNoHistory);
    engine.Add(u"_+OPTIONS", u"+OPTIONS");
    // Can be typed with a leading apostrophe while another command's prompt waits.
    engine.Add(u"_ZOOM", u"ZOOM", OdEdCommand::kTransparent);
  }
  // Sends text as if entered at the command line. The token is resolved first, because recording
  // depends on which command the name belongs to.
  void Type(const char* text)
  {
    CFxCommandToken token{CFxString(text)};
    token.Resolve();
    document.RecordToken(token);
  }
  // Copies the command list, oldest first, so that a test can compare it whole.
  QStringList Commands() const
  {
    QStringList names;
    const auto& list = document.GetCommandList();
    for (size_t i = 0; i < list.Size(); ++i)
      names << list.At(i).toQString();
    return names;
  }
  // The same for the general list, whose items are result buffers holding strings. It also
  // receives text that names no command.
  QStringList General() const
  {
    QStringList values;
    const auto& list = document.GetInputList(CFxCommandsHistoryImpl::kListGeneral);
    for (size_t i = 0; i < list.Size(); ++i)
      values << list.At(i)->getString().qstr();
    return values;
  }
};

TEST_F(HistoryTest, CommandsAreRememberedByLocalNameWithoutRepeats)
{
  Type("LINE ");
  Type("_LINE\n");          // the same command again: kept once
  Type("CIRCLE");
  Type("line");             // A, B, A keeps all three
  Type("_+OPTIONS");        // "+" dropped
  EXPECT_EQ(Commands(), (QStringList{"LINE", "CIRCLE", "LINE", "OPTIONS"}));
  // The general list drops repeats in the same way: only a neighbour that is equal counts as one.
  EXPECT_EQ(General(), (QStringList{"LINE", "CIRCLE", "LINE", "OPTIONS"}));
  EXPECT_EQ(document.GetLastCommand().toQString(), QStringLiteral("OPTIONS"));
}

TEST_F(HistoryTest, UnrecordedCommandsAndTheirAnswers)
{
  Type("SECRET");
  EXPECT_FALSE(document.IsRecording());
  // SECRET is still the last command here, so its answer must stay out of the string list too.
  Answer(document, CFxInputContextReactor::kString, 5100, OdResBuf::newRb(5005, u"hidden"));
  EXPECT_TRUE(document.GetInputList(CFxCommandsHistoryImpl::kListString).IsEmpty());
  EXPECT_TRUE(Commands().isEmpty());

  // An unknown name at the idle prompt goes to the general list as typed, and stops recording.
  Type("FOO ");
  // The trailing blank stays, whereas "LINE " of a known command is stored as "LINE".
  EXPECT_EQ(General(), (QStringList{"FOO "}));
  EXPECT_FALSE(document.IsRecording());

  // A script's commands are recorded too: the last command is the script's.
  document.script.SetRunning(true);
  Type("LINE");
  EXPECT_TRUE(document.IsRecording());
  EXPECT_EQ(document.GetLastCommand().toQString(), QStringLiteral("LINE"));
  Type("CIRCLE");
  document.script.SetRunning(false);
  EXPECT_EQ(Commands(), (QStringList{"LINE", "CIRCLE"}));
}

TEST_F(HistoryTest, TransparentCommandAtAPointPrompt)
{
  Type("LINE");
  CFxCommandToken line(CFxString("LINE"));
  line.Resolve();
  // Makes LINE the running command, so that what is typed next is no longer at the idle prompt.
  document.PushCommand(line);
  document.beginPrompt(CFxInputContextReactor::kPoint, QString());
  Type("'ZOOM");
  EXPECT_EQ(Commands(), (QStringList{"LINE"}));  // not at the idle prompt
  // The text goes to the list of the prompt that waits, here the points, as a string without its
  // apostrophe.
  const auto& points = document.GetInputList(CFxCommandsHistoryImpl::kListPoint);
  ASSERT_EQ(points.Size(), 1u);
  EXPECT_EQ(points.At(0)->getString().qstr(), QStringLiteral("ZOOM"));
}

TEST_F(HistoryTest, BrowsingPoints)
{
  Type("LINE");
  for (double x : {1.0, 2.0})
    Answer(document, CFxInputContextReactor::kPoint, 5100, OdResBuf::newRb(5009, OdGePoint3d(x, 0, 0)));
  Answer(document, CFxInputContextReactor::kPoint, -5002, OdResBufPtr());  // cancelled: no answer
  document.beginPrompt(CFxInputContextReactor::kCorner, QString());       // corners share the list
  OdResBufPtr v = document.GetPreviousInput(true);
  ASSERT_FALSE(v.isNull());
  EXPECT_EQ(v->getPoint3d(), OdGePoint3d(2, 0, 0));
  ASSERT_TRUE(document.GetRecalledPoint().has_value());
  EXPECT_EQ(*document.GetRecalledPoint(), OdGePoint3d(2, 0, 0));
  EXPECT_EQ(document.GetPreviousInput(true)->getPoint3d(), OdGePoint3d(1, 0, 0));
  EXPECT_EQ(document.GetPreviousInput(true)->getPoint3d(), OdGePoint3d(1, 0, 0));  // oldest repeats
  EXPECT_EQ(document.GetNextInput(true)->getPoint3d(), OdGePoint3d(2, 0, 0));
  EXPECT_TRUE(document.GetNextInput(true).isNull());                               // past the newest
  EXPECT_FALSE(document.GetRecalledPoint().has_value());
  // The prompt's end resets browsing.
  document.endPrompt(CFxInputContextReactor::kCorner, -5002);
  // Position 2 equals the number of points, one past the newest: the state in which the next step
  // back gives the newest. The cancelled prompt added nothing, or this would be 3.
  EXPECT_EQ(document.GetInputList(CFxCommandsHistoryImpl::kListPoint).Position(), 2u);
  // Without a drawing there is nothing to browse.
  document.hasDatabase = false;
  EXPECT_TRUE(document.GetPreviousInput(false).isNull());
}

TEST_F(HistoryTest, RecentInputOfThePromptThatWaitsNewestFirstEachOnce)
{
  Type("LINE");
  for (double x : {1.0, 2.0, 1.0, 3.0})
    Answer(document, CFxInputContextReactor::kPoint, 5100, OdResBuf::newRb(5009, OdGePoint3d(x, 0, 0)));
  Answer(document, CFxInputContextReactor::kReal, 5100, OdResBuf::newRb(5001, 7.5));
  document.beginPrompt(CFxInputContextReactor::kPoint, QString());
  // The list holds 1, 2, 1, 3, since the two 1s are not neighbours. Read from the end it gives 3,
  // 1, 2, and the oldest 1 is left out as already shown.
  const std::vector<CFxString> texts = document.RecentInputTexts(10, nullptr);
  QStringList shown;
  for (const CFxString& t : texts)
    shown << t.toQString();
  EXPECT_EQ(shown, (QStringList{"3,0,0", "1,0,0", "2,0,0"})) << "newest first, a repeated value once";
  // The first argument limits how many texts come back.
  EXPECT_EQ(document.RecentInputTexts(2, nullptr).size(), 2u);
  EXPECT_EQ(document.GetInputList(CFxCommandsHistoryImpl::kListPoint).Position(), 4u) << "browsing untouched";
  document.beginPrompt(CFxInputContextReactor::kReal, QString());
  ASSERT_EQ(document.RecentInputTexts(10, nullptr).size(), 1u);
  EXPECT_EQ(document.RecentInputTexts(10, nullptr)[0].toQString(), QStringLiteral("7.5"));
  // No integer was ever answered, and the answers of other kinds must not stand in for one.
  document.beginPrompt(CFxInputContextReactor::kInteger, QString());
  EXPECT_TRUE(document.RecentInputTexts(10, nullptr).empty());
}

// A document whose prompt refuses "Undo" and gives accepted keywords in lower case, so a test can
// tell that recall returns the local form and not the stored one.
class KeywordDocument : public PipelineDocument
{
public:
  bool AcceptKeyword(const CFxString& keyword, CFxString& local) const override
  {
    local = CFxString(keyword.toQString().toLower());
    return keyword.toQString() != QLatin1String("Undo");
  }
};

TEST_F(HistoryTest, KeywordsThePromptRefusesAreSkipped)
{
  KeywordDocument keywords;
  // Stored as Undo, Close, Undo at 0, 1, 2. The first step back passes over 2 and stops at 1; the
  // second finds only the refused 0 and returns to 1.
  for (const char16_t* k : {u"Undo", u"Close", u"Undo"})
    Answer(keywords, CFxInputContextReactor::kKeyword, 5100, OdResBuf::newRb(5005, k));
  keywords.beginPrompt(CFxInputContextReactor::kKeyword, QString());
  EXPECT_EQ(keywords.GetPreviousInput(false)->getString().qstr(), QStringLiteral("close"));
  // Nothing older is accepted: the search turns forward from the oldest entry.
  EXPECT_EQ(keywords.GetPreviousInput(false)->getString().qstr(), QStringLiteral("close"));
  // The newest entry is refused as well, so the step forward runs off the end and gives null.
  EXPECT_TRUE(keywords.GetNextInput(false).isNull());
}

// A prompt's end puts back whatever a step moved, the keyword list's and the cleared lists'
// positions included, so that the next prompt recalls from the newest again.
TEST_F(HistoryTest, APromptsEndPutsEveryStepBack)
{
  KeywordDocument keywords;
  for (const char16_t* k : {u"Close", u"Undo", u"Open"})
    Answer(keywords, CFxInputContextReactor::kKeyword, 5100, OdResBuf::newRb(5005, k));
  keywords.beginPrompt(CFxInputContextReactor::kKeyword, QString());
  EXPECT_EQ(keywords.GetPreviousInput(false)->getString().qstr(), QStringLiteral("open"));
  // One step moves two entries, from Open at 2 over the refused Undo at 1 to Close at 0.
  EXPECT_EQ(keywords.GetPreviousInput(false)->getString().qstr(), QStringLiteral("close"));
  keywords.endPrompt(CFxInputContextReactor::kKeyword, 5100);
  keywords.beginPrompt(CFxInputContextReactor::kKeyword, QString());
  EXPECT_EQ(keywords.GetPreviousInput(false)->getString().qstr(), QStringLiteral("open"));
  keywords.endPrompt(CFxInputContextReactor::kKeyword, -5002);
  EXPECT_EQ(keywords.GetInputList(CFxCommandsHistoryImpl::kListKeyword).Position(), 3u);

  keywords.Clear();
  // Ending a prompt after Clear must not restore the old position 3, which would lie outside the
  // empty list.
  keywords.endPrompt(CFxInputContextReactor::kKeyword, -5002);
  EXPECT_EQ(keywords.GetInputList(CFxCommandsHistoryImpl::kListKeyword).Position(), 0u);
}

TEST_F(HistoryTest, ListsHaveALengthLimit)
{
  // The values run from 0 to kMaxValues + 49, so 50 have to be dropped and the first one left is
  // 50.
  for (int i = 0; i < CFxCommandsHistoryImpl::kMaxValues + 50; ++i)
    Answer(document, CFxInputContextReactor::kInteger, 5100, OdResBuf::newRb(5010, OdInt32(i)));
  const auto& list = document.GetInputList(CFxCommandsHistoryImpl::kListInteger);
  ASSERT_EQ(list.Size(), size_t(CFxCommandsHistoryImpl::kMaxValues));
  EXPECT_EQ(list.At(0)->getInt32(), 50);  // the oldest went first
  document.Clear();
  // The reference taken before Clear is used again: the list is emptied in place.
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(document.GetLastCommand().isEmpty());
}

} // namespace

// The log that a crash report writes: each recorded command with the answers given to its
// prompts, in order; unrecorded commands and the answers to password prompts never enter it.
TEST_F(HistoryTest, TheLogKeepsCommandsWithTheirAnswersButNoPassword)
{
  Type("LINE ");
  Answer(document, CFxInputContextReactor::kPoint, 5100, OdResBuf::newRb(5009, OdGePoint3d(1, 2, 0)));
  Answer(document, CFxInputContextReactor::kPoint, 5100, OdResBuf::newRb(5009, OdGePoint3d(3, 4, 0)));
  Answer(document, CFxInputContextReactor::kPoint, -5002, OdResBufPtr());
  Type("SECRET");
  Answer(document, CFxInputContextReactor::kString, 5100, OdResBuf::newRb(5005, u"hidden"));
  Type("CIRCLE");
  // The prompt's text alone marks this answer as a password, since CIRCLE is recorded. The word
  // has a capital here and none in the language test below; both must count.
  document.beginPrompt(CFxInputContextReactor::kString, QStringLiteral("Enter the drawing's Password: "));
  document.promptAnswer(CFxInputContextReactor::kString, OdResBuf::newRb(5005, u"s3cret").get());
  document.endPrompt(CFxInputContextReactor::kString, 5100);
  Answer(document, CFxInputContextReactor::kReal, 5100, OdResBuf::newRb(5001, 2.5));

  const QStringList lines = document.LogText(nullptr).toQString().split('\n', Qt::SkipEmptyParts);
  // One line for LINE and one for CIRCLE; SECRET leaves not even an empty entry.
  ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
  EXPECT_TRUE(lines[0].startsWith("LINE 1")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains(" 3")) << lines[0].toStdString();
  // 2.5 follows the name directly, so the password leaves no gap or mark in the log.
  EXPECT_TRUE(lines[1].startsWith("CIRCLE 2.5")) << lines[1].toStdString();
  const QString all = lines.join('\n');
  EXPECT_FALSE(all.contains("hidden"));
  EXPECT_FALSE(all.contains("s3cret"));
  // A password is not recalled by Up either.
  EXPECT_EQ(document.GetInputList(CFxCommandsHistoryImpl::kListString).Size(), 0u);

  document.Clear();
  EXPECT_TRUE(document.LogText(nullptr).isEmpty());
}

namespace {
// Gives "password" a word of another language, as a translation of the program would.
class PasswordTranslator : public QTranslator
{
public:
  // A QTranslator with nothing loaded reports itself empty, and installTranslator then returns
  // false without announcing a language change.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override
  {
    // Only this context and source text are translated. The null string for others tells Qt that
    // there is no translation here, so it looks further or uses the source text.
    return QLatin1String(context) == QLatin1String("CFxPasswordPrompt") && QLatin1String(source) == QLatin1String("password")
        ? QStringLiteral("Kennwort")
        : QString();
  }
};

// Like Answer, but with a prompt text, which is what the password check reads.
void AnswerString(CFxCommandsHistoryImpl& history, const QString& prompt, const char16_t* answer)
{
  history.beginPrompt(CFxInputContextReactor::kString, prompt);
  // The temporary smart pointer keeps the buffer alive until the call returns.
  history.promptAnswer(CFxInputContextReactor::kString, OdResBuf::newRb(5005, answer).get());
  history.endPrompt(CFxInputContextReactor::kString, 5100);
}
} // namespace

// The password word of the user's language follows a change of the language.
TEST_F(HistoryTest, PasswordsInTheUsersLanguageAreKeptOutAfterALanguageChange)
{
  Type("CIRCLE");
  // No translator is installed yet, so "Kennwort" is an ordinary word and the answer is logged.
  AnswerString(document, QStringLiteral("Kennwort eingeben:"), u"before");
  {
    PasswordTranslator translator;
    QCoreApplication::installTranslator(&translator);
    AnswerString(document, QStringLiteral("Kennwort eingeben:"), u"during");
    // The English word keeps counting while a translation is in use.
    AnswerString(document, QStringLiteral("Enter the password:"), u"english");
    // Must come before the closing brace, where the translator is destroyed.
    QCoreApplication::removeTranslator(&translator);
  }
  AnswerString(document, QStringLiteral("Kennwort eingeben:"), u"after");
  const QString log = document.LogText(nullptr).toQString();
  EXPECT_TRUE(log.contains("before")) << log.toStdString();
  EXPECT_FALSE(log.contains("during")) << log.toStdString();
  EXPECT_FALSE(log.contains("english")) << log.toStdString();
  EXPECT_TRUE(log.contains("after")) << log.toStdString() << ": the word of the language no longer used counts no more";
}
