/*
 * Copies, compares, prints and serialises a tagged value, with m_type deciding which field counts.
 * A collection is held by pointer and its elements hold values in turn, so copying, comparing and
 * streaming all recurse through nested collections. Save and Load go through CFxVariantStream,
 * whose Write and Read must keep the same field order for each type.
 */
#include "CFxVariant.h"

#include <QDataStream>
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
    // The copy is complete before the old collection is released, so a value can be assigned from
    // an element of its own collection.
    m_collection = other.m_collection ? std::make_unique<CFxVariantCollection>(*other.m_collection) : nullptr;
  }
  return *this;
}

// Defaulted here because CFxVariantCollection is still incomplete inside the class definition, and
// unique_ptr needs the full type to delete it.
CFxVariant::~CFxVariant() = default;

const CFxVariantCollection& CFxVariant::GetCollection() const
{
  // One shared empty collection lets a const read return a reference without allocating.
  static const CFxVariantCollection empty;
  return m_collection ? *m_collection : empty;
}

CFxVariantCollection& CFxVariant::GetCollection()
{
  // Creates the collection on first use but leaves m_type alone, so a value of another type still
  // reports, compares and saves as that type.
  if (!m_collection)
    m_collection = std::make_unique<CFxVariantCollection>();
  return *m_collection;
}

QString CFxVariant::GetString() const
{
  switch (m_type) {
    case kReal:
      // Fifteen digits hide binary rounding: 0.1 + 0.2 prints as 0.3. The text may therefore not
      // read back to the same double.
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
  // No conversion between types: the real 2.0 and the integer 2 are unequal.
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

// The stream form: the type (32-bit), then by type a double, a string, a 32-bit integer, the
// colour's 32-bit value with its colour and book names, or a collection (current index, count,
// then text and value of each element).
class CFxVariantStream
{
public:
  // An integer 7 becomes eight bytes, the type 4 and then 7; an empty value is its type alone.
  static void Write(QDataStream& out, const CFxVariant& v)
  {
    out << qint32(v.m_type);
    switch (v.m_type) {
      case CFxVariant::kReal: out << v.m_real; break;
      case CFxVariant::kString: out << v.m_text; break;
      case CFxVariant::kInteger: out << qint32(v.m_int); break;
      case CFxVariant::kColor:
        out << quint32(v.m_color.color()) << v.m_color.colorName().qstr() << v.m_color.bookName().qstr();
        break;
      case CFxVariant::kCollection: {
        const CFxVariantCollection& c = v.GetCollection();
        out << qint32(c.current) << qint32(c.Count());
        for (const CFxVariantCollectionElement& e : c.elements) {
          out << e.text;
          Write(out, e.value);
        }
        break;
      }
      default: break;
    }
  }

  static bool Read(QDataStream& in, CFxVariant& v, int depth)
  {
    qint32 type = 0;
    in >> type;
    v = CFxVariant();
    switch (type) {
      case CFxVariant::kNone: break;
      case CFxVariant::kReal: {
        double d = 0;
        in >> d;
        v = CFxVariant(d);
        break;
      }
      case CFxVariant::kString: {
        QString s;
        in >> s;
        v = CFxVariant(s);
        break;
      }
      case CFxVariant::kInteger: {
        qint32 i = 0;
        in >> i;
        v = CFxVariant(int(i));
        break;
      }
      case CFxVariant::kColor: {
        quint32 raw = 0;
        QString name, book;
        in >> raw >> name >> book;
        OdCmColor color;
        color.setColor(raw);
        color.setNames(OdString(name), OdString(book));
        v = CFxVariant(color);
        break;
      }
      case CFxVariant::kCollection: {
        // The outermost value has depth 0, so collections nest four deep (depths 0 to 3) and a
        // fifth is refused. This bounds the recursion.
        if (depth >= CFxVariant::kMaxLoadDepth)
          return false;
        qint32 current = -1, count = 0;
        in >> current >> count;
        // Checked before the loop, so a bad count cannot drive it; the limit holds for each
        // collection separately.
        if (count < 0 || count > CFxVariant::kMaxLoadElements)
          return false;
        CFxVariantCollection c;
        // Stored without a range check, since Current() treats an index outside the elements as no
        // current element.
        c.current = current;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
          CFxVariantCollectionElement e;
          in >> e.text;
          if (!Read(in, e.value, depth + 1))
            return false;
          c.elements.push_back(std::move(e));
        }
        v = CFxVariant(c);
        break;
      }
      default: return false;
    }
    // A read past the end yields zero, which would pass for kNone as a type; the stream status
    // tells cut-off bytes from a real empty value.
    return in.status() == QDataStream::Ok;
  }
};

QByteArray CFxVariant::Save() const
{
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Pins the encoding whatever Qt runs the program; Load must set the same version.
  out.setVersion(QDataStream::Qt_4_6);
  CFxVariantStream::Write(out, *this);
  return bytes;
}

bool CFxVariant::Load(const QByteArray& bytes, CFxVariant& value)
{
  value = CFxVariant();
  // No bytes at all count as a valid empty value, not as a failure.
  if (bytes.isEmpty())
    return true;
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_4_6);
  // Read into a local, so a failure halfway leaves the caller's value empty, not partly filled.
  CFxVariant read;
  if (!CFxVariantStream::Read(in, read, 0))
    return false;
  value = read;
  return true;
}
