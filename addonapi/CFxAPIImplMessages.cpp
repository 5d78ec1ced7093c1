// CFxAPIImpl: messages to the user (alerts, error lines, printing on the command line, the text
// window, progress and status text) and the character tests and wildcard match that add-ons use
// on their own texts. Text from add-ons reaches the HTML-rendering command window encoded on
// every path, and is never used as a format except the format an add-on passes as such.
#include "CFxAPIImpl.h"

#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "KVTText.h"
#include "OdString.h"
#include "OdSysVarInfo.h"
#include "OdUtilWcMatch.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cwctype>
#include <type_traits>
#include <algorithm>

namespace {

// Returned by SetStatusTextW when it clears the status text, and also for a mode it doesn't
// handle.
constexpr int kStatusCleared = 5019;
constexpr unsigned kAlertFlags = 8208;
// The longest text a printf operation writes.
constexpr int kMaxFormatted = 1 << 16;

using KVTText::Wide;

// Null while there are no system services or no main frame, so callers test the result and skip
// their work.
CFxMainFrame* MainFrame()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetMainFrame() : nullptr;
}

CFxStatusBar* StatusBar()
{
  CFxMainFrame* frame = MainFrame();
  return frame ? frame->GetStatusBar() : nullptr;
}

// The two overloads let the Format template read a format of either width through the same call.
QString CharText(const char* text) { return KVTText::FromA(text); }
QString CharText(const char16_t* text) { return KVTText::FromW(text); }

// printf formatting of an add-on's format: %s takes texts of the format's width, %ls wide
// texts; %n is refused (it would write through an add-on's pointer); the result is at most
// kMaxFormatted characters.
template <class Char>
QString Format(const Char* format, va_list arguments)
{
  QString out;
  if (!format)
    return out;
  const QString pattern = CharText(format);
  // The size is tested once per character or conversion, so a long text argument can pass the
  // limit; the truncation at the end enforces it. Each conversion moves i to its type letter, and
  // ++i then steps past it. For example, "%-5d|" with 42 gives "42", three spaces and "|".
  for (qsizetype i = 0; i < pattern.size() && out.size() < kMaxFormatted; ++i) {
    const QChar c = pattern[i];
    if (c != QLatin1Char('%')) {
      out += c;
      continue;
    }
    // One conversion: flags, width, precision, length, type.
    QByteArray spec("%");
    qsizetype j = i + 1;
    while (j < pattern.size() && QByteArray("-+ #0").contains(char(pattern[j].unicode())))
      spec += char(pattern[j++].unicode());
    // Reads a width or a precision into spec. It is called for the width first, because each '*'
    // takes the next int from the argument list and the order must match the caller's. A negative
    // width from '*' puts a minus sign in spec and so aligns to the left.
    auto number = [&]() {
      if (j < pattern.size() && pattern[j] == QLatin1Char('*')) {
        int n = va_arg(arguments, int);
        n = std::clamp(n, -4096, 4096);
        spec += QByteArray::number(n);
        ++j;
        return;
      }
      int digits = 0;
      // Keeps at most four digits and skips the rest, so %123456d is formatted as %1234d. Skipping
      // them matters: a digit left over would be taken for the conversion's type.
      while (j < pattern.size() && pattern[j].isDigit() && digits++ < 4)
        spec += char(pattern[j++].unicode());
      while (j < pattern.size() && pattern[j].isDigit())
        ++j;
    };
    number();
    if (j < pattern.size() && pattern[j] == QLatin1Char('.')) {
      spec += '.';
      ++j;
      number();
    }
    // The length is kept apart from spec because the value is fetched and converted here first;
    // snprintf then gets a length that matches the type actually passed.
    QByteArray lengthMod;
    while (j < pattern.size() && QByteArray("hlLqjzt").contains(char(pattern[j].unicode())))
      lengthMod += char(pattern[j++].unicode());
    // The format ended inside a conversion, so everything from the '%' is shown as written: "100%"
    // prints as "100%".
    if (j >= pattern.size()) {
      out += pattern.mid(i);
      break;
    }
    const char type = char(pattern[j].unicode());
    i = j;
    char buffer[8192];
    switch (type) {
    case '%':
      out += QLatin1Char('%');
      break;
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': {
      const bool longLong = lengthMod.contains("ll") || lengthMod.contains('q') || lengthMod.contains('j')
                            || lengthMod.contains('z') || lengthMod == "l";
      if (longLong) {
        const long long v = va_arg(arguments, long long);
        std::snprintf(buffer, sizeof buffer, (spec + "ll" + type).constData(), v);
      } else {
        int v = va_arg(arguments, int);
        // A short argument arrives promoted to int and is cut back here, since spec carries no
        // 'h': %hd with 70000 prints 4464 and %hu with -1 prints 65535.
        if (lengthMod == "h")
          v = (type == 'd' || type == 'i') ? int(short(v)) : int((unsigned short)(v));
        std::snprintf(buffer, sizeof buffer, (spec + type).constData(), v);
      }
      out += QString::fromLatin1(buffer);
      break;
    }
    case 'c': {
      const int v = va_arg(arguments, int);
      out += QChar(char16_t(v));
      break;
    }
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A': {
      // A long double must be fetched as such, or the arguments after it could be read wrongly. It
      // is then narrowed to double, because spec is used without the 'L'.
      const double v = lengthMod.contains('L') ? double(va_arg(arguments, long double)) : va_arg(arguments, double);
      std::snprintf(buffer, sizeof buffer, (spec + type).constData(), v);
      out += QString::fromLatin1(buffer);
      break;
    }
    case 's': case 'S': {
      // %s takes a text of the format's own width; %ls and %S a wide one, %hs an 8-bit one.
      bool wide = std::is_same_v<Char, char16_t>;
      if (type == 'S' || lengthMod.contains('l'))
        wide = true;
      else if (lengthMod.contains('h'))
        wide = false;
      // Width and precision of the text. With a precision, only that many characters are read:
      // the text need not be terminated after them (a negative one is none).
      const QByteArray s(spec.mid(1));
      // For "%-10.3s" with "abcdef", s is "-10.3": the precision 3 reads "abc", the width without
      // its sign is 10, and the leading minus pads on the right with seven spaces. A dot without
      // digits counts as precision 0 and reads nothing. The width only pads; it never shortens the
      // text.
      const qsizetype dot = s.indexOf('.');
      const int precision = dot >= 0 ? s.mid(dot + 1).toInt() : -1;
      const int most = precision >= 0 ? precision : KVTText::kMaxLength;
      QString text = wide ? KVTText::FromW(va_arg(arguments, const char16_t*), most)
                          : KVTText::FromA(va_arg(arguments, const char*), most);
      QByteArray widthText = dot >= 0 ? s.left(dot) : s;
      widthText.replace('-', QByteArray());
      const int width = widthText.toInt();
      if (text.size() < width)
        text = s.startsWith('-') ? text.leftJustified(width) : text.rightJustified(width);
      out += text;
      break;
    }
    case 'p': {
      const void* v = va_arg(arguments, const void*);
      std::snprintf(buffer, sizeof buffer, "%p", v);
      out += QString::fromLatin1(buffer);
      break;
    }
    case 'n':
      // Refused: nothing is written through the pointer.
      (void)va_arg(arguments, void*);
      break;
    default:
      // Not a conversion: shown as written.
      out += QLatin1Char('%') + QString(QChar(type));
      break;
    }
  }
  out.truncate(kMaxFormatted);
  return out;
}

} // namespace

int CFxAPIImpl::AlertA(const char* text)
{
  return AlertW(Wide(text).get());
}

int CFxAPIImpl::AlertW(const char16_t* text)
{
  OnApiCall();
  // The beep comes first and sounds even when there are no services to show the message box; the
  // result is KVT_RESULT_OK either way.
  QApplication::beep();
  if (CFxSystemServices* services = GetFxSystemServices())
    services->MessageBox(CFxString(KVTText::FromW(text)),
                         CFxString(QCoreApplication::translate("CFxAPIImpl", "WARNING")), kAlertFlags);
  return KVT_RESULT_OK;
}

void CFxAPIImpl::ErrorMessageA(const char* text)
{
  // Null is kept as null, because the wide form prints a shorter line for it: "***** ERROR *****"
  // instead of "***** ERROR: text *****".
  ErrorMessageW(text ? Wide(text).get() : nullptr);
}

void CFxAPIImpl::ErrorMessageW(const char16_t* text)
{
  OnApiCall();
  QApplication::beep();
  const QString error = QCoreApplication::translate("CFxAPIImpl", "ERROR");
  // Both values go into one arg call, which replaces the markers in a single pass. With two
  // chained calls, a "%2" could be substituted inside text that had just been inserted.
  const QString line = text ? QStringLiteral("***** %1: %2 *****\n").arg(error, KVTText::FromW(text))
                            : QStringLiteral("***** %1 *****\n").arg(error);
  // The finished line is encoded as a whole, after the text is in place, so that markup characters
  // in the add-on's text are displayed and not interpreted.
  Print(CFxString(line).EncodeHTML().toQString());
}

// The test for a negative code comes before the cast, which would turn it into a large wint_t
// value or WEOF. The library promises only some non-zero value for a match, so it is reduced to
// exactly 1 here and in the tests below.
int CFxAPIImpl::IsAlpha(int c) { OnApiCall(); return c >= 0 && std::iswalpha(wint_t(c)) ? 1 : 0; }
int CFxAPIImpl::IsUpper(int c) { OnApiCall(); return c >= 0 && std::iswupper(wint_t(c)) ? 1 : 0; }
int CFxAPIImpl::IsLower(int c) { OnApiCall(); return c >= 0 && std::iswlower(wint_t(c)) ? 1 : 0; }
// Accepts only the ASCII digits 0 to 9, independent of the locale.
int CFxAPIImpl::IsDigit(int c) { OnApiCall(); return c >= '0' && c <= '9' ? 1 : 0; }
int CFxAPIImpl::IsHexDigit(int c) { OnApiCall(); return c >= 0 && std::iswxdigit(wint_t(c)) ? 1 : 0; }
int CFxAPIImpl::IsSpace(int c) { OnApiCall(); return c >= 0 && std::iswspace(wint_t(c)) ? 1 : 0; }
int CFxAPIImpl::IsPunct(int c) { OnApiCall(); return c >= 0 && std::iswpunct(wint_t(c)) ? 1 : 0; }
int CFxAPIImpl::IsAlnum(int c) { OnApiCall(); return c >= 0 && std::iswalnum(wint_t(c)) ? 1 : 0; }
int CFxAPIImpl::IsPrint(int c) { OnApiCall(); return c >= 0 && std::iswprint(wint_t(c)) ? 1 : 0; }
int CFxAPIImpl::IsGraph(int c) { OnApiCall(); return c >= 0 && std::iswgraph(wint_t(c)) ? 1 : 0; }
int CFxAPIImpl::IsCntrl(int c) { OnApiCall(); return c >= 0 && std::iswcntrl(wint_t(c)) ? 1 : 0; }

int CFxAPIImpl::ToUpper(int c)
{
  OnApiCall();
  // Codes outside 16 bits are returned unchanged, because the cast to char16_t would cut them to
  // another character: 0x10041 would become 0x41, the letter A.
  if (c < 0 || c > 0xFFFF)
    return c;
  return int(std::uint16_t(QChar(char16_t(c)).toUpper().unicode()));
}

int CFxAPIImpl::ToLower(int c)
{
  OnApiCall();
  if (c < 0 || c > 0xFFFF)
    return c;
  return int(std::uint16_t(QChar(char16_t(c)).toLower().unicode()));
}

int CFxAPIImpl::MatchWildcardA(const char* text, const char* pattern)
{
  return MatchWildcardW(Wide(text).get(), Wide(pattern).get());
}

int CFxAPIImpl::MatchWildcardW(const char16_t* text, const char16_t* pattern)
{
  OnApiCall();
  // The outcome is a result code, not the 1 or 0 of the character tests above, so callers must
  // compare it with KVT_RESULT_OK.
  return odutWcMatch(OdString(KVTText::FromW(text)), OdString(KVTText::FromW(pattern))) ? KVT_RESULT_OK
                                                                                      : KVT_RESULT_ERROR;
}

int CFxAPIImpl::PrintA(const char* text)
{
  return PrintW(Wide(text).get());
}

int CFxAPIImpl::PrintW(const char16_t* text)
{
  OnApiCall();
  // The text is printed as it is, without passing through Format, so a '%' in it has no special
  // meaning.
  Print(CFxString(KVTText::FromW(text)).EncodeHTML().toQString());
  return KVT_RESULT_OK;
}

int CFxAPIImpl::PrintfVA(const char* format, va_list arguments)
{
  OnApiCall();
  // Encoding follows formatting, so it covers the inserted arguments as well as the format.
  // Encoding the format alone would let markup in through a %s.
  Print(CFxString(Format(format, arguments)).EncodeHTML().toQString());
  return KVT_RESULT_OK;
}

int CFxAPIImpl::PrintfA(const char* format, ...)
{
  va_list arguments;
  va_start(arguments, format);
  // The list is used up by this call; afterwards it may only be ended with va_end, not read again.
  const int result = PrintfVA(format, arguments);
  va_end(arguments);
  return result;
}

int CFxAPIImpl::PrintfVW(const char16_t* format, va_list arguments)
{
  OnApiCall();
  Print(CFxString(Format(format, arguments)).EncodeHTML().toQString());
  return KVT_RESULT_OK;
}

int CFxAPIImpl::PrintfW(const char16_t* format, ...)
{
  va_list arguments;
  va_start(arguments, format);
  const int result = PrintfVW(format, arguments);
  va_end(arguments);
  return result;
}

int CFxAPIImpl::ShowGraphicsScreen()
{
  OnApiCall();
  CFxMainFrame* frame = MainFrame();
  // The test is for focus: a text window that is open without having the focus is left as it is.
  if (frame && frame->IsTextWindowFocused())
    frame->ShowTextWindow(false);
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::ShowTextScreen()
{
  OnApiCall();
  CFxMainFrame* frame = MainFrame();
  if (frame && !frame->IsTextWindowFocused())
    frame->ShowTextWindow(true);
  return KVT_RESULT_OK;
}

int CFxAPIImpl::FlipScreen()
{
  return ShowTextScreen();
}

int CFxAPIImpl::ClearTextScreen()
{
  OnApiCall();
  if (CFxMainFrame* frame = MainFrame())
    frame->ClearCommandHistory();
  return KVT_RESULT_OK;
}

int CFxAPIImpl::StartProgressA(const char* label)
{
  return StartProgressW(Wide(label).get());
}

int CFxAPIImpl::StartProgressW(const char16_t* label)
{
  OnApiCall();
  // Progress is optional display: without a status bar this and the two operations below do
  // nothing and still report KVT_RESULT_OK.
  if (CFxStatusBar* bar = StatusBar())
    bar->BeginProgress(CFxString(KVTText::FromW(label)));
  return KVT_RESULT_OK;
}

int CFxAPIImpl::EndProgress()
{
  OnApiCall();
  if (CFxStatusBar* bar = StatusBar())
    bar->EndProgress();
  return KVT_RESULT_OK;
}

int CFxAPIImpl::SetProgress(int value)
{
  OnApiCall();
  if (CFxStatusBar* bar = StatusBar())
    bar->SetProgress(double(value));
  return KVT_RESULT_OK;
}

int CFxAPIImpl::SetStatusTextA(const char* text, const int* mode, int unused)
{
  return SetStatusTextW(Wide(text).get(), mode, unused);
}

int CFxAPIImpl::SetStatusTextW(const char16_t* text, const int* mode, int)
{
  OnApiCall();
  // Stores the text in the MODEMACRO system variable of the current drawing. An unknown or
  // read-only variable is skipped, and an exception from setting it is swallowed so that it
  // doesn't leave through the add-on's call. The caller isn't told of either case.
  auto setModeMacro = [this](const QString& value) {
    const OdSysVarInfoPtr info = odSysVarInfo(OdString(u"MODEMACRO"));
    if (info.isNull() || info->isReadOnly())
      return;
    try {
      const OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString, OdString(value));
      info->setValue(Drawing(), rb.get());
    } catch (...) {
    }
  };
  // A null mode clears both places, the status bar and MODEMACRO, and ignores the text. The modes
  // below change one place each: -1 sets MODEMACRO and -2 the status bar. A mode of 7 changes
  // nothing and returns kStatusCleared.
  if (!mode) {
    if (CFxStatusBar* bar = StatusBar())
      bar->SetText(CFxString(), true);
    setModeMacro(QString());
    return kStatusCleared;
  }
  if (*mode == -1) {
    setModeMacro(KVTText::FromW(text));
    return KVT_RESULT_OK;
  }
  if (*mode == -2) {
    if (CFxStatusBar* bar = StatusBar())
      bar->SetText(CFxString(KVTText::FromW(text)), true);
    return KVT_RESULT_OK;
  }
  return kStatusCleared;
}
