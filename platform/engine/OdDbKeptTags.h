#pragma once
// OdDbKeptTags: read access to the DXF tags an entity keeps as read (the entities whose fields
// are their file's tags: multiline text, dimensions, hatches, leaders, ...). Values are parsed
// on demand; a value that is not a number reads as the caller's default, and a point's y and z
// come from the tags that follow its x tag (code + 10, code + 20) when they are there.
#include "OdDbObject.h"
#include "OdDbObjectId.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdString.h"

class OdDbDatabase;

class OdDbKeptTags
{
public:
  explicit OdDbKeptTags(const OdDbDxfExtraTags* tags) : m_tags(tags) {}

  std::size_t size() const { return m_tags ? m_tags->size() : 0; }
  int code(std::size_t i) const { return i < size() ? (*m_tags)[i].code : -1; }
  const OdString& text(std::size_t i) const;
  double real(std::size_t i, double def = 0.0) const;
  int integer(std::size_t i, int def = 0) const;
  // The point whose x tag is at i; *next (when given) is the index after its last tag.
  OdGePoint3d point(std::size_t i, std::size_t* next = nullptr) const;

  // The index of the first tag of the code at or after from; size() when there is none.
  std::size_t find(int code, std::size_t from = 0) const;
  bool has(int code) const { return find(code) < size(); }
  double realOf(int code, double def = 0.0) const;
  int intOf(int code, int def = 0) const;
  OdString textOf(int code) const;
  OdGePoint3d pointOf(int code, const OdGePoint3d& def = OdGePoint3d()) const;
  // A normal (210): the unit z axis when absent, zero or not finite.
  OdGeVector3d normalOf(int code = 210) const;
  // Corner 0 to 3 of a face, solid or trace (codes 10 to 13); the fourth is the third when absent.
  OdGePoint3d cornerOf(int index) const;

  // The record of the symbol table named name, else the one named fallback; null when neither
  // is there (or no database).
  static OdDbObjectId recordOf(OdDbDatabase* db, const OdDbObjectId& table, const OdString& name,
                               const OdString& fallback = OdString());

  // Changing kept tags (of an object open for write): a number written back as text; a point
  // whose x tag is at i (with its y and z tags, as point() reads them) moved by a vector.
  static void setReal(OdDbDxfExtraTag& tag, double value);
  static void shiftPoint(OdDbDxfExtraTags& tags, std::size_t i, const OdGeVector3d& by);

private:
  const OdDbDxfExtraTags* m_tags;
};
