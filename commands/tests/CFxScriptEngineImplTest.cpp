#include <gtest/gtest.h>

#include "CommandTestSupport.h"

#include <QFile>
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

TEST_F(ScriptTest, LongLinesAreSplitIntoReads)
{
  const QByteArray longLine(CFxScriptEngineImpl::kReadSize + 100, 'x');
  OdResBufPtr chain;
  ASSERT_TRUE(CFxScriptEngineImpl::ReadScriptFile(CFxString(Write(longLine + "\nEND\n")), chain));
  const QStringList items = itemsOf(chain);
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0].size(), CFxScriptEngineImpl::kReadSize - 1 + 1);  // 8191 bytes and the line feed
  EXPECT_EQ(items[1].size(), 101 + 1);
  EXPECT_EQ(items[2], QStringLiteral("END\n"));
}

// Scripts are UTF-8; an 8-bit line that is no UTF-8 is read as Latin-1, and a character cut by
// the read size is whole in the piece after the cut.
TEST_F(ScriptTest, TextIsUTF8)
{
  OdResBufPtr chain;
  ASSERT_TRUE(CFxScriptEngineImpl::ReadScriptFile(
      CFxString(Write("\xEF\xBB\xBF;comment\n_SAVEAS my Gr\xC3\xB6\xC3\x9F" "e.dxf\nGr\xF6\xDF" "e\n")), chain));
  EXPECT_EQ(itemsOf(chain), (QStringList{QString::fromUtf8("_SAVEAS my Größe.dxf\n"), QString::fromUtf8("Größe\n"), "#5000"}));

  QByteArray cut(CFxScriptEngineImpl::kReadSize - 2, 'x');
  cut += "\xC3\xB6y\n";  // the read ends between the two bytes of the "ö"
  ASSERT_TRUE(CFxScriptEngineImpl::ReadScriptFile(CFxString(Write(cut)), chain));
  const QStringList items = itemsOf(chain);
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[1], QString::fromUtf8("öy\n"));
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
