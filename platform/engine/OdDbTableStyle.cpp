/*
 * Stores the settings of a table style and carries them through the DWG and DXF filers. Setters
 * check their value first and then write access, so a refused value changes nothing. The name has
 * two sources: the member, which DWG data includes, and the key in the owning dictionary, which
 * stands in when the member is empty, as after a DXF read. A new style is usually given its
 * defaults from a database and then posted to that database's dictionary.
 */
#include "OdDbTableStyle.h"

#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDbSymbolTableRecord.h"
#include "OdError.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbTableStyle, OdDbObject, "TABLESTYLE")

OdDbTableStyle::OdDbTableStyle() = default;

const OdString& OdDbTableStyle::standardStr()
{
  static const OdString name(u"Standard");
  return name;
}

OdString OdDbTableStyle::getName() const
{
  // The member wins when set. Otherwise the owner is asked for the key under which it lists this
  // object, and the result stays empty if the owner is not a dictionary.
  if (!m_name.isEmpty())
    return m_name;
  // A style read from a file is known by its key in the dictionary.
  OdDbObjectPtr owner = ownerId().openObject();
  if (const OdDbDictionary* styles = owner.isNull() ? nullptr : dynamic_cast<const OdDbDictionary*>(owner.get()))
    return styles->nameAt(objectId());
  return m_name;
}

void OdDbTableStyle::setName(const OdString& name)
{
  assertWriteEnabled();
  m_name = name;
}

void OdDbTableStyle::setDescription(const OdString& description)
{
  assertWriteEnabled();
  m_description = description;
}

void OdDbTableStyle::setFlowDirection(OdInt16 direction)
{
  if (direction != 0 && direction != 1)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_flowDirection = direction;
}

void OdDbTableStyle::setHorzCellMargin(double margin)
{
  // Written as a negated comparison so that NaN is refused along with negative values; a margin of
  // 0 is allowed.
  if (!(margin >= 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_horzMargin = margin;
}

void OdDbTableStyle::setVertCellMargin(double margin)
{
  if (!(margin >= 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_vertMargin = margin;
}

void OdDbTableStyle::suppressTitleRow(bool suppress)
{
  assertWriteEnabled();
  m_titleSuppressed = suppress;
}

void OdDbTableStyle::suppressHeaderRow(bool suppress)
{
  assertWriteEnabled();
  m_headerSuppressed = suppress;
}

void OdDbTableStyle::setTextStyle(const OdDbObjectId& style)
{
  assertWriteEnabled();
  m_textStyle = style;
}

void OdDbTableStyle::setTextHeight(double height)
{
  // Zero is refused here, unlike for the margins, and so is NaN.
  if (!(height > 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_textHeight = height;
}

void OdDbTableStyle::setDatabaseDefaults(OdDbDatabase* db)
{
  if (!db)
    throw OdError(eNoDatabase);
  assertWriteEnabled();
  // The current text style is preferred; the standard one steps in when the drawing has none set.
  m_textStyle = db->getTEXTSTYLE().isNull() ? db->getTextStyleStandardId() : db->getTEXTSTYLE();
  const bool metric = db->getMEASUREMENT() != 0;
  // With MEASUREMENT 1 the height becomes 4.5 and both margins 1.5; with 0 they are 0.18 and 0.06,
  // the same values a newly constructed style starts with.
  m_textHeight = metric ? 4.5 : 0.18;
  m_horzMargin = m_vertMargin = metric ? 1.5 : 0.06;
}

OdDbObjectId OdDbTableStyle::postTableStyleToDb(OdDbDatabase* db, const OdString& styleName)
{
  if (!db)
    throw OdError(eNoDatabase);
  OdDbDictionaryPtr styles =
    OdDbDictionary::cast(db->getTableStyleDictionaryId(true).safeOpenObject(OdDb::kForWrite).get());
  if (styles->has(styleName))
    throw OdError(eDuplicateKey);
  // Set only after the duplicate check, so a style that is refused keeps its former name.
  m_name = styleName;
  return styles->setAt(styleName, this);
}

// The values carry no tags, so dwgInFields must read them in exactly this order and with the same
// types; a field added to one has to be added at the same place in the other.
void OdDbTableStyle::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrString(m_name);
  f->wrString(m_description);
  f->wrInt16(m_flowDirection);
  f->wrInt16(m_flags);
  f->wrDouble(m_horzMargin);
  f->wrDouble(m_vertMargin);
  f->wrBool(m_titleSuppressed);
  f->wrBool(m_headerSuppressed);
  f->wrHardPointerId(m_textStyle);
  f->wrDouble(m_textHeight);
}

OdResult OdDbTableStyle::dwgInFields(OdDbDwgFiler* f)
{
  OdDbObject::dwgInFields(f);
  m_name = f->rdString();
  m_description = f->rdString();
  m_flowDirection = f->rdInt16();
  m_flags = f->rdInt16();
  m_horzMargin = f->rdDouble();
  m_vertMargin = f->rdDouble();
  m_titleSuppressed = f->rdBool();
  m_headerSuppressed = f->rdBool();
  m_textStyle = f->rdHardPointerId();
  m_textHeight = f->rdDouble();
  return eOk;
}

void OdDbTableStyle::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbObject::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbTableStyle"));
  f->wrString(3, m_description);
  f->wrInt16(70, m_flowDirection);
  f->wrInt16(71, m_flags);
  f->wrDouble(40, m_horzMargin);
  f->wrDouble(41, m_vertMargin);
  f->wrInt16(280, m_titleSuppressed ? 1 : 0);
  f->wrInt16(281, m_headerSuppressed ? 1 : 0);
  const OdString style = OdDbSymbolTableRecord::nameOf(m_textStyle);
  // DXF refers to the text style by name, not by id. A null id, or one whose record gives no name,
  // is written as "Standard".
  f->wrString(7, style.isEmpty() ? standardStr() : style);
  f->wrDouble(140, m_textHeight);
}

bool OdDbTableStyle::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 3:
    m_description = f->rdString();
    return true;
  case 70:
    m_flowDirection = f->rdInt16();
    return true;
  case 71:
    m_flags = f->rdInt16();
    return true;
  case 40:
    m_horzMargin = f->rdDouble();
    return true;
  case 41:
    m_vertMargin = f->rdDouble();
    return true;
  case 280:
    m_titleSuppressed = f->rdInt16() != 0;
    return true;
  case 281:
    m_headerSuppressed = f->rdInt16() != 0;
    return true;
  case 7:
    // Each kind of cell names its style; the first one is kept.
    if (m_textStyle.isNull())
      m_textStyle = f->rdSymbolRef(OdDbDxfFiler::kTextStyleRef);
    return true;
  case 140:
    // The first 140 group settles the height, whether or not it is usable: after 0 and then 4.5,
    // the height is still the one from before the read, because the flag is set in either case.
    if (!m_textHeightRead)
    {
      const double height = f->rdDouble();
      if (height > 0.0)
        m_textHeight = height;
      m_textHeightRead = true;
    }
    return true;
  default:
    return OdDbObject::dxfInField(f, code);
  }
}
