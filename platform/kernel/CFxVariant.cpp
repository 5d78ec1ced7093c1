#include "CFxVariant.h"

#include <QStringList>

CFxVariant::CFxVariant(const CFxVariantCollection& value)
    : m_type(kCollection), m_collection(std::make_unique<CFxVariantCollection>(value))
{
}

CFxVariant::CFxVariant(const CFxVariant& other)
    : m_type(other.m_type), m_real(other.m_real), m_int(other.m_int), m_text(other.m_text), m_color(other.m_color),
      m_collection(other.m_collection ? std::make_unique<CFxVariantCollection>(*other.m_collection) : nullptr)
{
}

CFxVariant& CFxVariant::operator=(const CFxVariant& other)
{
  if (this != &other) {
    m_type = other.m_type;
    m_real = other.m_real;
    m_int = other.m_int;
    m_text = other.m_text;
    m_color = other.m_color;
    m_collection = other.m_collection ? std::make_unique<CFxVariantCollection>(*other.m_collection) : nullptr;
  }
  return *this;
}

CFxVariant::~CFxVariant() = default;

const CFxVariantCollection& CFxVariant::GetCollection() const
{
  static const CFxVariantCollection empty;
  return m_collection ? *m_collection : empty;
}

CFxVariantCollection& CFxVariant::GetCollection()
{
  if (!m_collection)
    m_collection = std::make_unique<CFxVariantCollection>();
  return *m_collection;
}

QString CFxVariant::GetString() const
{
  switch (m_type) {
    case kReal:
      return QString::number(m_real, 'g', 15);
    case kInteger:
      return QString::number(m_int);
    case kString:
      return m_text;
    case kColor:
      if (m_color.isByLayer())
        return QStringLiteral("ByLayer");
      if (m_color.isByBlock())
        return QStringLiteral("ByBlock");
      if (m_color.isByColor())
        return QStringLiteral("%1,%2,%3").arg(m_color.red()).arg(m_color.green()).arg(m_color.blue());
      return QString::number(m_color.colorIndex());
    case kCollection:
      if (const CFxVariantCollectionElement* e = GetCollection().Current())
        return e->text;
      return QString();
    default:
      return QString();
  }
}

bool CFxVariant::operator==(const CFxVariant& other) const
{
  if (m_type != other.m_type)
    return false;
  switch (m_type) {
    case kReal:
      return m_real == other.m_real;
    case kInteger:
      return m_int == other.m_int;
    case kString:
      return m_text == other.m_text;
    case kColor:
      return m_color == other.m_color;
    case kCollection:
      return GetCollection() == other.GetCollection();
    default:
      return true;
  }
}
