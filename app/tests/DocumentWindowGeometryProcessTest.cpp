// The size and place of the last document window between runs, in the floating-frame mode: the
// whole program keeps them in the profile when it ends and takes them up when it starts again.
#include "TestSupport.h"
#include "VexilProcessSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the program with a script that quits; true when it ended with 0.
bool runAndQuit(const QString& home, const QString& folder)
{
  const QString script = folder + QStringLiteral("/quit.scr");
  QFile file(script);
  if (!file.open(QIODevice::WriteOnly) || file.write("QUIT\n") != 5)
    return false;
  file.close();
  QProcess process;
  QProcessEnvironment env = vxprocess::freshHome(home);
  // A runtime folder of its own: no other running instance takes part.
  QDir().mkpath(home + QStringLiteral("/run"));
  QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(folder);
  process.start(vxtest::binDir() + QStringLiteral("/vexil"), { QStringLiteral("-nologo"), QStringLiteral("-b"), script });
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return false;
  }
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString profileOf(const QString& home)
{
  const QStringList found = vxprocess::filesNamed(home, QStringLiteral("profile.xml"));
  return found.isEmpty() ? QString() : found.first();
}

QString read(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool write(const QString& path, const QString& text)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The value of an integer setting of the profile; nullopt when it is not there.
std::optional<int> setting(const QString& xml, const QString& name)
{
  const QRegularExpression re(QStringLiteral("name=\"%1\"[^>]*value=\"(-?\\d+)\"").arg(name));
  const QRegularExpressionMatch m = re.match(xml);
  return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
}

QString withSetting(QString xml, const QString& name, int value)
{
  const QRegularExpression re(QStringLiteral("(name=\"%1\"[^>]*value=\")-?\\d+(\")").arg(name));
  return xml.replace(re, QStringLiteral("\\1%1\\2").arg(value));
}

} // namespace

TEST(DocumentWindowGeometryProcess, TheLastFrameIsKeptAndTakenUpAgain)
{
  QTemporaryDir home;
  QTemporaryDir folder;
  ASSERT_TRUE(home.isValid() && folder.isValid());
  // The first run makes the profile; it is switched to floating frames.
  ASSERT_TRUE(runAndQuit(home.path(), folder.path()));
  const QString profile = profileOf(home.path());
  ASSERT_FALSE(profile.isEmpty());
  QString xml = read(profile);
  ASSERT_EQ(setting(xml, QStringLiteral("TopLevelMode")), 0);
  EXPECT_FALSE(setting(xml, QStringLiteral("last_document_width")).has_value()) << "area mode keeps no frame";
  ASSERT_TRUE(write(profile, withSetting(xml, QStringLiteral("TopLevelMode"), 1)));

  // With no frame known, the first frame opens maximised; its size and place are kept.
  ASSERT_TRUE(runAndQuit(home.path(), folder.path()));
  xml = read(profile);
  for (const char* key : { "last_document_width", "last_document_height", "last_document_x", "last_document_y" })
    EXPECT_TRUE(setting(xml, QString::fromLatin1(key)).has_value()) << key;
  ASSERT_GT(setting(xml, QStringLiteral("last_document_width")).value_or(0), 0);

  // A size and place given in the profile are taken up by the next run's frame and kept again.
  xml = withSetting(xml, QStringLiteral("last_document_width"), 640);
  xml = withSetting(xml, QStringLiteral("last_document_height"), 480);
  xml = withSetting(xml, QStringLiteral("last_document_x"), 50);
  xml = withSetting(xml, QStringLiteral("last_document_y"), 60);
  ASSERT_TRUE(write(profile, xml));
  ASSERT_TRUE(runAndQuit(home.path(), folder.path()));
  xml = read(profile);
  EXPECT_EQ(setting(xml, QStringLiteral("last_document_width")), 640);
  EXPECT_EQ(setting(xml, QStringLiteral("last_document_height")), 480);
  EXPECT_EQ(setting(xml, QStringLiteral("last_document_x")), 50);
  EXPECT_EQ(setting(xml, QStringLiteral("last_document_y")), 60);
}
