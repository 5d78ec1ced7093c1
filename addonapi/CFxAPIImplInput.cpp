// CFxAPIImpl: the operations of the user-input family: the prompts for points, corners,
// distances, angles, orientations, integers, reals and texts with their keywords, the last
// typed text, the per-call reset as an operation of its own, the break test and the
// support-file search.
#include "CFxAPIImpl.h"

#include "CFxString.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "KVTText.h"
#include "OdDbDatabase.h"

#include <cmath>

namespace {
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
  const QString found = services->FindSupportFile(CFxString(file), false, Drawing(), 0).toQString();
  if (found.isEmpty()) {
    SetErrno(kErrnoFileNotFound);
    return KVT_RESULT_ERROR;
  }
  return KVTText::CopyOutW(found, buffer, kFindFileBuffer) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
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
  OdGePoint3d from;
  const bool hasBase = base && GetPoint3D(base, from) == KVT_RESULT_OK;
  if (hasBase)
    from = FromUCS(from);
  OdGePoint3d picked;
  const int status = io->GetPoint(PromptText(*io, KVTText::FromW(prompt)), nullptr, hasBase ? &from : nullptr, picked);
  if (status == KVT_RESULT_KEYWORD && io->GetLastInputText().isEmpty())
    return KVT_RESULT_NONE;
  GetPointKVT(ToUCS(picked), point);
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

// One text answer: the input engine's status and the text (a keyword without its mark).
int CFxAPIImpl::AskString(bool spaces, const QString& prompt, QString& answer)
{
  CFxUserIO* io = PromptEngine();
  if (!io)
    return KVT_RESULT_ERROR;
  QString result;
  const int status = io->GetString(spaces, PromptText(*io, prompt), QString(), result);
  answer = AnswerText(result);
  return status;
}

int CFxAPIImpl::GetStringA(const char* prompt, char* buffer, int size)
{
  OnApiCall();
  if (!buffer || size < 1)
    return KVT_RESULT_ERROR;
  QString answer;
  int status = AskString(false, KVTText::FromA(prompt), answer);
  if (status == KVT_RESULT_KEYWORD)
    status = answer.isEmpty() ? KVT_RESULT_NONE : KVT_RESULT_OK;
  KVTText::CopyOutA(answer, buffer, size);
  return status;
}

int CFxAPIImpl::GetStringW(const char16_t* prompt, char16_t* buffer, int size)
{
  OnApiCall();
  if (!buffer || size < 1)
    return KVT_RESULT_ERROR;
  QString answer;
  int status = AskString(false, KVTText::FromW(prompt), answer);
  if (status == KVT_RESULT_KEYWORD || status == KVT_RESULT_OK)
    status = answer.isEmpty() ? KVT_RESULT_NONE : KVT_RESULT_OK;
  KVTText::CopyOutW(answer, buffer, size);
  return status;
}

int CFxAPIImpl::GetStringExA(int spaces, const char* prompt, char* buffer, int size)
{
  OnApiCall();
  if (!buffer || size < 1)
    return KVT_RESULT_ERROR;
  QString answer;
  int status = AskString(spaces != 0, KVTText::FromA(prompt), answer);
  if (status == KVT_RESULT_KEYWORD && answer.isEmpty())
    status = KVT_RESULT_OK;
  KVTText::CopyOutA(answer, buffer, size);
  return status;
}

int CFxAPIImpl::GetStringExW(int spaces, const char16_t* prompt, char16_t* buffer, int size)
{
  OnApiCall();
  if (!buffer || size < 1)
    return KVT_RESULT_ERROR;
  QString answer;
  int status = AskString(spaces != 0, KVTText::FromW(prompt), answer);
  if (status == KVT_RESULT_KEYWORD && answer.isEmpty())
    status = KVT_RESULT_OK;
  KVTText::CopyOutW(answer, buffer, size);
  return status;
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

// The drawing's current coordinate system (UCSORG, UCSXDIR, UCSYDIR); the world without one.
OdGePoint3d CFxAPIImpl::ToUCS(const OdGePoint3d& world)
{
  OdDbDatabase* db = Drawing();
  if (!db)
    return world;
  const OdGeVector3d x = db->getUCSXDIR(), y = db->getUCSYDIR();
  const OdGeVector3d z = x.crossProduct(y);
  if (x.isZeroLength() || y.isZeroLength() || z.isZeroLength())
    return world;
  const OdGeVector3d d = world - db->getUCSORG();
  return OdGePoint3d(d.dotProduct(x.normal()), d.dotProduct(y.normal()), d.dotProduct(z.normal()));
}

OdGePoint3d CFxAPIImpl::FromUCS(const OdGePoint3d& ucs)
{
  OdDbDatabase* db = Drawing();
  if (!db)
    return ucs;
  const OdGeVector3d x = db->getUCSXDIR(), y = db->getUCSYDIR();
  const OdGeVector3d z = x.crossProduct(y);
  if (x.isZeroLength() || y.isZeroLength() || z.isZeroLength())
    return ucs;
  return db->getUCSORG() + x.normal() * ucs.x + y.normal() * ucs.y + z.normal() * ucs.z;
}
