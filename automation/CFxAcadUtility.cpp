/*
 * Answers a bus client's calls on a drawing's utility object: it converts angles, distances and
 * points, builds typed arrays, and asks the user for input at the drawing's prompt. The
 * constructor ties each bus member to a handler, which unpacks the arguments into VARIANTs, calls
 * the matching method and turns its HRESULT into a bus error or a reply. Handlers that wait for
 * the user run on a command fiber and reply later, the others reply at once. The state they share
 * is the base class's document pointer, which is null once the drawing is closed; the methods then
 * return E_FAIL. InitializeUserInput sets its bits and keywords on the same input engine the
 * prompts use, so a client calls it before the prompt it is meant for.
 */
#include "CFxAcadUtility.h"

#include "CFxAcadDocument.h"
#include "CFxAutomationValues.h"
#include "CFxCommandFiber.h"
#include "CFxDBusValue.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxKeywordArray.h"
#include "CFxSelectionSet.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIO.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdError.h"
#include "OdGeMatrix3d.h"
#include "VariantPoints.h"

#include <QCoreApplication>
#include <QDBusObjectPath>

#include <cmath>
#include <memory>

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadUtility", text);
}

// GetEntity's pick: a single pick, with the selection keyword Last (0x2) offered; entities
// erased meanwhile leave the set, and those on locked, frozen or off layers are dropped by a
// command run at the prompt (0x79).
constexpr int kEntityKeywordFlags = 0x2;
constexpr int kEntityRemoveFlags = 0x79;

// A prompt argument: exactly a text.
bool promptText(const VARIANT& prompt, QString& text)
{
  // No conversion is tried: a number or an empty variant is refused, and the callers turn that
  // into E_INVALIDARG before the user sees anything.
  if (prompt.vt != VT_BSTR)
    return false;
  // A null BSTR is a valid empty text, so it gives an empty prompt and not a failure. The length
  // comes from the BSTR itself, so a zero character inside the text does not cut it short.
  text = prompt.bstrVal ? QString::fromUtf16(prompt.bstrVal, SysStringLen(prompt.bstrVal)) : QString();
  return true;
}

// A client's prompt on a line of its own, as the engine's questions are asked, and shown as
// the client wrote it, not as markup.
QString shown(const QString& text)
{
  return QLatin1Char('\n') + text.toHtmlEscaped();
}

// The eye system of a view (origin at the target, z towards the viewer, x level on the screen,
// turned by the twist) to world coordinates.
OdGeMatrix3d eyeToWorld(const OdGePoint3d& target, const OdGeVector3d& direction, double twist)
{
  // A view without a direction is taken as a plan view, since a zero vector cannot be normalised.
  OdGeVector3d z = direction.isZeroLength() ? OdGeVector3d(0, 0, 1) : direction.normal();
  // World Z crossed with the view axis is level on the screen. For the direction (0,-1,0) it gives
  // x = (1,0,0), and then y = (0,0,1), so world Z points up. Looking straight along Z the product
  // is zero, and world X takes its place.
  OdGeVector3d x = OdGeVector3d(0, 0, 1).crossProduct(z);
  x = x.isZeroLength() ? OdGeVector3d(1, 0, 0) : x.normal();
  OdGeVector3d y = z.crossProduct(x);
  const OdGeVector3d turned = x * std::cos(twist) + y * std::sin(twist);
  // The y axis is worked out again from the turned x, so the three axes stay perpendicular unit
  // vectors and the matrix can be inverted by TranslateCoordinates.
  y = z.crossProduct(turned);
  OdGeMatrix3d m;
  m.setCoordSystem(target, turned, y, z);
  return m;
}

OdGeMatrix3d translation(double x, double y, double z)
{
  OdGeMatrix3d m;
  m.setToTranslation(OdGeVector3d(x, y, z));
  return m;
}

// A prompt member's handler, run on a fiber of its own as SendCommand runs a command: a prompt
// that waits for the user parks that run instead of nesting an event loop, so each call is
// answered when its own prompt is, whatever prompts of later calls (on other drawings) still
// wait. The handler works on its own copy of the call; its failures answer the call as the
// server would have.
CFxAutomationObject::Handler answeredOnItsOwn(const char* member, CFxAutomationObject::Handler handler)
{
  // The name is kept as a bare pointer until the prompt has ended, so it must outlive the call;
  // the constructor passes string literals only.
  return [member, handler](CFxAutomationCall& call) {
    // Where the call cannot be answered later, the handler runs here and now on the caller's own
    // call object, and its exceptions go straight up to the caller.
    CFxAutomationCall::Answer answer = call.Later ? call.Later() : CFxAutomationCall::Answer();
    if (!answer) {
      handler(call);
      return;
    }
    // The caller's call object is only a reference and may be gone before the user answers. The
    // shared copy lives as long as the fiber's function does, and the handler writes its results
    // there.
    auto own = std::make_shared<CFxAutomationCall>(call);
    // The copy is answered through the function already taken above, so it must not offer to put
    // off its answer a second time.
    own->Later = nullptr;
    CFxCommandFiber::Detach(
        [own, handler, answer, member] {
          try {
            handler(*own);
            answer(own->out, QString(), QString());
          } catch (const CFxAutomationError& error) {
            // An automation error carries its own bus name and text, which go to the client
            // unchanged; the two kinds caught below have no bus name and are reported as Failed
            // under the member's name.
            answer({}, error.name, error.text);
          } catch (const OdError& error) {
            answer({}, QString::fromLatin1(CFxAutomationError::kFailed),
                   tr("%1 failed: %2").arg(QLatin1String(member), error.description().qstr()));
          } catch (const std::exception& error) {
            answer({}, QString::fromLatin1(CFxAutomationError::kFailed),
                   tr("%1 failed: %2").arg(QLatin1String(member), QString::fromLocal8Bit(error.what())));
          }
          // The fiber wants a result list, but the reply has already gone out through answer, so
          // an empty one is returned and the completion function ignores it.
          return OdResBufPtr();
        },
        [](const OdResBufPtr&) {});
  };
}

// Both results are given on the bus: a value, or an empty one when there is none.
QVariant busValue(const VARIANT& v)
{
  return CFxAutomationValues::ToBus(v);
}
} // namespace

// Registers the members. A handler reads required arguments by position and optional ones by name,
// and appends its results in the order the client reads them. Errors leave a handler as
// exceptions, so nothing is appended after a failed call.
CFxAcadUtility::CFxAcadUtility(CFxDBusServer* server) : CFxAutomationObject(server, kInterface, QStringLiteral("Utility"))
{
  using Values = CFxAutomationValues;
  // A result's error; the text says what failed.
  auto answer = [](HRESULT hr, const char* member) {
    // E_FAIL gets its own text about the drawing; other failures are put down to an argument.
    // S_FALSE is a success code and passes through, which is how a prompt that was not answered
    // reaches the client as a normal reply.
    if (hr == E_FAIL)
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("%1 failed: the drawing of this utility object is closed or cannot be used.").arg(QLatin1String(member)));
    CFxAutomationError::ThrowIfFailed(hr, tr("%1: an argument is not of the kind it must be.").arg(QLatin1String(member)));
  };
  auto variant = [](const QVariant& value, CFxAutomationValues::Holder& v, const char* name) { Values::FromBus(value, v, name); };

  On("AngleToReal", [this, answer](CFxAutomationCall& call) {
    double value = 0;
    answer(AngleToReal(call.in.value(0).toString(), call.in.value(1).toInt(), &value), "AngleToReal");
    call.out << value;
  });
  On("AngleToString", [this, answer](CFxAutomationCall& call) {
    QString text;
    answer(AngleToString(call.in.value(0).toDouble(), call.in.value(1).toInt(), call.in.value(2).toInt(), &text),
           "AngleToString");
    call.out << text;
  });
  On("DistanceToReal", [this, answer](CFxAutomationCall& call) {
    double value = 0;
    answer(DistanceToReal(call.in.value(0).toString(), call.in.value(1).toInt(), &value), "DistanceToReal");
    call.out << value;
  });
  On("RealToString", [this, answer](CFxAutomationCall& call) {
    QString text;
    answer(RealToString(call.in.value(0).toDouble(), call.in.value(1).toInt(), call.in.value(2).toInt(), &text),
           "RealToString");
    call.out << text;
  });
  On("TranslateCoordinates", [this, answer, variant](CFxAutomationCall& call) {
    Values::AllowOptions(call, { "OCSNormal" });
    Values::Holder point, normal, result;
    variant(call.in.value(0), point, "Point");
    // A normal the client leaves out is marked VT_ERROR, the automation convention for an omitted
    // argument. ToWorld recognises that mark and falls back to the world's Z axis.
    if (call.Option("OCSNormal").isValid())
      variant(call.Option("OCSNormal"), normal, "OCSNormal");
    else
      normal.vt = VT_ERROR;
    answer(TranslateCoordinates(point, call.in.value(1).toInt(), call.in.value(2).toInt(), call.in.value(3).toInt(),
                                normal, &result),
           "TranslateCoordinates");
    call.out << busValue(result);
  });
  On("InitializeUserInput", [this, answer, variant](CFxAutomationCall& call) {
    Values::AllowOptions(call, { "KeyWordList" });
    Values::Holder keywords;
    // Without the option the holder is no array of texts, and InitializeUserInput then passes on
    // an empty keyword list.
    if (call.Option("KeyWordList").isValid())
      variant(call.Option("KeyWordList"), keywords, "KeyWordList");
    answer(InitializeUserInput(call.in.value(0).toInt(), keywords), "InitializeUserInput");
  });

  // The input members: (Answered, value).
  On("GetInteger", answeredOnItsOwn("GetInteger", [this, answer, variant](CFxAutomationCall& call) {
    Values::Holder prompt;
    variant(call.in.value(0), prompt, "Prompt");
    int value = 0;
    const HRESULT hr = GetInteger(prompt, &value);
    answer(hr, "GetInteger");
    // The reply has the same two values whether or not the user answered: false and 0 after a
    // cancel. The client must look at the first value, since 0 can also be a real answer.
    call.out << (hr == S_OK) << (hr == S_OK ? value : 0);
  }));
  On("GetReal", answeredOnItsOwn("GetReal", [this, answer, variant](CFxAutomationCall& call) {
    Values::Holder prompt;
    variant(call.in.value(0), prompt, "Prompt");
    double value = 0;
    const HRESULT hr = GetReal(prompt, &value);
    answer(hr, "GetReal");
    call.out << (hr == S_OK) << (hr == S_OK ? value : 0.0);
  }));
  // Only reads what was entered last and never waits, so it needs no fiber.
  On("GetInput", [this, answer](CFxAutomationCall& call) {
    QString value;
    answer(GetInput(&value), "GetInput");
    call.out << value;
  });
  On("GetKeyword", answeredOnItsOwn("GetKeyword", [this, answer, variant](CFxAutomationCall& call) {
    Values::Holder prompt;
    variant(call.in.value(0), prompt, "Prompt");
    QString value;
    const HRESULT hr = GetKeyword(prompt, &value);
    answer(hr, "GetKeyword");
    call.out << (hr == S_OK) << (hr == S_OK ? value : QString());
  }));
  On("GetString", answeredOnItsOwn("GetString", [this, answer, variant](CFxAutomationCall& call) {
    Values::Holder prompt;
    // Here the prompt is the second argument; the first says whether the text may contain spaces.
    variant(call.in.value(1), prompt, "Prompt");
    QString value;
    const HRESULT hr = GetString(call.in.value(0).toInt(), prompt, &value);
    answer(hr, "GetString");
    call.out << (hr == S_OK) << (hr == S_OK ? value : QString());
  }));
  using RealPrompt = HRESULT (CFxAcadUtility::*)(const VARIANT&, const VARIANT&, double*) const;
  // These three methods have the same signature, so one handler serves them through a member
  // pointer. Adding another of that shape takes one more row.
  const struct { const char* name; RealPrompt member; } reals[] = {
    { "GetAngle", &CFxAcadUtility::GetAngle },
    { "GetOrientation", &CFxAcadUtility::GetOrientation },
    { "GetDistance", &CFxAcadUtility::GetDistance },
  };
  for (const auto& r : reals) {
    // The row is captured by value because the table is local to the constructor and is gone by
    // the time a client calls.
    On(r.name, answeredOnItsOwn(r.name, [this, answer, variant, r](CFxAutomationCall& call) {
      Values::Holder base, prompt;
      variant(call.in.value(0), base, "Point");
      variant(call.in.value(1), prompt, "Prompt");
      double value = 0;
      const HRESULT hr = (this->*r.member)(base, prompt, &value);
      answer(hr, r.name);
      call.out << (hr == S_OK) << (hr == S_OK ? value : 0.0);
    }));
  }
  using PointPrompt = HRESULT (CFxAcadUtility::*)(const VARIANT&, const VARIANT&, VARIANT*) const;
  const struct { const char* name; PointPrompt member; } points[] = {
    { "GetPoint", &CFxAcadUtility::GetPoint },
    { "GetCorner", &CFxAcadUtility::GetCorner },
  };
  for (const auto& p : points) {
    On(p.name, answeredOnItsOwn(p.name, [this, answer, variant, p](CFxAutomationCall& call) {
      Values::Holder base, prompt, point;
      variant(call.in.value(0), base, "Point");
      variant(call.in.value(1), prompt, "Prompt");
      const HRESULT hr = (this->*p.member)(base, prompt, &point);
      answer(hr, p.name);
      // After a prompt without an answer the holder was never filled, so an empty bus value goes
      // out beside the false.
      call.out << (hr == S_OK) << busValue(point);
    }));
  }
  On("AngleFromXAxis", [this, answer, variant](CFxAutomationCall& call) {
    Values::Holder start, end;
    variant(call.in.value(0), start, "StartPoint");
    variant(call.in.value(1), end, "EndPoint");
    double angle = 0;
    answer(AngleFromXAxis(start, end, &angle), "AngleFromXAxis");
    call.out << angle;
  });
  On("PolarPoint", [this, answer, variant](CFxAutomationCall& call) {
    Values::Holder point, result;
    variant(call.in.value(0), point, "Point");
    answer(PolarPoint(point, call.in.value(1).toDouble(), call.in.value(2).toDouble(), &result), "PolarPoint");
    call.out << busValue(result);
  });
  On("CreateTypedArray", [this, answer, variant](CFxAutomationCall& call) {
    Values::Holder arguments, result;
    variant(call.in.value(1), arguments, "inArgs");
    // Either no arguments at all or an array of variants is accepted; a single value or an array
    // of another element type ends the call here.
    if (arguments.vt != VT_EMPTY && arguments.vt != (VT_ARRAY | VT_VARIANT))
      answer(E_INVALIDARG, "CreateTypedArray");
    // With no arguments an array of zero variants stands in, so the method still has an array to
    // read and the client gets an empty array of the type it asked for.
    SAFEARRAY* empty = arguments.vt == VT_EMPTY ? SafeArrayCreateVector(VT_VARIANT, 0, 0) : nullptr;
    const HRESULT hr = CreateTypedArray(&result, call.in.value(0).toInt(), empty ? empty : arguments.parray);
    SafeArrayDestroy(empty);
    answer(hr, "CreateTypedArray");
    // The bus has no four-byte reals or arrays of truth values of the automation kind: reals
    // travel as doubles, truth values as booleans.
    const VARTYPE type = VARTYPE(result.vt & ~VT_ARRAY);
    if (type == VT_R4 || type == VT_BOOL) {
      // An empty array has the upper bound -1, so the loop does not run and an empty list of the
      // right element type is sent.
      std::int32_t upper = -1;
      SafeArrayGetUBound(result.parray, 1, &upper);
      QList<double> reals;
      QList<bool> truths;
      for (std::int32_t i = 0; i <= upper; ++i) {
        if (type == VT_R4) {
          float f = 0;
          SafeArrayGetElement(result.parray, &i, &f);
          reals << double(f);
        } else {
          // A VARIANT_BOOL holds true as -1, so it is compared with VARIANT_FALSE and not read as
          // a number.
          VARIANT_BOOL b = VARIANT_FALSE;
          SafeArrayGetElement(result.parray, &i, &b);
          truths << (b != VARIANT_FALSE);
        }
      }
      call.out << (type == VT_R4 ? QVariant::fromValue(reals) : QVariant::fromValue(truths));
      return;
    }
    call.out << busValue(result);
  });
  On("GetEntity", answeredOnItsOwn("GetEntity", [this, answer, variant](CFxAutomationCall& call) {
    Values::Holder prompt, picked;
    variant(call.in.value(0), prompt, "Prompt");
    QString handle;
    // This object goes with its drawing's wrapper, which may close while the prompt waits: what
    // follows the prompt looks at the drawing kept here, not at this object.
    const OdSmartPtr<CFxDocument> document(m_document);
    const HRESULT hr = GetEntity(&handle, &picked, prompt);
    answer(hr, "GetEntity");
    // The picked entity as an object ("/" when nothing was picked).
    QVariant object = QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
    // The database is fetched after the prompt, because the drawing may have been closed while it
    // waited.
    CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
    if (hr == S_OK && db)
      if (CFxAcadDocument* wrapper = CFxAcadDocument::WrapperOf(document.get()))
        object = wrapper->ObjectPath(CFxAcadDocument::IdOfHandle(db, handle, "GetEntity"));
    // The object can be the root path even when the first value is true, namely when the drawing's
    // database or wrapper has gone by now. A D-Bus object path cannot be empty, so the root path
    // stands for no object.
    call.out << (hr == S_OK) << object << busValue(picked);
  }));
  // Only writes the message and does not wait, so it is answered directly.
  On("Prompt", [this, answer](CFxAutomationCall& call) { answer(Prompt(call.in.value(0).toString()), "Prompt"); });

  const QString notOffered = tr("This member is not offered by Vexil.");
  for (const char* name : { "GetSubEntity", "IsURL", "GetRemoteFile", "PutRemoteFile", "IsRemoteFile",
                            "LaunchBrowserDialog" }) {
    // These names are registered so that a client gets NotSupported with a readable text. A closed
    // drawing is checked first and answers Failed, as it does for the other members.
    On(name, [this, name, notOffered](CFxAutomationCall&) {
      if (!m_document)
        CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The drawing of this utility object is closed."));
      CFxAutomationError::Throw(CFxAutomationError::kNotSupported, tr("%1: %2").arg(QLatin1String(name), notOffered));
    });
  }
}

// Null once the drawing is closed. Callers fetch the engine anew in each call and keep it no
// longer than that call.
CFxUserIO* CFxAcadUtility::Input() const
{
  return m_document ? m_document->GetFxUserIO() : nullptr;
}

// Returns a copy, so a caller may change its settings, as AngleToReal does, without touching the
// drawing's own units. The database's formatter comes first, then the input engine's, then a
// default one.
CFxUnitsFormatter CFxAcadUtility::Formatter() const
{
  CFxDatabase* db = m_document ? m_document->GetFxDatabase() : nullptr;
  if (CFxUnitsFormatter* formatter = db ? db->GetUnitsFormatter() : nullptr)
    return *formatter;
  CFxUserIO* io = Input();
  return io ? io->GetUnitsFormatter() : CFxUnitsFormatter();
}

HRESULT CFxAcadUtility::AngleToReal(const QString& angle, int unit, double* value) const
{
  if (!m_document)
    return E_FAIL;
  if (!value)
    return E_INVALIDARG;
  CFxUnitsFormatter formatter = Formatter();
  // A bare number is read in the unit asked for; the formatter's own answer is not an error.
  if (unit >= 0 && unit <= 4) {
    // Only the angle unit is replaced, and the other settings stay as the drawing has them. A unit
    // outside 0 to 4 skips this step, and the text is read in the drawing's own angle unit.
    CFxUnitsSettings settings = formatter.Settings();
    settings.aunits = unit;
    formatter.SetSettings(settings);
  }
  formatter.StringToAngle(angle, *value);
  return S_OK;
}

HRESULT CFxAcadUtility::DistanceToReal(const QString& distance, int, double* value) const
{
  if (!m_document)
    return E_FAIL;
  if (!value)
    return E_INVALIDARG;
  // Every form the formatter reads, whatever unit is named.
  Formatter().StringToReal(distance, *value, true);
  // A text the formatter cannot read is no failure here either: the caller gets S_OK and whatever
  // value the formatter left, which for the bus handler started as 0.
  return S_OK;
}

HRESULT CFxAcadUtility::AngleToString(double angle, int unit, int precision, QString* text) const
{
  if (!m_document)
    return E_FAIL;
  if (!text)
    return E_INVALIDARG;
  text->clear();
  // Unit and precision go to the formatter unchecked, so what a value out of range gives is
  // decided there.
  Formatter().AngleToString(*text, angle, unit, precision);
  return S_OK;
}

HRESULT CFxAcadUtility::RealToString(double value, int unit, int precision, QString* text) const
{
  if (!m_document)
    return E_FAIL;
  if (!text)
    return E_INVALIDARG;
  text->clear();
  Formatter().RealToString(*text, value, unit, precision);
  return S_OK;
}

// Gives the matrix that takes coordinates of the numbered system to world coordinates: 0 is the
// world itself, 1 the user coordinate system, 2 the current view, 3 the sheet seen through its
// active viewport, 4 the plane system of the given normal. Any other number fails. The normal is
// read for 4 only.
HRESULT CFxAcadUtility::ToWorld(int system, const VARIANT& normal, OdGeMatrix3d& matrix) const
{
  // Set before anything else, because world coordinates and the sheet's own viewport return this
  // identity as their result.
  matrix.setToIdentity();
  // The systems of this utility's own drawing, whichever drawing is active; read only.
  CFxDatabase* db = m_document ? m_document->GetFxDatabase() : nullptr;
  if (!db)
    return E_FAIL;
  switch (system) {
  case 0:
    return S_OK;
  case 1: {
    // The drawing supplies only the origin and two axes, and the third is their cross product.
    // With the origin at (10,0,0) and the world's axes, the point (1,2,0) becomes (11,2,0).
    const OdGeVector3d x = db->getUCSXDIR(), y = db->getUCSYDIR();
    matrix.setCoordSystem(db->getUCSORG(), x, y, x.crossProduct(y));
    return S_OK;
  }
  case 2:
  case 3: {
    // The current viewport: the viewport table's active record in model space, the sheet's
    // active viewport otherwise.
    OdDbObjectPtr viewport;
    if (db->getTILEMODE()) {
      viewport = db->getActiveViewportId().openObject();
    } else {
      // Each step can come back null: the block, its layout, the viewport. A null is carried on to
      // the casts below, which also give null, and the call then ends in E_FAIL.
      OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
      OdDbLayoutPtr layout = sheet.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(sheet->getLayoutId().openObject());
      viewport = layout.isNull() ? OdDbObjectPtr() : layout->activeViewportId().openObject();
    }
    OdDbViewportPtr sheetViewport = OdDbViewport::cast(viewport);
    // The sheet system has a meaning only with a layout's viewport. In model space the open object
    // is a table record, the cast gives null and the call fails.
    if (system == 3) {
      if (sheetViewport.isNull())
        return E_FAIL;
      // Viewport number 1 is the sheet itself, so its coordinates are already those wanted.
      if (sheetViewport->number() == 1)
        return S_OK;
      // The height is divided by below. Written as a negation, the test also turns away a height
      // that is not a number.
      if (!(sheetViewport->height() > 0))
        return E_FAIL;
      OdGeMatrix3d scale;
      // Model units shown for each sheet unit: a viewport 100 high that shows a view 500 high
      // gives 5, so 10 units on the sheet cover 50 in the view.
      scale.setToScaling(sheetViewport->viewHeight() / sheetViewport->height());
      const OdGePoint3d centre = sheetViewport->centerPoint();
      matrix = eyeToWorld(sheetViewport->viewTarget(), sheetViewport->viewDirection(), sheetViewport->twistAngle()) *
               scale * translation(-centre.x, -centre.y, -centre.z);
      return S_OK;
    }
    if (!sheetViewport.isNull()) {
      const OdGePoint2d offset = sheetViewport->viewCenter();
      matrix = translation(-offset.x, -offset.y, 0) *
               eyeToWorld(sheetViewport->viewTarget(), sheetViewport->viewDirection(), sheetViewport->twistAngle());
      return S_OK;
    }
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(viewport);
    // Also reached when nothing could be opened above, so a missing viewport is reported and not
    // taken for the identity.
    if (record.isNull())
      return E_FAIL;
    const OdGePoint2d offset = record->centerPoint();
    matrix = translation(-offset.x, -offset.y, 0) * eyeToWorld(record->target(), record->viewDirection(), record->viewTwist());
    return S_OK;
  }
  case 4: {
    // Starting from zero makes an omitted normal a zero vector, which is replaced by the world's Z
    // below. For the normal (0,0,-1) the plane's x axis is (-1,0,0) and its y axis (0,1,0), so the
    // point (1,2,0) becomes (-1,2,0) in the world.
    OdGePoint3d n(0, 0, 0);
    if (normal.vt != VT_EMPTY && normal.vt != VT_ERROR)
      VariantToPoint3dArray(normal, n);
    const OdGeVector3d vector = n - OdGePoint3d::kOrigin;
    // No plane has a zero normal: the world's XY plane stands for it.
    matrix.setToPlaneToWorld(vector.isZeroLength() ? OdGeVector3d(0, 0, 1) : vector);
    return S_OK;
  }
  default:
    return E_FAIL;
  }
}

HRESULT CFxAcadUtility::TranslateCoordinates(const VARIANT& point, int from, int to, int displacement,
                                             const VARIANT& normal, VARIANT* result) const
{
  if (!m_document)
    return E_FAIL;
  if (!result)
    return E_INVALIDARG;
  // The value is handed back as it came, without being read as a point. This holds for plane
  // coordinates too, since the one normal would serve both sides.
  if (from == to)
    return VariantCopy(result, &point);
  // Opening database objects may throw an OdError; it becomes E_FAIL here, so callers have only
  // HRESULTs to deal with.
  try {
    // Both matrices lead to the world, whatever their names suggest: the first from the source
    // system, the second from the target system.
    OdGeMatrix3d fromWorld, toWorld;
    HRESULT hr = ToWorld(from, normal, fromWorld);
    if (SUCCEEDED(hr))
      hr = ToWorld(to, normal, toWorld);
    if (FAILED(hr))
      return hr;
    // Read from right to left: source to world, then world to target by the inverse. From the
    // world to a user system with its origin at (10,0,0), the point (11,2,0) becomes (1,2,0).
    const OdGeMatrix3d transform = toWorld.inverse() * fromWorld;
    OdGePoint3d p;
    // A displacement is transformed as a vector, which turns and scales but does not shift. In the
    // example above (11,2,0) stays (11,2,0), where a point would lose the 10.
    if (displacement != 0) {
      hr = VariantToPoint3dArray(point, p);
      if (FAILED(hr))
        return hr;
      return Vector3dToVariant(*result, transform * (p - OdGePoint3d::kOrigin));
    }
    hr = VariantToPoint3d(point, p);
    if (FAILED(hr))
      return hr;
    return Point3dToVariant(*result, transform * p);
  } catch (const OdError&) {
    return E_FAIL;
  }
}

HRESULT CFxAcadUtility::AngleFromXAxis(const VARIANT& start, const VARIANT& end, double* angle) const
{
  if (!m_document)
    return E_FAIL;
  if (!angle)
    return E_INVALIDARG;
  OdGePoint3d a, b;
  HRESULT hr = VariantToPoint3d(start, a);
  if (SUCCEEDED(hr))
    hr = VariantToPoint3d(end, b);
  if (FAILED(hr))
    return hr;
  *angle = (b - a).angleTo(OdGeVector3d(1, 0, 0));
  return S_OK;
}

HRESULT CFxAcadUtility::PolarPoint(const VARIANT& point, double angle, double distance, VARIANT* result) const
{
  if (!m_document)
    return E_FAIL;
  if (!result)
    return E_INVALIDARG;
  OdGePoint3d p;
  const HRESULT hr = VariantToPoint3d(point, p);
  if (FAILED(hr))
    return hr;
  // The angle is in radians, measured in the XY plane, and z is kept. From (1,2,3) the angle 0 and
  // distance 5 give (6,2,3); a negative distance goes the opposite way.
  return Point3dToVariant(*result, OdGePoint3d(p.x + std::cos(angle) * distance, p.y + std::sin(angle) * distance, p.z));
}

HRESULT CFxAcadUtility::CreateTypedArray(VARIANT* result, int type, const SAFEARRAY* arguments) const
{
  if (!m_document)
    return E_FAIL;
  if (!result || !arguments)
    return E_INVALIDARG;
  std::uint64_t count = 1;
  for (std::uint32_t dim = 1; dim <= SafeArrayGetDim(arguments); ++dim) {
    std::int32_t lower = 0, upper = 0;
    HRESULT hr = SafeArrayGetLBound(arguments, dim, &lower);
    if (SUCCEEDED(hr))
      hr = SafeArrayGetUBound(arguments, dim, &upper);
    if (FAILED(hr))
      return hr;
    // The bounds are widened to 64 bits before subtracting, since upper - lower + 1 can exceed 32
    // bits. Bounds 1 to 3 give 3, and an empty dimension, whose upper bound is one below the
    // lower, gives 0.
    count *= std::uint64_t(std::max<std::int64_t>(0, std::int64_t(upper) - lower + 1));
  }
  // The list must match the switch below, whose default branch writes a double and so relies on
  // VT_R8 being the only type left.
  if (type != VT_I2 && type != VT_BOOL && type != VT_I4 && type != VT_R4 && type != VT_R8)
    return E_INVALIDARG;
  // The computed count must agree with the array's own. The limit of 1048576 elements bounds what
  // a client can make this allocate and keeps the later casts to 32 bits exact.
  if (count != SafeArrayElementCount(arguments) || count > (1u << 20))
    return E_INVALIDARG;
  SAFEARRAY* made = SafeArrayCreateVector(VARTYPE(type), 0, std::uint32_t(count));
  if (!made)
    return E_FAIL;
  // Elements in storage order: the arguments' one dimension from its lower bound.
  std::int32_t lower = 0;
  SafeArrayGetLBound(arguments, 1, &lower);
  // The new array counts from 0 whatever the source does: with a lower bound of 1 and three
  // elements, 1, 2, 3 are read and 0, 1, 2 written. The holders are made anew in each round, so an
  // element's memory is released before the next is read.
  for (std::int32_t i = 0; i < std::int32_t(count); ++i) {
    CFxAutomationValues::Holder element, converted;
    std::int32_t at = lower + i;
    // A source that does not hold variants is refused at its first element. With no elements the
    // loop never gets here, and the result is an empty array.
    HRESULT hr = arguments->vt == VT_VARIANT ? SafeArrayGetElement(arguments, &at, &element) : E_INVALIDARG;
    if (SUCCEEDED(hr))
      hr = VariantChangeType(&converted, &element, 0, VARTYPE(type));
    if (SUCCEEDED(hr)) {
      // The address passed must be that of the union member belonging to the type, because the
      // array copies as many bytes as its element size says.
      switch (type) {
      case VT_I2: hr = SafeArrayPutElement(made, &i, &converted.iVal); break;
      case VT_BOOL: hr = SafeArrayPutElement(made, &i, &converted.boolVal); break;
      case VT_I4: hr = SafeArrayPutElement(made, &i, &converted.lVal); break;
      case VT_R4: hr = SafeArrayPutElement(made, &i, &converted.fltVal); break;
      default: hr = SafeArrayPutElement(made, &i, &converted.dblVal); break;
      }
    }
    // One element that cannot be converted fails the whole call. The half-filled array is still
    // owned here and must be released; the result has not been touched.
    if (FAILED(hr)) {
      SafeArrayDestroy(made);
      return hr;
    }
  }
  // The old value is cleared only now that nothing can fail any more. From here the result owns
  // the new array, and whoever clears the result frees it.
  VariantClear(result);
  result->vt = VARTYPE(VT_ARRAY | type);
  result->parray = made;
  return S_OK;
}

HRESULT CFxAcadUtility::InitializeUserInput(int bits, const VARIANT& keywords) const
{
  CFxUserIO* io = Input();
  if (!io)
    return E_FAIL;
  CFxKeywordArray array;
  // Anything but an array of texts counts as no keywords and is not an error.
  if (keywords.vt == (VT_ARRAY | VT_BSTR) && keywords.parray) {
    const HRESULT hr = CFxAutomationValues::ForEachIndex(keywords.parray, [&](std::int32_t i) {
      QString keyword;
      const HRESULT read = CFxAutomationValues::TextAt(keywords.parray, i, keyword);
      if (SUCCEEDED(read))
        array.push_back(keyword, keyword);
      return read;
    });
    // Leaves before InitGet, so a list that cannot be read changes nothing in the input engine.
    if (FAILED(hr))
      return hr;
  }
  io->InitGet(bits, array);
  return S_OK;
}

namespace {
// A prompt without a base point: ask runs it and fills the answer.
template <class Value, class Ask>
HRESULT valueOf(CFxUserIO* io, const VARIANT& prompt, Value* value, Ask ask)
{
  // Checked before the arguments, so a closed drawing is reported as such even when the prompt is
  // wrong as well.
  if (!io)
    return E_FAIL;
  QString text;
  if (!value || !promptText(prompt, text))
    return E_INVALIDARG;
  // The answer is collected in a local and copied out only on success, so the caller's value stays
  // as it was when the prompt fails or is cancelled.
  Value answer{};
  // Only a return of 5100 counts as an answer. Every other outcome becomes S_FALSE, which the
  // handlers report as not answered and not as an error.
  if (ask(shown(text), answer) != 5100)
    return S_FALSE;
  *value = answer;
  return S_OK;
}
} // namespace

HRESULT CFxAcadUtility::GetInteger(const VARIANT& prompt, int* value) const
{
  // A prompt waits in a nested event loop, in which the drawing may be closed: the document
  // (and its input engine) stays until the prompt has ended, with a cancel.
  const OdSmartPtr<CFxDocument> keep(m_document);
  CFxUserIO* io = Input();
  // Once the prompt has returned, only locals and parameters may be used: this object may have
  // gone with its drawing's wrapper. The same holds for the other prompt methods.
  return valueOf(io, prompt, value, [io](const QString& text, int& answer) {
    const int zero = 0;
    return io->GetInteger(text, &zero, answer);
  });
}

HRESULT CFxAcadUtility::GetReal(const VARIANT& prompt, double* value) const
{
  const OdSmartPtr<CFxDocument> keep(m_document); // kept through the prompt, as in GetInteger
  CFxUserIO* io = Input();
  return valueOf(io, prompt, value, [io](const QString& text, double& answer) {
    const double zero = 0;
    return io->GetReal(text, &zero, answer);
  });
}

HRESULT CFxAcadUtility::GetInput(QString* value) const
{
  // No reference to the document is held here, as nothing waits between fetching the engine and
  // using it.
  CFxUserIO* io = Input();
  if (!io)
    return E_FAIL;
  if (!value)
    return E_INVALIDARG;
  io->GetLastInput(*value);
  return S_OK;
}

HRESULT CFxAcadUtility::GetKeyword(const VARIANT& prompt, QString* keyword) const
{
  const OdSmartPtr<CFxDocument> keep(m_document); // kept through the prompt, as in GetInteger
  CFxUserIO* io = Input();
  return valueOf(io, prompt, keyword,
                 [io](const QString& text, QString& answer) { return io->GetKeyword(text, QString(), answer); });
}

HRESULT CFxAcadUtility::GetString(int hasSpaces, const VARIANT& prompt, QString* value) const
{
  const OdSmartPtr<CFxDocument> keep(m_document); // kept through the prompt, as in GetInteger
  CFxUserIO* io = Input();
  return valueOf(io, prompt, value, [io, hasSpaces](const QString& text, QString& answer) {
    // Any value but 0 allows spaces, so both 1 and the automation truth value -1 work.
    return io->GetString(hasSpaces != 0, text, QString(), answer);
  });
}

namespace {
using RealInput = int (CFxUserIO::*)(const QString&, const double*, const OdGePoint3d*, double&, const QString&);

// Shared by the angle, orientation and distance prompts, whose engine methods have the one
// signature of RealInput; ask chooses among them.
HRESULT realFromBase(CFxUserIO* io, RealInput ask, const VARIANT& base, const VARIANT& prompt, double* value)
{
  if (!io)
    return E_FAIL;
  QString text;
  if (!value || !promptText(prompt, text))
    return E_INVALIDARG;
  OdGePoint3d from;
  // The base point is read before the prompt is shown, so a bad one fails at once and the user is
  // not asked in vain.
  const HRESULT hr = VariantToPoint3d(base, from);
  if (FAILED(hr))
    return hr;
  const double zero = 0;
  double answer = 0;
  if ((io->*ask)(shown(text), &zero, &from, answer, QString()) != 5100)
    return S_FALSE;
  *value = answer;
  return S_OK;
}
} // namespace

HRESULT CFxAcadUtility::GetAngle(const VARIANT& base, const VARIANT& prompt, double* angle) const
{
  const OdSmartPtr<CFxDocument> keep(m_document); // kept through the prompt, as in GetInteger
  // Input is called after the document has been secured, so the engine passed on stays valid until
  // the prompt returns.
  return realFromBase(Input(), &CFxUserIO::GetAngle, base, prompt, angle);
}

HRESULT CFxAcadUtility::GetOrientation(const VARIANT& base, const VARIANT& prompt, double* angle) const
{
  const OdSmartPtr<CFxDocument> keep(m_document); // kept through the prompt, as in GetInteger
  return realFromBase(Input(), &CFxUserIO::GetOrientation, base, prompt, angle);
}

HRESULT CFxAcadUtility::GetDistance(const VARIANT& base, const VARIANT& prompt, double* distance) const
{
  const OdSmartPtr<CFxDocument> keep(m_document); // kept through the prompt, as in GetInteger
  return realFromBase(Input(), &CFxUserIO::GetDistance, base, prompt, distance);
}

namespace {
// A point asked from a base point: the prompt runs through ask (the engine's point or corner).
template <class Ask>
HRESULT pointFromBase(CFxUserIO* io, const VARIANT& base, const VARIANT& prompt, VARIANT* point, Ask ask)
{
  if (!io)
    return E_FAIL;
  QString text;
  if (!point || !promptText(prompt, text))
    return E_INVALIDARG;
  OdGePoint3d from;
  const HRESULT hr = VariantToPoint3d(base, from);
  if (FAILED(hr))
    return hr;
  const OdGePoint3d origin;
  OdGePoint3d answer;
  // As with the plain values, a return other than 5100 leaves the caller's variant untouched.
  if (ask(shown(text), &origin, from, answer) != 5100)
    return S_FALSE;
  // Releases whatever the variant held before it is overwritten, since setting a new value alone
  // might lose an array it owned.
  VariantClear(point);
  return Point3dToVariant(*point, answer);
}
} // namespace

HRESULT CFxAcadUtility::GetPoint(const VARIANT& base, const VARIANT& prompt, VARIANT* point) const
{
  const OdSmartPtr<CFxDocument> keep(m_document); // kept through the prompt, as in GetInteger
  CFxUserIO* io = Input();
  // The lambda bridges a difference between the engine's two methods: GetPoint takes the base
  // point by address, GetCorner by reference. The shared helper can then call both alike.
  return pointFromBase(io, base, prompt, point, [io](const QString& text, const OdGePoint3d* origin,
                                                     const OdGePoint3d& from, OdGePoint3d& answer) {
    return io->GetPoint(text, origin, &from, answer);
  });
}

HRESULT CFxAcadUtility::GetCorner(const VARIANT& base, const VARIANT& prompt, VARIANT* corner) const
{
  const OdSmartPtr<CFxDocument> keep(m_document); // kept through the prompt, as in GetInteger
  CFxUserIO* io = Input();
  return pointFromBase(io, base, prompt, corner, [io](const QString& text, const OdGePoint3d* origin,
                                                      const OdGePoint3d& from, OdGePoint3d& answer) {
    return io->GetCorner(text, origin, from, answer);
  });
}

HRESULT CFxAcadUtility::GetEntity(QString* handle, VARIANT* pickedPoint, const VARIANT& prompt) const
{
  const OdSmartPtr<CFxDocument> keep(m_document); // kept through the prompt, as in GetInteger
  CFxUserIO* io = Input();
  if (!io)
    return E_FAIL;
  QString text;
  if (!handle || !pickedPoint || !promptText(prompt, text))
    return E_INVALIDARG;
  // A set of the document's own for the one pick, with the Last keyword besides the pick;
  // entities erased while the prompt waits leave it.
  std::unique_ptr<CFxSelectionSet> set(m_document->CreateSelectionSet(false, false));
  if (!set)
    return E_FAIL;
  OdGePoint3d picked;
  bool pointGiven = false;
  // The empty set is tested as well, because a prompt can end normally and still leave nothing
  // once erased or filtered entities are removed. It also makes taking the first id below valid.
  if (io->Entsel(shown(text), *set, 0, picked, pointGiven, kEntityKeywordFlags, kEntityRemoveFlags, nullptr) != 5100
      || set->IsEmpty())
    return kNoInput;
  const OdDbObjectId id = set->GetIdArray().front();
  // A pick that names no live object gives nothing to hand out.
  if (id.isNull() || id.isErased())
    return E_FAIL;
  VariantClear(pickedPoint);
  // The point is converted before the handle is written, so a failure here leaves the caller's
  // handle as it was.
  const HRESULT hr = Point3dToVariant(*pickedPoint, picked);
  if (FAILED(hr))
    return hr;
  *handle = CFxAcadDocument::HandleText(id);
  return S_OK;
}

HRESULT CFxAcadUtility::Prompt(const QString& message) const
{
  CFxUserIO* io = Input();
  if (!io)
    return E_FAIL;
  // A line of its own: what follows starts on the next.
  io->Write(QLatin1Char('\n') + message);
  return S_OK;
}
