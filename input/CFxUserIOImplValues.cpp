// The typed-value prompts of the input engine: string, keyword, real and integer.
#include <QCoreApplication>
#include <QScopeGuard>
#include <utility>
#include <cmath>
#include <optional>
#include "CFxUserIOTracker.h"
#include "CFxInputQueue.h"
#include "CFxPromptFrameScope.h"
#include "CFxPromptNotice.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"

namespace {
// Every message here is looked up under the one context "CFxUserIOImpl", so the source texts,
// leading "\n" included, must match the translation entries of that context.
QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxUserIOImpl", text);
}
// A typed value is no point: while it is asked, no snap marker or tracking path follows the
// cursor. The prompt that asked before gets its switches back.
class NoPointAids
{
public:
  // The switches are read in the initialisers, before the body turns them off. A prompt nested in
  // another one finds them off, saves that, and so leaves them off when it ends.
  explicit NoPointAids(CFxUserIOImpl& io)
    : m_io(io), m_osnap(io.IsOsnapCalculationEnabled()), m_otrack(io.IsOtrackCalculationEnabled())
  {
    io.EnableOsnapCalculation(false);
    io.EnableOtrackCalculation(false);
  }
  ~NoPointAids()
  {
    m_io.EnableOtrackCalculation(m_otrack);
    m_io.EnableOsnapCalculation(m_osnap);
  }
  // A copy would write the saved switches back a second time, when the first holder is already
  // gone.
  NoPointAids(const NoPointAids&) = delete;
  NoPointAids& operator=(const NoPointAids&) = delete;

private:
  CFxUserIOImpl& m_io;
  bool m_osnap, m_otrack;
};

// Tells which answers are written back through EchoAnswer. It is only the widest set: the string
// and keyword prompts take number types out of it, while the real and integer prompts use it
// whole.
bool Echoed(int type)
{
  return type == CFxInputAnswer::kText || type == CFxInputAnswer::kKeyword || type == CFxInputAnswer::kCancel
      || type == CFxInputAnswer::kError || type == CFxInputAnswer::kShort || type == CFxInputAnswer::kReal
      || type == CFxInputAnswer::kLong;
}
}  // namespace

// Asks until an answer fits, then returns 5100 when result holds a string. A keyword gives -5005
// with its text in result, and an empty answer without a default gives -5005 with result cleared.
// A cancel or error is returned as its own type, and result keeps what the caller passed in.
int CFxUserIOImpl::GetString(bool allowSpaces, const QString& prompt, const QString& defaultValue, QString& result,
                             CFxEdInputTracker* tracker, const std::vector<CFxTracker*>* extraTrackers)
{
  // These guards are destroyed in reverse order on return: the point switches come back first,
  // then the notice goes, then the frame.
  CFxPromptFrameScope frame(*this);
  CFxPromptNotice notice(*this, CFxInputContextReactor::kString, prompt);
  const NoPointAids aids(*this);
  m_prompt = prompt;
  int status = -5001;
  // Set by the engine's entry for this prompt alone (not for the prompts nested in it).
  const bool value = std::exchange(m_valueText, false);
  Pass pass;
  pass.ignoreWhiteSpace = allowSpaces;
  pass.readsText = !value;
  // The caller's tracker follows the cursor through the prompt's own.
  std::optional<CFxUserIOTracker> main;
  if (tracker)
    main.emplace(tracker);
  pass.AddTrackers(main ? &*main : nullptr, extraTrackers);
  for (;;) {
    // Each refusal comes back here through continue, so one call may gather several answers but
    // reports only the one that ends the loop.
    CFxInputAnswer a = GatherAnswer(pass);
    // The modifier step may return another type than text, so the type is tested afresh below
    // instead of in an else branch.
    if (a.type == CFxInputAnswer::kText)
      a = ProcessInputModifier(Trimmed(a.text, allowSpaces));
    // Reals and longs are left out because this prompt refuses them unless value is set.
    if (Echoed(a.type) && a.type != CFxInputAnswer::kReal && a.type != CFxInputAnswer::kLong)
      EchoAnswer(a);
    if (a.type == CFxInputAnswer::kKeyword) {
      m_lastInput = result = a.text;
      status = -5005;
    } else if (a.type == CFxInputAnswer::kText) {
      // Typed text wins over the default, and the default over an empty result. With default "A1",
      // Enter gives "A1" and 5100; with no default it gives "" and -5005.
      if (!a.text.isEmpty()) {
        result = m_lastInput = a.text;
        status = 5100;
      } else if (!defaultValue.isEmpty()) {
        result = m_lastInput = defaultValue;
        status = 5100;
      } else {
        result.clear();
        status = -5005;
      }
    } else if (a.type == CFxInputAnswer::kShort) {
      // A short is accepted whether or not value is set, and becomes its decimal digits: 7 gives
      // "7".
      result = m_lastInput = QString::number(a.integer);
      status = 5100;
    } else if (value && (a.type == CFxInputAnswer::kLong || a.type == CFxInputAnswer::kReal)) {
      // The number a LISP expression gave, as the command reads typed numbers.
      result = m_lastInput = a.type == CFxInputAnswer::kLong ? QString::number(a.integer) : QString::number(a.real, 'g', QLocale::FloatingPointShortest);
      status = 5100;
    } else if (a.type == CFxInputAnswer::kCancel || a.type == CFxInputAnswer::kError) {
      // The answer type serves as the status itself, so the callers see the same code that the
      // gathering step produced.
      status = a.type;
    } else {
      Refuse(Tr("\nInvalid string value."));
      continue;
    }
    break;
  }
  notice.End(status, [&] { return OdResBuf::newRb(OdResBuf::kRtString, OdString(result)); });
  return status;
}

// Works like GetString but with other statuses: a keyword is the wanted answer here and gives
// 5100, as does free text when bit 0x80 is set. Only an accepted empty answer gives -5005, and
// then result is not written.
int CFxUserIOImpl::GetKeyword(const QString& prompt, const QString& defaultKeyword, QString& result,
                              CFxEdInputTracker* tracker, const std::vector<CFxTracker*>* extraTrackers)
{
  CFxPromptFrameScope frame(*this);
  CFxPromptNotice notice(*this, CFxInputContextReactor::kKeyword, prompt);
  const NoPointAids aids(*this);
  m_prompt = prompt;
  Pass pass;
  // The caller's tracker follows the cursor through the prompt's own.
  std::optional<CFxUserIOTracker> main;
  if (tracker)
    main.emplace(tracker);
  pass.AddTrackers(main ? &*main : nullptr, extraTrackers);
  // Bits used below: 0x01 refuses an empty answer, 0x80 accepts any text and also overrides 0x01
  // for an empty one.
  const int flags = frame.Frame().initFlags;
  const QString invalid = Tr("\nInvalid option keyword.");
  int status = -5001;
  for (;;) {
    CFxInputAnswer a = GatherAnswer(pass);
    if (a.type == CFxInputAnswer::kText)
      a = ProcessInputModifier(Trimmed(a.text));
    // No kind of number can answer this prompt, so numbers are refused below without an echo.
    if (Echoed(a.type) && a.type != CFxInputAnswer::kReal && a.type != CFxInputAnswer::kLong
        && a.type != CFxInputAnswer::kShort)
      EchoAnswer(a);
    if (a.type == CFxInputAnswer::kKeyword) {
      m_lastInput = result = a.text;
      status = 5100;
    } else if (a.type == CFxInputAnswer::kText && a.text.isEmpty()) {
      // The default is looked at before the flags, so Enter takes it even when 0x01 is set.
      // Without a default, flags 0 and 0x81 accept Enter, and 0x01 alone asks again.
      if (!defaultKeyword.isEmpty()) {
        // The default is returned in upper case: "Yes" comes back as "YES".
        result = m_lastInput = defaultKeyword.toUpper();
        status = 5100;
      } else if ((flags & 0x80) || !(flags & 0x01)) {
        m_lastInput.clear();
        status = -5005;
      } else {
        Refuse(invalid);
        continue;
      }
    } else if (a.type == CFxInputAnswer::kText) {
      // Text still typed as text here was not turned into a keyword. "abc" is returned as it
      // stands with 0x80 and refused without it.
      if (!(flags & 0x80)) {
        Refuse(invalid);
        continue;
      }
      result = m_lastInput = a.text;
      status = 5100;
    } else if (a.type == CFxInputAnswer::kCancel || a.type == CFxInputAnswer::kError) {
      status = a.type;
    } else {
      Refuse(invalid);
      continue;
    }
    break;
  }
  notice.End(status, [&] { return OdResBuf::newRb(OdResBuf::kRtString, OdString(result)); });
  return status;
}

// Text, shorts, longs and reals are all brought to one real answer, which then passes a single
// value check. Returns 5100 with value set, or -5005 when the caller must read m_lastInput: a
// keyword, an accepted empty answer or free text.
int CFxUserIOImpl::GetReal(const QString& prompt, const double* defaultValue, double& value, const double* range,
                           const QString& invalidMessage, CFxEdInputTracker* tracker,
                           const std::vector<CFxTracker*>* extraTrackers)
{
  CFxPromptFrameScope frame(*this);
  CFxPromptNotice notice(*this, CFxInputContextReactor::kReal, prompt);
  const NoPointAids aids(*this);
  m_prompt = prompt;
  Pass pass;
  // The caller's tracker follows the cursor through the prompt's own.
  std::optional<CFxUserIOTracker> main;
  if (tracker)
    main.emplace(tracker);
  pass.AddTrackers(main ? &*main : nullptr, extraTrackers);
  const int flags = frame.Frame().initFlags;
  // The caller may pass the same variable as default and result. Zeroing it then would destroy the
  // default before Enter can take it.
  if (&value != defaultValue)
    value = 0.0;
  const CFxUnitsFormatter formatter = GetUnitsFormatter();
  int status = -5001;
  for (;;) {
    CFxInputAnswer a = GatherAnswer(pass);
    if (a.type == CFxInputAnswer::kText)
      a = ProcessInputModifier(Trimmed(a.text));
    if (Echoed(a.type))
      EchoAnswer(a);
    bool check = false;
    if (a.type == CFxInputAnswer::kText) {
      double v = 0.0;
      // Parsing comes before the empty test, so the default is used only for an empty text that
      // gives no number.
      if (formatter.StringToReal(a.text, v, true) == 5100) {
        a = CFxInputAnswer::Real(v);
        status = 5100;
        check = true;
      } else if (a.text.isEmpty() && defaultValue) {
        // The default is taken as given: it skips the zero, sign and range checks below.
        value = *defaultValue;
        status = 5100;
        break;
      } else if (a.text.isEmpty() ? ((flags & 0x80) || !(flags & 0x01)) : (flags & 0x80)) {
        // An accepted empty answer, or other text as an answer of its own: the caller reads
        // the text.
        m_lastInput = a.text;
        // With flags 0, Enter ends here and "abc" is refused; with 0x80 both end here; with 0x01
        // alone neither does.
        status = -5005;
        break;
      } else {
        check = true;  // refused below
      }
    } else if (a.type == CFxInputAnswer::kKeyword) {
      m_lastInput = a.text;
      status = -5005;
      break;
    } else if (a.type == CFxInputAnswer::kCancel || a.type == CFxInputAnswer::kError) {
      status = a.type;
      break;
    } else if (a.IsNumber()) {
      a = CFxInputAnswer::Real(a.Number());
      status = 5100;
      check = true;
    } else {
      // Other answers, such as a point, go on to the check, fail its kReal test and get the
      // refusal at the end of the loop.
      check = true;
    }
    if (!check)
      continue;
    // Value check.
    m_lastInput = a.ToText();
    if (a.type == CFxInputAnswer::kReal) {
      const double v = a.real;
      // Bit 0x02 refuses zero and 0x04 refuses negatives. With flags 0x06, 0 and -2.5 are asked
      // again while 0.1 passes.
      if ((v == 0.0 && (flags & 0x02)) || (v < 0.0 && (flags & 0x04))) {
        Refuse(GetInvalidValueMessage(1));
        continue;
      }
      // The range is two numbers, lowest first, both ends allowed: for 0 to 1, 1.0 passes and 1.01
      // is refused.
      if (range && (v < range[0] || v > range[1])) {
        Refuse((HasKeywords() ? Tr("\nRequires a number between %1 and %2, or option keyword.")
                              : Tr("\nRequires a number between %1 and %2."))
                   .arg(range[0]).arg(range[1]));
        continue;
      }
      value = v;
      status = 5100;
      break;
    }
    // The caller's message replaces only this refusal, not those for sign or range. The test is
    // isNull, so a message that is empty but not null still counts as given.
    Refuse(!invalidMessage.isNull() ? invalidMessage
           : HasKeywords()          ? Tr("\nRequires numeric value or option keyword.")
                                    : Tr("\nRequires numeric value."));
  }
  notice.End(status, [&] { return OdResBuf::newRb(OdResBuf::kRtDouble, value); });
  return status;
}

// Follows GetReal, with two differences: value is left alone until an answer is accepted, and some
// unfit answers end the prompt instead of being asked again.
int CFxUserIOImpl::GetInteger(const QString& prompt, const int* defaultValue, int& value, const int* range,
                              const QString& invalidMessage, CFxEdInputTracker* tracker,
                              const std::vector<CFxTracker*>* extraTrackers)
{
  CFxPromptFrameScope frame(*this);
  CFxPromptNotice notice(*this, CFxInputContextReactor::kInteger, prompt);
  const NoPointAids aids(*this);
  m_prompt = prompt;
  Pass pass;
  // The caller's tracker follows the cursor through the prompt's own.
  std::optional<CFxUserIOTracker> main;
  if (tracker)
    main.emplace(tracker);
  pass.AddTrackers(main ? &*main : nullptr, extraTrackers);
  const int flags = frame.Frame().initFlags;
  const CFxUnitsFormatter formatter = GetUnitsFormatter();
  // Built once before the loop, and only with a range, since it reads both of its ends.
  const QString rangeMessage = !range ? QString()
      : HasKeywords() ? Tr("\nRequires an integer between %1 and %2, or option keyword.").arg(range[0]).arg(range[1])
                      : Tr("\nRequires an integer between %1 and %2.").arg(range[0]).arg(range[1]);
  int status = -5001;
  for (;;) {
    CFxInputAnswer a = GatherAnswer(pass);
    if (a.type == CFxInputAnswer::kText)
      a = ProcessInputModifier(Trimmed(a.text));
    if (Echoed(a.type))
      EchoAnswer(a);
    if (a.type == CFxInputAnswer::kText) {
      int v = 0;
      if (formatter.StringToInt(a.text, v) == 5100) {
        a = CFxInputAnswer::Long(v);
      } else if (a.text.isEmpty() && defaultValue) {
        // As in GetReal, the default is not checked against the flags or the range.
        value = *defaultValue;
        status = 5100;
        break;
      } else if ((flags & 0x80) || (a.text.isEmpty() && !(flags & 0x01))) {
        // Bit 0x80 lets any text that is no integer through, empty or not; without it only an
        // empty text passes, and only when 0x01 is clear.
        m_lastInput = a.text;
        status = -5005;
        break;
      } else {
        m_lastInput = a.text;
        Refuse(!invalidMessage.isNull() ? invalidMessage
               : range                  ? rangeMessage
               : HasKeywords()          ? Tr("\nRequires an integer value or option keyword.")
                                        : Tr("\nRequires an integer value."));
        continue;
      }
    } else if (a.type == CFxInputAnswer::kKeyword) {
      m_lastInput = a.text;
      status = -5005;
      break;
    } else if (a.type == CFxInputAnswer::kCancel || a.type == CFxInputAnswer::kError) {
      status = a.type;
      break;
    } else if (a.type == CFxInputAnswer::kReal) {
      m_lastInput = a.ToText();
      // The bounds are those of a 32-bit int and keep the cast below defined; the negated form
      // also catches NaN. 4.0 goes on as 4, while 4.5 and 3000000000.0 end the prompt with -5001.
      if (!(a.real <= 2147483647.0 && a.real >= -2147483648.0) || std::trunc(a.real) != a.real) {
        status = -5001;
        break;
      }
      a = CFxInputAnswer::Long(int(a.real));
    } else if (a.type == CFxInputAnswer::kShort) {
      a = CFxInputAnswer::Long(a.integer);
    } else if (a.type != CFxInputAnswer::kLong) {
      // A remaining type, such as a point, ends the prompt with -5005, where GetReal would ask
      // again.
      m_lastInput = a.ToText();
      status = -5005;
      break;
    }
    // Value check.
    m_lastInput = a.ToText();
    const int v = a.integer;
    if ((v == 0 && (flags & 0x02)) || (v < 0 && (flags & 0x04))) {
      Refuse(GetInvalidValueMessage(0));
      continue;
    }
    if (range && (v < range[0] || v > range[1])) {
      // Two neighbouring ends leave just two answers, so 0 to 1 reads "Requires 0 or 1 only." The
      // difference is taken in 64 bits because the full int range, 4294967295 wide, would overflow
      // an int.
      if (qint64(range[1]) - qint64(range[0]) == 1)
        Refuse((HasKeywords() ? Tr("\nRequires %1 or %2 only, or option keyword.") : Tr("\nRequires %1 or %2 only."))
                   .arg(range[0]).arg(range[1]));
      else
        Refuse(rangeMessage);
      continue;
    }
    value = v;
    status = 5100;
    break;
  }
  // The lambda holds value by reference, so it sees what the loop finally stored.
  notice.End(status, [&] { return OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(value)); });
  return status;
}
