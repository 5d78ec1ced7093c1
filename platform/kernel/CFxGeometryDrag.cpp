/*
 * Packs dragged geometry into mime data, reads it back on the drop side, and loads or writes the
 * DXF drawings that carry it. Start files the drag in a process-wide table under a random token,
 * ReadData matches that token to reach the live entities, and Finish moves the temporary file to a
 * second list until a timer deletes it. Reading a drawing goes through ReadDrawing, whether the
 * bytes come from a file or the clipboard. The tables have no lock of their own.
 */
#include "CFxGeometryDrag.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeData>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVector>
#include <cmath>

#include "CFxBoundedFile.h"
#include "CFxFileBuf.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntityCopy.h"
#include "OdError.h"

namespace {

struct Running
{
  CFxGeometryDrag::Live live;
  QString file;
};

// Function-local static, so the table is built on first use. Keys are the tokens from newToken.
QHash<QString, Running>& running()
{
  static QHash<QString, Running> drags;
  return drags;
}

// Temporary drawings of drags that have ended, not removed yet.
QStringList& ended()
{
  static QStringList files;
  return files;
}

// How long the temporary drawing of an ended drag stays: the drop reaches another program run
// after the drag has ended here, and that run reads the drawing then.
constexpr int kKeepEndedMs = 60000;

// Draws 64 random bits as hexadecimal text, again if a running drag has that token. Hexadecimal
// text holds no blank, which lets ReadData split the source entry at its single blank.
QString newToken()
{
  QString token;
  do {
    token = QString::number(QRandomGenerator::system()->generate64(), 16);
  } while (running().contains(token));
  return token;
}

} // namespace

const QString& CFxGeometryDrag::Text()
{
  static const QString text = QStringLiteral("._DROPGEOMETRY");
  return text;
}

const QString& CFxGeometryDrag::SourceKey()
{
  static const QString key = QStringLiteral("application/x-vexil-geometry-source");
  return key;
}

const QString& CFxGeometryDrag::BaseKey()
{
  static const QString key = QStringLiteral("BASE_POINT");
  return key;
}

std::unique_ptr<QMimeData> CFxGeometryDrag::Start(const QString& temporaryDrawing, const OdGePoint3d& base,
                                                  const Live& live, QString* token)
{
  auto data = std::make_unique<QMimeData>();
  data->setText(Text());
  data->setUrls({QUrl::fromLocalFile(temporaryDrawing)});
  QByteArray point;
  {
    // The stream sits in its own block so that it is finished with the byte array before the array
    // is stored in the data.
    QDataStream stream(&point, QIODevice::WriteOnly);
    stream << QVector<double>{base.x, base.y, base.z};
  }
  data->setData(BaseKey(), point);
  const QString id = newToken();
  // The table takes a copy of live, so the caller's object may go away, but the database pointer
  // inside it is not owned and must stay valid until Finish.
  running().insert(id, Running{live, temporaryDrawing});
  data->setData(SourceKey(), QStringLiteral("%1 %2").arg(QCoreApplication::applicationPid()).arg(id).toLatin1());
  if (token)
    *token = id;
  return data;
}

// The entities are first copied into a drawing of their own, then written. Success needs both a
// write without an exception and a file of the expected size; any other outcome falls through to
// the clean-up at the end.
bool CFxGeometryDrag::WriteTemporaryDrawing(OdDbDatabase* db, const std::vector<OdDbObjectId>& ids,
                                            const OdGePoint3d& base, const QString& file, OdDbDatabasePtr* kept)
{
  // Written straight into the file as the writer goes, with no copy of the whole text.
  CFxFileBufPtr out = CFxFileBuf::createObject();
  try {
    OdDbDatabasePtr alone = OdDbEntityCopy::wblock(db, ids, base, nullptr);
    if (out->Open(CFxString(file), Oda::kFileWrite, Oda::kCreateAlways, Oda::kShareDenyNo)) {
      alone->writeFile(out.get(), OdDb::kDxf, OdDb::vAC24, false, 16);
      // The position is taken while the file is still open, as the count of bytes the writer
      // produced. A full disk may show only at the closing flush, so the size on disk is compared
      // with it afterwards.
      const OdUInt64 written = out->tell();
      out->close();
      // What the file system took when the last of it was flushed on closing.
      if (QFileInfo(file).size() == qint64(written)) {
        if (kept)
          *kept = alone;
        return true;
      }
    }
  } catch (const OdError&) {
  }
  // The buffer is let go before the removal, since some platforms refuse to delete a file that is
  // still open.
  out.release();
  QFile::remove(file);
  return false;
}

bool CFxGeometryDrag::ReadTemporaryDrawing(const QString& file, OdDbDatabasePtr& drawing,
                                           std::vector<OdDbObjectId>& ids, QString& error)
{
  QByteArray bytes;
  if (!CFxBoundedFile::Read(file, kMaxDrawingBytes, bytes, &error))
    return false;
  return ReadDrawing(bytes, drawing, ids, error);
}

// Replaces whatever drawing held with a new database. When the DXF reader throws, the half-read
// database is dropped and the error text handed out. A model space that cannot be opened gives an
// empty id list and still true.
bool CFxGeometryDrag::ReadDrawing(const QByteArray& bytes, OdDbDatabasePtr& drawing, std::vector<OdDbObjectId>& ids,
                                  QString& error)
{
  drawing = OdDbDatabase::createObject();
  try {
    drawing->readDxf(bytes.constData(), std::size_t(bytes.size()));
  } catch (const OdError& e) {
    error = e.description().qstr();
    drawing.release();
    return false;
  }
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject());
  ids = space.isNull() ? std::vector<OdDbObjectId>() : space->entityIds();
  return true;
}

bool CFxGeometryDrag::ReadClipboardDrawing(const QByteArray& bytes, OdDbDatabasePtr& drawing,
                                           std::vector<OdDbObjectId>& ids, OdGePoint3d& base, QString& error)
{
  ids.clear();
  // The size is checked before any parsing. The shift turns bytes into megabytes for the message:
  // 512 * 1024 * 1024 >> 20 is 512.
  if (bytes.size() > kMaxDrawingBytes) {
    error = QCoreApplication::translate("CFxGeometryDrag", "The clipboard's drawing is larger than %1 MB and is not read.")
                .arg(kMaxDrawingBytes >> 20);
    return false;
  }
  QString reason;
  if (!ReadDrawing(bytes, drawing, ids, reason)) {
    error = QCoreApplication::translate("CFxGeometryDrag", "The clipboard's drawing cannot be read: %1").arg(reason);
    return false;
  }
  base = drawing->getINSBASE();
  // A NaN or infinite base would spread into every position computed from it, so the drawing is
  // given up and the outputs are emptied again.
  if (!std::isfinite(base.x) || !std::isfinite(base.y) || !std::isfinite(base.z)) {
    error = QCoreApplication::translate("CFxGeometryDrag",
                                        "The clipboard's drawing cannot be read: its base point is not a number.");
    drawing.release();
    ids.clear();
    return false;
  }
  return true;
}

// Compares the planned number of entities with the number held, before anything is copied. With
// growth 4 and 10 entities held, 40 pass and 41 are refused; a drawing that holds none allows only
// a copy that makes none.
bool CFxGeometryDrag::CopyStaysInProportion(OdDbDatabase* drawing, const std::vector<OdDbObjectId>& ids,
                                            const OdGeVector3d& by, QString& error, std::size_t growth)
{
  const std::size_t held = OdDbEntityCopy::entityCount(drawing);
  const std::size_t made = OdDbEntityCopy::plannedEntities(ids, by);
  if (made <= growth * held)
    return true;
  error = QCoreApplication::translate("CFxGeometryDrag",
                                      "a copy of it would make %1 objects, more than %2 times the %3 it holds; "
                                      "nothing was added.")
              .arg(made)
              .arg(growth)
              .arg(held);
  return false;
}

// An unknown or already finished token does nothing, so a second call is harmless.
void CFxGeometryDrag::Finish(const QString& token)
{
  const auto it = running().find(token);
  if (it == running().end())
    return;
  // Copied out first, because erasing the entry ends the life of the string the iterator refers
  // to.
  const QString file = it->file;
  running().erase(it);
  if (!QCoreApplication::instance()) {
    QFile::remove(file);
    return;
  }
  ended().append(file);
  // The application object is the timer's context: once it is destroyed the timer no longer fires,
  // and a file still listed is left to SweepTemporaryDrawings.
  QTimer::singleShot(kKeepEndedMs, QCoreApplication::instance(), [file] {
    QFile::remove(file);
    ended().removeAll(file);
  });
}

// Resets out first, then fills it step by step, so after a false return out.file may already be
// set. Data from another process still give true, with live left null.
bool CFxGeometryDrag::ReadData(const QMimeData* data, Read& out)
{
  out = Read();
  if (!data || data->urls().isEmpty() || !data->urls().first().isLocalFile())
    return false;
  out.file = data->urls().first().toLocalFile();
  // Three numbers, and nothing else: a stream of another size or kind is no base point.
  const QByteArray point = data->data(BaseKey());
  // A streamed vector of three doubles is a 4-byte count and 3 * 8 bytes, 28 in all. Checking the
  // length first means a false count cannot make the stream reserve a large vector.
  if (point.size() != 4 + 3 * 8)
    return false;
  QDataStream stream(point);
  QVector<double> xyz;
  stream >> xyz;
  if (stream.status() != QDataStream::Ok || xyz.size() != 3)
    return false;
  for (double v : xyz)
    if (!std::isfinite(v))
      return false;
  out.base = OdGePoint3d(xyz[0], xyz[1], xyz[2]);
  const QList<QByteArray> source = data->data(SourceKey()).split(' ');
  if (source.size() == 2 && source[0].toLongLong() == QCoreApplication::applicationPid()) {
    // The token alone is not enough: the process id and the file must agree too. The pointer
    // handed out leads into the table's entry, so it must not be kept past Finish or another
    // change to the table.
    const auto it = running().constFind(QString::fromLatin1(source[1]));
    // A drag of this process whose data say so, and whose file is its own.
    if (it != running().constEnd() && it->file == out.file)
      out.live = &it->live;
  }
  return true;
}

// Both lists are emptied after their files are removed, so a later Finish for one of these tokens
// finds nothing.
void CFxGeometryDrag::SweepTemporaryDrawings()
{
  for (const Running& r : running())
    QFile::remove(r.file);
  running().clear();
  for (const QString& file : ended())
    QFile::remove(file);
  ended().clear();
}
