/*
 * Answers a command's prompts from tokens that a source callback supplies, and echoes each
 * question with its answer as a line of output. nextAnswer refreshes the drawing, fetches a token
 * and classes it as text or value. The typed getters then deal with an empty answer, test text
 * against the keywords, and convert what is left. Results other than a value leave as exceptions:
 * cancel, empty input, a keyword, or OdError for input that is refused. The last point is shared
 * by the point and distance prompts and lives in the drawing's LASTPOINT, with a member copy as
 * fallback.
 */
#include "CFxTokenUserIO.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserCoordinates.h"

#include "CFxCachedCast.h"

#include <QCoreApplication>
#include <QStringBuilder>
#include <QStringList>
#include <climits>
#include <cmath>

#include "CFxCommandContext.h"
#include "CFxDocumentManager.h"
#include "CFxPromptInput.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "CFxTypedPoint.h"
#include "OdDbDatabase.h"
#include "OdDbObjectId.h"
#include "OdDxfCode.h"
#include "OdEdException.h"
#include "OdRxObjectImpl.h"

namespace {
QString tr(const char* text, int n = -1)
{
  return QCoreApplication::translate("CFxTokenUserIO", text, nullptr, n);
}

// The pairs of a keyword list: local texts first, then after "_" the global ones in the same
// order; without "_" each text is both.
struct KeywordList
{
  QStringList local;
  QStringList global;
};

// Once a word starts with "_", that word and all later ones go to the global list. "Ja Nein _Yes
// No" gives local {Ja, Nein} and global {Yes, No}. A lone "_" switches lists without adding a
// word.
KeywordList parseKeywords(const QString& keywords)
{
  KeywordList list;
  const QStringList words = keywords.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList* target = &list.local;
  for (QString word : words) {
    if (word.startsWith(QLatin1Char('_'))) {
      target = &list.global;
      word = word.mid(1);
      if (word.isEmpty())
        continue;
    }
    target->append(word);
  }
  // matchKeyword uses one index for both lists, so they must have equal length. If the counts
  // differ, the global texts are dropped and the local ones serve as both.
  if (list.global.size() != list.local.size())
    list.global = list.local;
  return list;
}

// A command asks with the same keywords at every prompt (LINE's at each point of a script): the
// list of the last keywords read is kept, per thread, for the next prompt that gives them.
const KeywordList& keywordsOf(const QString& keywords)
{
  // The returned reference stays bound to this per-thread list, which the next call with other
  // keywords overwrites. Use it at once and do not keep it.
  thread_local QString lastText;
  thread_local KeywordList lastList;
  thread_local bool made = false;
  if (!made || keywords != lastText) {
    lastList = parseKeywords(keywords);
    lastText = keywords;
    made = true;
  }
  return lastList;
}

// LASTPOINT, read and set at every point a prompt takes.
const OdString& lastPointName()
{
  static const OdString name(u"LASTPOINT");
  return name;
}

// The line that shows a question with its answer.
QString promptLine(const OdString& prompt, const QString& shown)
{
  return prompt.qstr() % QLatin1Char(' ') % shown;
}

} // namespace

// Both callbacks may be empty: without a source every prompt ends as a cancel, and without an
// output putString falls back to the service object.
CFxTokenUserIOPtr CFxTokenUserIO::createObject(TokenSource source, Output output)
{
  CFxTokenUserIOPtr io = OdRxObjectImpl<CFxTokenUserIO>::createObject();
  io->m_source = std::move(source);
  io->m_output = std::move(output);
  return io;
}

// Both lambdas and m_context hold the bare context pointer, so the context must outlive the
// returned object. The document is looked up again for each line, and the line goes out with a
// null document when there is no document manager.
CFxTokenUserIOPtr CFxTokenUserIO::createForContext(CFxCommandContext* context)
{
  CFxTokenUserIOPtr io = createObject(
    [context](OdResBufPtr& token) { return CFxPromptInput::NextAnswer(context, token); },
    [context](const QString& line) {
      CFxSystemServices* services = GetFxSystemServices();
      if (!services)
        return;
      CFxDocumentManager* documents = services->GetDocumentManager();
      services->PrintLine(CFxString(line), documents ? documents->FindDocumentByCommandContext(context) : nullptr);
    });
  io->m_context = context;
  return io;
}

// Returns the index of the matching keyword, or -1 for an empty, unknown or ambiguous answer;
// globalText is written on a match and otherwise left alone. With "Ja Nein _Yes No", "yes" and
// "_y" both give 0, while "y" gives -1 because abbreviations without the underscore are compared
// with the local texts.
int CFxTokenUserIO::matchKeyword(const QString& keywords, const QString& answer, QString* globalText)
{
  const QString a = answer.trimmed();
  if (a.isEmpty())
    return -1;
  const KeywordList& list = keywordsOf(keywords);
  auto found = [&](int i) {
    if (globalText)
      *globalText = list.global.at(i);
    return i;
  };
  // Written out, local or global (a global answer may carry its underscore).
  const QString bare = a.startsWith(QLatin1Char('_')) ? a.mid(1) : a;
  // Full matches are tried before abbreviations, so a keyword that is also the beginning of
  // another can still be reached: with "Arc Arcs", "arc" gives 0 although both texts begin with
  // it.
  for (int i = 0; i < list.local.size(); ++i)
    if (list.local.at(i).compare(a, Qt::CaseInsensitive) == 0 || list.global.at(i).compare(bare, Qt::CaseInsensitive) == 0)
      return found(i);
  // Abbreviated to a beginning that only one keyword has (of the global texts when the answer
  // carries the underscore).
  const bool global = a.startsWith(QLatin1Char('_'));
  const QStringList& texts = global ? list.global : list.local;
  int match = -1;
  // An answer of just "_" leaves bare empty, and every text starts with an empty string; the
  // isEmpty test keeps it from matching. A second hit means the abbreviation is ambiguous: "ar"
  // for "Arc Area" gives -1.
  for (int i = 0; i < texts.size(); ++i)
    if (!bare.isEmpty() && texts.at(i).startsWith(global ? bare : a, Qt::CaseInsensitive)) {
      if (match >= 0)
        return -1;
      match = i;
    }
  return match >= 0 ? found(match) : -1;
}

// Returns world coordinates. The system variable holds the point in the user coordinate system, so
// it is converted on the way out. Without a drawing, or when reading or converting throws OdError,
// the member copy is used.
OdGePoint3d CFxTokenUserIO::lastPoint() const
{
  if (m_database) {
    try {
      OdResBufPtr v = m_database->getSysVar(lastPointName());
      if (!v.isNull())
        return CFxUserCoordinates::UcsToWorld(m_database, v->getPoint3d());
    } catch (const OdError&) {
    }
  }
  return m_lastPoint;
}

// Takes a world point. The member is set first so that lastPoint() still has a fallback when there
// is no drawing or the variable cannot be set; such an OdError is swallowed and does not undo the
// accepted answer.
void CFxTokenUserIO::setLastPoint(const OdGePoint3d& point)
{
  m_lastPoint = point;
  if (!m_database)
    return;
  try {
    m_database->setSysVar(lastPointName(),
                          OdResBuf::newRb(OdResBuf::kRtPoint3d, CFxUserCoordinates::WorldToUcs(m_database, point)).get());
  } catch (const OdError&) {
  }
}

void CFxTokenUserIO::putString(const OdString& string)
{
  const QString text = string.qstr();
  if (m_output) {
    m_output(text);
    return;
  }
  if (CFxSystemServices* services = GetFxSystemServices())
    services->PrintLine(CFxString(text));
}

namespace {
// One selector serves all objects of the process. As a function-local static it is constructed on
// first use, so it can be installed at any point of startup.
CFxTokenUserIO::Selector& installedSelector()
{
  static CFxTokenUserIO::Selector selector;
  return selector;
}
} // namespace

void CFxTokenUserIO::setSelector(Selector selector)
{
  installedSelector() = std::move(selector);
}

// With a context, the drawing is taken afresh each time, since it may differ from one prompt to
// the next. Without one, m_database stays as it is.
OdDbDatabase* CFxTokenUserIO::currentDatabase()
{
  // Asked at every prompt: the cast of the context's drawing remembers its answer.
  if (m_context)
    m_database = CFxCachedCast<OdDbDatabase>(m_context->baseDatabase());
  return m_database;
}

// Never returns a null token: a missing source, a source that reports failure, a null token and
// type -5002 all print the prompt with "Cancel" and throw OdEdCancel. The drawing is refreshed
// first because the getters read the last point and the angle units from m_database afterwards.
CFxTokenUserIO::Answer CFxTokenUserIO::nextAnswer(const OdString& prompt)
{
  currentDatabase();
  Answer answer;
  if (!m_source || !m_source(answer.token) || answer.token.isNull()) {
    putString(OdString(promptLine(prompt, QCoreApplication::translate("CFxMainTracker", "Cancel"))));
    throw OdEdCancel();
  }
  const int type = answer.token->restype();
  if (type == -5002) {
    putString(OdString(promptLine(prompt, QCoreApplication::translate("CFxMainTracker", "Cancel"))));
    throw OdEdCancel();
  }
  QString shown;
  if (OdDxfCode::isText(type)) {
    answer.isText = true;
    // Trimming here makes an answer of blanks count as empty in isEmpty.
    answer.text = answer.token->getString().qstr().trimmed();
    shown = answer.text;
  } else if (answer.token->restype() == OdResBuf::kRtPoint3d || answer.token->restype() == OdResBuf::kRtPoint2d) {
    const OdGePoint3d p = answer.token->getPoint3d();
    shown = QStringLiteral("%1,%2,%3").arg(p.x).arg(p.y).arg(p.z);
  } else if (OdDxfCode::isInteger(type)) {
    shown = QString::number(answer.token->getInt64());
  } else if (OdDxfCode::isReal(type)) {
    // The echo is rounded to six significant digits, so 1234567.5 shows as 1.23457e+06. The token
    // keeps the full value, which is what the getters read.
    shown = QString::number(answer.token->getDouble());
  }
  // A prompt without text reads arguments that a caller sent with the command (they may hold
  // a password): nothing is shown.
  if (!prompt.isEmpty())
    putString(shown.isEmpty() ? prompt : OdString(promptLine(prompt, shown)));
  return answer;
}

// Always throws. Callers rely on this: they carry on without a return after it, and getString and
// select end with it.
void CFxTokenUserIO::refuse(const QString& message)
{
  throw OdError(eInvalidInput, OdString(message));
}

// Just an empty text counts as empty; a number token of 0 does not. A result of true tells the
// caller to use its default, because with kInpThrowEmpty the function throws instead.
bool CFxTokenUserIO::isEmpty(const Answer& answer, int options)
{
  if (!answer.isText || !answer.text.isEmpty())
    return false;
  if (options & kInpThrowEmpty)
    throw OdEdEmptyInput();
  return true;
}

// A keyword reaches the command as an OdEdKeyword exception with its index and global text. Since
// this runs before the text is parsed as a value, a keyword wins over a number: with "2D 3D", the
// answer "3" abbreviates "3D" and throws index 1.
void CFxTokenUserIO::checkKeyword(const Answer& answer, const OdString& keywords)
{
  if (!answer.isText || keywords.isEmpty())
    return;
  QString global;
  const int index = matchKeyword(keywords.qstr(), answer.text, &global);
  if (index >= 0)
    throw OdEdKeyword(index, OdString(global));
}

// False means an empty answer, for which the caller returns its default; that default is not
// passed through the caller's later checks.
bool CFxTokenUserIO::nextValue(const OdString& prompt, int options, const OdString& keywords, Answer& answer)
{
  answer = next(prompt);
  if (isEmpty(answer, options))
    return false;
  checkKeyword(answer, keywords);
  return true;
}

// Accepts real tokens, and integer ones when integers is set. NaN and infinity are refused here,
// before they can reach comparisons or geometry.
double CFxTokenUserIO::tokenNumber(const Answer& answer, bool integers, const QString& notFinite, const QString& notNumber)
{
  const int type = answer.token->restype();
  if (!OdDxfCode::isReal(type) && !(integers && OdDxfCode::isInteger(type)))
    refuse(notNumber);
  const double value = answer.token->getDouble();
  if (!std::isfinite(value))
    refuse(notFinite);
  return value;
}

// Also used for getInt, whose values convert to double exactly, so the comparisons hold for them
// too.
double CFxTokenUserIO::checkedNumber(double value, int options)
{
  if ((options & kInpNonZero) && value == 0)
    refuse(tr("Requires a value other than zero."));
  if ((options & kInpNonNeg) && value < 0)
    refuse(tr("Requires a value that is not negative."));
  return value;
}

// Here the keyword is the result, so its index is returned rather than thrown, and text that
// matches nothing is refused.
int CFxTokenUserIO::getKeyword(const OdString& prompt, const OdString& keywords, int defVal, int options, OdEdIntegerTracker*)
{
  const Answer answer = next(prompt);
  if (isEmpty(answer, options))
    return defVal;
  if (!answer.isText)
    refuse(tr("Requires one of the keywords: %1").arg(keywords.qstr()));
  const int index = matchKeyword(keywords.qstr(), answer.text);
  if (index < 0)
    refuse(tr("Invalid option keyword: %1").arg(answer.text));
  return index;
}

int CFxTokenUserIO::getInt(const OdString& prompt, int options, int defVal, const OdString& keywords, OdEdIntegerTracker*)
{
  Answer answer;
  if (!nextValue(prompt, options, keywords, answer))
    return defVal;
  int value = 0;
  if (answer.isText) {
    if (!CFxTypedPoint::ParseInteger(answer.text, value))
      refuse(tr("Requires an integer value: %1").arg(answer.text));
  } else if (OdDxfCode::isInteger(answer.token->restype())) {
    // Checked in 64 bits before narrowing: 3000000000 is refused instead of wrapping to a negative
    // int. Real tokens are refused even when they hold a whole number.
    const OdInt64 v = answer.token->getInt64();
    if (v < INT_MIN || v > INT_MAX)
      refuse(tr("Requires an integer value."));
    value = int(v);
  } else {
    refuse(tr("Requires an integer value."));
  }
  checkedNumber(value, options);
  return value;
}

double CFxTokenUserIO::getReal(const OdString& prompt, int options, double defVal, const OdString& keywords, OdEdRealTracker*)
{
  Answer answer;
  if (!nextValue(prompt, options, keywords, answer))
    return defVal;
  double value = 0;
  if (answer.isText) {
    if (!CFxTypedPoint::ParseReal(answer.text, value))
      refuse(tr("Requires a number: %1").arg(answer.text));
  } else {
    value = tokenNumber(answer, true, tr("Requires a number."), tr("Requires a number."));
  }
  return checkedNumber(value, options);
}

OdString CFxTokenUserIO::getString(const OdString& prompt, int options, const OdString& defVal, const OdString& keywords,
                                   OdEdStringTracker*)
{
  Answer answer;
  if (!nextValue(prompt, options, keywords, answer))
    return defVal;
  if (answer.isText)
    return OdString(answer.text);
  if (OdDxfCode::isInteger(answer.token->restype()))
    return OdString(QString::number(answer.token->getInt64()));
  // Seventeen significant digits let the text be read back as the same double; 0.1 becomes
  // 0.10000000000000001.
  if (OdDxfCode::isReal(answer.token->restype()))
    return OdString(QString::number(answer.token->getDouble(), 'g', 17));
  if (QString named; CFxPromptInput::NamedValueText(answer.token.get(), named))
    return OdString(named);
  refuse(tr("Requires a text."));
}

// An empty answer yields the proposed fileName unchanged, without quote removal or default
// extension; if there is no proposal, OdEdEmptyInput is thrown even without kInpThrowEmpty.
OdString CFxTokenUserIO::getFilePath(const OdString& prompt, int options, const OdString&, const OdString& defExt,
                                     const OdString& fileName, const OdString&, const OdString& keywords, OdEdStringTracker*)
{
  const Answer answer = next(prompt);
  if (isEmpty(answer, options)) {
    if (fileName.isEmpty())
      throw OdEdEmptyInput();
    return fileName;
  }
  checkKeyword(answer, keywords);
  if (!answer.isText)
    refuse(tr("Requires a file name."));
  QString path = answer.text;
  // The length test keeps a single quote character from being taken as both ends of a pair.
  if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
    path = path.mid(1, path.size() - 2);
  if (path.isEmpty())
    refuse(tr("Requires a file name."));
  // The extension may come with or without its dot: "plan" with "dwg" or ".dwg" becomes
  // "plan.dwg".
  if (!defExt.isEmpty() && !path.contains(QLatin1Char('.'))) {
    const QString ext = defExt.qstr();
    path += ext.startsWith(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext;
  }
  return OdString(path);
}

// A default returned here does not go through setLastPoint, so LASTPOINT keeps its earlier value.
OdGePoint3d CFxTokenUserIO::getPoint(const OdString& prompt, int options, const OdGePoint3d* defVal,
                                     const OdString& keywords, OdEdPointTracker*)
{
  OdGePoint3d point;
  if (getPointOrEnter(prompt, options, keywords, point))
    return point;
  if (!(options & kInpThrowEmpty) && defVal)
    return *defVal;
  throw OdEdEmptyInput();
}

// Returns false for an empty answer, leaving point and the last point untouched and the choice
// between default and exception to the caller. The last point moves once an answer has been
// accepted; a refused one leaves it alone.
bool CFxTokenUserIO::getPointOrEnter(const OdString& prompt, int, const OdString& keywords, OdGePoint3d& point)
{
  const Answer answer = next(prompt);
  if (answer.isText && answer.text.isEmpty())
    return false;
  checkKeyword(answer, keywords);
  if (answer.isText) {
    QString error;
    if (!CFxTypedPoint::ParsePoint(answer.text, lastPoint(), CFxTypedPoint::AngleUnitsOf(m_database), point, &error))
      refuse(error);
  } else if (!OdDxfCode::isPoint(answer.token->restype())) {
    refuse(tr("Requires a point."));
  } else if (!pointOf(answer, point)) {
    refuse(tr("Invalid point."));
  }
  setLastPoint(point);
  return true;
}

// Converts without echoing, throwing a refusal or moving the last point. On false, point may
// already hold the token's non-finite coordinates, so do not use it then.
bool CFxTokenUserIO::pointOf(const Answer& answer, OdGePoint3d& point) const
{
  if (answer.isText)
    return CFxTypedPoint::ParsePoint(answer.text, lastPoint(), CFxTypedPoint::AngleUnitsOf(m_database), point, nullptr);
  if (!OdDxfCode::isPoint(answer.token->restype()))
    return false;
  point = answer.token->getPoint3d();
  return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

double CFxTokenUserIO::getAngle(const OdString& prompt, int options, double defVal, const OdString& keywords, OdEdRealTracker*)
{
  Answer answer;
  if (!nextValue(prompt, options, keywords, answer))
    return defVal;
  double value = 0;
  if (answer.isText) {
    QString error;
    if (!CFxTypedPoint::ParseAngle(answer.text, CFxTypedPoint::AngleUnitsOf(m_database), value, &error))
      refuse(error);
  } else {
    // Integer tokens are refused for angles, and a real token's value is returned without unit
    // conversion; the drawing's angle units apply to text.
    value = tokenNumber(answer, false, tr("Invalid angle."), tr("Requires an angle."));
  }
  return value;
}

double CFxTokenUserIO::getDist(const OdString& prompt, int options, double defVal, const OdString& keywords, OdEdRealTracker*)
{
  Answer answer;
  if (!nextValue(prompt, options, keywords, answer))
    return defVal;
  double value = 0;
  OdGePoint3d point;
  if (answer.isText) {
    // A number, or a point whose distance from the last point is meant.
    if (!CFxTypedPoint::ParseReal(answer.text, value)) {
      QString error;
      if (!CFxTypedPoint::ParsePoint(answer.text, lastPoint(), CFxTypedPoint::AngleUnitsOf(m_database), point, &error))
        refuse(tr("Requires a distance or a point: %1").arg(answer.text));
      // With the last point at (0,0,0), a point parsed as (3,4,0) gives 5. The point merely
      // measures a distance and does not become the last point. Point tokens are refused in the
      // other branch, so a point has to arrive as text.
      value = point.distanceTo(lastPoint());
    }
  } else {
    value = tokenNumber(answer, true, tr("Requires a distance."), tr("Requires a distance."));
  }
  return checkedNumber(value, options);
}

// The selector receives this object, so it can ask for further answers from the same token source.
// The options and the default selection set are not passed on.
OdDbSelectionSetPtr CFxTokenUserIO::select(const OdString& prompt, int, const OdDbSelectionSet*, const OdString& keywords)
{
  if (const Selector& selector = installedSelector())
    return selector(*this, prompt, keywords);
  refuse(tr("Entities cannot be selected here: no selection prompt is installed."));
}
