// CFxAPIImpl: the operations of the user-input family: the prompts for points, corners,
// distances, angles, orientations, integers, reals and texts with their keywords, the last
// typed text, the raw input (one answer of any kind, one event), the file dialog, the per-call
// reset as an operation of its own, the break test, the support-file search and the menu-item
// state commands.
#include "CFxAPIImpl.h"

#include "CFxMainFrame.h"
#include "CFxString.h"
#include "CFxSupportFileHooks.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "CFxUserIO.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdDbDatabase.h"
#include "OdUtilWcMatch.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>

namespace {
// Switches the service object's cache of earlier support-file searches off while it lives, and
// on again afterwards when it was on.
class UncachedSearch
{
public:
  UncachedSearch()
    : m_wasOn(CFxSupportFileHooks::isFindFileCacheEnabled && CFxSupportFileHooks::setFindFileCacheEnabled
              && CFxSupportFileHooks::isFindFileCacheEnabled())
  {
    if (m_wasOn)
      CFxSupportFileHooks::setFindFileCacheEnabled(false);
  }
  ~UncachedSearch()
  {
    if (m_wasOn && CFxSupportFileHooks::setFindFileCacheEnabled)
      CFxSupportFileHooks::setFindFileCacheEnabled(true);
  }
  UncachedSearch(const UncachedSearch&) = delete;
  UncachedSearch& operator=(const UncachedSearch&) = delete;

private:
  const bool m_wasOn;
};

// The search's answer fills a buffer of this many characters, terminator included.
constexpr int kFindFileBuffer = KVT_FIND_FILE_BUFFER;
// ERRNO: the file was not found.
constexpr int kErrnoFileNotFound = 57;
} // namespace

int CFxAPIImpl::ResetCall()
{
  OnApiCall();
  return KVT_RESULT_OK;
}

int CFxAPIImpl::UserBreak()
{
  OnApiCall();
  CFxSystemServices* services = GetFxSystemServices();
  return services && services->UserBreak() ? 1 : 0;
}

int CFxAPIImpl::FindFileA(const char* name, char* buffer)
{
  const QString wideName = KVTText::FromA(name);
  char16_t wide[kFindFileBuffer] = {};
  const int result = FindFileW(reinterpret_cast<const char16_t*>(wideName.utf16()), wide);
  if (result == KVT_RESULT_OK && !KVTText::CopyOutA(KVTText::FromW(wide), buffer, kFindFileBuffer))
    return KVT_RESULT_ERROR;
  return result;
}

int CFxAPIImpl::FindFileW(const char16_t* name, char16_t* buffer)
{
  OnApiCall();
  CFxSystemServices* services = GetFxSystemServices();
  const QString file = KVTText::FromW(name);
  if (!buffer || !services || file.isEmpty())
    return KVT_RESULT_ERROR;
  // An add-on's search looks at the folders as they are now, past what earlier searches found.
  const UncachedSearch uncached;
  const QString found = services->FindSupportFile(CFxString(file), false, Drawing(), 0).toQString();
  if (found.isEmpty()) {
    SetErrno(kErrnoFileNotFound);
    return KVT_RESULT_ERROR;
  }
  return KVTText::CopyOutW(found, buffer, kFindFileBuffer) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CFxAPIImpl::MenuCommandA(const char* text)
{
  return MenuCommandW(KVTText::Wide(text).get());
}

int CFxAPIImpl::MenuCommandW(const char16_t* text)
{
  OnApiCall();
  const QString command = KVTText::FromW(text);
  CFxSystemServices* services = GetFxSystemServices();
  CFxUI* ui = services ? services->GetUI() : nullptr;
  if (command.isEmpty() || !ui)
    return KVT_RESULT_ERROR;
  // The entry's mark or the DIESEL value the manager gives back is not handed to the add-on.
  CFxString result;
  return ui->MenuCommand(CFxString(command), result) == KVT_RESULT_OK ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

// --- Prompts ---------------------------------------------------------------------------------
//
// Every prompt goes to the input engine of the bound document, which takes queued input first
// (the rest of a script or typed line, a LISP program's answers, through the document's token
// reader) and only then waits for the user. Keywords and input flags set with SetKeywords hold
// for the next prompt.

namespace {

constexpr double kFullCircle = 6.283185307179586;

using KVTText::Wide;

// An angle in 0 up to, not including, a full circle.
double Normalised(double angle)
{
  if (!std::isfinite(angle))
    return 0.0;
  angle = std::fmod(angle, kFullCircle);
  if (angle < 0.0)
    angle += kFullCircle;
  return angle >= kFullCircle ? 0.0 : angle;
}

// A keyword answer or other text: 5000 when nothing was typed.
int NoneWhenEmpty(int status, const QString& lastInput)
{
  return status == KVT_RESULT_KEYWORD && lastInput.isEmpty() ? KVT_RESULT_NONE : status;
}

} // namespace

CFxUserIO* CFxAPIImpl::PromptEngine()
{
  return Drawing() ? GetUserIO() : nullptr;
}

QString CFxAPIImpl::PromptText(const CFxUserIO& io, const QString& prompt)
{
  // The add-on's text is encoded for the command window on every path: the lines before the
  // last one here, the last by the input engine's prompt formatter.
  QString text = prompt.isEmpty() ? QStringLiteral("\n") : prompt;
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == QLatin1Char('\n'))
    ++begin;
  while (end > begin && text[end - 1] == QLatin1Char('\n'))
    --end;
  text = text.mid(begin, end - begin);
  const qsizetype cut = text.lastIndexOf(QLatin1Char('\n'));
  const QString before = cut < 0 ? QString() : text.left(cut);
  const QString last = cut < 0 ? text : text.mid(cut + 1);
  QString html = before.toHtmlEscaped();
  if (!last.isEmpty())
    html += io.FormatPrompt(last);
  return html;
}

QString CFxAPIImpl::AnswerText(const QString& text) const
{
  // A keyword answer is the keyword's global name, which the input engine marks with "_".
  if (text.startsWith(QLatin1Char('_')))
    for (const QString& global : m_keywordGlobals)
      if (text.mid(1).compare(global.startsWith(QLatin1Char('_')) ? global.mid(1) : global, Qt::CaseInsensitive) == 0)
        return text.mid(1);
  return text;
}

int CFxAPIImpl::SetKeywordsA(int flags, const char* keywords)
{
  return SetKeywordsW(flags, Wide(keywords).get());
}

int CFxAPIImpl::SetKeywordsW(int flags, const char16_t* keywords)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  if (!io)
    return KVT_RESULT_ERROR;
  // "Yes No _Y N": the local keywords before the underscore, the global ones after it; without
  // one, both are the whole list. Commas separate as blanks do.
  QString text = KVTText::FromW(keywords);
  text.replace(QLatin1Char(','), QLatin1Char(' '));
  const qsizetype underscore = text.indexOf(QLatin1Char('_'));
  const QString localPart = underscore < 0 ? text : text.left(underscore);
  const QString globalPart = underscore < 0 ? text : text.mid(underscore + 1);
  const QStringList locals = localPart.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QStringList globals = globalPart.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  io->SetKeywordLists(flags, globals, locals);
  m_keywordGlobals = globals.isEmpty() ? locals : globals;
  return KVT_RESULT_OK;
}

int CFxAPIImpl::GetAngleA(const double* base, const char* prompt, double* angle)
{
  return GetAngleW(base, Wide(prompt).get(), angle);
}

int CFxAPIImpl::GetAngleW(const double* base, const char16_t* prompt, double* angle)
{
  return AskAngle(false, base, prompt, angle);
}

int CFxAPIImpl::GetOrientationA(const double* base, const char* prompt, double* angle)
{
  return GetOrientationW(base, Wide(prompt).get(), angle);
}

int CFxAPIImpl::GetOrientationW(const double* base, const char16_t* prompt, double* angle)
{
  return AskAngle(true, base, prompt, angle);
}

int CFxAPIImpl::AskAngle(bool orientation, const double* base, const char16_t* prompt, double* angle)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  if (!io || !angle)
    return KVT_RESULT_ERROR;
  OdGePoint3d from;
  if (base && GetPoint3D(base, from) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  const QString text = PromptText(*io, KVTText::FromW(prompt));
  double value = 0.0;
  const int status = orientation ? io->GetOrientation(text, nullptr, base ? &from : nullptr, value)
                                 : io->GetAngle(text, nullptr, base ? &from : nullptr, value);
  *angle = Normalised(value);
  return NoneWhenEmpty(status, io->GetLastInputText());
}

int CFxAPIImpl::GetCornerA(const double* base, const char* prompt, double* point)
{
  return GetCornerW(base, Wide(prompt).get(), point);
}

int CFxAPIImpl::GetCornerW(const double* base, const char16_t* prompt, double* point)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  if (!io || !point)
    return KVT_RESULT_ERROR;
  OdGePoint3d from;
  const int converted = GetPoint3D(base, from);
  if (converted != KVT_RESULT_OK)
    return converted;
  OdGePoint3d corner = from;
  const int status = io->GetCorner(PromptText(*io, KVTText::FromW(prompt)), nullptr, from, corner);
  GetPointKVT(corner, point);
  return status;
}

int CFxAPIImpl::GetDistanceA(const double* base, const char* prompt, double* distance)
{
  return GetDistanceW(base, Wide(prompt).get(), distance);
}

int CFxAPIImpl::GetDistanceW(const double* base, const char16_t* prompt, double* distance)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  if (!io || !distance)
    return KVT_RESULT_ERROR;
  OdGePoint3d from;
  if (base && GetPoint3D(base, from) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  double value = 0.0;
  const int status = io->GetDistance(PromptText(*io, KVTText::FromW(prompt)), nullptr, base ? &from : nullptr, value);
  *distance = value;
  return NoneWhenEmpty(status, io->GetLastInputText());
}

int CFxAPIImpl::GetPointA(const double* base, const char* prompt, double* point)
{
  return GetPointW(base, Wide(prompt).get(), point);
}

int CFxAPIImpl::GetPointW(const double* base, const char16_t* prompt, double* point)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  if (!io || !point)
    return KVT_RESULT_ERROR;
  // The add-on's points are in the current coordinate system, the input engine's in the world.
  const CFxUnitsFormatter units = io->GetUnitsFormatter();
  OdGePoint3d given, from;
  const bool hasBase = base && GetPoint3D(base, given) == KVT_RESULT_OK
                       && units.PointFromUCS(given, from) == KVT_RESULT_OK;
  OdGePoint3d picked;
  const int status = io->GetPoint(PromptText(*io, KVTText::FromW(prompt)), nullptr, hasBase ? &from : nullptr, picked);
  if (status == KVT_RESULT_KEYWORD && io->GetLastInputText().isEmpty())
    return KVT_RESULT_NONE;
  OdGePoint3d ucs;
  units.PointToUCS(picked, ucs);
  GetPointKVT(ucs, point);
  return status;
}

int CFxAPIImpl::GetIntegerA(const char* prompt, int* value)
{
  return GetIntegerW(Wide(prompt).get(), value);
}

int CFxAPIImpl::GetIntegerW(const char16_t* prompt, int* value)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  if (!io || !value)
    return KVT_RESULT_ERROR;
  int answer = *value;
  const int status = io->GetInteger(PromptText(*io, KVTText::FromW(prompt)), nullptr, answer);
  *value = answer;
  return NoneWhenEmpty(status, io->GetLastInputText());
}

int CFxAPIImpl::GetRealA(const char* prompt, double* value)
{
  return GetRealW(Wide(prompt).get(), value);
}

int CFxAPIImpl::GetRealW(const char16_t* prompt, double* value)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  if (!io || !value)
    return KVT_RESULT_ERROR;
  double answer = 0.0;
  const int status = NoneWhenEmpty(io->GetReal(PromptText(*io, KVTText::FromW(prompt)), nullptr, answer),
                                   io->GetLastInputText());
  if (status != KVT_RESULT_NONE)
    *value = answer;
  return status;
}

namespace {
bool CopyOut(const QString& text, char* buffer, int size) { return KVTText::CopyOutA(text, buffer, size); }
bool CopyOut(const QString& text, char16_t* buffer, int size) { return KVTText::CopyOutW(text, buffer, size); }
} // namespace

// One text answer into the caller's buffer: the input engine's status, as the slot maps it
// (the answer is a keyword without its mark).
template <class Char, class Map>
int CFxAPIImpl::AskString(bool spaces, const QString& prompt, Char* buffer, int size, Map map)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  if (!io || !buffer || size < 1)
    return KVT_RESULT_ERROR;
  QString result;
  const int status = io->GetString(spaces, PromptText(*io, prompt), QString(), result);
  const QString answer = AnswerText(result);
  CopyOut(answer, buffer, size);
  return map(status, answer);
}

int CFxAPIImpl::GetStringA(const char* prompt, char* buffer, int size)
{
  return AskString(false, KVTText::FromA(prompt), buffer, size, [](int status, const QString& answer) {
    return status == KVT_RESULT_KEYWORD ? (answer.isEmpty() ? KVT_RESULT_NONE : KVT_RESULT_OK) : status;
  });
}

int CFxAPIImpl::GetStringW(const char16_t* prompt, char16_t* buffer, int size)
{
  return AskString(false, KVTText::FromW(prompt), buffer, size, [](int status, const QString& answer) {
    if (status == KVT_RESULT_KEYWORD || status == KVT_RESULT_OK)
      return answer.isEmpty() ? KVT_RESULT_NONE : KVT_RESULT_OK;
    return status;
  });
}

// An empty answer is an answer; a keyword or other text is the add-on's to read.
int CFxAPIImpl::GetStringExA(int spaces, const char* prompt, char* buffer, int size)
{
  return AskString(spaces != 0, KVTText::FromA(prompt), buffer, size, [](int status, const QString& answer) {
    return status == KVT_RESULT_KEYWORD && answer.isEmpty() ? KVT_RESULT_OK : status;
  });
}

int CFxAPIImpl::GetStringExW(int spaces, const char16_t* prompt, char16_t* buffer, int size)
{
  return AskString(spaces != 0, KVTText::FromW(prompt), buffer, size, [](int status, const QString& answer) {
    return status == KVT_RESULT_KEYWORD && answer.isEmpty() ? KVT_RESULT_OK : status;
  });
}

int CFxAPIImpl::GetInputTextA(char* buffer, int size)
{
  OnApiCall();
  CFxUserIO* io = GetUserIO();
  if (!io || !buffer || size < 1)
    return KVT_RESULT_ERROR;
  QString text;
  const int status = io->GetInput(text);
  KVTText::CopyOutA(AnswerText(text), buffer, size);
  return status;
}

void CFxAPIImpl::SetInputText(const QString& text)
{
  if (CFxUserIO* io = PromptEngine())
    io->SetLastInputText(text);
}

int CFxAPIImpl::GetInputTextW(char16_t* buffer, int size)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  if (!io || !buffer || size < 1)
    return KVT_RESULT_ERROR;
  QString text;
  const int status = io->GetInput(text);
  if (text.isEmpty())
    return KVT_RESULT_ERROR;
  KVTText::CopyOutW(AnswerText(text), buffer, size);
  return status;
}

// --- Raw input -------------------------------------------------------------------------------

OdGePoint3d CFxAPIImpl::ToUCS(const CFxUserIO& io, const OdGePoint3d& world)
{
  OdGePoint3d ucs;
  io.GetUnitsFormatter().PointToUCS(world, ucs);
  return ucs;
}

char16_t* CFxAPIImpl::DuplicateString(const QString& text)
{
  return KVTText::NewStringW(text);
}

namespace {
// ERRNO: no result node, or the result could not be built.
constexpr int kErrnoNoResult = 52;
} // namespace

kvt_resbufA* CFxAPIImpl::GetInputA(const char* prompt, int flags)
{
  kvt_resbufW* wide = GetInputW(Wide(prompt).get(), flags);
  if (!wide)
    return nullptr;
  kvt_resbufA* narrow = KVTChain::ToNarrow(wide);
  KVTChain::Free(wide);
  return narrow;
}

kvt_resbufW* CFxAPIImpl::GetInputW(const char16_t* prompt, int flags)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  if (!io)
    return nullptr;
  CFxUserIO::AddOnInput answer;
  io->KVTGetInput(PromptText(*io, KVTText::FromW(prompt)), flags, answer);
  // What was given, as a list the add-on reads by its first and last numbers.
  kvt_resbufW* list = nullptr;
  bool built = true;
  const auto add = [&](int code, const kvt_resbufW& value) { built = built && AppendToListW(&list, code, value) == 0; };
  const auto number = [&](int value) {
    kvt_resbufW node{};
    node.value.int16 = int16_t(value);
    add(KVT_RT_SHORT, node);
  };
  const auto text = [&](const QString& value) {
    kvt_resbufW node{};
    node.value.string = const_cast<char16_t*>(reinterpret_cast<const char16_t*>(value.utf16()));
    add(KVT_RT_STRING, node);
  };
  const auto point = [&](const OdGePoint3d& value) {
    kvt_resbufW node{};
    GetPointKVT(value, node.value.point);
    add(KVT_RT_POINT3D, node);
  };
  switch (answer.status) {
  case KVT_RESULT_OK:
    if (answer.isNumber) {
      number(2);
      kvt_resbufW real{};
      real.value.real = answer.number;
      add(KVT_RT_REAL, real);
      text(answer.typed);
      number(2);
    } else {
      number(4);
      point(answer.point);
      point(ToUCS(*io, answer.point));
      text(answer.typed);
      number(3);
    }
    break;
  case KVT_RESULT_KEYWORD:
    if (!answer.keyword.isEmpty()) {
      number(512);
      text(answer.typed);
      text(AnswerText(answer.keyword));
      number(1);
      number(2);
    } else {
      number(8);
      text(answer.typed);
      number(2);
    }
    break;
  case KVT_RESULT_CANCEL:
    number(1);
    break;
  default:
    number(0);
    break;
  }
  if (!built) {
    KVTChain::Free(list);
    SetErrno(kErrnoNoResult);
    return nullptr;
  }
  return list;
}

int CFxAPIImpl::TrackInputA(int tracking, int* kind, kvt_resbufA* result, int cursor)
{
  kvt_resbufW* wide = result ? KVTChain::NewW(KVT_RT_NONE) : nullptr;
  if (result && !wide)
    return KVT_RESULT_ERROR;
  const int status = TrackInputW(tracking, kind, wide, cursor);
  if (status == KVT_RESULT_OK && KVTChain::ToNarrow(wide, result) != KVT_RESULT_OK) {
    KVTChain::Free(wide);
    return KVT_RESULT_ERROR;
  }
  KVTChain::Free(wide);
  return status;
}

int CFxAPIImpl::TrackInputW(int tracking, int* kind, kvt_resbufW* result, int)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  if (!io || !kind)
    return KVT_RESULT_ERROR;
  if (!result) {
    SetErrno(kErrnoNoResult);
    return KVT_RESULT_ERROR;
  }
  CFxUserIO::AddOnEvent event;
  const int status = io->KVTGrRead(tracking, tracking != 0, event);
  if (status != KVT_RESULT_OK)
    return status;
  *kind = event.kind;
  if (event.kind != 2) {
    result->restype = KVT_RT_POINT3D;
    GetPointKVT(ToUCS(*io, event.point), result->value.point);
    return KVT_RESULT_OK;
  }
  if (event.keyRead && !event.text.isEmpty()) {
    result->restype = KVT_RT_SHORT;
    result->value.int16 = int16_t(event.text.at(0).unicode());
    return KVT_RESULT_OK;
  }
  result->restype = KVT_RT_STRING;
  result->value.string = DuplicateString(event.text);
  return result->value.string ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

// --- File dialog -----------------------------------------------------------------------------

namespace {

// The dialog's kinds (the file-dialog library's): a file to open or to save.
constexpr int kOpenDialog = 0;
constexpr int kSaveDialog = 1;
// The dialog folder that the add-ons' file dialogs share.
constexpr int kAddOnDialogFolder = 5;
// Flag values: a new file (a save dialog; otherwise, as with 16, a file to open), no suffix
// check, the chosen file searched along the support paths.
constexpr int kFlagNewFile = 1;
constexpr int kFlagNoSuffixCheck = 4;
constexpr int kFlagFindFile = 8;
// A found path is cut to this many characters.
constexpr int kMaxFoundPath = 514;
// Each extension is cut to this many characters.
constexpr int kMaxExtension = 255;

QStringList Extensions(const QString& list)
{
  const QChar separator = list.contains(QLatin1Char('\n')) ? QLatin1Char('\n')
                          : list.contains(QLatin1Char(';')) ? QLatin1Char(';')
                                                            : QLatin1Char(',');
  QStringList extensions;
  for (QString extension : list.split(separator, Qt::SkipEmptyParts)) {
    extension = extension.trimmed();
    if (!extension.isEmpty())
      extensions << extension.left(kMaxExtension);
  }
  return extensions;
}

QString TrimmedSeparators(QString path)
{
  while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
    path.chop(1);
  return path;
}

} // namespace

int CFxAPIImpl::GetFileNameA(const char* title, const char* defaultName, const char* extensions, int flags,
                             kvt_resbufA* result)
{
  kvt_resbufW* wide = result ? KVTChain::NewW(KVT_RT_NONE) : nullptr;
  if (result && !wide)
    return KVT_RESULT_ERROR;
  const int status = GetFileNameW(Wide(title).get(), defaultName ? Wide(defaultName).get() : nullptr,
                                  Wide(extensions).get(), flags, wide);
  int answer = status;
  if (status == KVT_RESULT_OK && KVTChain::ToNarrow(wide, result) != KVT_RESULT_OK)
    answer = KVT_RESULT_ERROR;
  KVTChain::Free(wide);
  return answer;
}

int CFxAPIImpl::GetFileNameW(const char16_t* title, const char16_t* defaultName, const char16_t* extensions,
                             int flags, kvt_resbufW* result)
{
  OnApiCall();
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    return KVT_RESULT_ERROR;
  // Nowhere to put the answer: the user is not asked for nothing.
  if (!result) {
    SetErrno(kErrnoNoResult);
    return KVT_RESULT_ERROR;
  }
  const int mode = (flags & kFlagNewFile) ? kSaveDialog : kOpenDialog;
  const QStringList requested = Extensions(KVTText::FromW(extensions));
  QString filter;
  for (const QString& extension : requested)
    filter += QStringLiteral("*.%1&*.%1&").arg(extension);
  filter = requested.isEmpty() ? QStringLiteral("*.*&*.*&&") : filter + QLatin1Char('&');

  const QString given = KVTText::FromW(defaultName);
  QString start = given;
  if (start.isEmpty()) {
    CFxString folder;
    services->GetDialogFolder(kAddOnDialogFolder, folder);
    start = folder.toQString();
  }
  start = TrimmedSeparators(start);
  QString baseName, suffix;
  if (defaultName) {
    const QFileInfo info(start);
    baseName = info.completeBaseName();
    suffix = info.suffix();
  }
  if (suffix.isEmpty() && !requested.isEmpty() && requested.first() != QLatin1String("*"))
    suffix = requested.first();

  QWidget* parent = services->GetMainFrame() ? services->GetMainFrame()->GetMainWindow() : nullptr;
  CFxString chosen;
  int code = 0;
  const int status = services->GetFileName(&code, &chosen, parent, mode, CFxString(KVTText::FromW(title)),
                                           CFxString(suffix), CFxString(filter), CFxString(start), nullptr,
                                           nullptr, 0, nullptr);
  if (status != KVT_RESULT_OK)
    return status;
  QString path = chosen.toQString();
  // The dialog is given the file picked: it remembers the file's folder.
  services->SetDialogFolder(kAddOnDialogFolder, CFxString(path));

  if (!requested.isEmpty() && !(flags & kFlagNoSuffixCheck)) {
    const QFileInfo info(path);
    if (info.suffix().isEmpty() && !suffix.isEmpty()) {
      path += QLatin1Char('.') + suffix;
    } else {
      const QString upper = info.suffix().toUpper();
      bool matches = false;
      for (const QString& extension : requested)
        matches = matches || odutWcMatch(OdString(upper), OdString(extension.toUpper()));
      if (!matches)
        services->MessageBox(CFxString(QCoreApplication::translate("CFxAPIImpl", "%1 : Invalid file type.").arg(baseName)),
                             CFxString(QCoreApplication::translate("CFxAPIImpl", "WARNING")), 8192);
    }
  }
  if (flags & kFlagFindFile) {
    const QString found = services->FindSupportFile(CFxString(path), false, Drawing(), 0).toQString();
    path = (found.isEmpty() ? path : found).left(kMaxFoundPath);
  }
  result->restype = KVT_RT_STRING;
  result->value.string = nullptr;
  return KVTChain::SetText(result, path) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}
