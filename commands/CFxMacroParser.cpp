/*
 * Turns macro text into tokens and acts on each one. PrepareStringToParse may replace the text by
 * its DIESEL result, NextToken cuts off one token and reports how much text it used, and
 * ProcessToken either carries out a control token or hands the token to the base command parser.
 * The result resbuf tells the caller what came of it: a string is input, kRtNone is no value, and
 * -5002 follows a cancel. Drafting switches work through drawing variables or the host services
 * object, and MENUECHO is shared state that the constructor samples and the destructor puts back.
 */
#include "CFxMacroParser.h"

#include "CFxCommandContext.h"
#include "CFxDIESELParser.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"
#include "OdDbViewport.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>
#include <QStringList>
#include <vector>

namespace {

constexpr short kMenuEchoNoNames = 1;
// While this bit is set in MENUECHO, ToggleMenuEcho leaves the variable alone, so "^P" has no
// effect.
constexpr short kMenuEchoKeepCtrlP = 4;

CFxHostAppServicesImpl* Host() { return CFxHostAppServicesImpl::instance(); }

short MenuEcho()
{
  CFxHostAppServicesImpl* host = Host();
  return host ? host->getMENUECHO() : 0;
}

void SetMenuEcho(short value)
{
  if (CFxHostAppServicesImpl* host = Host()) {
    // The destructor calls this too, so a refused value must not let an OdError escape.
    try {
      host->setMENUECHO(value);
    } catch (const OdError&) {
    }
  }
}

// A 0/1 (or small integer) variable of the drawing, read by name with the type it is kept in.
OdResBufPtr ReadValue(OdDbDatabase* db, const char* name)
{
  const OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
  // A variable without a read function gives null, the same answer as an unknown name or a missing
  // drawing.
  if (!db || info.isNull() || !info->getFunc())
    return OdResBufPtr();
  try {
    return info->getFunc()(db);
  } catch (const OdError&) {
    return OdResBufPtr();
  }
}

// Leaves value untouched on failure, so callers must test the return value before they trust the
// number.
bool ReadInt(OdDbDatabase* db, const char* name, OdInt64& value)
{
  const OdResBufPtr rb = ReadValue(db, name);
  if (rb.isNull() || !rb->hasValue())
    return false;
  value = rb->getInt64();
  return true;
}

// Writes the value in the type the variable gave when read; a refused value leaves it.
void WriteInt(OdDbDatabase* db, const char* name, OdInt64 value)
{
  const OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
  // The variable is read first only to get a resbuf of the right type; its number is then
  // overwritten.
  OdResBufPtr rb = ReadValue(db, name);
  if (info.isNull() || rb.isNull())
    return;
  rb->setInt64(value);
  try {
    info->setValue(db, rb.get());
  } catch (const OdError&) {
  }
}

// Sets a 0/1 variable of the drawing to 1 when it was 0, else to 0.
void Flip(CFxDocument* document, const char* name)
{
  OdDbDatabase* db = document ? document->GetFxDatabase() : nullptr;
  OdInt64 value = 0;
  if (ReadInt(db, name, value))
    WriteInt(db, name, value == 0 ? 1 : 0);
}

bool IsPopupToken(const QString& text)
{
  return text.contains(QLatin1String("$P")) || text.contains(QLatin1String("$p"));
}

} // namespace

// Samples the MENUECHO bit before any token runs, since the destructor needs the state from before
// the first "^P".
CFxMacroParser::CFxMacroParser(CFxDocument* document, OdResBufPtr input)
  : CFxCommandParser(document, std::move(input)), m_menuEchoBit((MenuEcho() & kMenuEchoNoNames) != 0)
{
}

CFxMacroParser::~CFxMacroParser()
{
  // "^P" lasts only for the rest of its macro: the bit of value 1 comes back as it was.
  const short echo = MenuEcho();
  // Only the bit of value 1 is restored; the other bits keep what the macro left in them. With
  // MENUECHO 2 at the start, "^P" makes it 3, and 3 & ~1 gives 2 again.
  const short restored = m_menuEchoBit ? short(echo | kMenuEchoNoNames) : short(echo & ~kMenuEchoNoNames);
  if (restored != echo)
    SetMenuEcho(restored);
}

bool CFxMacroParser::PrepareStringToParse(CFxString& text)
{
  if (!text.startsWith(CFxString("$M")))
    return false;
  // The search starts at 1 to pass the dollar of "$M" itself. In "$M=$(getvar,x)" it finds index
  // 3, so "$(getvar,x)" is evaluated and "$M=" is dropped. Without a second dollar the text stays
  // as it is and the answer is false.
  const int dollar = text.find(u'$', 1);
  if (dollar < 0)
    return false;
  text = CFxDIESELParser(GetFxDocument(), false).Evaluate(text.mid(dollar));
  return true;
}

CFxString CFxMacroParser::NextToken(QStringView text, OdResBufPtr& token, int& consumed)
{
  // A popup request takes the whole remaining text as one token, because ShowPopupMenu splits it
  // at blanks itself. The test looks anywhere in the text, so whatever stands before or after the
  // "$P" goes along with it.
  if (text.contains(u"$P") || text.contains(u"$p")) {
    consumed = int(text.size());
    CFxString whole(text.toString());
    token = OdResBuf::newRb(OdResBuf::kRtString, whole.toOdString());
    return whole;
  }
  CFxString cut = ExtractToken(text, IsWhiteSpaceIgnored(), IsMacroSymbolsIgnored(), IsDoubleQuotesIgnored(), true,
                               IsLISPIgnored(), &consumed);
  // An empty cut from text that is not empty is tried once more with a blank added, so that a last
  // token with no delimiter after it can end.
  if (cut.isEmpty() && !text.isEmpty()) {
    const QString padded = text.toString() + QLatin1Char(' ');
    cut = ExtractToken(padded, IsWhiteSpaceIgnored(), IsMacroSymbolsIgnored(), IsDoubleQuotesIgnored(), true,
                       IsLISPIgnored(), &consumed);
    // The added blank is not part of the caller's text. If "LINE" is cut from the padded "LINE "
    // and 5 characters are reported, the count goes back to 4.
    consumed = std::min(consumed, int(text.size()));
  }
  if (!cut.isEmpty())
    token = OdResBuf::newRb(OdResBuf::kRtString, cut.toOdString());
  return cut;
}

void CFxMacroParser::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result)
{
  // The next parser has first claim on the token; once it accepts, no control code is interpreted
  // here.
  if (ForwardToNextParser(token, result))
    return;
  if (token.isNull() || token->restype() != OdResBuf::kRtString) {
    // Values that are not strings cannot be macro symbols and pass through unchanged.
    result = token;
    return;
  }
  const QString text = token->getString().qstr();
  auto none = [&result]() { result = OdResBuf::newRb(OdResBuf::kRtNone); };
  if (text == QLatin1String(";")) {
    result = OdResBuf::newRb(OdResBuf::kRtString, OdString(OD_T(" ")));
  } else if (text == QLatin1String("\\")) {
    // A pause: the waiting prompt takes it and waits for the user while the rest of the macro
    // is held (the command parser's rule); at the idle prompt it does nothing.
    CFxCommandParser::ProcessToken(token, result);
  } else if (text == QLatin1String("^M")) {
    none();
  } else if (text == QLatin1String("*")) {
    // The token itself gives no value; it only marks the context, when the document has one, for
    // repeating.
    if (CFxCommandContext* context = CFxCommandContext::Of(GetFxDocument()))
      context->SetRepeatFlag(1);
    none();
  } else if (text == QLatin1String("^I")) {
    result = OdResBuf::newRb(OdResBuf::kRtString, OdString(OD_T("\t")));
  } else if (text == QLatin1String("^B")) {
    ToggleSnap();
    none();
  } else if (text == QLatin1String("^C") || text == QLatin1String("^^") || text == QString(QChar(0x1b))) {
    OnCancel();
    // The hook runs first and does nothing in this class; what tells the caller about the cancel
    // is the -5002 result, the same code ProcessCommandToken checks for.
    result = OdResBuf::newRb(-5002);
  } else if (text == QLatin1String("^D")) {
    ToggleUcsDetect();
    none();
  } else if (text == QLatin1String("^E")) {
    ToggleIsoPair();
    none();
  } else if (text == QLatin1String("^G")) {
    ToggleGrid();
    none();
  } else if (text == QLatin1String("^H")) {
    result = OdResBuf::newRb(OdResBuf::kRtString, OdString(QString(QChar(0x08))));
  } else if (text == QLatin1String("^O")) {
    ToggleOrtho();
    none();
  } else if (text == QLatin1String("^P")) {
    ToggleMenuEcho();
    none();
  } else if (text == QLatin1String("^Q")) {
    OnCtrlQ();
    none();
  } else if (text == QLatin1String("^T")) {
    ToggleTablet();
    none();
  } else if (text == QLatin1String("^V")) {
    NextViewport();
    none();
  } else if (text == QLatin1String("^Z")) {
    OnCtrlZ();
    none();
  } else if (text.startsWith(QLatin1String("$M"))) {
    // The result stays as it was.
  } else if (IsPopupToken(text)) {
    // Tested after the exact control tokens and "$M", so only text that none of them matched is
    // searched for "$P".
    ShowPopupMenu(CFxString(text));
    none();
  } else {
    ProcessCommandToken(token, result);
  }
}

void CFxMacroParser::ProcessCommandToken(const OdResBufPtr& token, OdResBufPtr& result)
{
  // Read again for each token, so a "^P" earlier in the macro already counts for the names that
  // follow it.
  if (MenuEcho() & kMenuEchoNoNames)
    SuppressCommandNames(true);
  CFxCommandParser::ProcessToken(token, result);
  // After a cancelled command the rest of the buffered input is dropped, so that it does not run
  // as commands of its own.
  if (!result.isNull() && result->restype() == -5002)
    ClearBuffer();
}

void CFxMacroParser::ShowPopupMenu(const CFxString& text)
{
  // Items "name=value": the name read as a decimal number is the popup area (a "$P" name is no
  // number and so names area 0, the only one the customisation keeps); "*" shows the area's
  // menu at the pointer, any other value assigns the menu of that alias.
  CFxSystemServices* services = GetFxSystemServices();
  CFxUI* ui = services ? services->GetUI() : nullptr;
  const QStringList items = text.toQString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& item : items) {
    const qsizetype equals = item.indexOf(QLatin1Char('='));
    if (equals < 0)
      continue;
    // toInt gives 0 for text that is not a number: "$P0=*" shows area 0, and "2=tools" assigns the
    // alias "tools" to area 2.
    const int area = item.left(equals).toInt();
    const QString value = item.mid(equals + 1).trimmed();
    if (!ui)
      continue;
    if (value.compare(QLatin1String("*"), Qt::CaseInsensitive) == 0)
      ui->ShowPopupArea(area);
    else
      ui->AssignPopupArea(area, CFxString(value));
  }
}

void CFxMacroParser::ToggleSnap() { Flip(GetFxDocument(), "SNAPMODE"); }
void CFxMacroParser::ToggleIsoPair() { Flip(GetFxDocument(), "SNAPISOPAIR"); }
void CFxMacroParser::ToggleGrid() { Flip(GetFxDocument(), "GRIDMODE"); }
void CFxMacroParser::ToggleOrtho()
{
  // What the status bar's Ortho button does when toggled: with a main window, the active
  // drawing's ORTHOMODE takes the opposite of this drawing's, then the new state is printed.
  CFxDocument* document = GetFxDocument();
  OdDbDatabase* db = document ? document->GetFxDatabase() : nullptr;
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  OdInt64 value = 0;
  // All conditions are checked before anything changes, so without a main window or a readable
  // value nothing is written or printed.
  if (!db || !frame || !frame->GetMainWindow() || !ReadInt(db, "ORTHOMODE", value))
    return;
  const bool on = value == 0;
  CFxDocumentManager* documents = services->GetDocumentManager();
  CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
  // The new state comes from this parser's drawing but is written to the active one, which may be
  // another document. If this drawing has 0, the active one gets 1 whatever it held.
  if (OdDbDatabase* target = active ? active->GetFxDatabase() : nullptr)
    WriteInt(target, "ORTHOMODE", on ? 1 : 0);
  const QString state = on ? QCoreApplication::translate("CFxStatusBarImpl", "Ortho On")
                           : QCoreApplication::translate("CFxStatusBarImpl", "Ortho Off");
  services->PrintLine(CFxString(QLatin1Char('<') + state + QLatin1Char('>')), active);
}

void CFxMacroParser::ToggleUcsDetect()
{
  if (CFxHostAppServicesImpl* host = Host()) {
    try {
      host->setUCSDETECT(host->getUCSDETECT() == 0 ? 1 : 0);
    } catch (const OdError&) {
    }
  }
}

void CFxMacroParser::ToggleTablet()
{
  if (CFxHostAppServicesImpl* host = Host()) {
    try {
      host->setTABMODE(host->getTABMODE() == 0 ? 1 : 0);
    } catch (const OdError&) {
    }
  }
}

void CFxMacroParser::ToggleMenuEcho()
{
  const short echo = MenuEcho();
  // Flips the bit of value 1 and keeps the rest: 2 becomes 3, and a second "^P" makes it 2 again.
  if (!(echo & kMenuEchoKeepCtrlP))
    SetMenuEcho(short(echo ^ kMenuEchoNoNames));
}

// Moves CVPORT to the next viewport of the current layout, going round at the end. It first
// gathers the viewport numbers, then finds the current one among them and writes its successor. An
// OdError while gathering leaves CVPORT unchanged.
void CFxMacroParser::NextViewport()
{
  CFxDocument* document = GetFxDocument();
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  if (!db)
    return;
  std::vector<short> candidates;
  try {
    if (db->IsModelLayoutActive()) {
      OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getViewportTableId().safeOpenObject());
      // Each "*ACTIVE" record stands for one model viewport. They are numbered from 2 in table
      // order, so three records give 2, 3 and 4; records with other names use up no number.
      short number = 2;
      for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdDbSymbolTableRecordPtr record = it->getRecord();
        if (record->getName().qstr().compare(QLatin1String("*ACTIVE"), Qt::CaseInsensitive) == 0)
          candidates.push_back(number++);
      }
    } else {
      OdDbLayoutPtr layout = OdDbLayout::cast(db->currentLayoutId().safeOpenObject());
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().safeOpenObject());
      for (const OdDbObjectId& id : block->entityIds()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(id.openObject());
        // The cast gives null for entities that are not viewports, and number 1 and below are left
        // out of the round.
        if (!viewport.isNull() && viewport->number() > 1)
          candidates.push_back(viewport->number());
      }
    }
  } catch (const OdError&) {
    return;
  }
  OdInt64 current = 0;
  // With fewer than two candidates there is nowhere to go, and a CVPORT of 1 is never a candidate.
  if (candidates.size() < 2 || !ReadInt(db, "CVPORT", current) || current == 1)
    return;
  OdInt64 next = current;
  // The modulo closes the ring: with 2, 3, 4 and current 4, index 2 leads to (2 + 1) % 3 = 0, so 2
  // is next. A current number that is not in the list stays as it is.
  for (size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i] == current)
      next = candidates[(i + 1) % candidates.size()];
  WriteInt(db, "CVPORT", next);
}
