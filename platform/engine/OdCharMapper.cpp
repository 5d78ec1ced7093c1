/*
 * Answers code-page questions from one constant table and converts 8-bit text through Qt's codecs.
 * The lookups scan the table by id, Windows number or description, and codec() turns a row into
 * the QTextCodec that toUnicode() and fromUnicode() use. Big fonts are the only changing state: a
 * process-wide map from file name to code page, guarded by a mutex. The OdResult methods write
 * their output argument only when they return eOk.
 */
#include "OdCharMapper.h"
#include "OdError.h"
#include "OdString.h"
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QTextCodec>

namespace {
struct CodePageRow { OdCodePageId id; const char* desc; OdUInt32 ansi; const char* codec; };
// One row per stored code page: description, Windows number (0 when none), codec name.
constexpr CodePageRow kCodePages[] = {
  { CP_UNDEFINED, "UNDEFINED", 0, "UTF-8" },
  { CP_ASCII, "ASCII", 20127, "US-ASCII" },
  { CP_8859_1, "ISO8859-1", 28591, "ISO-8859-1" },
  { CP_8859_2, "ISO8859-2", 28592, "ISO-8859-2" },
  { CP_8859_3, "ISO8859-3", 28593, "ISO-8859-3" },
  { CP_8859_4, "ISO8859-4", 28594, "ISO-8859-4" },
  { CP_8859_5, "ISO8859-5", 28595, "ISO-8859-5" },
  { CP_8859_6, "ISO8859-6", 28596, "ISO-8859-6" },
  { CP_8859_7, "ISO8859-7", 28597, "ISO-8859-7" },
  { CP_8859_8, "ISO8859-8", 28598, "ISO-8859-8" },
  { CP_8859_9, "ISO8859-9", 28599, "ISO-8859-9" },
  { CP_DOS437, "DOS437", 437, "IBM437" },
  { CP_DOS850, "DOS850", 850, "IBM850" },
  { CP_DOS852, "DOS852", 852, "IBM852" },
  { CP_DOS855, "DOS855", 855, "IBM855" },
  { CP_DOS857, "DOS857", 857, "IBM857" },
  { CP_DOS860, "DOS860", 860, "IBM860" },
  { CP_DOS861, "DOS861", 861, "IBM861" },
  { CP_DOS863, "DOS863", 863, "IBM863" },
  { CP_DOS864, "DOS864", 864, "IBM864" },
  { CP_DOS865, "DOS865", 865, "IBM865" },
  { CP_DOS869, "DOS869", 869, "IBM869" },
  { CP_DOS932, "DOS932", 0, "Shift_JIS" },
  { CP_MACINTOSH, "MACINTOSH", 10000, "macintosh" },
  { CP_BIG5, "BIG5", 0, "Big5" },
  { CP_KSC5601, "KSC5601", 0, "EUC-KR" },
  { CP_JOHAB, "JOHAB", 0, "windows-1361" },
  { CP_DOS866, "DOS866", 866, "IBM866" },
  { CP_ANSI_1250, "ANSI_1250", 1250, "windows-1250" },
  { CP_ANSI_1251, "ANSI_1251", 1251, "windows-1251" },
  { CP_ANSI_1252, "ANSI_1252", 1252, "windows-1252" },
  { CP_GB2312, "GB2312", 0, "GB2312" },
  { CP_ANSI_1253, "ANSI_1253", 1253, "windows-1253" },
  { CP_ANSI_1254, "ANSI_1254", 1254, "windows-1254" },
  { CP_ANSI_1255, "ANSI_1255", 1255, "windows-1255" },
  { CP_ANSI_1256, "ANSI_1256", 1256, "windows-1256" },
  { CP_ANSI_1257, "ANSI_1257", 1257, "windows-1257" },
  { CP_ANSI_874, "ANSI_874", 874, "windows-874" },
  { CP_ANSI_932, "ANSI_932", 932, "Shift_JIS" },
  { CP_ANSI_936, "ANSI_936", 936, "GBK" },
  { CP_ANSI_949, "ANSI_949", 949, "windows-949" },
  { CP_ANSI_950, "ANSI_950", 950, "Big5" },
  { CP_ANSI_1361, "ANSI_1361", 1361, "windows-1361" },
  { CP_ANSI_1200, "ANSI_1200", 1200, "UTF-16LE" },
  { CP_ANSI_1258, "ANSI_1258", 1258, "windows-1258" },
};

const CodePageRow* rowOf(OdCodePageId id)
{
  for (const CodePageRow& r : kCodePages)
    if (r.id == id)
      return &r;
  return nullptr;
}

// Guards the map below; hold it for as long as the map or an iterator into it is in use.
QMutex g_bigFontMutex;
QMap<QString, OdCodePageId>& bigFonts()
{
  static QMap<QString, OdCodePageId> map;
  return map;
}

QString bigFontKey(const OdString& file)
{
  // Folder and case are dropped, so "C:/Fonts/BIG.SHX" and "big.shx" share the key "big.shx".
  // Storing and looking up must both use this key.
  return QFileInfo(file.qstr()).fileName().toLower();
}
} // namespace

OdResult OdCharMapper::ansiCpToAcadCp(OdUInt32 ansiCp, OdCodePageId& acadCp)
{
  for (const CodePageRow& r : kCodePages) {
    // Rows with number 0 have no Windows page and must not match an input of 0. It also makes the
    // result unique where pages share a codec: 932 gives CP_ANSI_932, not CP_DOS932.
    if (r.ansi != 0 && r.ansi == ansiCp) {
      acadCp = r.id;
      return eOk;
    }
  }
  return eCodepageNotFound;
}

OdCodePageId OdCharMapper::ansiCpToAcadCp(OdUInt32 ansiCp)
{
  // The preset value is what the caller gets for an unknown number, because the other overload
  // then leaves id alone.
  OdCodePageId id = CP_UNDEFINED;
  ansiCpToAcadCp(ansiCp, id);
  return id;
}

OdResult OdCharMapper::acadCpToAnsiCp(OdCodePageId acadCp, OdUInt32& ansiCp)
{
  const CodePageRow* r = rowOf(acadCp);
  if (!r || r->ansi == 0)
    return eCodepageNotFound;
  ansiCp = r->ansi;
  return eOk;
}

OdResult OdCharMapper::codepageIdToDesc(OdCodePageId id, OdString& desc)
{
  const CodePageRow* r = rowOf(id);
  if (!r)
    return eCodepageNotFound;
  desc = OdString(QString::fromLatin1(r->desc));
  return eOk;
}

OdResult OdCharMapper::codepageDescToId(const OdString& desc, OdCodePageId& id)
{
  // Surrounding blanks and case are ignored: " ansi_1252 " gives CP_ANSI_1252.
  const QString d = desc.qstr().trimmed();
  for (const CodePageRow& r : kCodePages) {
    if (d.compare(QLatin1String(r.desc), Qt::CaseInsensitive) == 0) {
      id = r.id;
      return eOk;
    }
  }
  return eCodepageNotFound;
}

OdResult OdCharMapper::addBigFontWithCodepage(const OdString& bigFontFile, OdCodePageId cp)
{
  const QString key = bigFontKey(bigFontFile);
  // The key is empty for an empty name or a path ending in a slash. CP_CNT has no row and is
  // refused too, while CP_UNDEFINED has one and is accepted.
  if (key.isEmpty() || !rowOf(cp))
    return eInvalidInput;
  QMutexLocker lock(&g_bigFontMutex);
  // Adding a font again replaces its code page.
  bigFonts().insert(key, cp);
  return eOk;
}

OdResult OdCharMapper::getCodepageByBigFont(const OdString& bigFontFile, OdCodePageId& cp)
{
  QMutexLocker lock(&g_bigFontMutex);
  const auto it = bigFonts().constFind(bigFontKey(bigFontFile));
  if (it == bigFonts().constEnd())
    return eKeyNotFound;
  cp = it.value();
  return eOk;
}

void OdCharMapper::clearBigFonts()
{
  QMutexLocker lock(&g_bigFontMutex);
  bigFonts().clear();
}

QTextCodec* OdCharMapper::codec(OdCodePageId cp)
{
  // CP_CNT has no row in the table, so it must be handled before the lookup.
  if (cp == CP_CNT)
    return QTextCodec::codecForLocale();
  const CodePageRow* r = rowOf(cp);
  if (!r)
    return nullptr;
  QTextCodec* c = QTextCodec::codecForName(r->codec);
  // Second try under the numeric name, for example "CP437" when "IBM437" is not known. Rows
  // without a Windows number get no second try, and the result can still be null.
  if (!c && r->ansi)
    c = QTextCodec::codecForName(QByteArray("CP") + QByteArray::number(r->ansi));
  return c;
}

OdString OdCharMapper::toUnicode(const char* text, int length, OdCodePageId cp)
{
  if (!text)
    return OdString();
  // A negative length means zero-terminated text. UTF-16LE text needs an explicit length, since
  // strlen would stop at the zero byte within its first Latin letter.
  if (length < 0)
    length = int(strlen(text));
  // UTF-8 is converted directly, so this path needs no codec and cannot throw eCodepageNotFound.
  if (cp == CP_UNDEFINED)
    return OdString(QString::fromUtf8(text, length));
  QTextCodec* c = codec(cp);
  if (!c)
    throw OdError(eCodepageNotFound);
  return OdString(c->toUnicode(text, length));
}

QByteArray OdCharMapper::fromUnicode(const OdString& text, OdCodePageId cp)
{
  if (cp == CP_UNDEFINED)
    return text.qstr().toUtf8();
  QTextCodec* c = codec(cp);
  if (!c)
    throw OdError(eCodepageNotFound);
  return c->fromUnicode(text.qstr());
}
