#pragma once
// Named selection sets of a drawing on the bus. CFxAcadSelectionSets (interface
// org.vexil.Vexil.SelectionSets) is the drawing's collection: Add makes a set, registered with
// the sets the drawing's add-ons hold (one list for both: Count and Item see them all, in the
// order they were made). CFxAcadSelectionSet (org.vexil.Vexil.SelectionSet) is one set: filled
// by window, crossing, fence, polygon, point, the previous selection, the last entity, all
// entities, a selection on screen or entities handed over, filtered by DXF pairs, read back,
// erased, cleared or deleted. Entities come out as object paths and go in as object paths or
// as their handles in hexadecimal text.
#include "CFxAutomationObject.h"
#include "CFxString.h"
#include "OdResBuf.h"
#include "OleAuto.h"

#include <QHash>

#include <cstdint>
#include <memory>
#include <vector>

class CFxDocument;
class CFxSelectionSet;
class CKVTSelectionSets;

class CFxAcadSelectionSet : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.SelectionSet";
  enum AcSelect {
    acSelectionSetWindow = 0,
    acSelectionSetCrossing = 1,
    acSelectionSetFence = 2,
    acSelectionSetPrevious = 3,
    acSelectionSetLast = 4,
    acSelectionSetAll = 5,
    acSelectionSetWindowPolygon = 6,
    acSelectionSetCrossingPolygon = 7,
  };

  // A set of the document: registered (made by the collection's Add, which Delete hands back
  // to the registry, or an add-on's) or the document's pickfirst set (never deleted).
  CFxAcadSelectionSet(CFxDBusServer* server, CFxDocument* document, CFxSelectionSet* set, const CFxString& name,
                      bool registered);

  void SetDocument(CFxDocument* document) { m_document = document; }
  // The set while it lasts; null once it was deleted, freed by its add-on or its drawing closed
  // (also when a new set took its address since).
  CFxSelectionSet* Set() const { return Live(); }
  CFxDocument* Document() const { return m_document; }
  // The set's entities in their order; false when the set is gone (deleted, or its drawing closed).
  bool Entities(std::vector<OdDbObjectId>& ids) const;
  const CFxString& Name() const { return m_name; }

  // The members; E_FAIL without a document or a set.
  HRESULT Count(int* count) const;
  HRESULT Item(const VARIANT& index, QString* handle) const;
  HRESULT Select(int mode, const VARIANT& point1, const VARIANT& point2, const VARIANT& filterType,
                 const VARIANT& filterData);
  HRESULT SelectAtPoint(const VARIANT& point, const VARIANT& filterType, const VARIANT& filterData);
  HRESULT SelectByPolygon(int mode, const VARIANT& points, const VARIANT& filterType, const VARIANT& filterData);
  HRESULT SelectOnScreen(const VARIANT& filterType, const VARIANT& filterData);
  // Entities by their handles: one text or an array of texts (RemoveItems: an array only).
  HRESULT AddItems(const VARIANT& entities);
  HRESULT RemoveItems(const VARIANT& entities);
  HRESULT Erase();
  HRESULT Update();
  HRESULT Clear();
  HRESULT Delete();

  // The filter arguments as a chain of DXF pairs (null for none); E_INVALIDARG for arguments
  // that do not pair up or a value its code cannot take.
  static HRESULT BuildFilterList(const VARIANT& filterType, const VARIANT& filterData, OdResBufPtr& chain);
  static HRESULT MakeFilterItem(int code, const VARIANT& value, OdResBufPtr& item);

private:
  // The path of the entity of a handle.
  QVariant ObjectPath(const QString& handle) const;
  // The set, when the document still holds it (a registered set the add-ons freed is gone).
  CFxSelectionSet* Live() const;
  CKVTSelectionSets* Registry() const;
  // Runs a selection with the filter of the arguments.
  template <class Selection> HRESULT Filtered(const VARIANT& filterType, const VARIANT& filterData, Selection select);
  HRESULT Ids(const VARIANT& entities, bool single, std::vector<OdDbObjectId>& ids) const;

  CFxDocument* m_document;
  CFxSelectionSet* m_set;
  CFxString m_name;
  bool m_registered;
  // The registry's number of the set's registration: a set made later at the same address is
  // another set.
  std::uint64_t m_registration = 0;
};

class CFxAcadSelectionSets : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.SelectionSets";

  explicit CFxAcadSelectionSets(CFxDBusServer* server);
  ~CFxAcadSelectionSets() override;

  // The drawing; every wrapper made follows it.
  void SetDocument(CFxDocument* document);
  // The most characters a set's name has.
  static constexpr int kMaxName = 2048;
  // A new empty set of the drawing, registered and named. E_INVALIDARG, with the reason in why
  // (translated), for an empty name, one of more than kMaxName characters, or the name of a
  // live set of this collection (compared without regard to case).
  HRESULT Add(const QString& name, CFxAcadSelectionSet** made, QString* why = nullptr);
  HRESULT Count(int* count) const;
  // The registered set at the position (registration order); its wrapper, made when first
  // asked for a set an add-on made.
  HRESULT Item(const VARIANT& index, CFxAcadSelectionSet** item);
  // The wrapper of a live set, when this collection made one; none otherwise (nothing is made).
  CFxAcadSelectionSet* FindWrapper(const CFxSelectionSet* set) const;
  // The wrappers kept, in the order they were made (see m_wrappers).
  const std::vector<std::unique_ptr<CFxAcadSelectionSet>>& Wrappers() const { return m_wrappers; }

private:
  CKVTSelectionSets* Registry() const;
  // Drops the wrappers whose set's registration is over (deleted, freed by its add-ons or with
  // the others): their objects leave the bus. It looks only when sets have left the registry
  // since it last looked, so that an Add takes the same time however many sets there are.
  void DropGone();

  CFxDocument* m_document = nullptr;
  // Kept in the order made. A deleted set's wrapper answers Failed until the next Add, Item or
  // List drops it (its path then names no object), so a client that adds and deletes sets
  // leaves nothing behind; a set made later at its address gets a wrapper and a path of its own.
  std::vector<std::unique_ptr<CFxAcadSelectionSet>> m_wrappers;
  // The wrappers Add made, by their case-folded names.
  QHash<QString, CFxAcadSelectionSet*> m_named;
  // The registry DropGone last looked at, and how many sets had left it then.
  const CKVTSelectionSets* m_looked = nullptr;
  std::uint64_t m_lookedDepartures = 0;
};
