#include "CFxLISPEngineImpl.h"

#include "LispPrinter.h"

#include "CFxCommandFiber.h"
#include "CFxDocument.h"
#include "CFxDatabase.h"
#include "CFxLISPKernel.h"
#include "CFxSystemServices.h"
#include "CFxUserCoordinates.h"
#include "LispResBufConverter.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>
#include <limits>
#include <new>

namespace {

CFxSystemServices* Services() { return GetFxSystemServices(); }

// How often a long evaluation looks at the keyboard for Escape.
constexpr qint64 kBreakPollMs = 50;

} // namespace

CFxLISPEngineImpl::CFxLISPEngineImpl() : m_lisp(this)
{
  m_breakTimer.start();
}



void CFxLISPEngineImpl::ReportError(const QString& message)
{
  if (CFxSystemServices* s = Services())
    s->PrintLine(CFxString(QCoreApplication::translate("CFxLISPEngineImpl", "; error: %1").arg(message)));
}

bool CFxLISPEngineImpl::Run(const QString& text, LispValue& value, bool& cancelled, bool loadFile, bool show)
{
  return Run([&]() { return loadFile ? m_lisp.LoadFile(text) : m_lisp.EvaluateText(text); }, value, cancelled, show);
}

bool CFxLISPEngineImpl::Run(const std::function<LispValue()>& work, LispValue& value, bool& cancelled, bool show)
{
  cancelled = false;
  // The commands this run starts may wait for its next command call; when it ends they go on
  // with the user, or are cancelled after an error.
  CFxCommandFiber::Feeder feeder(m_kernel ? m_kernel->GetDocument() : nullptr);
  ++m_evaluating;
  struct Leave
  {
    int& count;
    CFxCommandFiber::Feeder*& feeder;
    CFxCommandFiber::Feeder* outer;
    bool& stopRequested;
    ~Leave()
    {
      // A stop asked for is the evaluation's that was running: none outlives it.
      if (--count == 0)
        stopRequested = false;
      feeder = outer;
    }
  } leave{m_evaluating, m_feeder, m_feeder, m_stopRequested};
  m_feeder = &feeder;
  try {
    value = work();
    // Shown unless it is the silent value of (princ); a long value only in its first
    // characters, never copied whole on the way.
    if (show && !m_lisp.IsSilent(value) && Services())
      Services()->PrintLine(CFxString(LispPrinter::Shown(value, true)));
    return true;
  } catch (LispError& e) {
    cancelled = e.cancelled;
    // The program's own *error* function, when it has one, is told first; an error of the
    // handler is shown in place of the one it handled.
    QString message = e.where.isEmpty() ? e.message : QStringLiteral("%1 (%2)").arg(e.message, e.where);
    bool quiet = false;
    try {
      m_lisp.RunErrorHandler(e);
      quiet = e.quiet;
    } catch (const LispError& failed) {
      message = failed.message;
    } catch (const OdError& failed) {
      message = failed.description().qstr();
    } catch (const std::bad_alloc&) {
      message = QCoreApplication::translate("CFxLISPEngineImpl", "insufficient memory");
    }
    if (!quiet)
      ReportError(message);
  } catch (const OdError& e) {
    ReportError(e.description().qstr());
  } catch (const std::bad_alloc&) {
    ReportError(QCoreApplication::translate("CFxLISPEngineImpl", "insufficient memory"));
  }
  feeder.SetFailed();
  return false;
}

void CFxLISPEngineImpl::Evaluate(const CFxString& expression, OdResBufPtr& result, bool nested)
{
  LispValue value;
  bool cancelled = false;
  // At the command line (not nested in another command's evaluation) the value is shown.
  if (!Run(expression.toQString(), value, cancelled, false, !nested)) {
    result = OdResBuf::newRb(cancelled ? -5002 : -5001);
    return;
  }
  result = LispResBufConverter::ToResBuf(m_lisp, value);
}

bool CFxLISPEngineImpl::LoadFile(const CFxString& path)
{
  LispValue value;
  bool cancelled = false;
  return Run(path.toQString(), value, cancelled, true);
}

void CFxLISPEngineImpl::Print(const QString& text)
{
  if (CFxSystemServices* s = Services())
    s->Print(CFxString(text));
}

void CFxLISPEngineImpl::Alert(const QString& text)
{
  if (CFxSystemServices* s = Services())
    s->MessageBox(CFxString(text), CFxString(), 0);
}

OdDbDatabase* CFxLISPEngineImpl::Drawing() const
{
  CFxDocument* document = m_kernel ? m_kernel->GetDocument() : nullptr;
  return document ? document->GetFxDatabase() : nullptr;
}

bool CFxLISPEngineImpl::GetVar(const QString& name, LispValue& value, QString& error)
{
  // ERRNO is the kernel's to give: the drawing's, and 74 when the document has none.
  if (m_kernel && name.compare(QLatin1String("ERRNO"), Qt::CaseInsensitive) == 0) {
    value = LispValue::Int(m_kernel->GetErrno());
    return true;
  }
  const OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
  OdDbDatabase* db = Drawing();
  if (info.isNull() || !info->getFunc()) {
    error = QCoreApplication::translate("Lisp", "unknown variable: %1").arg(name);
    return false;
  }
  if (!db) {
    error = QCoreApplication::translate("Lisp", "getvar: no drawing to read %1 from").arg(name);
    return false;
  }
  try {
    OdResBufPtr rb = info->getFunc()(db);
    if (rb.isNull())
      return false;
    if (info->mapFunc())
      info->mapFunc()(db, rb.get(), 0);
    value = LispResBufConverter::FromResBuf(m_lisp, rb.get());
    return true;
  } catch (const OdError& e) {
    error = e.description().qstr();
    return false;
  }
}

bool CFxLISPEngineImpl::SetVar(const QString& name, const LispValue& value, QString& error)
{
  if (m_kernel && name.compare(QLatin1String("ERRNO"), Qt::CaseInsensitive) == 0) {
    if (value.type() != LispType::Int) {
      error = QCoreApplication::translate("Lisp", "setvar rejected: %1 takes an integer").arg(name);
      return false;
    }
    if (value.integer() < std::numeric_limits<short>::min() || value.integer() > std::numeric_limits<short>::max()) {
      error = QCoreApplication::translate("Lisp", "setvar rejected: %1: %2")
                .arg(name, OdError_InvalidSysvarValue(OdString(name)).description().qstr());
      return false;
    }
    m_kernel->SetErrno(short(value.integer()));
    return true;
  }
  const OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
  OdDbDatabase* db = Drawing();
  if (info.isNull()) {
    error = QCoreApplication::translate("Lisp", "setvar rejected: unknown variable %1").arg(name);
    return false;
  }
  if (!db) {
    error = QCoreApplication::translate("Lisp", "setvar rejected: no drawing to set %1 in").arg(name);
    return false;
  }
  if (info->isReadOnly()) {
    error = QCoreApplication::translate("Lisp", "setvar rejected: %1 is read-only").arg(name);
    return false;
  }
  try {
    // The new value takes the type of the variable's current value, as the user sees it: a
    // variable with a name mapping (CTAB holds a layout's id) is compared in its mapped form.
    OdResBufPtr current = info->getFunc() ? info->getFunc()(db) : OdResBufPtr();
    if (!current.isNull() && info->mapFunc())
      info->mapFunc()(db, current.get(), 0);
    OdResBufPtr rb = LispResBufConverter::ToCommandItem(m_lisp, value);
    if (!current.isNull()) {
      const int type = current->restype();
      if (value.isNumber() && (type == OdResBuf::kRtInt16 || type == OdResBuf::kRtInt32)) {
        if (value.type() != LispType::Int) {
          error = QCoreApplication::translate("Lisp", "setvar rejected: %1 takes an integer").arg(name);
          return false;
        }
        // A number the variable's kind cannot hold is refused, not cut to its low bits.
        const qint64 lowest = type == OdResBuf::kRtInt16 ? -32768 : qint64(std::numeric_limits<OdInt32>::min());
        const qint64 highest = type == OdResBuf::kRtInt16 ? 32767 : qint64(std::numeric_limits<OdInt32>::max());
        if (qint64(value.integer()) < lowest || qint64(value.integer()) > highest) {
          error = QCoreApplication::translate("Lisp", "setvar rejected: %1: %2")
                    .arg(name, OdError_InvalidSysvarValue(OdString(name)).description().qstr());
          return false;
        }
        rb = OdResBuf::newRb(type, OdInt64(value.integer()));
      } else if (value.isNumber() && (type == OdResBuf::kRtDouble || type == OdResBuf::kRtAngle)) {
        rb = OdResBuf::newRb(type, value.number());
      } else if (value.type() == LispType::String && type != OdResBuf::kRtString) {
        error = QCoreApplication::translate("Lisp", "setvar rejected: %1 does not take a text").arg(name);
        return false;
      }
    }
    if (info->mapFunc())
      info->mapFunc()(db, rb.get(), 1);
    info->setValue(db, rb.get());
    return true;
  } catch (const OdError& e) {
    error = QCoreApplication::translate("Lisp", "setvar rejected: %1: %2").arg(name, e.description().qstr());
    return false;
  }
}

LispHost::CommandResult CFxLISPEngineImpl::Command(const std::vector<LispValue>& args, QString& error)
{
  CFxSystemServices* s = Services();
  if (!s) {
    error = QCoreApplication::translate("Lisp", "command: no program to run commands in");
    return kCommandFailed;
  }
  // (command) without arguments cancels the command that earlier calls left waiting.
  if (args.empty()) {
    if (m_feeder)
      m_feeder->Cancel();
    return kCommandDone;
  }
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  // Points are given in the current user coordinate system, as typed points are; a prompt
  // takes a point item as a point of the world.
  const OdDbDatabase* db = Drawing();
  for (const LispValue& arg : args) {
    OdResBufPtr rb = LispResBufConverter::ToCommandItem(m_lisp, arg);
    if (db && rb->restype() == OdResBuf::kRtPoint3d)
      rb->setPoint3d(CFxUserCoordinates::UcsToWorld(db, rb->getPoint3d()));
    if (!tail)
      head = rb;
    else
      tail->setNext(rb.get());
    tail = rb.get();
  }
  CFxSystemServices::CFxExpressionParserData options;
  options.m_bLispResultWanted = true;
  // A command whose input runs out waits for the next call (see CFxCommandFiber).
  OdResBufPtr result = m_feeder ? m_feeder->Send(options, head) : s->SendCommand(&options, head);
  if (!result.isNull() && result->restype() == -5002)
    return kCommandCancelled;
  if (!result.isNull() && result->restype() == -5001) {
    error = QCoreApplication::translate("Lisp", "command failed: %1").arg(LispPrinter::Shown(args.front(), false));
    return kCommandFailed;
  }
  return kCommandDone;
}

void CFxLISPEngineImpl::DefineCommand(const QString& name)
{
  if (m_kernel)
    m_kernel->DefineCommand(name.toStdWString().c_str(), 0);
}

bool CFxLISPEngineImpl::UndefineBuiltInCommand(const QString& name, bool undefine)
{
  return m_kernel && !name.isEmpty() && m_kernel->UndefineBuiltInCommand(name.toStdWString().c_str(), undefine ? 0 : 1) == 0;
}

QString CFxLISPEngineImpl::FindFile(const QString& name)
{
  CFxSystemServices* s = Services();
  return s ? s->FindSupportFile(CFxString(name), false, nullptr, 0).toQString() : QString();
}

bool CFxLISPEngineImpl::UserBreak()
{
  if (m_stopRequested) {
    m_stopRequested = false;
    return true;
  }
  if (m_breakTimer.elapsed() < kBreakPollMs)
    return false;
  m_breakTimer.restart();
  CFxSystemServices* s = Services();
  return s && s->UserBreak();
}
