#include "CFxUIContextImpl.h"

#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIItemDefinitionImpl.h"

#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "CFxVSTA.h"
#include "OdResBuf.h"
#include "OdEdCommandStack.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

namespace {
// A context of a module's, or null for none and for the manager's own.
CFxUIContext* OwnContextOf(const CFxUIItemDefinitionImpl& definition)
{
  CFxUIContext* context = definition.GetContext();
  return dynamic_cast<CFxUIContextImpl*>(context) ? nullptr : context;
}
} // namespace

CFxUIContextImpl::Request CFxUIContextImpl::RequestOf(const CFxUIItemDefinitionImpl& definition)
{
  Request request{ definition.GetId(), definition.GetMacro(), definition.IsObsolete(), definition.NeedsDocument() };
  if (OwnContextOf(definition)) {
    request.ownContext = true;
    if (const CFxUIGroupImpl* group = definition.GetGroup())
      request.group = group->GetName();
  }
  return request;
}

bool CFxUIContextImpl::RunThroughContext(const CFxUIItemDefinitionImpl* definition)
{
  if (!definition)
    return false;
  if (CFxUIContext* context = OwnContextOf(*definition))
    return context->RunDefinition(definition);
  return RunDefinition(definition);
}

bool CFxUIContextImpl::RunDefinition(const CFxUIItemDefinitionImpl* definition)
{
  return definition && Run(RequestOf(*definition));
}

bool CFxUIContextImpl::RunDefinition(const CFxUIItemDefinition* definition)
{
  return RunDefinition(dynamic_cast<const CFxUIItemDefinitionImpl*>(definition));
}

CFxDocument* CFxUIContextImpl::ActiveDocument()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  return documents ? documents->GetActiveDocument() : nullptr;
}

bool CFxUIContextImpl::HasActiveDocument() { return ActiveDocument() != nullptr; }

bool CFxUIContextImpl::Run(const Request& request)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (request.ownContext) {
    // The definition as it is now, in the group it was in; gone, it runs nothing.
    CFxUI* ui = services ? services->GetUI() : nullptr;
    CFxUIItemDefinition* found =
        ui && !request.group.isEmpty() ? ui->FindDefinition(CFxString(request.group), CFxString(request.id)) : nullptr;
    return RunThroughContext(dynamic_cast<const CFxUIItemDefinitionImpl*>(found));
  }
  if (!services || request.obsolete || (request.needsDocument && !HasActiveDocument()))
    return false;
  QString text = request.command;
  // The Enter entry finishes what is typed after the prompt.
  if (request.id == QLatin1String("ID_ENTER"))
    if (CFxMainFrame* frame = services->GetMainFrame())
      text.prepend(frame->GetCommandLineText().toQString());
  const CFxSystemServices::CFxExpressionParserData options = MacroOptions();
  services->SendCommandString(false, CFxString(text), &options);
  return true;
}

int CFxUIContextImpl::ApplicationInt(const char16_t* name)
{
  try {
    const OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
    const OdResBufPtr value = info.isNull() || !info->getFunc() ? OdResBufPtr() : info->getValue(nullptr);
    if (!value.isNull() && (value->restype() == OdResBuf::kRtInt16 || value->restype() == OdResBuf::kRtInt32))
      return value->getInt32();
  } catch (const OdError&) {
    // A variable that cannot be read counts as 0.
  }
  return 0;
}

QString CFxUIContextImpl::ApplicationText(const char16_t* name)
{
  try {
    const OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
    const OdResBufPtr value = info.isNull() || !info->getFunc() ? OdResBufPtr() : info->getValue(nullptr);
    if (!value.isNull() && value->restype() == OdResBuf::kRtString)
      return CFxString(value->getString()).toQString();
  } catch (const OdError&) {
    // A variable that cannot be read counts as empty.
  }
  return QString();
}

CFxSystemServices::CFxExpressionParserData CFxUIContextImpl::MacroOptions()
{
  constexpr int kMenuEchoQuiet = 2;
  CFxSystemServices::CFxExpressionParserData options;
  const int menuEcho = ApplicationInt(u"MENUECHO");
  options.m_bSuppressSystemOutput = options.m_bSuppressCommandOutput = (menuEcho & kMenuEchoQuiet) != 0;
  return options;
}

QString CFxUIContextImpl::CommandName(const QString& macro)
{
  int i = 0;
  const int n = int(macro.size());
  // Cancels first, then the prefixes of transparent, global, built-in and command-line forms.
  while (i + 1 < n && macro[i] == QLatin1Char('^') && macro[i + 1].toUpper() == QLatin1Char('C'))
    i += 2;
  // The hyphen of a command-line form belongs to the command's name ("-_LAYER" is "-LAYER").
  bool hyphen = false;
  while (i < n && QStringLiteral("'_.-+").contains(macro[i]))
    hyphen |= macro[i++] == QLatin1Char('-');
  int end = i;
  while (end < n && (macro[end].isLetterOrNumber() || macro[end] == QLatin1Char('_')))
    ++end;
  if (end == i)
    return QString();
  // A name must end where the macro ends or at a separator; "$M=" and "(" forms are not names.
  if (end < n && !QStringLiteral(" ;^\\").contains(macro[end]))
    return QString();
  return (hyphen ? QStringLiteral("-") : QString()) + macro.mid(i, end - i).toUpper();
}

bool CFxUIContextImpl::CommandExists(const QString& macro)
{
  const QString name = CommandName(macro);
  if (name.isEmpty())
    return !macro.trimmed().isEmpty();
  // The object-snap overrides and point modifiers answer a point prompt; they are no commands.
  static const QStringList pointModifiers{
      QStringLiteral("END"), QStringLiteral("MID"), QStringLiteral("CEN"), QStringLiteral("INT"), QStringLiteral("PER"),
      QStringLiteral("TAN"), QStringLiteral("QUA"), QStringLiteral("NOD"), QStringLiteral("INS"), QStringLiteral("NEA"),
      QStringLiteral("APP"), QStringLiteral("EXT"), QStringLiteral("PAR"), QStringLiteral("NON"), QStringLiteral("FRO"),
      QStringLiteral("M2P"), QStringLiteral("MTP")};
  if (pointModifiers.contains(name))
    return true;
  OdEdCommandStack* stack = odedRegCmds();
  return stack && !stack->lookupCmd(OdString(name), OdEdCommandStack::kBoth).isNull();
}

bool CFxUIContextImpl::IsVSTAComponentLoaded()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxVSTA* vsta = services ? services->GetVSTA() : nullptr;
  return vsta && vsta->IsAvailable();
}

bool CFxUIContextImpl::IsOfferedDefinition(const CFxUIItemDefinitionImpl* definition)
{
  return !definition || definition->GetId().compare(QLatin1String("ID_VSTAMANAGER"), Qt::CaseInsensitive) != 0
         || IsVSTAComponentLoaded();
}
