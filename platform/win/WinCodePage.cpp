/*
 * Turns the name of Qt's locale codec into a Windows code page number through a fixed table, with
 * UTF-8 as the answer for a missing codec or an unlisted name.
 */
#include "WinCodePage.h"
#include <QByteArray>
#include <QTextCodec>

unsigned int GetACP()
{
  const QTextCodec* codec = QTextCodec::codecForLocale();
  const QByteArray name = codec ? codec->name().toLower() : QByteArray();
  if (name == "utf-8")
    return CP_UTF8;
  struct Known { const char* name; unsigned int cp; };
  // Names must be in lower case, as the codec's name is lowered before the comparison. Several
  // encodings share the Windows page of their script: "koi8-r" and "iso-8859-5" both give 1251.
  static const Known kKnown[] = {
    { "iso-8859-1", 1252 }, { "windows-1252", 1252 }, { "us-ascii", 1252 }, { "system", 1252 },
    { "windows-1250", 1250 }, { "iso-8859-2", 1250 }, { "windows-1251", 1251 }, { "koi8-r", 1251 },
    { "iso-8859-5", 1251 }, { "windows-1253", 1253 }, { "iso-8859-7", 1253 }, { "windows-1254", 1254 },
    { "iso-8859-9", 1254 }, { "windows-1255", 1255 }, { "iso-8859-8", 1255 }, { "windows-1256", 1256 },
    { "iso-8859-6", 1256 }, { "windows-1257", 1257 }, { "windows-1258", 1258 }, { "tis-620", 874 },
    { "shift_jis", 932 }, { "euc-jp", 932 }, { "gbk", 936 }, { "gb2312", 936 }, { "gb18030", 936 },
    { "euc-kr", 949 }, { "big5", 950 },
  };
  for (const Known& k : kKnown)
    if (name == k.name)
      return k.cp;
  return CP_UTF8;
}
