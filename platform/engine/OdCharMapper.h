#pragma once
// Code-page services: engine code-page ids, their descriptions, Windows code-page numbers,
// 8-bit conversions and the code pages of big fonts.
#include "OdCodePage.h"
#include "OdResult.h"
#include "OdTypes.h"
#include <QByteArray>

class OdString;
class QTextCodec;

class OdCharMapper
{
public:
  // Windows ANSI code page number (932, 1252, ...) to the engine's id.
  static OdResult ansiCpToAcadCp(OdUInt32 ansiCp, OdCodePageId& acadCp);
  // The same; CP_UNDEFINED for a number the engine does not know.
  static OdCodePageId ansiCpToAcadCp(OdUInt32 ansiCp);
  // The engine's id to the Windows code page number; eCodepageNotFound when it has none.
  static OdResult acadCpToAnsiCp(OdCodePageId acadCp, OdUInt32& ansiCp);

  // Description as drawings store it ("ANSI_1252") and back (without regard to case).
  static OdResult codepageIdToDesc(OdCodePageId id, OdString& desc);
  static OdResult codepageDescToId(const OdString& desc, OdCodePageId& id);

  // Big fonts: the code page of the text drawn with a big font file (by file name,
  // without regard to case or folder).
  static OdResult addBigFontWithCodepage(const OdString& bigFontFile, OdCodePageId cp);
  static OdResult getCodepageByBigFont(const OdString& bigFontFile, OdCodePageId& cp);
  static void clearBigFonts();

  // The codec of a code page; CP_UNDEFINED is UTF-8, CP_CNT the system's 8-bit encoding.
  // Null when this system has no codec for it.
  static QTextCodec* codec(OdCodePageId cp);

  // 8-bit text to UTF-16 and back (length -1: up to the terminating zero).
  // Both throw OdError(eCodepageNotFound) when no codec is available for cp.
  static OdString toUnicode(const char* text, int length, OdCodePageId cp);
  static QByteArray fromUnicode(const OdString& text, OdCodePageId cp);
};
