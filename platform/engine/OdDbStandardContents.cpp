/*
 * Fills a drawing with the tables, records, dictionaries and layouts the rest of the engine counts
 * on, and looks up or swaps some of them later. ensure() does the filling: it reuses what it
 * finds, makes what is missing, and leaves the ids in the database's impl object, where the other
 * functions find them. Most of the code reaches objects directly through their stubs; handles
 * opened for write appear where an existing table, dictionary or block is changed on request. The
 * drafting functions copy settings between the header variables and the active viewport record,
 * and updateExtents() recomputes the stored bounds of both spaces.
 */
#include "OdDbStandardContents.h"

#include "CFxDbExtension.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockWalk.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDatabaseImpl.h"
#include "OdDbDictionary.h"
#include "OdDbDimStyleTable.h"
#include "OdDbDimStyleTableRecord.h"
#include "OdDbEntity.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLinetypeTable.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbRegAppTable.h"
#include "OdDbRegAppTableRecord.h"
#include "OdDbStub.h"
#include "OdDbTextStyleTable.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTable.h"
#include "OdDbViewTable.h"
#include "OdDbViewportTable.h"
#include "OdDbViewportTableRecord.h"
#include "OdGeExtents3d.h"

namespace {

// A new object starts with one reference, which the pointer takes over; adding another would keep
// the object from being freed.
template <class T> OdSmartPtr<T> make() { return OdSmartPtr<T>(new T(), kOdRxObjAttach); }

// The table object of a slot, made when the slot is empty.
template <class T> OdDbSymbolTable* table(OdDbDatabase* db, OdDbObjectId& slot)
{
  // The slot is a reference to the database's own id, so the assignment below also registers the
  // new table. A valid slot must already hold a table, since the cast at the end does not check.
  if (slot.isNull() || !slot.isValid())
  {
    OdSmartPtr<T> t = make<T>();
    slot = db->addOdDbObject(t);
  }
  return static_cast<OdDbSymbolTable*>(slot.stub()->object);
}

OdDbObjectId addRecord(OdDbDatabase* db, OdDbSymbolTable* t, OdDbSymbolTableRecord* r, const OdString& name)
{
  r->setName(name);
  // The id exists once the database has taken the record, so the table entry has to come after
  // this call. The name is set first, and the same one is used for the entry.
  OdDbObjectId id = db->addOdDbObject(r, t->objectId());
  t->appendRecordId(id, name);
  return id;
}

OdDbObjectId ensureLayer(OdDbDatabase* db, OdDbSymbolTable* t, const OdString& name, OdDbObjectId linetype)
{
  OdDbObjectId id = t->getAt(name);
  // A layer that is already there is returned as it stands; the colour and linetype below apply to
  // a new one.
  if (!id.isNull())
    return id;
  OdSmartPtr<OdDbLayerTableRecord> r = make<OdDbLayerTableRecord>();
  r->setColorIndex(7);
  r->setLinetypeObjectId(linetype);
  return addRecord(db, t, r, name);
}

OdDbObjectId ensureLinetype(OdDbDatabase* db, OdDbSymbolTable* t, const OdString& name, const OdString& comments)
{
  OdDbObjectId id = t->getAt(name);
  if (!id.isNull())
    return id;
  OdSmartPtr<OdDbLinetypeTableRecord> r = make<OdDbLinetypeTableRecord>();
  r->setComments(comments);
  return addRecord(db, t, r, name);
}

OdDbDictionary* dictAt(const OdDbObjectId& id)
{
  OdDbStub* s = id.stub();
  // Null covers a null id, a stub without an object and an object of another class, so callers use
  // this function as a test as well as an access.
  return s && s->object ? dynamic_cast<OdDbDictionary*>(s->object) : nullptr;
}

OdDbObjectId ensureSubDictionary(OdDbDatabase* db, OdDbDictionary* nod, const OdString& name)
{
  OdDbObjectId id = nod->getAt(name);
  if (!id.isNull() && dictAt(id))
    return id;
  // Missing, or an entry that leads nowhere or to something else (a file cut inside its
  // objects): a new dictionary takes the name.
  OdDbDictionaryPtr d = OdDbDictionaryPtr(new OdDbDictionary(), kOdRxObjAttach);
  id = db->addOdDbObject(d, nod->objectId());
  // The name may still be bound to the id that failed the test above, so the entry is rebound
  // rather than appended.
  nod->rebindEntry(name, id);
  return id;
}

OdDbObjectId ensureBlock(OdDbDatabase* db, OdDbSymbolTable* blocks, const OdString& name)
{
  OdDbObjectId id = blocks->getAt(name);
  // An entry that does not lead to a block record counts as missing.
  OdDbBlockTableRecord* btr = id.isValid() ? dynamic_cast<OdDbBlockTableRecord*>(id.stub()->object) : nullptr;
  if (!btr)
  {
    OdSmartPtr<OdDbBlockTableRecord> r = make<OdDbBlockTableRecord>();
    id = addRecord(db, blocks, r, name);
    btr = r.get();
  }
  // Blocks that were found go through this too, not just new ones, since a block read from a file
  // may lack its begin and end.
  btr->ensureBeginEnd();
  return id;
}

// The layout of a layout block: the one that names it, else a new one.
void ensureLayout(OdDbDatabase* db, OdDbDictionary* layouts, const OdDbObjectId& blockId,
                  const OdString& defaultName, int tabOrder, bool model)
{
  OdDbBlockTableRecord* btr = static_cast<OdDbBlockTableRecord*>(blockId.stub()->object);
  if (btr->getLayoutId().isValid() && !btr->getLayoutId().isErased())
    return;
  // The block has no usable link to a layout, but a layout may still name the block. Restoring the
  // link from that side avoids a second layout for the same block.
  for (const OdDbDictionary::Entry& e : layouts->entries())
  {
    OdDbLayout* l = e.id.isValid() ? dynamic_cast<OdDbLayout*>(e.id.stub()->object) : nullptr;
    if (l && l->getBlockTableRecordId() == blockId)
    {
      btr->bindLayout(e.id);
      return;
    }
  }
  OdString name = defaultName;
  // Numbering starts at 1 whatever the default was. With Layout1 and Layout2 taken, the default
  // Layout2 leads to tries of Layout1, Layout2 and then Layout3, which is free.
  for (int n = 1; layouts->has(name); ++n)
    name = OdString(QStringLiteral("Layout%1").arg(n));
  OdSmartPtr<OdDbLayout> layout = make<OdDbLayout>();
  layout->setLayoutName(name);
  layout->setTabOrder(tabOrder);
  layout->setModelType(model);
  layout->setBlockTableRecordId(blockId);
  // A new layout takes its limits from the header variables of its own space: LIMMIN and LIMMAX
  // for the model, PLIMMIN and PLIMMAX for paper.
  if (model)
    layout->setLimits(db->getLIMMIN(), db->getLIMMAX());
  else
    layout->setLimits(db->getPLIMMIN(), db->getPLIMMAX());
  OdDbObjectId id = db->addOdDbObject(layout, layouts->objectId());
  // Both directions are needed: the dictionary finds the layout by name, and the block's link lets
  // the test at the top return early next time.
  layouts->appendEntry(name, id);
  btr->bindLayout(id);
}

}  // namespace

// The order matters. Tables come before their records, Continuous before the layer that uses it,
// blocks and the layout dictionary before the layouts, and the header defaults last because they
// take ids stored on the way.
void OdDbStandardContents::ensure(OdDbDatabase* db)
{
  OdDbDatabaseImpl* impl = db->impl();
  OdDbSymbolTable* vports = table<OdDbViewportTable>(db, impl->viewportTable);
  OdDbSymbolTable* ltypes = table<OdDbLinetypeTable>(db, impl->linetypeTable);
  OdDbSymbolTable* layers = table<OdDbLayerTable>(db, impl->layerTable);
  OdDbSymbolTable* styles = table<OdDbTextStyleTable>(db, impl->textStyleTable);
  // The view and UCS tables need no standard records, so the returned pointers are not kept.
  table<OdDbViewTable>(db, impl->viewTable);
  table<OdDbUCSTable>(db, impl->ucsTable);
  OdDbSymbolTable* apps = table<OdDbRegAppTable>(db, impl->regAppTable);
  OdDbSymbolTable* dims = table<OdDbDimStyleTable>(db, impl->dimStyleTable);
  OdDbSymbolTable* blocks = table<OdDbBlockTable>(db, impl->blockTable);

  if (vports->getAt(OdString(u"*ACTIVE")).isNull())
  {
    OdSmartPtr<OdDbViewportTableRecord> r = make<OdDbViewportTableRecord>();
    addRecord(db, vports, r, OdString(u"*ACTIVE"));
  }
  // These ids are stored on each run, whether the record was found or made, so they also become
  // right for a drawing just read from a file.
  impl->ltByBlock = ensureLinetype(db, ltypes, OdString(u"ByBlock"), OdString());
  impl->ltByLayer = ensureLinetype(db, ltypes, OdString(u"ByLayer"), OdString());
  impl->ltContinuous = ensureLinetype(db, ltypes, OdString(u"Continuous"), OdString(u"Solid line"));
  impl->layerZero = ensureLayer(db, layers, OdString(u"0"), impl->ltContinuous);
  impl->styleStandard = styles->getAt(OdString(u"Standard"));
  if (impl->styleStandard.isNull())
  {
    OdSmartPtr<OdDbTextStyleTableRecord> r = make<OdDbTextStyleTableRecord>();
    r->setFileName(OdString(u"txt"));
    impl->styleStandard = addRecord(db, styles, r, OdString(u"Standard"));
  }
  impl->regAppAcad = apps->getAt(OdString(u"ACAD"));
  if (impl->regAppAcad.isNull())
  {
    OdSmartPtr<OdDbRegAppTableRecord> r = make<OdDbRegAppTableRecord>();
    impl->regAppAcad = addRecord(db, apps, r, OdString(u"ACAD"));
  }
  impl->dimStandard = dims->getAt(OdString(u"Standard"));
  if (impl->dimStandard.isNull())
  {
    OdSmartPtr<OdDbDimStyleTableRecord> r = make<OdDbDimStyleTableRecord>();
    impl->dimStandard = addRecord(db, dims, r, OdString(u"Standard"));
  }

  impl->modelSpace = ensureBlock(db, blocks, OdDbBlockTableRecord::modelSpaceStr());
  impl->paperSpace = ensureBlock(db, blocks, OdDbBlockTableRecord::paperSpaceStr());

  // Named-object dictionary.
  if (impl->nod.isNull() || !impl->nod.isValid() || !dictAt(impl->nod))
  {
    OdDbDictionaryPtr d = OdDbDictionaryPtr(new OdDbDictionary(), kOdRxObjAttach);
    impl->nod = db->addOdDbObject(d);
  }
  OdDbDictionary* nod = dictAt(impl->nod);
  ensureSubDictionary(db, nod, OdString(u"ACAD_GROUP"));
  // The inner call returns the id of a dictionary it has either checked or just made, so layouts
  // can be used without a test.
  OdDbDictionary* layouts = dictAt(ensureSubDictionary(db, nod, OdString(u"ACAD_LAYOUT")));
  ensureSubDictionary(db, nod, OdString(u"ACAD_PLOTSETTINGS"));
  ensureSubDictionary(db, nod, OdString(u"ACAD_TABLESTYLE"));

  ensureLayout(db, layouts, impl->modelSpace, OdString(u"Model"), 0, true);
  ensureLayout(db, layouts, impl->paperSpace, OdString(u"Layout1"), 1, false);
  // Every other paper-space block of the file has its layout too.
  int tab = 2;
  for (const OdDbObjectId& id : blocks->recordIds())
  {
    // The two main spaces got their layouts above. The validity test also guards the direct access
    // to the stub's object below.
    if (id == impl->modelSpace || id == impl->paperSpace || id.isErased() || !id.isValid())
      continue;
    OdString n = OdDbSymbolTableRecord::nameOf(id);
    OdDbBlockTableRecord* btr = dynamic_cast<OdDbBlockTableRecord*>(id.stub()->object);
    // The match is by prefix and ignores case, so *Paper_Space0 and *PAPER_SPACE3 both count.
    if (btr && n.qstr().startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive))
    {
      btr->ensureBeginEnd();
      // The number moves on even when the block already has a layout: if the first of two such
      // blocks has one, the second block's new layout gets tab 3.
      ensureLayout(db, layouts, id, OdString(u"Layout2"), tab++, false);
    }
  }

  OdDbHeaderValues& h = impl->header;
  // A current setting that still leads somewhere is kept; a null or dangling one falls back to the
  // standard record. The four settings below follow the same rule.
  if (h.m_CLAYER.isNull() || !h.m_CLAYER.isValid())
    h.m_CLAYER = impl->layerZero;
  if (h.m_CELTYPE.isNull() || !h.m_CELTYPE.isValid())
    h.m_CELTYPE = impl->ltByLayer;
  if (h.m_TEXTSTYLE.isNull() || !h.m_TEXTSTYLE.isValid())
    h.m_TEXTSTYLE = impl->styleStandard;
  if (h.m_DIMTXSTY.isNull() || !h.m_DIMTXSTY.isValid())
    h.m_DIMTXSTY = impl->styleStandard;
  if (h.m_DIMSTYLE.isNull() || !h.m_DIMSTYLE.isValid())
    h.m_DIMSTYLE = impl->dimStandard;
}

OdDbObjectId OdDbStandardContents::namedDictionary(OdDbDatabase* db, const OdString& name, bool create)
{
  OdDbDictionary* nod = dictAt(db->getNamedObjectsDictionaryId());
  if (!nod)
    return OdDbObjectId();
  OdDbObjectId id = nod->getAt(name);
  // A name that has an entry gives that entry's id without a look at what it leads to; creation is
  // for a name with no entry.
  if (id.isNull() && create)
  {
    OdDbDictionaryPtr d = OdDbDictionaryPtr(new OdDbDictionary(), kOdRxObjAttach);
    // The lookup above needs no opening, so the dictionary is opened for write just when an entry
    // is added.
    OdDbObjectPtr open = db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite);
    id = static_cast<OdDbDictionary*>(open.get())->setAt(name, d);
  }
  return id;
}

OdDbObjectId OdDbStandardContents::layerDefpoints(OdDbDatabase* db, bool create)
{
  OdDbObjectId tableId = db->getLayerTableId();
  if (!tableId.isValid())
    return OdDbObjectId();
  OdDbSymbolTable* t = static_cast<OdDbSymbolTable*>(tableId.stub()->object);
  OdDbObjectId id = t->getAt(OdString(u"Defpoints"));
  if (id.isNull() && create)
  {
    // This handle keeps the table open for write while the record is added through t.
    OdDbObjectPtr open = tableId.openObject(OdDb::kForWrite);
    OdSmartPtr<OdDbLayerTableRecord> r = make<OdDbLayerTableRecord>();
    r->setName(OdString(u"Defpoints"));
    // The new layer is set not to plot; a Defpoints layer found in the drawing keeps its own
    // setting.
    r->setIsPlottable(false);
    r->setLinetypeObjectId(db->getLinetypeContinuousId());
    id = t->add(r);
  }
  return id;
}

OdDbObjectId OdDbStandardContents::activeViewport(const OdDbDatabase* db)
{
  OdDbObjectId tableId = db->getViewportTableId();
  if (!tableId.isValid())
    return OdDbObjectId();
  // The result is null when the table has no such record, which the drafting functions take as
  // nothing to copy.
  return static_cast<OdDbSymbolTable*>(tableId.stub()->object)->getAt(OdString(u"*ACTIVE"));
}

OdDbObjectId OdDbStandardContents::tableOf(const OdDbDatabase* db, OdDbDxfFiler::SymbolKind kind)
{
  switch (kind)
  {
  case OdDbDxfFiler::kLayerRef:
    return db->getLayerTableId();
  case OdDbDxfFiler::kLinetypeRef:
    return db->getLinetypeTableId();
  case OdDbDxfFiler::kTextStyleRef:
    return db->getTextStyleTableId();
  case OdDbDxfFiler::kDimStyleRef:
    return db->getDimStyleTableId();
  case OdDbDxfFiler::kBlockRef:
    return db->getBlockTableId();
  }
  // A kind outside the list gives a null id, which reads as a table that does not exist.
  return OdDbObjectId();
}

OdDbObjectId OdDbStandardContents::lookupSymbol(OdDbDatabase* db, OdDbDxfFiler::SymbolKind kind,
                                                const OdString& name, bool create)
{
  if (!db || name.isEmpty())
    return OdDbObjectId();
  OdDbObjectId tableId = tableOf(db, kind);
  if (!tableId.isValid())
  {
    if (!create)
      return OdDbObjectId();
    // A missing table is made together with the rest of the standard contents, after which its id
    // must be fetched again.
    ensure(db);
    tableId = tableOf(db, kind);
  }
  OdDbSymbolTable* t = static_cast<OdDbSymbolTable*>(tableId.stub()->object);
  OdDbObjectId id = t->getAt(name);
  // Layers are the one kind made on demand by name. An unknown linetype, text style, dimension
  // style or block gives a null id even when create is set.
  if (id.isNull() && create && kind == OdDbDxfFiler::kLayerRef)
  {
    OdDbObjectId lt = db->getLinetypeContinuousId();
    if (lt.isNull())
      lt = t->getAt(OdString(u"Continuous"));
    id = ensureLayer(db, t, name, lt);
  }
  return id;
}

void OdDbStandardContents::readDraftingFromActiveViewport(OdDbDatabase* db)
{
  const OdDbObjectId id = activeViewport(db);
  auto* vp = id.isValid() ? dynamic_cast<OdDbViewportTableRecord*>(id.stub()->object) : nullptr;
  if (!vp)
    return;
  odDbSetSNAPMODE(db, vp->snapEnabled());
  odDbSetGRIDMODE(db, vp->gridEnabled());
  odDbSetSNAPBASE(db, vp->snapBase());
  odDbSetSNAPUNIT(db, OdGePoint2d(vp->snapIncrements().x, vp->snapIncrements().y));
  odDbSetGRIDUNIT(db, OdGePoint2d(vp->gridIncrements().x, vp->gridIncrements().y));
  odDbSetSNAPANG(db, vp->snapAngle());
  // Style 1 turns SNAPSTYL on and any other value turns it off, so writing the settings back
  // stores 1 or 0.
  odDbSetSNAPSTYL(db, vp->snapStyle() == 1);
  // The value must be 0, 1 or 2; anything else, such as 5, becomes 0.
  odDbSetSNAPISOPAIR(db, (vp->snapIsoPair() >= 0 && vp->snapIsoPair() <= 2) ? vp->snapIsoPair() : OdInt16(0));
}

void OdDbStandardContents::writeDraftingToActiveViewport(OdDbDatabase* db)
{
  const OdDbObjectId id = activeViewport(db);
  auto* vp = id.isValid() ? dynamic_cast<OdDbViewportTableRecord*>(id.stub()->object) : nullptr;
  if (!vp)
    return;
  vp->storeDrafting(db->getSNAPMODE(), db->getGRIDMODE(), db->getSNAPBASE(), db->getSNAPUNIT(), db->getGRIDUNIT(),
                    db->getSNAPANG(), db->getSNAPSTYL() ? 1 : 0, db->getSNAPISOPAIR());
}

void OdDbStandardContents::swapPaperSpace(OdDbDatabase* db, const OdDbObjectId& block)
{
  OdDbDatabaseImpl* impl = db->impl();
  if (block == impl->paperSpace || !block.isValid())
    return;
  // Both blocks are opened before either is renamed, so a failed opening leaves the names and the
  // stored id untouched.
  OdDbObjectPtr oldBlock = impl->paperSpace.openObject(OdDb::kForWrite);
  OdDbObjectPtr newBlock = block.openObject(OdDb::kForWrite);
  OdDbBlockTableRecord* oldB = static_cast<OdDbBlockTableRecord*>(oldBlock.get());
  OdDbBlockTableRecord* newB = static_cast<OdDbBlockTableRecord*>(newBlock.get());
  if (!oldB || !newB)
    return;
  OdString newName = newB->getName();
  // The temporary name keeps the two records from sharing a name midway. Swapping in *Paper_Space0
  // frees that name first, gives it to the old block, and then gives *Paper_Space to the new one.
  newB->setName(OdString(u"*Paper_Space_swap"));
  oldB->setName(newName);
  newB->setName(OdDbBlockTableRecord::paperSpaceStr());
  // The stored id has to follow the name, or updateExtents() would go on measuring the block that
  // was swapped out.
  impl->paperSpace = block;
}

void OdDbStandardContents::updateExtents(OdDbDatabase* db)
{
  OdDbDatabaseImpl* impl = db->impl();
  for (int space = 0; space < 2; ++space)
  {
    OdDbObjectId blockId = space == 0 ? impl->modelSpace : impl->paperSpace;
    if (!blockId.isValid())
      continue;
    OdGeExtents3d ext;
    const OdDbBlockTableRecord* btr = dynamic_cast<const OdDbBlockTableRecord*>(blockId.stub()->object);
    if (!btr)
      continue;
    // One walk for the whole space: nested references share its bounds.
    OdDbBlockWalk walk;
    for (const OdDbObjectId& id : btr->entityIds())
    {
      // Erased entities stay in the block's list, so they are skipped here to keep them from
      // widening the box.
      if (id.isErased() || !id.isValid())
        continue;
      const OdDbEntity* ent = dynamic_cast<const OdDbEntity*>(id.stub()->object);
      if (!ent)
        continue;
      // The application's hook measures curves exactly (and keeps what it measured); block
      // references and whatever it does not answer go through the engine's own walk.
      OdGeExtents3d measured;
      CFxDbExtension* hook = GetFxDbExtension();
      if (hook && !ent->isKindOf(OdDbBlockReference::desc())
          && hook->getObjectExtents(ent, measured, false, true) == eOk && measured.isValidExtents())
        ext.addExt(measured);
      else
        OdDbBlockReference::addExtentsOf(walk, ent, OdGeMatrix3d::kIdentity, ext);
    }
    // An empty space gets a reversed box, its minimum above its maximum, which cannot be mistaken
    // for real bounds.
    OdGePoint3d mn = ext.isValidExtents() ? ext.minPoint() : OdGePoint3d(1e20, 1e20, 1e20);
    OdGePoint3d mx = ext.isValidExtents() ? ext.maxPoint() : OdGePoint3d(-1e20, -1e20, -1e20);
    if (space == 0)
    {
      odDbSetEXTMIN(db, mn);
      odDbSetEXTMAX(db, mx);
    }
    else
    {
      odDbSetPEXTMIN(db, mn);
      odDbSetPEXTMAX(db, mx);
    }
  }
}
