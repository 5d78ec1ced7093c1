// CFxAPIImpl: system variables by name, read into one node and set from a chain, through the
// variable dictionary that the registration fills (application and drawing variables alike).
#include "CFxAPIImpl.h"

#include "CFxString.h"
#include "CFxSystemServices.h"
#include "KVTChains.h"
#include "KVTMemory.h"
#include "KVTText.h"
#include "OdDbObject.h"
#include "OdDbObjectId.h"
#include "OdDbSymbolTableRecord.h"
#include "OdError.h"
#include "OdDbDatabase.h"
#include "OdDxfCode.h"
#include "OdDbUnitsFormatter.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>

namespace {

// Returned by SetVariableW for a read-only variable, so that an add-on can tell this from the
// general error.
constexpr int kReadOnly = 5019;

using KVTText::Wide;

// Fills a node from an engine value; false for a type that has no add-on form.
bool FillNode(const OdResBuf& value, kvt_resbufW* node)
{
  // Codes with a fixed add-on form are handled first; the rest are sorted further down by the kind
  // of value the engine assigns to them.
  const int type = value.restype();
  switch (type) {
  case 280:
    node->restype = 5003;
    node->value.int16 = std::int16_t(value.getInt8());
    return true;
  case 290:
    node->restype = 5003;
    node->value.int16 = value.getBool() ? 1 : 0;
    return true;
  case 330: {
    // An object id reaches the add-on as the record's name. A null id, or an object that is no
    // symbol table record, gives an empty text and not a failure.
    node->restype = 5005;
    QString name;
    const OdDbObjectId id = value.getObjectId();
    if (!id.isNull()) {
      OdDbObjectPtr object = id.openObject();
      const OdSmartPtr<OdDbSymbolTableRecord> record = OdDbSymbolTableRecord::cast(object.get());
      if (!record.isNull())
        name = record->getName().qstr();
    }
    return KVTChain::SetText(node, name);
  }
  // Three real codes become one, so the add-on cannot tell from the node which of them the
  // variable has.
  case 5001:
  case 5004:
  case 5008:
    node->restype = 5001;
    node->value.real = value.getDouble();
    return true;
  case 5002: {
    // Only x and y are taken for this type; z is set to 0 whatever the engine's point holds.
    node->restype = 5002;
    const OdGePoint3d p = value.getPoint3d();
    node->value.point[0] = p.x;
    node->value.point[1] = p.y;
    node->value.point[2] = 0.0;
    return true;
  }
  case 5003:
    node->restype = 5003;
    node->value.int16 = value.getInt16();
    return true;
  case 5005:
    node->restype = 5005;
    return KVTChain::SetText(node, value.getString().qstr());
  case 5009: {
    node->restype = 5009;
    const OdGePoint3d p = value.getPoint3d();
    node->value.point[0] = p.x;
    node->value.point[1] = p.y;
    node->value.point[2] = p.z;
    return true;
  }
  case 5010:
    node->restype = 5010;
    node->value.int32 = value.getInt32();
    return true;
  default:
    break;
  }
  // Other codes by the kind of value the engine gives them (a layer name under code 8, say).
  if (OdDxfCode::isObjectId(type)) {
    // The id is wrapped again under code 330, so the recursive call lands in that case at once and
    // goes no deeper.
    OdResBufPtr asName = OdResBuf::newRb(330);
    asName->setObjectId(value.getObjectId());
    return FillNode(*asName, node);
  }
  switch (OdDxfCode::_getType(type)) {
  case OdDxfCode::Name:
  case OdDxfCode::String:
  case OdDxfCode::LayerName:
    node->restype = 5005;
    return KVTChain::SetText(node, value.getString().qstr());
  case OdDxfCode::Bool:
  case OdDxfCode::Integer8:
  case OdDxfCode::Integer16:
    node->restype = 5003;
    node->value.int16 = std::int16_t(value.getInt64());
    return true;
  case OdDxfCode::Integer32:
    node->restype = 5010;
    node->value.int32 = value.getInt32();
    return true;
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    node->restype = 5001;
    node->value.real = value.getDouble();
    return true;
  default:
    return false;
  }
}

// The value of a variable: the drawing's own, else through its dictionary entry.
OdResBufPtr ReadVariable(OdDbDatabase* database, const QString& name, const OdSysVarInfoPtr& info)
{
  // An engine error from the drawing is swallowed so that the dictionary entry's getter can still
  // answer. An error from that getter is not caught here: callers must keep this call inside their
  // own try block. Null means neither source had a value.
  OdResBufPtr value;
  try {
    value = database->getSysVar(OdString(name));
  } catch (const OdError&) {
  }
  if (value.isNull() && !info.isNull() && info->getFunc())
    value = info->getFunc()(database);
  return value;
}

} // namespace

int CFxAPIImpl::SetVariableA(const char* name, const kvt_resbufA* value)
{
  // A null value passes through as null; only a chain that is given but cannot be converted stops
  // here.
  kvt_resbufW* wide = value ? KVTChain::ToWide(value) : nullptr;
  if (value && !wide)
    return KVT_RESULT_ERROR;
  const int result = SetVariableW(Wide(name).get(), wide);
  // The wide chain is owned by this function and freed whatever SetVariableW returned.
  KVTChain::Free(wide);
  return result;
}

int CFxAPIImpl::SetVariableW(const char16_t* name, const kvt_resbufW* value)
{
  OnApiCall();
  OdResBufPtr engineValue;
  // The chain is converted before the name is looked at, so a bad chain returns its own code even
  // when the name is unknown too.
  const int converted = AddOnChainToEngine(value, engineValue);
  if (converted != KVT_RESULT_OK)
    return converted;
  // Names are matched in upper case, so "osmode" and "OSMODE" are the same variable.
  const QString upper = KVTText::FromW(name).toUpper();
  OdDbDatabase* database = Drawing();
  // Setting needs a dictionary entry, as the setter lives there; GetVariableW can do without one
  // when the drawing itself knows the name.
  const OdSysVarInfoPtr info = upper.isEmpty() ? OdSysVarInfoPtr() : odSysVarInfo(OdString(upper));
  if (info.isNull() || !database || engineValue.isNull())
    return KVT_RESULT_ERROR;
  try {
    // The current value is needed twice: its type steers the conversion below, and its content
    // decides whether anything changes.
    const OdResBufPtr current = ReadVariable(database, upper, info);
    if (current.isNull())
      return KVT_RESULT_ERROR;
    // Tested after the read, so a read-only variable without a value gives the general error. The
    // notice needs the services; the code is returned with or without it.
    if (info->isReadOnly()) {
      if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(CFxString(QCoreApplication::translate("CFxAPIImpl", "%1 is read only.\n").arg(upper)));
      return kReadOnly;
    }
    // The value takes the type of the variable's current value where the add-on's node is a
    // number of another width.
    OdResBufPtr newValue = OdResBuf::newRb(current->restype());
    // For example, integer 3 for a variable of type 5001 becomes 3.0, and integer 2 for one of
    // type 290 becomes true. Pairs not listed keep the add-on's value in its own type.
    const int from = engineValue->restype();
    const int to = current->restype();
    const bool fromInteger = from == 5003 || from == 5010 || from == 70 || from == 90;
    if (to == 5003 && fromInteger)
      newValue->setInt16(OdInt16(engineValue->getInt64()));
    else if (to == 5010 && fromInteger)
      newValue->setInt32(OdInt32(engineValue->getInt64()));
    else if (to == 280 && fromInteger)
      newValue->setInt8(OdInt8(engineValue->getInt64()));
    else if (to == 290 && fromInteger)
      newValue->setBool(engineValue->getInt64() != 0);
    else if ((to == 5001 || to == 5004 || to == 5008) && (from == 5001 || from == 5004 || from == 5008 || fromInteger))
      newValue->setDouble(fromInteger ? double(engineValue->getInt64()) : engineValue->getDouble());
    else
      newValue = engineValue;
    // A colour variable given an index takes the colour's name (an index outside 0-256 is none).
    if (to == 5011 && from == 5003) {
      // Both ends count: 0 and 256 are accepted, -1 and 257 are refused before anything is
      // changed.
      const OdInt64 index = engineValue->getInt64();
      if (index < 0 || index > 256)
        return KVT_RESULT_ERROR;
      OdCmColor color;
      color.setColorIndex(OdInt16(index));
      newValue = OdResBuf::newRb(OdResBuf::kRtString, OdDbUnitsFormatter::formatColor(color));
    }
    // Argument 1 maps a value on its way in, 0 in GetVariableW on its way out. The current value
    // was read unmapped, so the mapping has to come before the comparison.
    if (info->mapFunc())
      info->mapFunc()(database, newValue.get(), 1);
    // Setting an equal value succeeds without opening an undo group or calling the setter.
    if (*newValue == *current)
      return KVT_RESULT_OK;
    // Opened only when a change is certain, and before the setter runs.
    BeginUndoGroup();
    info->setValue(database, newValue.get());
    return KVT_RESULT_OK;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
}

int CFxAPIImpl::GetVariableA(const char* name, kvt_resbufA* node)
{
  if (!node)
    return KVT_RESULT_ERROR;
  // Zeroed so that restype is 0 if the read fails; the release below then finds no text to free.
  kvt_resbufW wide{};
  const int result = GetVariableW(Wide(name).get(), &wide);
  if (result == KVT_RESULT_OK) {
    // The add-on's node stands alone, so its next is cleared whatever it held before.
    KVTChain::ToNarrow(&wide, node);
    node->next = nullptr;
  }
  // The wide text was the interface's: it goes now that the 8-bit copy is made.
  if (wide.restype == 5005 && wide.value.string)
    KVTMemory::Release(wide.value.string, KVTMemory::Kind::StringW);
  return result;
}

int CFxAPIImpl::GetVariableW(const char16_t* name, kvt_resbufW* node)
{
  OnApiCall();
  if (!node)
    return KVT_RESULT_ERROR;
  OdDbDatabase* database = Drawing();
  const QString upper = KVTText::FromW(name).toUpper();
  if (!database || upper.isEmpty())
    return KVT_RESULT_ERROR;
  // This may be null for a name missing from the dictionary; the drawing can still supply the
  // value, and the mapping is then skipped.
  const OdSysVarInfoPtr info = odSysVarInfo(OdString(upper));
  try {
    OdResBufPtr value = ReadVariable(database, upper, info);
    if (value.isNull())
      return KVT_RESULT_ERROR;
    // Values of read-only variables are handed out unmapped.
    if (!info.isNull() && info->mapFunc() && !info->isReadOnly())
      info->mapFunc()(database, value.get(), 0);
    // Colours: by layer 256, by block 0, an index, or a true colour's 32-bit value.
    if (value->restype() == 5011 || value->restype() == 62) {
      kvt_resbufW filled{};
      filled.restype = 5003;
      filled.value.int16 = value->getInt16();
      *node = filled;
      return KVT_RESULT_OK;
    }
    // Filled in a local node first, so a type without an add-on form, or an engine error, leaves
    // the caller's node as it was.
    kvt_resbufW filled{};
    if (!FillNode(*value, &filled))
      return KVT_RESULT_ERROR;
    *node = filled;
    node->next = nullptr;
    return KVT_RESULT_OK;
  } catch (const OdError&) {
    // Engine errors end here as the general error code and do not travel into the add-on.
    return KVT_RESULT_ERROR;
  }
}
