// The ezdxf corpus (tests/data/ezdxf_corpus.py, made at test time into a temporary folder):
// every entity and object type ezdxf writes, in R12 to R2018, ASCII and binary. Each file is
// read here and written back (R12 as R2000, R2013 and later as R2010: the versions this
// engine writes), and ezdxf reads the copy with the same entities per layout and block, the
// same objects, and audits it clean.
#include <gtest/gtest.h>

#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const char* const kPython = "/usr/bin/python3";

// Returns true when the script starts, ends normally within five minutes (300000 ms) and exits
// with 0. On a timeout or a crash it returns before out and err are filled, so they still hold
// what an earlier call left there; a script that exits with another code does fill them, which
// lets the caller print err.
bool runPython(const QStringList& args, QByteArray& out, QByteArray& err)
{
  QProcess p;
  p.start(QString::fromLatin1(kPython), QStringList{vxtest::dataPath(QStringLiteral("ezdxf_corpus.py"))} + args);
  if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit)
    return false;
  out = p.readAllStandardOutput();
  err = p.readAllStandardError();
  return p.exitCode() == 0;
}

// A version not named here falls through to vAC24, so R2010, R2013 and R2018 are written alike,
// and R12 shares vAC15 with R2000.
OdDb::DwgVersion writtenVersion(const QString& version)
{
  if (version == QLatin1String("R2004"))
    return OdDb::vAC18;
  if (version == QLatin1String("R2007"))
    return OdDb::vAC21;
  if (version == QLatin1String("R12") || version == QLatin1String("R2000"))
    return OdDb::vAC15;
  return OdDb::vAC24;
}

}  // namespace

TEST(EzdxfCorpus, EveryFileReadsWritesBackAndReadsInEzdxfAsMade)
{
  QProcess probe;
  probe.start(QString::fromLatin1(kPython), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
  // An interpreter that lacks the module exits with a code other than 0, so the test is skipped
  // there instead of failing.
  if (!QFileInfo::exists(QString::fromLatin1(kPython)) || !probe.waitForFinished(60000) || probe.exitCode() != 0)
    GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not available";

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QByteArray out, err;
  ASSERT_TRUE(runPython({QStringLiteral("make"), dir.path()}, out, err)) << err.constData();
  // Without the trim, the newline after the last line would give an empty extra entry and the
  // count would be 15 instead of 14.
  const QList<QByteArray> files = out.trimmed().split('\n');
  ASSERT_EQ(files.size(), 14) << out.constData();

  for (const QByteArray& line : files)
  {
    const QList<QByteArray> fields = line.split(' ');
    // The fields are path, version and format. A space in the path would give more than three and
    // stop the test here.
    ASSERT_EQ(fields.size(), 3) << line.constData();
    const QString source = QString::fromUtf8(fields[0]);
    const QString version = QString::fromLatin1(fields[1]);
    SCOPED_TRACE(QFileInfo(source).fileName().toStdString());

    OdDbDatabasePtr db = OdDbDatabase::createObject();
    try
    {
      db->readFile(OdString(source));
    }
    catch (const OdError& e)
    {
      // A file that cannot be read is recorded as a failure and the loop goes on, so the remaining
      // files are still tried.
      ADD_FAILURE() << "read: " << e.description().qstr().toStdString();
      continue;
    }
    EXPECT_EQ(db->originalFileType(), fields[2] == "binary" ? OdDb::kDxb : OdDb::kDxf);
    OdMemoryStreamPtr copy = OdMemoryStream::createNew();
    db->writeFile(copy, OdDb::kDxf, writtenVersion(version));
    const QString written = source + QStringLiteral(".back.dxf");
    {
      // The inner scope closes the file, which flushes it to disk before the engine and the script
      // open it by name.
      QFile f(written);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(copy->data());
    }
    // Read back here too.
    OdDbDatabasePtr again = OdDbDatabase::createObject();
    EXPECT_NO_THROW(again->readFile(OdString(written)));

    ASSERT_TRUE(runPython({QStringLiteral("check"), source, written}, out, err)) << err.constData();
    const QJsonObject result = QJsonDocument::fromJson(out).object();
    // Turns one member of the result into compact JSON for the failure messages. A QJsonDocument
    // holds an array or an object, so the kind is chosen first; a missing key prints as {}.
    auto text = [&](const char* key) {
      return QString::fromUtf8(QJsonDocument(result.value(QLatin1String(key)).isArray()
                                                 ? QJsonDocument(result.value(QLatin1String(key)).toArray())
                                                 : QJsonDocument(result.value(QLatin1String(key)).toObject()))
                                   .toJson(QJsonDocument::Compact));
    };
    // This also guards the checks below: if the output were not valid JSON, result would be empty
    // and each isEmpty() would pass, but the count would be 0 and fail here.
    EXPECT_GT(result.value(QStringLiteral("entities")).toInt(), 20);
    EXPECT_TRUE(result.value(QStringLiteral("audit_errors")).toArray().isEmpty()) << text("audit_errors").toStdString();
    EXPECT_TRUE(result.value(QStringLiteral("missing_entities")).toObject().isEmpty())
        << text("missing_entities").toStdString();
    EXPECT_TRUE(result.value(QStringLiteral("extra_entities")).toObject().isEmpty()) << text("extra_entities").toStdString();
    EXPECT_TRUE(result.value(QStringLiteral("missing_objects")).toArray().isEmpty()) << text("missing_objects").toStdString();
  }
}
