/*
 * Converts call arguments between bus values and VARIANTs and applies the window settings that
 * clients pass as numbers. An argument goes through FromBus into a Holder, then through Change to
 * the wanted type, and the Holder frees the result when it leaves scope. The Optional functions
 * share the helper optional, which adds the test for absence. A failed conversion is thrown as a
 * CFxAutomationError, while the SAFEARRAY helpers return an HRESULT for the caller to handle.
 */
#include "CFxAutomationValues.h"

#include "CFxDBusValue.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAutomationValues", text);
}

QString typeName(VARTYPE vt)
{
  switch (vt) {
  case VT_I2: return tr("a 16-bit integer");
  case VT_I4: return tr("a 32-bit integer");
  case VT_R8: return tr("a real number");
  case VT_BSTR: return tr("a text");
  case VT_BOOL: return tr("a boolean");
  case VT_UI2: return tr("an index from 0 to 65535");
  default: return tr("the required type");
  }
}
} // namespace

void CFxAutomationValues::FromBus(const QVariant& value, VARIANT& out, const char* argument)
{
  CFxAutomationError::ThrowIfFailed(
      CFxDBusValue::FromDBus(value, out),
      tr("%1 holds a value that has no automation form.").arg(QString::fromLatin1(argument)));
}

QVariant CFxAutomationValues::ToBus(const VARIANT& value)
{
  QVariant out;
  CFxAutomationError::ThrowIfFailed(CFxDBusValue::ToDBus(value, out), tr("The value has no form on the bus."));
  return out;
}

void CFxAutomationValues::Change(VARIANT& value, VARTYPE vt, const char* argument)
{
  CFxAutomationError::ThrowIfFailed(VariantChangeType(&value, &value, 0, vt),
                                    tr("%1 cannot be read as %2.").arg(QString::fromLatin1(argument), typeName(vt)));
}

unsigned short CFxAutomationValues::ToIndex(const QVariant& value, const char* argument)
{
  Holder v;
  FromBus(value, v, argument);
  Change(v, VT_UI2, argument);
  return v.uiVal;
}

bool CFxAutomationValues::ToIndexOrName(const QVariant& value, const char* argument, unsigned short& index,
                                        QString& name)
{
  Holder v;
  FromBus(value, v, argument);
  // The trial conversion goes into a second VARIANT, so v still holds the original for the text
  // reading when it fails. The text "12" gives index 12, while "Layer1" comes back as a name, and
  // so does -1, which does not fit VT_UI2.
  Holder number;
  if (SUCCEEDED(VariantChangeType(&number, &v, 0, VT_UI2))) {
    index = number.uiVal;
    return true;
  }
  Change(v, VT_BSTR, argument);
  name = v.bstrVal ? QString::fromUtf16(v.bstrVal, SysStringLen(v.bstrVal)) : QString();
  return false;
}

namespace {
// The option converted to the type into v; false when it is absent: not given, or given as an
// empty or a missing value.
bool optional(const CFxAutomationCall& call, const char* name, VARTYPE vt, CFxAutomationValues::Holder& v)
{
  const QVariant option = call.Option(name);
  if (!option.isValid())
    return false;
  CFxAutomationValues::FromBus(option, v, name);
  // VT_ERROR is how automation passes a left-out argument, so it is treated like an empty value
  // and not as a failed conversion.
  if (v.vt == VT_EMPTY || v.vt == VT_ERROR)
    return false;
  CFxAutomationValues::Change(v, vt, name);
  return true;
}
} // namespace

QString CFxAutomationValues::OptionalText(const CFxAutomationCall& call, const char* name, const QString& absent)
{
  Holder v;
  return optional(call, name, VT_BSTR, v) ? QString::fromUtf16(v.bstrVal, SysStringLen(v.bstrVal)) : absent;
}

bool CFxAutomationValues::OptionalBool(const CFxAutomationCall& call, const char* name, bool absent)
{
  Holder v;
  return optional(call, name, VT_BOOL, v) ? v.boolVal != VARIANT_FALSE : absent;
}

int CFxAutomationValues::OptionalInt(const CFxAutomationCall& call, const char* name, int absent)
{
  Holder v;
  return optional(call, name, VT_I4, v) ? int(v.lVal) : absent;
}

HRESULT CFxAutomationValues::ForEachIndex(const SAFEARRAY* array, const std::function<HRESULT(std::int32_t)>& visit)
{
  std::int32_t lower = 0, upper = -1;
  HRESULT hr = SafeArrayGetLBound(array, 1, &lower);
  if (SUCCEEDED(hr))
    hr = SafeArrayGetUBound(array, 1, &upper);
  // The counter is 64 bits wide because an upper bound of 2147483647 would make a 32-bit one
  // overflow at the last step. An array whose upper bound is below its lower one gets no visit and
  // returns success.
  for (std::int64_t i = lower; SUCCEEDED(hr) && i <= upper; ++i)
    hr = visit(std::int32_t(i));
  return hr;
}

HRESULT CFxAutomationValues::TextAt(const SAFEARRAY* array, std::int32_t index, QString& text)
{
  BSTR element = nullptr;
  // SafeArrayGetElement hands out a copy of the BSTR, which this function owns and has to free;
  // SysFreeString accepts null.
  const HRESULT hr = SafeArrayGetElement(array, &index, &element);
  text = element ? QString::fromUtf16(element, SysStringLen(element)) : QString();
  SysFreeString(element);
  return hr;
}

void CFxAutomationValues::AllowOptions(const CFxAutomationCall& call, std::initializer_list<const char*> names)
{
  for (auto it = call.options.constBegin(); it != call.options.constEnd(); ++it) {
    bool known = false;
    for (const char* name : names)
      known = known || it.key() == QLatin1String(name);
    if (!known)
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("%1 is not an option of this member.").arg(it.key()));
  }
}

int CFxAutomationValues::WindowState(const QWidget* window)
{
  // Tested first, because a minimised window can also carry the maximised state; it then counts as
  // 2.
  if (!window->isVisible() || window->isMinimized())
    return 2;
  return window->isMaximized() ? 3 : 1;
}

void CFxAutomationValues::SetFrameGeometry(QWidget* window, int field, qint64 value)
{
  // Everything the screens show together; without a screen, a size no screen exceeds.
  QRect screens(0, 0, 16384, 16384);
  if (QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
    screens = screen->virtualGeometry();
  const QRect frame = window->frameGeometry();
  // Held as qint64 so that a client's value outside the range of int is clamped before it is
  // narrowed for move and resize.
  qint64 left = frame.left(), top = frame.top(), width = frame.width(), height = frame.height();
  switch (field) {
  case 0: left = value; break;
  case 1: top = value; break;
  case 2: width = value; break;
  case 3: height = value; break;
  default: return;
  }
  // The size is fitted before the position, since the position's upper limit depends on it: on an
  // area 1920 wide starting at 0, a width of 400 limits left to 1520, and a requested 5000 ends
  // there. It also keeps that upper limit from falling below the lower one, which std::clamp
  // requires.
  width = std::clamp<qint64>(width, 1, screens.width());
  height = std::clamp<qint64>(height, 1, screens.height());
  if (window->isWindow()) {
    left = std::clamp<qint64>(left, screens.left(), qint64(screens.left()) + screens.width() - width);
    top = std::clamp<qint64>(top, screens.top(), qint64(screens.top()) + screens.height() - height);
  } else {
    // A window inside another: its place within the screens' reach of its parent.
    left = std::clamp<qint64>(left, -screens.width(), screens.width());
    top = std::clamp<qint64>(top, -screens.height(), screens.height());
  }
  // The frame's edges around the client area stay as they are.
  const QSize edges = frame.size() - window->size();
  // move takes the frame's position but resize takes the client area's size. With a frame 410 wide
  // around a client area of 400 the edges are 10, so a requested width of 200 resizes the client
  // area to 190.
  window->move(int(left), int(top));
  window->resize(std::max(1, int(width) - edges.width()), std::max(1, int(height) - edges.height()));
}

void CFxAutomationValues::SetWindowState(QWidget* window, int state)
{
  switch (state) {
  case 1: window->showNormal(); break;
  case 2: window->showMinimized(); break;
  case 3: window->showMaximized(); break;
  default:
    CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                              tr("%1 is not a window state (1 normal, 2 minimised, 3 maximised).").arg(state));
  }
}

void CFxAutomationValues::ShowWindow(QWidget* window, int command)
{
  switch (command) {
  case 0: window->hide(); break;
  case 1:
  case 9:
  case 10: window->showNormal(); break;
  case 2:
  case 6:
  case 7:
  case 11: window->showMinimized(); break;
  case 3: window->showMaximized(); break;
  case 4:
  case 5:
  case 8: window->show(); break;
  default:
    CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                              tr("%1 is not a show command of a window (0 to 11).").arg(command));
  }
}

QString CFxAutomationValues::ShownTitle(const QWidget* window)
{
  const QString title = window->windowTitle();
  const QLatin1String placeholder("[*]");
  const QString mark = window->isWindowModified() ? QStringLiteral("*") : QString();
  QString shown;
  shown.reserve(title.size());
  for (qsizetype i = 0; i < title.size();) {
    if (QStringView(title).mid(i, 3) == placeholder) {
      // The doubled placeholder is looked for before a single one is accepted, since it would
      // otherwise be read as two marks. In a modified window "Plan[*]" gives "Plan*" and "A[*][*]"
      // gives "A[*]".
      if (QStringView(title).mid(i + 3, 3) == placeholder) {
        shown += placeholder;
        i += 6;
      } else {
        shown += mark;
        i += 3;
      }
      continue;
    }
    shown += title.at(i++);
  }
  return shown;
}
