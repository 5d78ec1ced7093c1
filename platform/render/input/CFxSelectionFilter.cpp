#include "CFxSelectionFilter.h"

#include "CFxPickShapeBuilder.h"
#include "OdDbEntity.h"

CFxSelectionFilter::CFxSelectionFilter(const OdResBuf* chain)
{
  int pairs = 0;
  for (const OdResBuf* rb = chain; rb; rb = rb->next()) {
    if (++pairs > kMaxPairs || (rb->restype() != 0 && rb->restype() != 8)) {
      m_refuseAll = true;
      return;
    }
    Condition c;
    c.code = rb->restype();
    const QString text = rb->getString().qstr();
    for (QString pattern : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      pattern = pattern.trimmed();
      const bool exclude = pattern.startsWith(QLatin1Char('~'));
      if (exclude)
        pattern.remove(0, 1);
      QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                            QRegularExpression::CaseInsensitiveOption);
      (exclude ? c.exclude : c.take).push_back(std::move(re));
    }
    m_conditions.push_back(std::move(c));
  }
}

bool CFxSelectionFilter::Matches(const Condition& c, const QString& value)
{
  for (const QRegularExpression& re : c.exclude)
    if (re.match(value).hasMatch())
      return false;
  if (c.take.empty())
    return !c.exclude.empty();
  for (const QRegularExpression& re : c.take)
    if (re.match(value).hasMatch())
      return true;
  return false;
}

bool CFxSelectionFilter::Accepts(const OdDbObjectId& id) const
{
  if (m_refuseAll)
    return false;
  if (m_conditions.empty())
    return true;
  const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
  if (entity.isNull())
    return false;
  for (const Condition& c : m_conditions) {
    const QString value = c.code == 0 ? entity->dxfRecordName().qstr() : entity->layer().qstr();
    if (!Matches(c, value))
      return false;
  }
  return true;
}
