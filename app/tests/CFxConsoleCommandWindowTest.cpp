// The log on the standard error stream: held lines come out whole, in order, before any text
// written at once, and each ends at its first zero character.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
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

} // namespace

TEST(CFxConsoleCommandWindow, HeldLinesComeOutWholeInOrder)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("stderr.txt"));
  StderrToFile redirect(path);
  ASSERT_TRUE(redirect.ok());
  CFxConsoleCommandWindow::Flush();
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
  redirect.Restore();

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString written = QString::fromLocal8Bit(file.readAll());
  QString expected = QString::fromUtf8("Command: LINE\nSpecify first point: 1,0\ncut\nR\xc3\xa9gion \xe2\x88\x85\nat once\n");
  for (int i = 0; i < 2 * CFxConsoleCommandWindow::kHeldBytes / int(line.size()); ++i)
    expected += line;
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected) << written.left(200).toStdString();
}

// The command line's output leaves its last line open; a message written meanwhile (the
// program's own, or Qt's) comes after what was held, on a line of its own.
TEST(CFxConsoleCommandWindow, MessagesFromElsewhereStandOnLinesOfTheirOwn)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("stderr.txt"));
  StderrToFile redirect(path);
  ASSERT_TRUE(redirect.ok());
  CFxConsoleCommandWindow::Flush();
  CFxErrorStream::EndLine();
  CFxErrorStream::InstallMessageHandler();
  CFxConsoleCommandWindow().OutputText(CFxString(QStringLiteral("\nSpecify first point: ")), nullptr);
  qWarning("warned");
  CFxConsoleCommandWindow::OutputTextHeld(CFxString(QStringLiteral("\nheld line")));
  CFxErrorStream::WriteLine(QStringLiteral("message"));
  CFxConsoleCommandWindow().OutputText(CFxString(QStringLiteral("\nCurrent drawing: a.dxf")), nullptr);
  CFxErrorStream::EndLine();
  qInstallMessageHandler(nullptr);
  redirect.Restore();

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLocal8Bit(file.readAll()),
            QStringLiteral("\nSpecify first point: \nwarned\n\nheld line\nmessage\n\nCurrent drawing: a.dxf\n"));
}

// A piece larger than what is held comes out whole; an empty piece, or one that starts with a
// zero character, adds nothing, and a piece with a zero further on comes out up to it.
TEST(CFxConsoleCommandWindow, APieceLargerThanTheHeldTextOrEmptyUpToItsZero)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("stderr.txt"));
  StderrToFile redirect(path);
  ASSERT_TRUE(redirect.ok());
  CFxConsoleCommandWindow::Flush();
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
  redirect.Restore();

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString written = QString::fromLocal8Bit(file.readAll());
  const QString expected = QStringLiteral("first\n") + large + QStringLiteral("abcdefgh") +
                           QStringLiteral("abcdefghijklmno") + QStringLiteral("abcdefghijklmnop") +
                           QStringLiteral("abcdefghijklmnopq") + QStringLiteral("abcdefghijklmnopqrstuv") +
                           QStringLiteral("\nlast\n");
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}
