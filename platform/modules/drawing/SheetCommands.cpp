/*
 * Runs the commands that create, alter and switch the sheets of a drawing and set how lineweights
 * are shown. SheetControlCommand reads an option and the names it needs, tests them, and only then
 * has OdDbLayoutManager make the change. Its Activate option and TileModeCommand meet in activate,
 * which sets the layout before it looks at the viewport, while SpaceModeCommand moves only the
 * active viewport. The commands work on the drawing's variables, and a variable is stored before
 * announce tells of it, so listeners read the new value.
 */
#include "SheetCommands.h"

#include "CommandDocument.h"
#include "NewCommand.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxLayoutControl.h"
#include "CFxSystemServices.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbLayoutManager.h"
#include "OdDbSymbolTable.h"
#include "OdDbViewport.h"
#include "OdEdException.h"
#include "OdEdUserIO.h"
#include "OdEditorImpl.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("SheetCommands", text);
}

// Everyone who follows the drawing's variables (the status bar) hears of a change made here.
void announce(OdDbDatabase* db, const char16_t* name)
{
  // Without an editor the change stands and nobody is told.
  if (OdSmartPtr<OdEditorImpl> editor = OdEditorImpl::cast(odedEditor()); !editor.isNull())
    editor->fire_sysVarChanged(db, OdString(name));
}

OdDbLayoutPtr layoutNamed(OdDbDatabase* db, const QString& name)
{
  // An unknown name ends as a null pointer here, not as an error; needSheet turns it into a
  // message.
  return OdDbLayout::cast(db->findLayoutNamed(OdString(name)).openObject());
}

bool isModel(OdDbDatabase* db, const OdDbLayout* layout)
{
  // The model layout is known by its block, not by its name. A null layout counts as a sheet, so
  // callers test for null first.
  return layout && layout->getBlockTableRecordId() == db->getModelSpaceId();
}

QString askName(OdEdUserIO* io, const QString& prompt)
{
  // The name comes back as typed, with blanks at its ends kept.
  return io->getString(OdString(prompt), OdEdUserIO::kInpThrowEmpty).qstr();
}

int askPosition(OdEdUserIO* io)
{
  return io->getInt(OdString(tr("Tab position:")), OdEdUserIO::kInpThrowEmpty | OdEdUserIO::kInpNonNeg);
}

// A sheet is current: paper space, not a viewport, is active.
void showPaperSpace(OdDbDatabase* db)
{
  // Viewport number 1 stands for the sheet itself. With TILEMODE on the model layout is current
  // and CVPORT is left alone.
  if (!db->getTILEMODE() && db->getCVPORT() != 1) {
    db->setCVPORT(1);
    announce(db, u"CVPORT");
  }
}

void activate(OdDbDatabase* db, const OdDbObjectId& id)
{
  // The layout has to be set first, because showPaperSpace reads TILEMODE and CVPORT as they are
  // after the switch.
  db->setCurrentLayout(id);
  showPaperSpace(db);
  announce(db, u"CTAB");
  announce(db, u"TILEMODE");
}

// The template's first sheet copied into the drawing under the name.
void copyFromTemplate(OdDbDatabase* db, const QString& templatePath, const QString& name)
{
  CFxSystemServices* services = GetFxSystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  if (!host)
    throw OdError(eNotApplicable, OdString(tr("Templates cannot be read here.")));
  OdDbDatabasePtr source;
  try {
    source = host->readFile(OdString(templatePath));
  } catch (const OdError& e) {
    // The error is thrown anew so that its text names the path. The engine wrapper in
    // SheetControlCommand::run lets it through, as its code is neither of the two reworded there.
    throw OdError(eCantOpenFile,
                  OdString(tr("The template %1 cannot be read: %2").arg(templatePath, e.description().qstr())));
  }
  OdDbLayoutPtr first;
  int order = 0;
  OdDbDictionaryPtr dict = OdDbDictionary::cast(source->getLayoutDictionaryId(true).openObject());
  for (const OdDbDictionary::Entry& e : dict->entries()) {
    OdDbLayoutPtr l = OdDbLayout::cast(e.id.openObject());
    if (l.isNull() || isModel(source.get(), l.get()))
      continue;
    // Dictionary order is not tab order, so the lowest tab order is searched for: sheets met with
    // orders 3, 1, 2 give the one with 1. On a tie the one met first stays.
    if (first.isNull() || l->getTabOrder() < order)
      first = l, order = l->getTabOrder();
  }
  OdDbLayoutManager& manager = OdDbLayoutManager::instance();
  // The sheet is created only after the template has been read, so an unreadable template leaves
  // no empty sheet behind. A template without sheets is no error: the new sheet then stays as
  // createLayout made it.
  const OdDbObjectId id = manager.createLayout(db, OdString(name));
  if (first.isNull())
    return;
  OdDbLayoutPtr made = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
  made->setLimits(first->getLimMin(), first->getLimMax());
  OdDbBlockTableRecordPtr from = OdDbBlockTableRecord::cast(first->getBlockTableRecordId().openObject());
  OdDbBlockTableRecordPtr to = OdDbBlockTableRecord::cast(made->getBlockTableRecordId().openObject(OdDb::kForWrite));
  if (from.isNull() || to.isNull())
    return;
  OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject());
  for (OdDbBlockTableRecordIteratorPtr it = from->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = OdDbEntity::cast(it->objectId().openObject());
    if (entity.isNull())
      continue;
    // The layer is carried over by name, since an object id of the template's database means
    // nothing in this drawing.
    const OdString layer = entity->layer();
    OdDbEntityPtr copy = OdDbEntity::cast(entity->clone());
    if (copy.isNull())
      continue;
    // The copy takes the drawing's own layer of that name (layer 0 when it has none) and its
    // own linetypes.
    copy->setDatabaseDefaults(db);
    to->appendOdDbEntity(copy.get());
    // The name is set only if the layer table has it; the copy otherwise keeps the layer it got
    // from the defaults. The template's layers are not brought along.
    if (!layers.isNull() && layers->has(layer))
      copy->setLayer(layer);
  }
}

} // namespace

QString SheetControlCommand::checkName(const QString& name)
{
  // Blanks are trimmed for the empty test alone, so " A " passes and keeps its blanks. 255
  // characters pass, 256 are refused.
  if (name.trimmed().isEmpty() || name.size() > 255)
    return tr("Invalid name.");
  static const QString refused = QStringLiteral("<>/\\\":;?*|,=`");
  for (QChar c : name)
    if (refused.contains(c) || c.unicode() < 0x20)
      return tr("The following characters are not valid in sheet names: <>/\\\":;?*|,=`");
  return QString();
}

void SheetControlCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdEdUserIO* io = userIO(context);
  // The answer is the word's position in the list, New 0 to TabOrder 6, and is used as the case
  // label below. A word added or moved must be so in both halves of the list and in the switch.
  const int option = io->getKeyword(
      OdString(tr("Enter sheet option [New/Template/Delete/Activate/Rename/Copy/TabOrder]:")),
      OdString(u"New Template Delete Activate Rename Copy TabOrder _NEW TEMPLATE DELETE ACTIVATE RENAME COPY TABORDER"),
      -1, OdEdUserIO::kInpThrowEmpty);
  OdDbLayoutManager& manager = OdDbLayoutManager::instance();
  // The engine's refusals, told as the user reads them.
  auto engine = [](auto call) {
    // Input exceptions such as a cancel are caught first and passed on unchanged. Of the other
    // errors two codes get a message of their own, and the rest travel on as they came.
    try {
      call();
    } catch (const OdEdException&) {
      throw;
    } catch (const OdError& e) {
      if (e.code() == eDuplicateKey)
        fail(tr("Name already exists."), eDuplicateKey);
      if (e.code() == eKeyNotFound)
        fail(tr("No such sheet."), eKeyNotFound);
      throw;
    }
  };
  // Looks the sheet up again by name for each option. The callers use the result without a null
  // test, so they rely on fail not returning.
  auto needSheet = [&](const QString& name) {
    OdDbLayoutPtr layout = layoutNamed(db, name);
    if (layout.isNull())
      fail(tr("No sheet named %1.").arg(name), eInvalidInput);
    return layout;
  };
  // For names that must be new: the spelling is tested first, then whether a layout has the name
  // already. Rename does not use it, because there the sheet itself may be the one found.
  auto freshName = [&](const QString& name) {
    const QString refused = checkName(name);
    if (!refused.isEmpty())
      fail(refused);
    if (!db->findLayoutNamed(OdString(name)).isNull())
      fail(tr("Name already exists."), eDuplicateKey);
  };
  {
    switch (option) {
    case 0: {  // New
      const QString name = askName(io, tr("Name of the new sheet:"));
      freshName(name);
      engine([&] { manager.createLayout(db, OdString(name)); });
      // Applies only when the database is a CFxDatabase; with another kind the sheet stays as
      // createLayout left it.
      if (auto* drawing = dynamic_cast<CFxDatabase*>(db))
        CFxLayoutControl::FixEmptyLayout(CFxString(name), drawing, true, nullptr);
      break;
    }
    case 1: {  // Template
      const QString name = askName(io, tr("Name of the new sheet:"));
      freshName(name);
      // The dialog starts at the default template, else in the profile's template folder.
      const CFxString fallback = NewCommand::defaultTemplate();
      const QString shown = NewCommand::templateDialogStart().toQString();
      QString path = io->getFilePath(OdString(tr("Template file name <%1>:").arg(shown)), 0,
                                     OdString(tr("Select Template")), OdString(u"dwt"), OdString(shown),
                                     OdString(tr("Drawing template (*.dwt)|*.dwt|DXF drawing (*.dxf)|*.dxf")))
                         .qstr();
      // An empty answer or a single dot takes the default template. That default may be empty or
      // gone from disk too, so the file test comes after this and before a sheet is created.
      if (path.isEmpty() || path == QLatin1String("."))
        path = fallback.toQString();
      if (path.isEmpty() || !QFileInfo(path).isFile())
        fail(tr("No template file: %1").arg(path), eCantOpenFile);
      engine([&] { copyFromTemplate(db, path, name); });
      break;
    }
    case 2: {  // Delete
      const QString name = askName(io, tr("Name of the sheet to delete:"));
      OdDbLayoutPtr layout = needSheet(name);
      if (isModel(db, layout.get()))
        fail(tr("The model layout cannot be deleted."));
      // Counts the layouts other than the model. With one sheet in the drawing the count is 1 and
      // the delete is refused; with two it goes ahead.
      int sheets = 0;
      OdDbDictionaryPtr dict = OdDbDictionary::cast(db->getLayoutDictionaryId(true).openObject());
      for (const OdDbDictionary::Entry& e : dict->entries())
        if (OdDbLayoutPtr l = OdDbLayout::cast(e.id.openObject()); !l.isNull() && !isModel(db, l.get()))
          ++sheets;
      if (sheets <= 1)
        fail(tr("A drawing keeps at least one sheet."));
      // The command gives up its own reference to the layout before the manager works on it by
      // name; the other options that change a sheet do the same.
      layout.release();
      engine([&] { manager.deleteLayout(db, OdString(name)); });
      showPaperSpace(db);
      announce(db, u"CTAB");
      break;
    }
    case 3: {  // Activate
      const QString name = askName(io, tr("Name of the sheet to make current:"));
      // The model layout is accepted here as well, which turns TILEMODE on instead of showing a
      // sheet.
      activate(db, needSheet(name)->objectId());
      break;
    }
    case 4: {  // Rename
      const QString old = askName(io, tr("Name of the sheet to rename:"));
      OdDbLayoutPtr layout = needSheet(old);
      if (isModel(db, layout.get()))
        fail(tr("The model layout cannot be renamed."));
      const QString name = askName(io, tr("New name of the sheet:"));
      const QString refused = checkName(name);
      if (!refused.isEmpty())
        fail(refused);
      // Finding the very sheet being renamed is no clash, so typing its present name again passes.
      // Another layout under that name stops the command.
      const OdDbObjectId other = db->findLayoutNamed(OdString(name));
      if (!other.isNull() && other != layout->objectId())
        fail(tr("Name already exists."), eDuplicateKey);
      layout.release();
      engine([&] { manager.renameLayout(db, OdString(old), OdString(name)); });
      announce(db, u"CTAB");
      break;
    }
    case 5: {  // Copy
      const QString source = askName(io, tr("Name of the sheet to copy:"));
      OdDbLayoutPtr layout = needSheet(source);
      if (isModel(db, layout.get()))
        fail(tr("The model layout cannot be copied."));
      const QString name = askName(io, tr("Name of the copy:"));
      freshName(name);
      // Asked last, so a bad name is refused before the user is troubled for a position. No upper
      // bound is tested here.
      const int position = askPosition(io);
      layout.release();
      engine([&] { manager.cloneLayout(db, OdString(source), OdString(name), position); });
      break;
    }
    case 6: {  // TabOrder
      const QString name = askName(io, tr("Name of the sheet to move:"));
      OdDbLayoutPtr layout = needSheet(name);
      if (isModel(db, layout.get()))
        fail(tr("The model layout stays first."));
      const int position = askPosition(io);
      layout.release();
      engine([&] { manager.setTabOrder(db, OdString(name), position); });
      break;
    }
    default:
      fail(tr("Unknown sheet option."));
    }
  }
  // Reached only when the option went through; a refusal leaves by exception and skips the
  // refresh.
  CommandDocument::refreshWindow(context);
}

void TileModeCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdEdUserIO* io = userIO(context);
  const int current = db->getTILEMODE() ? 1 : 0;
  const int value = io->getInt(OdString(tr("Enter new value for TILEMODE <%1>:").arg(current)), OdEdUserIO::kInpDefault,
                               current);
  if (value != 0 && value != 1)
    fail(tr("TILEMODE is 0 or 1."));
  // An unchanged value ends the command without an announcement or a refresh.
  if (value == current)
    return;
  OdDbObjectId target;
  if (value == 1) {
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    target = model.isNull() ? OdDbObjectId() : model->getLayoutId();
  } else {
    // The sheet whose block is the paper space: the one shown last.
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
    target = paper.isNull() ? OdDbObjectId() : paper->getLayoutId();
  }
  // A block that cannot be opened leaves a null id, which opens to null and is caught here, before
  // activate could make it current. Typing 0 goes from the paper space block to its layout and on
  // to activate.
  if (OdDbLayout::cast(target.openObject()).isNull())
    fail(tr("The drawing has no layout to switch to."), eKeyNotFound);
  activate(db, target);
  CommandDocument::refreshWindow(context);
}

void SpaceModeCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  if (db->getTILEMODE())
    fail(tr("Only on a sheet."), eNotApplicable);
  // SHEETMODE keeps this 1 and so returns to the sheet itself.
  OdInt16 number = 1;
  if (m_model) {
    // The sheet's first viewport on the drawing (number 1 is the sheet itself).
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
    // 0 means none found yet. The lowest number above 1 wins, whatever the order in the block:
    // viewports numbered 1, 4, 2 set it to 4 and then to 2.
    OdInt16 found = 0;
    if (!paper.isNull())
      for (OdDbBlockTableRecordIteratorPtr it = paper->newIterator(); !it->done(); it->step())
        if (OdSmartPtr<OdDbViewport> vp = OdDbViewport::cast(it->objectId().openObject()); !vp.isNull())
          if (vp->number() > 1 && (found == 0 || vp->number() < found))
            found = vp->number();
    if (found == 0)
      fail(tr("The sheet has no viewport on the drawing."), eNotApplicable);
    number = found;
  }
  if (db->getCVPORT() != number) {
    db->setCVPORT(number);
    announce(db, u"CVPORT");
  }
  CommandDocument::refreshWindow(context);
}

void LineweightCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdEdUserIO* io = userIO(context);
  const bool shown = db->getLWDISPLAY();
  // Position 0 is ON and 1 is OFF, and the default passed is the present state, so an empty answer
  // changes nothing.
  const int answer = io->getKeyword(OdString(tr("Display lineweights [ON/OFF] <%1>:").arg(shown ? tr("ON") : tr("OFF"))),
                                    OdString(u"ON OFF _ON OFF"), shown ? 0 : 1);
  const bool on = answer == 0;
  if (on != shown) {
    db->setLWDISPLAY(on);
    announce(db, u"LWDISPLAY");
  }
  OdSysVarInfoPtr info = odSysVarInfo(OdString(u"LWDEFAULT"));
  if (!info)
    return;
  OdResBufPtr value = info->getValue(nullptr);
  // The variable counts hundredths of a millimetre: 25 is offered as 0.25, and a typed 0.5 becomes
  // 50. 25 also stands in when there is no value.
  const int hundredths = value.isNull() ? 25 : value->getInt32();
  const double mm = io->getReal(OdString(tr("Default lineweight in mm <%1>:").arg(hundredths / 100.0, 0, 'f', 2)),
                                OdEdUserIO::kInpNonNeg, hundredths / 100.0);
  // Rounds to the nearest whole, since 0.29 * 100 falls just below 29 in floating point and a
  // plain cast would give 28.
  const int wanted = int(std::lround(mm * 100.0));
  if (!std::isfinite(mm) || wanted == hundredths)
    return;
  try {
    info->setValue(nullptr, OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(std::clamp(wanted, 0, 211))).get());
  } catch (const OdError&) {
    fail(tr("%1 mm is not a lineweight.").arg(mm));
  }
  if (wanted > 211)
    fail(tr("%1 mm is not a lineweight.").arg(mm));
}
