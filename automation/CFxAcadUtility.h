#pragma once
// CFxAcadUtility: a drawing's utility object on the bus (interface org.vexil.Vexil.Utility),
// handed out by its document object's Utility property. It converts numbers and text in the
// drawing's units, translates points between coordinate systems, computes polar points and
// typed arrays, writes to the command line and asks the user for input through the document's
// input engine: each Get member runs one prompt and returns when it was answered, cancelled or
// refused. On the bus a Get member answers (Answered, value): Answered false, with an empty
// value, where the prompt ended without a value (a cancel, a keyword or other text, which
// GetInput then gives). Results: E_INVALIDARG answers InvalidArgs, E_FAIL Failed, E_NOTIMPL
// NotSupported.
#include "CFxAutomationObject.h"
#include "OdGePoint3d.h"
#include "OleAuto.h"

class CFxDocument;
class CFxUnitsFormatter;
class CFxUserIO;
class OdGeMatrix3d;

class CFxAcadUtility : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.Utility";
  // The answer of an input member: S_OK with the value, S_FALSE without one.
  static constexpr HRESULT kNoInput = S_FALSE;

  explicit CFxAcadUtility(CFxDBusServer* server);

  // The drawing asked and converted for; the document object sets it when it is bound and
  // clears it when it is detached. Without one every member fails.
  void SetDocument(CFxDocument* document) { m_document = document; }

  // Texts and numbers in the drawing's units; the unit and precision given (-1: the drawing's).
  HRESULT AngleToReal(const QString& angle, int unit, double* value) const;
  HRESULT AngleToString(double angle, int unit, int precision, QString* text) const;
  HRESULT DistanceToReal(const QString& distance, int unit, double* value) const;
  HRESULT RealToString(double value, int unit, int precision, QString* text) const;
  // A point (or, with displacement, a vector) from one coordinate system to another: 0 world,
  // 1 the current UCS, 2 the current viewport's display, 3 the sheet's display, 4 the object
  // system of a normal. The systems are those of the active drawing.
  HRESULT TranslateCoordinates(const VARIANT& point, int from, int to, int displacement, const VARIANT& normal,
                               VARIANT* result) const;
  HRESULT AngleFromXAxis(const VARIANT& start, const VARIANT& end, double* angle) const;
  HRESULT PolarPoint(const VARIANT& point, double angle, double distance, VARIANT* result) const;
  // A new one-dimensional array of the type (2 VT_I2, 3 VT_I4, 4 VT_R4, 5 VT_R8, 11 VT_BOOL)
  // from the elements of the arguments, each converted to the type.
  HRESULT CreateTypedArray(VARIANT* result, int type, const SAFEARRAY* arguments) const;

  // Bits and keywords (an array of texts; anything else gives none) of the next prompt.
  HRESULT InitializeUserInput(int bits, const VARIANT& keywords) const;
  HRESULT GetInteger(const VARIANT& prompt, int* value) const;
  HRESULT GetReal(const VARIANT& prompt, double* value) const;
  HRESULT GetInput(QString* value) const;
  HRESULT GetKeyword(const VARIANT& prompt, QString* keyword) const;
  HRESULT GetString(int hasSpaces, const VARIANT& prompt, QString* value) const;
  HRESULT GetAngle(const VARIANT& base, const VARIANT& prompt, double* angle) const;
  HRESULT GetOrientation(const VARIANT& base, const VARIANT& prompt, double* angle) const;
  HRESULT GetDistance(const VARIANT& base, const VARIANT& prompt, double* distance) const;
  HRESULT GetPoint(const VARIANT& base, const VARIANT& prompt, VARIANT* point) const;
  HRESULT GetCorner(const VARIANT& base, const VARIANT& prompt, VARIANT* corner) const;
  // The entity picked, as its handle, and the point it was picked at.
  HRESULT GetEntity(QString* handle, VARIANT* pickedPoint, const VARIANT& prompt) const;
  HRESULT Prompt(const QString& message) const;

private:
  // The input engine of the drawing, null without a document or engine.
  CFxUserIO* Input() const;
  CFxUnitsFormatter Formatter() const;
  // The matrix from a coordinate system of the active drawing to world coordinates.
  HRESULT ToWorld(int system, const VARIANT& normal, OdGeMatrix3d& matrix) const;

  CFxDocument* m_document = nullptr;
};
