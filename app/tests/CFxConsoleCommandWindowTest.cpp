// The log on the standard error stream: held lines come out whole, in order, before any text
// written at once, and each ends at its first zero character.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "CFxConsoleCommandWindow.h"
#include "CFxErrorStream.h"
#include "CFxString.h"

namespace {

// The standard error stream sent to a file while it lives.
class StderrToFile
{
public:
  explicit StderrToFile(const QString& path)
  {
    std::fflush(stderr);
    m_saved = dup(fileno(stderr));
    m_file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (m_file)
      dup2(fileno(m_file), fileno(stderr));
  }
  ~StderrToFile() { Restore(); }
  void Restore()
  {
    if (m_saved < 0)
      return;
    std::fflush(stderr);
    dup2(m_saved, fileno(stderr));
    close(m_saved);
    m_saved = -1;
    if (m_file)
      std::fclose(m_file);
    m_file = nullptr;
  }
  bool ok() const { return m_file != nullptr; }

private:
  int m_saved = -1;
  FILE* m_file = nullptr;
};

// Each test's standard error stream goes to a file of its own, whose text Written gives once
// the stream is back; whatever was held before the test is written out first.
class ConsoleCommandWindowLog : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    m_redirect = std::make_unique<StderrToFile>(m_dir.filePath(QStringLiteral("stderr.txt")));
    ASSERT_TRUE(m_redirect->ok());
    CFxConsoleCommandWindow::Flush();
  }
  void TearDown() override { m_redirect.reset(); }
  QString Written()
  {
    m_redirect->Restore();
    QFile file(m_dir.filePath(QStringLiteral("stderr.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
  }

private:
  QTemporaryDir m_dir;
  std::unique_ptr<StderrToFile> m_redirect;
};

} // namespace

TEST_F(ConsoleCommandWindowLog, HeldLinesComeOutWholeInOrder)
{
  CFxConsoleCommandWindow::OutputTextHeld(CFxString(QStringLiteral("Command: LINE\n")));
  CFxConsoleCommandWindow::OutputTextHeld(CFxString(QStringLiteral("Specify first point: 1,0")));
  QString zero = QStringLiteral("\ncut here");
  zero.insert(4, QChar(u'\0'));
  CFxConsoleCommandWindow::OutputTextHeld(CFxString(zero));
  CFxConsoleCommandWindow::OutputTextHeld(CFxString(QString::fromUtf8("\nR\xc3\xa9gion \xe2\x88\x85")));
  CFxConsoleCommandWindow().OutputText(CFxString(QStringLiteral("\nat once\n")), nullptr);
  // More than one piece's worth: it is written as it fills, nothing of it lost.
  const QString line = QStringLiteral("0123456789abcdef\n");
  for (int i = 0; i < 2 * CFxConsoleCommandWindow::kHeldBytes / int(line.size()); ++i)
    CFxConsoleCommandWindow::OutputTextHeld(CFxString(line));
  CFxConsoleCommandWindow::Flush();
  const QString written = Written();
  QString expected = QString::fromUtf8("Command: LINE\nSpecify first point: 1,0\ncut\nR\xc3\xa9gion \xe2\x88\x85\nat once\n");
  for (int i = 0; i < 2 * CFxConsoleCommandWindow::kHeldBytes / int(line.size()); ++i)
    expected += line;
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected) << written.left(200).toStdString();
}

// The command line's output leaves its last line open; a message written meanwhile (the
// program's own, or Qt's) comes after what was held, on a line of its own.
TEST_F(ConsoleCommandWindowLog, MessagesFromElsewhereStandOnLinesOfTheirOwn)
{
  CFxErrorStream::EndLine();
  CFxErrorStream::InstallMessageHandler();
  CFxConsoleCommandWindow().OutputText(CFxString(QStringLiteral("\nSpecify first point: ")), nullptr);
  qWarning("warned");
  CFxConsoleCommandWindow::OutputTextHeld(CFxString(QStringLiteral("\nheld line")));
  CFxErrorStream::WriteLine(QStringLiteral("message"));
  CFxConsoleCommandWindow().OutputText(CFxString(QStringLiteral("\nCurrent drawing: a.dxf")), nullptr);
  CFxErrorStream::EndLine();
  qInstallMessageHandler(nullptr);
  EXPECT_EQ(Written(),
            QStringLiteral("\nSpecify first point: \nwarned\n\nheld line\nmessage\n\nCurrent drawing: a.dxf\n"));
}

// A piece larger than what is held comes out whole; an empty piece, or one that starts with a
// zero character, adds nothing, and a piece with a zero further on comes out up to it.
TEST_F(ConsoleCommandWindowLog, APieceLargerThanTheHeldTextOrEmptyUpToItsZero)
{
  const QString large = QString(3 * CFxConsoleCommandWindow::kHeldBytes, QLatin1Char('x')) + QLatin1Char('\n');
  CFxConsoleCommandWindow::OutputTextHeld(CFxString(QStringLiteral("first\n")));
  CFxConsoleCommandWindow::OutputTextHeld(CFxString(QString()));
  CFxConsoleCommandWindow::OutputTextHeld(CFxString(QString(QChar(u'\0')) + QStringLiteral("lost")));
  CFxConsoleCommandWindow::OutputTextHeld(CFxString(large));
  // The zero is found wherever it stands: here after sixteen characters and more.
  for (const qsizetype at : { 8, 15, 16, 17, 22 }) {
    QString cut = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    cut[at] = QChar(u'\0');
    CFxConsoleCommandWindow::OutputTextHeld(CFxString(cut));
  }
  CFxConsoleCommandWindow::OutputTextHeld(CFxString(QStringLiteral("\nlast\n")));
  CFxConsoleCommandWindow::Flush();
  const QString written = Written();
  const QString expected = QStringLiteral("first\n") + large + QStringLiteral("abcdefgh") +
                           QStringLiteral("abcdefghijklmno") + QStringLiteral("abcdefghijklmnop") +
                           QStringLiteral("abcdefghijklmnopq") + QStringLiteral("abcdefghijklmnopqrstuv") +
                           QStringLiteral("\nlast\n");
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}
