#include "CFxTokenSelection.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "CFxKeywordsResolver.h"
#include "CFxPickIndex.h"
#include "CFxPickShapeBuilder.h"
#include "CFxSelectionModes.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbSelectionSet.h"
#include "OdEdException.h"

namespace {
QString Tr(const char* text, int n = -1)
{
  return QCoreApplication::translate("CFxTokenUserIO", text, nullptr, n);
}

// The pick shapes of the entities of the drawing's current space, frozen layers left out.
void IndexCurrentSpace(OdDbDatabase* db, CFxPickIndex& index)
{
  if (!db)
    return;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
  if (space.isNull())
    return;
  for (const OdDbObjectId& id : space->entityIds()) {
    OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
    if (entity.isNull())
      continue;
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
    if (!layer.isNull() && layer->isFrozen())
      continue;
    index.Insert(CFxPickShapeBuilder::FromEntity(id, entity.get()));
  }
}

// The selection loop's questions answered by the token reader's next answers: a text is a
// keyword of the question (local or global name), an Enter, or a typed point; point and
// entity-name tokens are taken as they are. Anything else is refused, which ends the command.
class TokenPrompt : public CFxSelectionModes::Prompt
{
public:
  TokenPrompt(CFxTokenUserIO& io, const OdString& callerKeywords) : m_io(io), m_callerKeywords(callerKeywords) {}

  int Ask(const QString& prompt, const QString& invalid, Feedback, const QStringList& globals,
          const QStringList& locals, Answer& answer) override
  {
    CFxKeywordsResolver keywords;
    keywords.SetKeywords(globals, locals);
    return Read(prompt, invalid, keywords, answer, true);
  }

  int AskPoint(const QString& prompt, const QString& invalid, Feedback, const std::vector<OdGePoint3d>&, bool undo,
               Answer& answer) override
  {
    CFxKeywordsResolver keywords;
    if (undo)
      keywords.SetKeywords({ QStringLiteral("_Undo") }, { QCoreApplication::translate("CFxUserIOImpl", "Undo") });
    // The implied window's corner is dragged on a view, without a question; here it is asked.
    const QString shown = prompt.isEmpty() ? Format(QCoreApplication::translate("CFxUserIOImpl", "Specify opposite corner"))
                                           : prompt;
    return Read(shown, invalid, keywords, answer, false);
  }

  int AskText(const QString& prompt, QString& text) override
  {
    m_last = m_io.nextAnswer(OdString(prompt));
    if (!m_last.isText)
      CFxTokenUserIO::refuse(Tr("Requires a name."));
    text = m_last.text;
    return 5100;
  }

  QString Format(const QString& question) const override { return question + QLatin1Char(':'); }
  void Report(const CFxSelectionSet&, int found) override { m_io.putString(OdString(Tr("%n found", found))); }
  void Tell(const QString& message) override { m_io.putString(OdString(message.trimmed())); }
  // A typed point picks what lies on it: the aperture is a rounding error's width.
  double Aperture() const override { return 1e-9 * std::max({ 1.0, std::fabs(m_at.x), std::fabs(m_at.y) }); }
  // Answers from a list add up: nobody holds a key to start a new set.
  bool MergesPicks(const CFxSelectionSet&) const override { return true; }
  bool RemovesPicks() const override { return false; }
  OdDbDatabase* Database() const override { return m_io.currentDatabase(); }
  void ForgetInput() override { m_last = CFxTokenUserIO::Answer(); }

  // The last answer, when it was a keyword of the caller.
  const CFxTokenUserIO::Answer& Last() const { return m_last; }

private:
  int Read(const QString& prompt, const QString& invalid, const CFxKeywordsResolver& keywords, Answer& answer,
           bool takesEntities)
  {
    m_last = m_io.nextAnswer(OdString(prompt));
    if (m_last.isText) {
      if (m_last.text.isEmpty()) {
        answer.input.clear();
        return -5005;
      }
      QString global;
      std::vector<int> indices;
      keywords.FindKeyword(m_last.text, global, indices);
      if (!indices.empty()) {
        answer.input = indices.size() == 1 ? global : keywords.GetKeywords()[indices.front()];
        return -5005;
      }
      if (takesEntities && CFxTokenUserIO::matchKeyword(m_callerKeywords.qstr(), m_last.text) >= 0) {
        answer.input = m_last.text;
        return -5005;
      }
    } else if (takesEntities && m_last.token->restype() == OdResBuf::kRtEntName) {
      answer.entity = m_last.token->getObjectId(m_io.currentDatabase());
      if (CFxPickShapeBuilder::LiveEntity(answer.entity).isNull())
        CFxTokenUserIO::refuse(Tr("Invalid selection: not an entity of this drawing."));
      return kEntity;
    }
    if (!m_io.pointOf(m_last, answer.point)) {
      const QString what = m_last.isText ? m_last.text : Tr("a value");
      CFxTokenUserIO::refuse(invalid.isEmpty() ? Tr("Requires a point, not %1.").arg(what)
                                               : Tr("%1 (answered: %2)").arg(invalid.trimmed(), what));
    }
    m_io.setLastPoint(answer.point);
    m_at = answer.point;
    return 5100;
  }

  CFxTokenUserIO& m_io;
  const OdString m_callerKeywords;
  CFxTokenUserIO::Answer m_last;
  OdGePoint3d m_at{ 0, 0, 0 };
};
} // namespace

void CFxTokenSelection::Install()
{
  CFxTokenUserIO::setSelector(&CFxTokenSelection::Select);
}

OdDbSelectionSetPtr CFxTokenSelection::Select(CFxTokenUserIO& io, const OdString& prompt, const OdString& keywords)
{
  OdDbDatabase* db = io.currentDatabase();
  CFxPickIndex index;
  IndexCurrentSpace(db, index);
  CFxSelectionSet set(&index);
  TokenPrompt questions(io, keywords);
  CFxSelectionModes::Request request;
  request.prompt = prompt.isEmpty() ? Tr("Select objects:") : prompt.qstr();
  request.removePrompt = questions.Format(QCoreApplication::translate("CFxUserIOImpl", "Remove entities"));
  for (const OdDbObjectId& id : io.previousSelection())
    if (!CFxPickShapeBuilder::LiveEntity(id).isNull())
      request.previous.push_back(id);
  std::vector<OdGePoint3d> points;
  const int status = CFxSelectionModes::Run(questions, request, set, points);
  if (status == -5005 && questions.Last().isText && !questions.Last().text.isEmpty())
    io.checkKeyword(questions.Last(), keywords);  // a keyword of the caller ends the prompt with it
  if (status == -5002)
    throw OdEdCancel();
  io.setPreviousSelection(set.GetIdArray());
  OdDbSelectionSetPtr result = OdDbSelectionSet::createObject(db);
  for (const OdDbObjectId& id : set.GetIdArray())
    result->append(id);
  return result;
}
