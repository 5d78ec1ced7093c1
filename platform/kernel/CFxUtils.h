#pragma once
// CFxUtils: the kernel's helpers for the program's folders and value conversions.
#include "CFxUtilsBase.h"
#include "OdDb.h"
#include "OdResult.h"
#include "OdTypes.h"

#include <QByteArray>
#include <vector>

class OdResBuf;
class OdDbDatabase;
class CFxUnitsFormatter;
template <class T> class OdArray;
typedef OdArray<OdUInt8> OdBinaryData;

class CFxUtils : public CFxUtilsBase
{
public:
  // The program's folder and file as the program told the kernel (SetApplicationDirPath,
  // SetApplicationFilePath); until then Qt's values, or empty without an application object.
  static CFxString applicationDirPath();
  static CFxString applicationFilePath();
  // The working folder given with SetWorkingDirPath; the current folder until then.
  static CFxString workingDirPath();

  // Joins the entries with the separator (no trailing separator), so that splitting the
  // result at the separator gives the list back when no entry contains it.
  // The text of a drawing format version: its release ("2010", "R14"), or with code true its
  // version code ("AC1024"); "Unknown" for a version without either.
  static CFxString getDWGVersion(OdDb::DwgVersion version, bool code);
  // True while the drawing is worked on in model space: model space is the current layout
  // (TILEMODE on), or a sheet's floating viewport is active (CVPORT above 1). A null drawing
  // counts as model space.
  static bool IsModelModeActive(const OdDbDatabase* db);
  // Whether the file is a font of the type (the engine's OdFontType: 0 any, 1 SHX font, 2
  // TrueType, 3 shape file, 4 big font), told by its first bytes: kFontValid, or why not.
  enum FontFileError { kFontValid = 0, kFontUnreadable = 1, kFontWrongType = 2 };
  static int ValidateFontType(int fontType, const QString& path);
  // The OSMODE bit of an object-snap mode (1 end point ... 14 parallel, 15 snaps off); 0 for
  // mode 0 and modes outside 1 to 15.
  static int ConvertToOSMODE(int osnapMode);
  // The integer value of an application variable (SHORTCUTMENU, MBUTTONPAN, ...), or the
  // fallback when it is not registered or cannot be read.
  static int GetAppVariableInt(const char* name, int fallback);
  // Whether a name can name a record of the drawing's tables (a block, a layer, a style ...):
  // not empty, at most 255 characters, no space at either end, no control character and none
  // of < > / \ " : ; ? * | , = `.
  static bool IsValidBlockName(const QString& name);
  // A name an attached drawing may be given: the drawing is a block of the host drawing and its
  // name prefixes its dependent symbols ("NAME|LAYER"), so the block-name rules (which keep
  // "|" out) decide.
  static bool IsValidXRefName(const QString& name) { return IsValidBlockName(name); }
  // Whether the system's language is Chinese written in simplified characters.
  static bool isChineseSimplified();

  // The kernel's own texts for the command window, translated, by kind: kCommandFailedText the
  // line that follows a command that failed. Empty for any other kind.
  enum BaseString { kCommandFailedText = 3 };
  static QString getBaseString(int type);
  // The colour of a prompt's default value in the command window, an HTML colour.
  static QString getKwdDefaultColor() { return QStringLiteral("#1e90ff"); }

  // Angles. The user's angle of a world direction (radians counter-clockwise from +X): measured
  // from angbase (ANGBASE), clockwise when angdir (ANGDIR 1) is set, in [0, 2 pi).
  static double getRemAngleOf(double angle, bool angdir, double angbase);
  // A number delivered as an angle in the angular units aunits (AUNITS: 0 decimal degrees,
  // 1 degrees/minutes/seconds and 4 surveyor's units count in degrees, 2 in grads, 3 in
  // radians) into radians: 5100, or -5001 for a value that is not finite or a code outside
  // 0 to 4 (out is then untouched).
  static int ConvertAngle(double value, int aunits, double& out);

  // The text of a result buffer's value: integers in decimal, reals in the shortest form that
  // reads back to the same value, points as "x,y" or "x,y,z", texts as they are, object
  // references as their handle in hexadecimal. eInvalidResBuf (text emptied) for a null buffer,
  // a buffer without a value or a value without a text form. The units formatter and format
  // are accepted for the callers that have one; reals and points are written in the plain
  // decimal form whatever they say.
  static OdResult ConvertToString(const OdResBuf* rb, CFxString& text, const CFxUnitsFormatter* formatter = nullptr,
                                  int format = 0);

  // Bytes between Qt and the engine's byte array.
  static OdBinaryData ConvertToBinaryData(const QByteArray& bytes);
  static QByteArray ConvertToByteArray(const OdBinaryData& data);

  // A message as the command window marks a notice: "*Cancel*"; html escapes it for a
  // fragment of HTML.
  static CFxString quoteString(const CFxString& text, bool html);
  static CFxString ConvertFromArray(const std::vector<CFxString>& entries, const CFxString& separator = CFxString(";"));
};

void SetApplicationDirPath(const CFxString& path);
void SetApplicationFilePath(const CFxString& path);
void SetWorkingDirPath(const CFxString& path);
