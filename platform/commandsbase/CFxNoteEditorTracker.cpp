/*
 * Edits a copy of the note's text, taken in the constructor, and writes it back only on Enter.
 * HandleKey changes the copy and tells the caller by its return value whether to go on; Draw shows
 * the copy under the unchanged note. Esc therefore has nothing to undo.
 */
#include "CFxNoteEditorTracker.h"

#include <QKeyEvent>
#include <algorithm>
#include <QPainter>
#include "OdDbText.h"
#include "OdGeExtents3d.h"

namespace {
OdDbText* TextOf(const OdDbEntityPtr& entity)
{
  return entity.isNull() ? nullptr : OdDbText::cast(entity.get()).get();
}
}  // namespace

CFxNoteEditorTracker::CFxNoteEditorTracker(const OdDbEntityPtr& entity, int mode, const OdGePlane& workingPlane,
                                           bool flag, int option)
  : m_entity(entity), m_mode(mode), m_plane(workingPlane), m_flag(flag), m_option(option)
{
  if (const OdDbText* text = TextOf(m_entity)) {
    m_editable = true;
    m_text = text->textString().qstr();
  }
}

int CFxNoteEditorTracker::HandleKey(const QKeyEvent& key)
{
  // Past this check the entity is known to be a text, which is why the Enter case uses TextOf
  // without a null test.
  if (!m_editable)
    return 5000;
  switch (key.key()) {
    case Qt::Key_Escape:
      return -5002;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      OdDbText* text = TextOf(m_entity);
      // The note may be open for reading only until there is something to write.
      if (!text->isWriteEnabled())
        text->upgradeOpen();
      text->setTextString(OdString(m_text));
      return 5100;
    }
    case Qt::Key_Backspace:
      // Characters beyond the basic plane take two QChars, a surrogate pair; removing just one
      // would leave half a character behind.
      if (!m_text.isEmpty())
        m_text.chop(m_text.size() >= 2 && m_text.back().isLowSurrogate() ? 2 : 1);
      return 5000;
    default:
      break;
  }
  const QString typed = key.text();
  // Keys such as the arrows carry no text, and shortcuts with Ctrl, Alt or Meta are not typing.
  // Surrogates are let in by name because each half alone does not count as printable.
  if (!typed.isEmpty() && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
      && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint() || c.isSurrogate(); }))
    m_text += typed;
  return 5000;
}

void CFxNoteEditorTracker::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  const OdDbText* text = TextOf(m_entity);
  if (!text)
    return;
  OdGeExtents3d extents;
  QRectF box;
  // When the extents cannot be had the box stays invalid: no frame is drawn and the typed text
  // hangs from the note's position.
  if (text->getGeomExtents(extents) == eOk && extents.isValidExtents())
    box = worldToPixel.mapRect(QRectF(QPointF(extents.minPoint().x, extents.minPoint().y),
                                      QPointF(extents.maxPoint().x, extents.maxPoint().y)));
  const QPointF at = worldToPixel.map(QPointF(text->position().x, text->position().y));
  painter.save();
  painter.setPen(QPen(QColor(255, 255, 255), 0, Qt::DashLine));
  if (box.isValid())
    painter.drawRect(box);
  // The text being typed, below the note, with a caret at its end.
  painter.setPen(QColor(255, 255, 0));
  // Pixel y grows downwards and drawText takes the baseline, hence the ascent: a box ending at 100
  // with an ascent of 12 puts the baseline at 114.
  const QPointF below(at.x(), (box.isValid() ? box.bottom() : at.y()) + painter.fontMetrics().ascent() + 2);
  painter.drawText(below, m_text + QLatin1Char('|'));
  painter.restore();
}
