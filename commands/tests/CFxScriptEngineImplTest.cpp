#include <gtest/gtest.h>

#include "CommandTestSupport.h"

#include <QFile>
#include <QDir>
#include <QTemporaryDir>

namespace {

QStringList itemsOf(const OdResBufPtr& chain)
{
  QStringList items;
  for (const OdResBuf* rb = chain.get(); rb; rb = rb->next())
    items << (rb->restype() == 1000 ? rb->getString().qstr() : QStringLiteral("#%1").arg(rb->restype()));
  return items;
}

class ScriptTest : public ::testing::Test
{
protected:
  QTemporaryDir dir;
  QString Write(const QByteArray& bytes)
  {
    const QString path = dir.filePath(QStringLiteral("s.scr"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }
};

TEST_F(ScriptTest, LinesBecomeTypedInput)
{
  OdResBufPtr chain;
  // A comment is skipped, line ends and trailing blanks go, a blank line is Enter.
  ASSERT_TRUE(CFxScriptEngineImpl::ReadScriptFile(CFxString(Write("LINE  \r\n; comment\n\n0,0 1,1\n")), chain));
  EXPECT_EQ(itemsOf(chain), (QStringList{"LINE\n", "\n", "0,0 1,1\n", "#5000"}));
  // A comment in the middle of three lines: two items and the end.
  ASSERT_TRUE(CFxScriptEngineImpl::ReadScriptFile(CFxString(Write("A\n;B\nC")), chain));
  EXPECT_EQ(itemsOf(chain), (QStringList{"A\n", "C\n", "#5000"}));
  // An empty file is read and gives nothing.
  ASSERT_TRUE(CFxScriptEngineImpl::ReadScriptFile(CFxString(Write("")), chain));
  EXPECT_TRUE(chain.isNull());
  EXPECT_FALSE(CFxScriptEngineImpl::ReadScriptFile(CFxString(dir.filePath(QStringLiteral("none.scr"))), chain));
}

TEST_F(ScriptTest, LinesAreTakenWholeOrTheScriptIsRefused)
{
  // A LISP string longer than any read buffer stays one line: its text never runs as a command.
  const QByteArray lisp = "(setq s \"" + QByteArray(20000, 'x') + " LINE\")";
  const QByteArray atCap(CFxScriptEngineImpl::kMaxLineBytes, 'y');
  struct Case {
    const char* what;
    QByteArray text;
    int items;       // items of 1000 when read, -1 when refused
    const char* why; // a piece of the refusal
  };
  const Case cases[] = {
      {"long LISP line", lisp + "\nEND\n", 2, ""},
      {"line at the cap", atCap + "\n", 1, ""},
      {"line over the cap", "A\n" + atCap + "z\nB\n", -1, "line 2: the line is longer than"},
      {"NUL inside a line", QByteArray("A\nB\0C\n", 6), -1, "line 2: the line holds a NUL"},
      {"NUL in a comment", QByteArray(";\0\nA\n", 5), -1, "line 1:"},
  };
  for (const Case& c : cases) {
    OdResBufPtr chain;
    QString error;
    const bool read = CFxScriptEngineImpl::ReadScriptFile(CFxString(Write(c.text)), chain, &error);
    if (c.items < 0) {
      EXPECT_FALSE(read) << c.what;
      EXPECT_TRUE(chain.isNull()) << c.what;
      EXPECT_TRUE(error.contains(QLatin1String(c.why))) << c.what << ": " << error.toStdString();
      continue;
    }
    ASSERT_TRUE(read) << c.what << ": " << error.toStdString();
    const QStringList items = itemsOf(chain);
    ASSERT_EQ(items.size(), c.items + 1) << c.what;
    EXPECT_EQ(items[0].size(), c.text.indexOf('\n') + 1) << c.what;  // the whole first line and its line feed
  }
}

TEST_F(ScriptTest, ARefusalNamesTheFileAsItIsCalled)
{
  // A file name holding "%2" stays as it is in the message.
  const QString path = dir.filePath(QStringLiteral("plan%2.scr"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("A\0\n", 3));
  f.close();
  OdResBufPtr chain;
  QString error;
  EXPECT_FALSE(CFxScriptEngineImpl::ReadScriptFile(CFxString(path), chain, &error));
  EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(path) + QStringLiteral(", line 1: "))) << error.toStdString();
}

TEST_F(ScriptTest, DevicesAndFoldersAreRefusedByName)
{
  OdResBufPtr chain;
  QString error;
  EXPECT_FALSE(CFxScriptEngineImpl::ReadScriptFile(CFxString(QStringLiteral("/dev/zero")), chain, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("/dev/zero"))) << error.toStdString();
  EXPECT_FALSE(CFxScriptEngineImpl::ReadScriptFile(CFxString(dir.path()), chain, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("folder"))) << error.toStdString();
}

// Scripts are UTF-8 (a byte-order mark before a comment included); an 8-bit line that is no
// UTF-8 is read as Latin-1.
TEST_F(ScriptTest, TextIsUTF8)
{
  OdResBufPtr chain;
  ASSERT_TRUE(CFxScriptEngineImpl::ReadScriptFile(
      CFxString(Write("\xEF\xBB\xBF;comment\n_SAVEAS my Gr\xC3\xB6\xC3\x9F" "e.dxf\nGr\xF6\xDF" "e\nplain ~\x7F\n")), chain));
  EXPECT_EQ(itemsOf(chain), (QStringList{QString::fromUtf8("_SAVEAS my Größe.dxf\n"), QString::fromUtf8("Größe\n"),
                                         QStringLiteral("plain ~\x7F\n"), "#5000"}));
}

TEST_F(ScriptTest, RunQueuesAndRerunRepeats)
{
  PipelineDocument document;
  EXPECT_TRUE(document.script.RerunScript());  // nothing ran yet: nothing to do
  EXPECT_TRUE(document.TakePendingInput().isNull());

  ASSERT_TRUE(document.script.RunScript(CFxString(Write("FIRST\n"))));
  ASSERT_TRUE(document.script.RunScript(CFxString(Write("SECOND\n"))));  // replaces what waits
  EXPECT_EQ(itemsOf(document.TakePendingInput()), (QStringList{"SECOND\n", "#5000"}));
  ASSERT_TRUE(document.script.RerunScript());
  EXPECT_EQ(itemsOf(document.TakePendingInput()), (QStringList{"SECOND\n", "#5000"}));
  EXPECT_FALSE(document.script.RunScript(CFxString(dir.filePath(QStringLiteral("gone.scr")))));
  EXPECT_TRUE(document.TakePendingInput().isNull());
}

} // namespace
