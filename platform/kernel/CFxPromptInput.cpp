#include "CFxPromptInput.h"

#include <cmath>
#include <unordered_set>

#include "CFxCommandContext.h"
#include "CFxCommandFiber.h"
#include "CFxExpressionParser.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserCoordinates.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdDbHandle.h"
#include "OdDbSelectionSet.h"
#include "OdDbObjectId.h"
#include "OdDbSymbolTableRecord.h"
#include "OdDxfCode.h"

CFxPromptInput::CFxPromptInput(CFxCommandContext* context) : m_context(context)
{
  if (m_context)
    m_context->BeginPrompt();
}

CFxPromptInput::~CFxPromptInput()
{
  if (m_context)
    m_context->EndPrompt();
}

bool CFxPromptInput::Next(OdResBufPtr& answer)
{
  CFxExpressionParser* parser = m_context ? m_context->GetParameterParser() : nullptr;
  if (!parser || !parser->GetPromptInput(answer))
    return false;
  if (answer->restype() == OdResBuf::kRtString) {
    QString text = answer->getString().qstr();   // shared with the answer: no copy of its characters
    const QString& read = text;                  // read without detaching it
    qsizetype n = read.size();
    while (n > 0 && (read[n - 1] == QLatin1Char(' ') || read[n - 1] == QLatin1Char('\t')))
      --n;
    while (n > 0 && (read[n - 1] == QLatin1Char('\n') || read[n - 1] == QLatin1Char('\r')))
      --n;
    if (n != read.size()) {
      // An answer nobody else holds (a token just cut from the input) is trimmed in place: once
      // the answer lets go of its text, the text is cut where it lies.
      if (answer->numRefs() == 1 && !answer->next()) {
        answer->setString(OdString());
        text.truncate(n);
        answer->setString(OdString(std::move(text)));
      } else {
        answer = OdResBuf::newRb(OdResBuf::kRtString, OdString(read.left(n)));
      }
    }
  }
  return true;
}

namespace {
// The parser whose token comes next: the first of the chain that still holds input.
CFxExpressionParser* sourceOf(CFxCommandContext* context)
{
  CFxExpressionParser* source = context ? context->GetParameterParser() : nullptr;
  while (source && source->IsEmpty() && source->GetNextParser())
    source = source->GetNextParser();
  return source;
}

void noteOrigin(CFxCommandContext* context, CFxPromptInput::Origin* origin)
{
  if (!origin)
    return;
  CFxExpressionParser* source = sourceOf(context);
  *origin = CFxPromptInput::Origin();
  if (source) {
    origin->known = true;
    origin->userInput = source->IsUserInput();
    origin->systemOutputSuppressed = source->IsSystemOutputSuppressed();
  }
}
} // namespace

bool CFxPromptInput::NextAnswer(CFxCommandContext* context, OdResBufPtr& answer, Origin* origin)
{
  CFxPromptInput input(context);
  bool afterUser = false;
  for (;;) {
    for (;;) {
      noteOrigin(context, origin);
      if (!input.Next(answer))
        break;
      const int type = answer->restype();
      if (type != OdResBuf::kRtNone && type != -5001) {
        if (origin)
          origin->afterUserInput = afterUser && !origin->userInput;
        return true;
      }
      afterUser = afterUser || (origin && origin->userInput);
    }
    // A command that a program feeds across calls waits for the program's next call.
    if (!CFxCommandFiber::AwaitFeed())
      return false;
  }
}

bool CFxPromptInput::NextText(CFxCommandContext* context, QString& text, bool& cancel, Origin* origin)
{
  OdResBufPtr answer;
  cancel = false;
  text.clear();
  // Points of input given in the user's coordinate system are read as typed points are; the
  // others (the view's clicks) are world points and say so.
  const CFxExpressionParser* source = sourceOf(context);
  const bool ucsPoints = source && source->IsUCS();
  if (!NextAnswer(context, answer, origin))
    return false;
  const int type = answer->restype();
  // As QString::number(v, 'g', 17) gives it; a whole number (most typed and picked values) is
  // written as the integer it is, which gives the same text at a small part of the cost.
  auto number = [](double v) {
    if (v != 0 && v == std::trunc(v) && std::abs(v) < 1e15)
      return QString::number(qint64(v));
    return QString::number(v, 'g', 17);
  };
  if (OdDxfCode::isText(type)) {
    text = answer->getString().qstr();
  } else if (type == OdResBuf::kRtPoint3d || type == OdResBuf::kRtPoint2d) {
    const OdGePoint3d p = answer->getPoint3d();
    text = number(p.x) + QLatin1Char(',') + number(p.y) + QLatin1Char(',') + number(p.z);
    if (!ucsPoints)
      text.prepend(CFxUserCoordinates::kWorldPointMarker);
  } else if (OdDxfCode::isInteger(type)) {
    text = QString::number(answer->getInt64());
  } else if (OdDxfCode::isReal(type)) {
    text = number(answer->getDouble());
  } else if (!NamedValueText(answer.get(), text)) {
    std::vector<OdDbObjectId> ids;
    if (type == OdResBuf::kRtPickSet) {
      if (const auto* set = dynamic_cast<const OdDbSelectionSet*>(answer->getRxObject().get()))
        for (const OdDbObjectId& id : set->objectIdArray())
          ids.push_back(id);
      text = EntitiesText(ids);
    } else if (type == OdResBuf::kRtEntName) {
      ids.push_back(answer->getObjectId());
      text = EntitiesText(ids);
    } else {
      cancel = true;
    }
  }
  return true;
}

QString CFxPromptInput::EntitiesText(const std::vector<OdDbObjectId>& ids)
{
  QString text(kEntitiesMarker);
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i)
      text += QLatin1Char(',');
    text += ids[i].getHandle().ascii().qstr();
  }
  return text;
}

bool CFxPromptInput::EntitiesOf(const QString& text, OdDbDatabase* db, std::vector<OdDbObjectId>& ids)
{
  ids.clear();
  if (!text.startsWith(kEntitiesMarker))
    return false;
  if (!db)
    return true;
  int read = 0;
  std::unordered_set<qulonglong> seen;
  for (QStringView part : QStringView(text).mid(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    if (++read > kMaxEntities)
      break;
    bool hex = false;
    const qulonglong value = part.toULongLong(&hex, 16);
    if (!hex || value == 0 || !seen.insert(value).second)
      continue;
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(OdUInt64(value)));
    if (id.isNull() || id.isErased())
      continue;
    OdDbObjectPtr object;
    if (id.openObject(object) != eOk || !dynamic_cast<const OdDbEntity*>(object.get()))
      continue;
    ids.push_back(id);
  }
  return true;
}

bool CFxPromptInput::NamedValueText(const OdResBuf* node, QString& text)
{
  if (!node)
    return false;
  const int type = node->restype();
  if (type == 5011) {
    text = QString::number(node->getInt64());
    return true;
  }
  if (!OdDxfCode::isObjectId(type))
    return false;
  const OdDbObjectId id = node->getObjectId();
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object) != eOk || object.isNull())
    return false;
  if (const auto* record = dynamic_cast<const OdDbSymbolTableRecord*>(object.get())) {
    text = record->getName().qstr();
    return true;
  }
  OdDbObjectPtr owner;
  if (object->ownerId().openObject(owner) != eOk)
    return false;
  const auto* dictionary = dynamic_cast<const OdDbDictionary*>(owner.get());
  const OdString name = dictionary ? dictionary->nameAt(id) : OdString();
  if (name.isEmpty())
    return false;
  text = name.qstr();
  return true;
}
