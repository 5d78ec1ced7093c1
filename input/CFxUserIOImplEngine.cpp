// The drawing engine's prompts (OdEdUserIO, OdDbUserIO) on the input engine, and the
// command-line answer of a message box.
#include <QFileInfo>
#include <QCoreApplication>
#include "OdStaticThreadLocal.h"
#include "CFxDDUserTracker.h"
#include "CFxHtmlText.h"
#include "CFxPromptText.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"
#include "OdDbHostAppServices.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"
#include "OdEdException.h"

namespace {
QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxUserIOImpl", text);
}

// The engine's options as init flags.
int InitFlags(int options)
{
  int flags = 0;
  if (options & OdEdUserIO::kInpNonZero)
    flags |= 0x02;
  if (options & OdEdUserIO::kInpNonNeg)
    flags |= 0x04;
  return flags;
}

CFxKeywordArray Keywords(const OdString& keywords)
{
  // A command asks the same question with the same keywords again and again (every point of
  // a LINE): the last list read is kept.
  struct Last
  {
    QString text;
    CFxKeywordArray array;
  };
  // A question without keywords (a command's first point) leaves it alone, so that the
  // questions with keywords that follow find theirs.
  if (keywords.isEmpty())
    return CFxKeywordArray();
  // The program's library is loaded with it: its thread-local data sits in the threads' static
  // blocks, reached without a call.
  static OD_STATIC_THREAD_LOCAL Last last;
  if (keywords.qstr() != last.text) {
    CFxKeywordArray array;
    CFxKeywordArray::ParseKeywordList(keywords.qstr(), array);
    last.text = keywords.qstr();
    last.array = std::move(array);
  }
  return last.array;
}

// The engine's question as the command line shows it: its text already names its keywords
// and default, so the prompt frame's keywords add no options line of their own.
QString Shown(const OdString& prompt, const QString& unnamedDefault = QString())
{
  return CFxPromptText::EnginePrompt(prompt.qstr(), unnamedDefault);
}

// The engine's tracker, wrapped, as the program's prompt takes it: none when the command gave
// none.
CFxEdInputTracker* Wrapped(CFxDDUserTracker& wrapper)
{
  return wrapper.GetTracker() ? &wrapper : nullptr;
}

[[noreturn]] void Fail(const char* entry)
{
  throw OdError(eInvalidInput, OdString(QStringLiteral("error in %1()").arg(QLatin1String(entry))));
}
}  // namespace

bool CFxUserIOImpl::CheckInputResult(int status, const CFxKeywordArray& keywords) const
{
  switch (status) {
    case 5100:
      return true;
    case -5002:
      throw OdEdCancel();
    case -5005: {
      // Never a value the prompt did not set: an accepted empty answer and other text are
      // exceptions of their own.
      if (m_lastInput.isEmpty())
        throw OdEdEmptyInput();
      const int index = keywords.indexOfGlobal(m_lastInput);
      if (index >= 0)
        throw OdEdKeyword(index, OdString(keywords.global(index).mid(1)));
      throw OdEdOtherInput(OdString(m_lastInput));
    }
    default:
      return false;
  }
}

int CFxUserIOImpl::getKeyword(const OdString& prompt, const OdString& keywords, int defVal, int options,
                              OdEdIntegerTracker* tracker)
{
  const CFxKeywordArray kw = Keywords(keywords);
  SetKeywords(InitFlags(options), kw);
  const QString def = defVal >= 0 && defVal < kw.size() ? kw.global(defVal) : QString();
  if (!def.isEmpty())
    SetDefaultKeyword(def);
  QString result;
  CFxDDUserTracker wrapped(tracker);
  const int status = GetKeyword(Shown(prompt), def, result, Wrapped(wrapped));
  if (status == 5100) {
    const int index = kw.indexOfGlobal(m_lastInput);
    if (index >= 0)
      return index;
    Fail("getKeyword");
  }
  try {
    if (!CheckInputResult(status, kw))
      Fail("getKeyword");
  } catch (const OdEdKeyword& k) {
    return k.keywordIndex();
  } catch (const OdEdEmptyInput&) {
    if (options & kInpThrowEmpty)
      throw;
    return -1;
  }
  return -1;
}

int CFxUserIOImpl::getInt(const OdString& prompt, int options, int defVal, const OdString& keywords,
                          OdEdIntegerTracker* tracker)
{
  const CFxKeywordArray kw = Keywords(keywords);
  SetKeywords(InitFlags(options), kw);
  int value = defVal;
  const bool useDefault = !(options & kInpThrowEmpty);
  CFxDDUserTracker wrapped(tracker);
  const int status = GetInteger(Shown(prompt), useDefault ? &defVal : nullptr, value, nullptr, QString(),
                                Wrapped(wrapped));
  if (!CheckInputResult(status, kw))
    Fail("getInt");
  return value;
}

double CFxUserIOImpl::getReal(const OdString& prompt, int options, double defVal, const OdString& keywords,
                              OdEdRealTracker* tracker)
{
  const CFxKeywordArray kw = Keywords(keywords);
  SetKeywords(InitFlags(options), kw);
  double value = defVal;
  const bool useDefault = !(options & kInpThrowEmpty);
  CFxDDUserTracker wrapped(tracker);
  const int status = GetReal(Shown(prompt), useDefault ? &defVal : nullptr, value, nullptr, QString(),
                             Wrapped(wrapped));
  if (!CheckInputResult(status, kw))
    Fail("getReal");
  return value;
}

OdString CFxUserIOImpl::getString(const OdString& prompt, int options, const OdString& defVal,
                                  const OdString& keywords, OdEdStringTracker* tracker)
{
  const CFxKeywordArray kw = Keywords(keywords);
  SetKeywords(InitFlags(options), kw);
  QString result;
  CFxDDUserTracker wrapped(tracker);
  m_valueText = (options & kInpValue) != 0;
  const int status = GetString((options & kInpAllowSpaces) != 0, Shown(prompt), defVal.qstr(), result,
                               Wrapped(wrapped));
  if (status == -5005 && m_lastInput.isEmpty() && !(options & kInpThrowEmpty))
    return OdString(result);  // an empty answer to a string prompt is the empty string
  if (!CheckInputResult(status, kw))
    Fail("getString");
  return OdString(result);
}

OdString CFxUserIOImpl::getFilePath(const OdString& prompt, int options, const OdString& dialogCaption,
                                    const OdString& defExt, const OdString& fileName, const OdString& filter,
                                    const OdString& keywords, OdEdStringTracker* tracker)
{
  // FILEDIA chooses between the file dialog and the command line, where blanks belong to the
  // name.
  CFxSystemServices* services = GetFxSystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  bool useDialog = host && host->getFILEDIA();
  const CFxKeywordArray kw = Keywords(keywords);
  SetKeywords(InitFlags(options), kw);
  // The suggested name is the dialog's; typed, it is shown as the default Enter takes, unless
  // the question names it already ("Template file name <acad.dwt>:").
  const QString suggested = fileName.qstr();
  // A folder suggested is where the dialog starts: it is not shown as a default (Enter still
  // gives it to the command, which may take it as "none").
  const bool folder = suggested.endsWith(QLatin1Char('/')) || (!suggested.isEmpty() && QFileInfo(suggested).isDir());
  const QString unnamed = folder || prompt.qstr().contains(suggested) ? QString() : suggested;
  QString dialogFilter = filter.qstr();
  dialogFilter.replace(QLatin1Char('|'), QLatin1Char('&'));
  FileDialogRequest dialog;
  dialog.type = (options & 1) ? kFileNameSave : kFileNameOpen;
  dialog.caption = CFxString(dialogCaption.qstr());
  dialog.defaultExtension = CFxString(defExt.qstr());
  dialog.filter = CFxString(dialogFilter);
  dialog.initialFile = CFxString(suggested);
  // The command asks itself before it replaces a file.
  dialog.flags = kFileNameOverwriteNoPrompt;
  CFxString result;
  // A name typed on the command line goes to the command's tracker as it is typed.
  CFxDDUserTracker wrapped(tracker);
  const int status = AskFileName(useDialog, Shown(prompt, unnamed), suggested, dialog, result, Wrapped(wrapped));
  if (!CheckInputResult(status, kw))
    Fail("getFilePath");
  return OdString(result.toQString());
}

void CFxUserIOImpl::putString(const OdString& string)
{
  WriteText(QLatin1Char('\n') + CFxHtmlText::Escaped(string.qstr()));
}

int CFxUserIOImpl::AskEnginePoint(const OdString& prompt, int options, const OdGePoint3d* defVal,
                                  const CFxKeywordArray& kw, OdEdPointTracker* tracker, OdGePoint3d& point)
{
  SetKeywords(InitFlags(options), kw);
  const QString text = Shown(prompt);
  const OdGePoint3d last = m_site->LastPoint();
  // The engine's tracker follows the cursor and gets the answer (the corner prompt's frame is
  // the cursor's own tracker: the engine's hears of the corner once it is given).
  CFxDDPointTracker dragged(tracker);
  int status;
  if (options & kGptRectFrame)
    status = GetCorner(text, defVal, last, point);
  else
    status = GetPoint(text, defVal, (options & kGptRubberBand) ? &last : nullptr, point, tracker ? &dragged : nullptr,
                      QString(), nullptr);
  if (status == 5100 && tracker && (options & kGptRectFrame))
    tracker->setValue(point);
  return status;
}

OdGePoint3d CFxUserIOImpl::getPoint(const OdString& prompt, int options, const OdGePoint3d* defVal,
                                    const OdString& keywords, OdEdPointTracker* tracker)
{
  const CFxKeywordArray kw = Keywords(keywords);
  OdGePoint3d point;
  const int status = AskEnginePoint(prompt, options, defVal, kw, tracker, point);
  if (!CheckInputResult(status, kw))
    Fail("getPoint");
  return point;
}

bool CFxUserIOImpl::GetPointOrEnter(const OdString& prompt, int options, const OdString& keywords,
                                    OdGePoint3d& point, OdEdPointTracker* tracker)
{
  const CFxKeywordArray kw = Keywords(keywords);
  const int status = AskEnginePoint(prompt, options | kInpThrowEmpty, nullptr, kw, tracker, point);
  // The empty answer is the one a command waits for to end: no exception for it.
  if (status == -5005 && m_lastInput.isEmpty())
    return false;
  if (!CheckInputResult(status, kw))
    Fail("getPoint");
  return true;
}

double CFxUserIOImpl::getAngle(const OdString& prompt, int options, double defVal, const OdString& keywords,
                               OdEdRealTracker* tracker)
{
  const CFxKeywordArray kw = Keywords(keywords);
  SetKeywords(InitFlags(options), kw);
  const OdGePoint3d last = m_site->LastPoint();
  double angle = defVal;
  const bool useDefault = !(options & kInpThrowEmpty);
  CFxDDUserTracker wrapped(tracker);
  const int status = GetAngle(Shown(prompt), useDefault ? &defVal : nullptr,
                              (options & kGdsFromLastPoint) ? &last : nullptr, angle, QString(), nullptr,
                              Wrapped(wrapped));
  if (!CheckInputResult(status, kw))
    Fail("getAngle");
  return angle;
}

double CFxUserIOImpl::getDist(const OdString& prompt, int options, double defVal, const OdString& keywords,
                              OdEdRealTracker* tracker)
{
  const CFxKeywordArray kw = Keywords(keywords);
  SetKeywords(InitFlags(options), kw);
  const OdGePoint3d last = m_site->LastPoint();
  double distance = defVal;
  const bool useDefault = !(options & kInpThrowEmpty);
  CFxDDUserTracker wrapped(tracker);
  const int status = GetDistance(Shown(prompt), useDefault ? &defVal : nullptr,
                                 (options & kGdsFromLastPoint) ? &last : nullptr, distance, nullptr, QString(),
                                 Wrapped(wrapped));
  if (!CheckInputResult(status, kw))
    Fail("getDist");
  return distance;
}

OdDbSelectionSetPtr CFxUserIOImpl::select(const OdString& prompt, int options, const OdDbSelectionSet*,
                                          const OdString& keywords)
{
  const CFxKeywordArray kw = Keywords(keywords);
  SetKeywords(InitFlags(options), kw);
  CFxSelectionSet set(m_site->PickSource());
  const QString text = prompt.isEmpty() ? Tr("Select entities") : prompt.qstr();
  // Entities whose layer a command run at the prompt locks, freezes or turns off leave the set.
  const int removeFlags = CFxSelectionSet::kRemoveOnLockedLayer | CFxSelectionSet::kRemoveOnFrozenLayer
                        | CFxSelectionSet::kRemoveOnOffLayer;
  m_plainSelection = true;
  const int status = GetSelection(kSelectAuto, set, kSelectionKeywords, FormatPrompt(text), QString(), nullptr,
                                  nullptr, false, removeFlags, nullptr);
  OdDbSelectionSetPtr result = OdDbSelectionSet::createObject(m_database ? m_database : m_site->Database());
  if (status == 5000)
    return result;  // nothing selected: an empty set
  if (!CheckInputResult(status, kw))
    Fail("select");
  for (const OdDbObjectId& id : set.GetIdArray())
    result->append(id);
  return result;
}

int CFxUserIOImpl::GetMessageBoxAnswer(bool dialog, const QString& message, const QString& title, int type)
{
  // The buttons of each set as keywords. The dialog and the command line answer with the same
  // keywords, spelled the same way: a caller cannot tell which of the two asked.
  struct Button { const char* global; const char* local; };
  static const char* const kComment = "[MESSAGE BOX] Command Option: Upper- and Lowercase letters are relevant.";
  static const Button kOk{ "_OK", QT_TRANSLATE_NOOP("CFxUserIOImpl", "OK") };
  static const Button kCancel{ "_Cancel", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Cancel") };
  static const Button kAbort{ "_Abort", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Abort") };
  static const Button kRetry{ "_Retry", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Retry") };
  static const Button kIgnore{ "_Ignore", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Ignore") };
  static const Button kYes{ "_Yes", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Yes") };
  static const Button kNo{ "_No", QT_TRANSLATE_NOOP("CFxUserIOImpl", "No") };
  static const Button kSave{ "_Save", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Save") };
  static const Button kDiscard{ "_Discard", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Discard") };
  const int set = type & 0x0f;
  if (dialog) {
    // The dialog's button (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes or Save, 7 No or
    // Discard) as the keyword it stands for.
    CFxSystemServices* services = GetFxSystemServices();
    const int button = services ? services->MessageBox(CFxString(message), CFxString(title), unsigned(type)) : 0;
    const bool saving = set == 9;
    const Button* const pressed[] = { nullptr, &kOk, nullptr, &kAbort, &kRetry, &kIgnore,
                                      saving ? &kSave : &kYes, saving ? &kDiscard : &kNo };
    if (button == 2)
      return -5002;
    if (button < 1 || button > 7)
      return -5001;
    m_lastInput = QString::fromLatin1(pressed[button]->global);
    return -5005;
  }
  // On the command line the buttons are the prompt's keywords.
  std::vector<Button> buttons;
  switch (set) {
    case 0: buttons = { kOk }; break;
    case 1: buttons = { kOk, kCancel }; break;
    case 2: buttons = { kAbort, kRetry, kIgnore }; break;
    case 3: buttons = { kCancel, kYes, kNo }; break;
    case 4: buttons = { kYes, kNo }; break;
    case 5: buttons = { kCancel, kRetry }; break;
    case 9: buttons = { kSave, kDiscard, kCancel }; break;
    default: buttons = { kOk }; break;  // no set of its own: the dialog shows OK alone
  }
  CFxKeywordArray kw;
  for (const Button& b : buttons)
    kw.push_back(QString::fromLatin1(b.global), QCoreApplication::translate("CFxUserIOImpl", b.local, kComment));
  SetKeywords(0, kw);
  QString result;
  const int status = GetKeyword(FormatPrompt(message), QString(), result);
  if (result.compare(QLatin1String("_Cancel"), Qt::CaseInsensitive) == 0)
    return -5002;
  if (status == 5100) {
    m_lastInput = result;
    return -5005;
  }
  return status;
}
