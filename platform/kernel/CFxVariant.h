#pragma once
// CFxVariant: one value of the property protocol (CFxPropertyBase): nothing, a real, a text, an
// integer, a colour or a collection of choices with the current one marked. Values compare by
// type and content; the palette shows a property's common value when every entity gives an
// equal one.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "OdCmEntityColor.h"

class CFxVariantCollection;

class CFxVariant
{
public:
  enum Type
  {
    kNone = 0,
    kReal = 2,
    kString = 3,
    kInteger = 4,
    kColor = 5,
    kCollection = 6,
  };

  CFxVariant() = default;
  explicit CFxVariant(double value) : m_type(kReal), m_real(value) {}
  explicit CFxVariant(int value) : m_type(kInteger), m_int(value) {}
  explicit CFxVariant(const QString& value) : m_type(kString), m_text(value) {}
  explicit CFxVariant(const OdCmColor& value) : m_type(kColor), m_color(value) {}
  explicit CFxVariant(const CFxVariantCollection& value);
  CFxVariant(const CFxVariant& other);
  CFxVariant& operator=(const CFxVariant& other);
  ~CFxVariant();

  int GetType() const { return m_type; }
  bool IsEmpty() const { return m_type == kNone; }
  double GetReal() const { return m_type == kReal ? m_real : m_type == kInteger ? double(m_int) : 0.0; }
  int GetInt() const { return m_type == kInteger ? m_int : 0; }
  const OdCmColor& GetColor() const { return m_color; }
  // The collection; an empty one for other values.
  const CFxVariantCollection& GetCollection() const;
  CFxVariantCollection& GetCollection();
  // The value as plain text: reals with up to 15 significant digits, colours by their name
  // ("ByLayer", "ByBlock", the index or "r,g,b"), a collection as its current element.
  QString GetString() const;

  bool operator==(const CFxVariant& other) const;
  bool operator!=(const CFxVariant& other) const { return !(*this == other); }

  // The value as bytes of a Qt data stream in the format of Qt 4.6 (what action macro files
  // keep), and back. Load takes hostile bytes: a collection deeper than kMaxLoadDepth or with
  // more than kMaxLoadElements elements, an unknown type or bytes cut short give false and an
  // empty value.
  static constexpr int kMaxLoadDepth = 4;
  static constexpr int kMaxLoadElements = 10000;
  QByteArray Save() const;
  static bool Load(const QByteArray& bytes, CFxVariant& value);

private:
  friend class CFxVariantStream;
  int m_type = kNone;
  double m_real = 0.0;
  int m_int = 0;
  QString m_text;
  OdCmColor m_color;
  std::unique_ptr<CFxVariantCollection> m_collection;
};

// One choice of a collection: the text shown and the value it stands for.
struct CFxVariantCollectionElement
{
  QString text;
  CFxVariant value;
  bool operator==(const CFxVariantCollectionElement& other) const
  {
    return text == other.text && value == other.value;
  }
};

class CFxVariantCollection
{
public:
  std::vector<CFxVariantCollectionElement> elements;
  // The current element; -1 when none is.
  int current = -1;

  int Count() const { return int(elements.size()); }
  // The current element, or null.
  const CFxVariantCollectionElement* Current() const
  {
    return current >= 0 && current < Count() ? &elements[size_t(current)] : nullptr;
  }
  bool operator==(const CFxVariantCollection& other) const
  {
    return current == other.current && elements == other.elements;
  }
};
