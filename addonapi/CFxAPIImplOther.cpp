// CFxAPIImpl: configuration values in "APPDATA.INI" beside the program, registered application
// names, the pickfirst set, viewports and views, polyline fitting, drawing-wide operations, the
// hook reactors and the operations the interface declares but does not offer.
#include "CFxAPIImpl.h"

#include "CFxBoundedFile.h"
#include "CFxDatabase.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentInput.h"
#include "CFxDocumentManager.h"
#include "CFxSelectionSet.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"
#include "CFxView.h"
#include "CKVTWrapper.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdDb2dPolyline.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbPolyline.h"
#include "OdDbRegAppTable.h"
#include "OdDbRegAppTableRecord.h"
#include "OdError.h"
#include "OdGeBoundBlock3d.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <array>
#include <string>
#include <cmath>

namespace {

using KVTText::Wide;

// Results of their own beside KVT_RESULT_ERROR: the first when a table record or a result node
// cannot be made, the second when there is no document to take the pickfirst set from.
constexpr int kNoMemory = -5000;
constexpr int kNoDocument = -5003;

// ---- "APPDATA.INI" --------------------------------------------------------------------------

const QString kAppDataPrefix = QStringLiteral("APPDATA/");
// Limits in characters, checked by SplitKey before the file is read or written.
constexpr int kMaxIniName = 255;
constexpr int kMaxIniPath = 774;

// One folder for the whole process, created on first use. It is looked up again for each path, so
// a change counts from the next read or write; empty means the program's own folder.
QString& AppDataFolderOverride()
{
  static QString folder;
  return folder;
}

QString AppDataPath()
{
  const QString folder =
    AppDataFolderOverride().isEmpty() ? CFxUtils::applicationDirPath().toQString() : AppDataFolderOverride();
  return QDir(folder).filePath(QStringLiteral("APPDATA.INI"));
}

// A key text split into the ini section (everything before the last "/", the prefix included)
// and key; false for a text without the prefix or with a part too long to keep.
bool SplitKey(const QString& text, QString& section, QString& key)
{
  if (!text.startsWith(kAppDataPrefix, Qt::CaseInsensitive))
    return false;
  // The prefix ends in a slash, so one is always found. "APPDATA/Tools/Color" gives section
  // "APPDATA/Tools" and key "Color"; "APPDATA/Color" gives section "APPDATA"; "APPDATA/" has an
  // empty key and is refused.
  const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
  section = text.left(slash);
  key = text.mid(slash + 1);
  return !key.isEmpty() && section.size() <= kMaxIniName && key.size() <= kMaxIniName
         && AppDataPath().size() <= kMaxIniPath;
}

// The lines of the ini file; empty when there is none (or it cannot be read).
QStringList IniLines(const QString& path)
{
  QByteArray bytes;
  if (!QFileInfo::exists(path) || !CFxBoundedFile::Read(path, CFxBoundedFile::kSettingsCap, bytes, nullptr))
    return {};
  QString text = QString::fromUtf8(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(QLatin1Char('\n'));
  // A closing line break leaves one empty element after the split. It is dropped because
  // WriteAppData ends the file with a line break itself; kept, it would add a blank line at each
  // write.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

// Spaces outside and just inside the brackets do not count, so "[ APPDATA ]" has the name
// "APPDATA".
bool IsSection(const QString& line, QString* name = nullptr)
{
  const QString t = line.trimmed();
  if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
    return false;
  if (name)
    *name = t.mid(1, t.size() - 2).trimmed();
  return true;
}

// The line of the key in the section, -1 when there is none; sectionEnd is where the section's
// last line ends (-1 without the section).
qsizetype FindKey(const QStringList& lines, const QString& section, const QString& key, qsizetype& sectionEnd)
{
  // Besides finding the key, the scan works out where WriteAppData puts a new one, so sectionEnd
  // is only a full answer when the result is -1.
  sectionEnd = -1;
  bool inside = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString name;
    if (IsSection(lines[i], &name)) {
      // A section may appear more than once: the first matching key in any of them wins, and
      // without a match sectionEnd belongs to the last of them.
      inside = name.compare(section, Qt::CaseInsensitive) == 0;
      if (inside)
        sectionEnd = i + 1;
      continue;
    }
    if (!inside)
      continue;
    // Blank lines do not move the end, so a new key lands ahead of the gap before the next
    // section. With "[APPDATA]", "A=1", "" and "[X]", sectionEnd is 2 and the key goes in above
    // the blank line.
    if (!lines[i].trimmed().isEmpty())
      sectionEnd = i + 1;
    // The first equals sign divides name from value; a line that begins with one has no name and
    // is passed over.
    const qsizetype equals = lines[i].indexOf(QLatin1Char('='));
    if (equals > 0 && lines[i].left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

bool ReadAppData(const QString& section, const QString& key, QString& value)
{
  const QStringList lines = IniLines(AppDataPath());
  qsizetype sectionEnd = -1;
  const qsizetype at = FindKey(lines, section, key, sectionEnd);
  if (at < 0)
    return false;
  // Everything after the first equals sign, so "A=b=c" reads as "b=c". Spaces around the value are
  // trimmed, so those stored at its ends do not come back. When the key is missing, value is left
  // as it was.
  value = lines[at].mid(lines[at].indexOf(QLatin1Char('=')) + 1).trimmed();
  return true;
}

// Rewrites the whole file with one line changed or added. An existing key keeps its place but
// takes the caller's spelling, a new key goes to the end of its section, and a missing section is
// appended with the key below it.
bool WriteAppData(const QString& section, const QString& key, const QString& value)
{
  const QString path = AppDataPath();
  QStringList lines = IniLines(path);
  if (QFileInfo::exists(path) && lines.isEmpty() && QFileInfo(path).size() > 0)
    return false; // a file that cannot be read is not written over
  qsizetype sectionEnd = -1;
  const qsizetype at = FindKey(lines, section, key, sectionEnd);
  const QString line = key + QLatin1Char('=') + value;
  if (at >= 0) {
    lines[at] = line;
  } else if (sectionEnd >= 0) {
    lines.insert(sectionEnd, line);
  } else {
    lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
  }
  // QSaveFile writes to a temporary file and replaces the old one only in commit, which also
  // reports a write that failed earlier. Until then the old settings stay whole, so the result of
  // commit is the one that counts.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
  return file.commit();
}

CFxDocumentManager* Documents()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetDocumentManager() : nullptr;
}

// The range is checked before the narrowing cast; otherwise 65536 would wrap to 0 and find a
// different document.
CFxDocument* DocumentByNumber(int number)
{
  CFxDocumentManager* documents = Documents();
  return documents && number >= 0 && number <= 0xFFFF ? documents->FindDocumentByNumber((unsigned short)number)
                                                      : nullptr;
}

// The cardinal spline's step along each segment by the add-on's step code.
double StepOf(int code)
{
  // Code 2 gives 0.04, for example. A code outside 0 to 6 gives 0.05, the same step as code 3.
  static constexpr std::array<double, 7> kSteps{0.01, 0.02, 0.04, 0.05, 0.1, 0.2, 0.5};
  return code >= 0 && code < int(kSteps.size()) ? kSteps[size_t(code)] : 0.05;
}

// The spline is computed in the plane; the polyline's elevation is put back when the new vertices
// are made.
struct Point2
{
  double x = 0.0, y = 0.0;
};

double Distance(const Point2& a, const Point2& b)
{
  return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

// Affects every object of this class, as the folder is shared; an empty text goes back to the
// program's folder.
void CFxAPIImpl::SetAppDataFolder(const QString& folder)
{
  AppDataFolderOverride() = folder;
}

// ---- Configuration values -------------------------------------------------------------------

int CFxAPIImpl::GetAppDataValueA(const char* key, char* buffer, int size)
{
  // Read into a wide buffer of the same size (a value is one line of the file: a wide buffer
  // longer than the longest line it may hold is not needed), then given in 8-bit text.
  constexpr int kMaxValue = 64 * 1024;
  // Never shorter than one character and filled with zeros, so the text is terminated even when
  // the wide form returns without writing to it.
  std::u16string wide(size_t(std::clamp(size, 1, kMaxValue)), u'\0');
  const int result = GetAppDataValueW(Wide(key).get(), size > 0 ? wide.data() : nullptr, size > 0 ? int(wide.size()) : size);
  // Copied whatever the result was: a refused key or a missing value leaves an empty text in the
  // caller's buffer, not its old contents.
  if (buffer && size > 0)
    KVTText::CopyOutA(QString::fromUtf16(wide.c_str()), buffer, size);
  return result;
}

int CFxAPIImpl::GetAppDataValueW(const char16_t* key, char16_t* buffer, int size)
{
  OnApiCall();
  QString section, name, value;
  if (!buffer || size < 1 || !SplitKey(KVTText::FromW(key), section, name))
    return KVT_RESULT_ERROR;
  // The result is not needed: on a miss value stays empty, and the last line answers
  // KVT_RESULT_ERROR for that. A key stored with an empty value therefore looks the same as one
  // that is absent.
  ReadAppData(section, name, value);
  // Leaves room for the terminating zero: with a size of 4, "HELLO" is given as "HEL" and the call
  // still succeeds.
  value.truncate(size - 1);
  KVTText::CopyOutW(value, buffer, size);
  return value.isEmpty() ? KVT_RESULT_ERROR : KVT_RESULT_OK;
}

int CFxAPIImpl::SetAppDataValueA(const char* key, const char* value)
{
  return SetAppDataValueW(Wide(key).get(), Wide(value).get());
}

int CFxAPIImpl::SetAppDataValueW(const char16_t* key, const char16_t* value)
{
  OnApiCall();
  QString section, name;
  if (!SplitKey(KVTText::FromW(key), section, name))
    return KVT_RESULT_ERROR;
  // One line per value: a line break would start another key.
  QString text = KVTText::FromW(value);
  if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
    return KVT_RESULT_ERROR;
  return WriteAppData(section, name, text) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CFxAPIImpl::GetEmptyTextA(char* buffer, int size)
{
  char16_t wide[1] = {0};
  // Called for its status and its OnApiCall; the one-character buffer only gives it somewhere to
  // write. The caller's own buffer is emptied by the 8-bit copy below.
  const int result = GetEmptyTextW(wide, 1);
  KVTText::CopyOutA(QString(), buffer, size);
  return result;
}

int CFxAPIImpl::GetEmptyTextW(char16_t* buffer, int size)
{
  OnApiCall();
  // The text is always empty: nothing was read.
  KVTText::CopyOutW(QString(), buffer, size);
  return KVT_RESULT_ERROR;
}

// ---- Registered applications ----------------------------------------------------------------

int CFxAPIImpl::RegisterApplicationA(const char* name)
{
  return RegisterApplicationW(Wide(name).get());
}

int CFxAPIImpl::RegisterApplicationW(const char16_t* name)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  if (!database)
    return KVT_RESULT_ERROR;
  // Names are looked up and stored in capitals, so "MyApp" is registered as "MYAPP" and a second
  // call with "myapp" finds it there.
  const QString upper = KVTText::FromW(name).toUpper();
  try {
    OdDbRegAppTablePtr table = OdDbRegAppTable::cast(database->getRegAppTableId().openObject(OdDb::kForWrite).get());
    if (table.isNull())
      return KVT_RESULT_ERROR;
    if (table->has(OdString(upper))) {
      SetErrno(35);
      return KVT_RESULT_ERROR;
    }
    OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
    if (record.isNull()) {
      SetErrno(52);
      return kNoMemory;
    }
    // A try of its own keeps a name the record refuses (errno 1) apart from a failure of the table
    // (errno 73), which the outer handler reports.
    try {
      record->setName(OdString(upper));
    } catch (const OdError&) {
      SetErrno(1);
      return KVT_RESULT_ERROR;
    }
    // Opened only once the name has passed every check, so a refused call starts no undo group.
    BeginUndoGroup();
    if (table->add(record.get()).isNull()) {
      SetErrno(73);
      return KVT_RESULT_ERROR;
    }
    return KVT_RESULT_OK;
  } catch (const OdError&) {
    SetErrno(73);
    return KVT_RESULT_ERROR;
  }
}

// ---- Pickfirst ------------------------------------------------------------------------------

int CFxAPIImpl::GetPickfirstSetA(kvt_resbufA** first, kvt_resbufA** second)
{
  if (first)
    *first = nullptr;
  if (second)
    *second = nullptr;
  kvt_resbufW* wideFirst = nullptr;
  kvt_resbufW* wideSecond = nullptr;
  const int result = GetPickfirstSetW(&wideFirst, &wideSecond);
  // Only the second chain is converted, since the wide form never puts anything in the first. The
  // wide chains are this function's own and are freed here.
  if (second && wideSecond)
    *second = KVTChain::ToNarrow(wideSecond);
  KVTChain::Free(wideFirst);
  KVTChain::Free(wideSecond);
  return result;
}

int CFxAPIImpl::GetPickfirstSetW(kvt_resbufW** first, kvt_resbufW** second)
{
  OnApiCall();
  if (first)
    *first = nullptr;
  if (second)
    *second = nullptr;
  CFxDocumentManager* documents = Documents();
  // The set comes from the document active in the program, which need not be the one this object
  // serves; that one is used only when there is no manager.
  CFxDocument* active = documents ? documents->GetActiveDocument() : GetDocument();
  if (!active)
    return kNoDocument;
  CFxSelectionSet* pickfirst = active->GetMainSelectionSet();
  auto* wrapper = dynamic_cast<CKVTWrapper*>(this);
  // An empty pickfirst set is no error: the call succeeds with both outputs null, so a caller must
  // look at the second output and not just at the status.
  if (!pickfirst || pickfirst->IsEmpty() || !wrapper || !second)
    return KVT_RESULT_OK;
  // The node comes before the copy of the set, so running out of memory here leaves no registered
  // set behind.
  kvt_resbufW* node = KVTChain::NewW(5007);
  if (!node)
    return kNoMemory;
  // The add-on gets a copy under a name of its own, registered with the wrapper; the 5007 node
  // carries that name.
  auto* set = new CFxSelectionSet(*pickfirst);
  wrapper->SelectionSets().Add(set);
  GetSSName(set, node->value.name);
  *second = node;
  return KVT_RESULT_OK;
}

namespace {

// The pickfirst operation of the selection family, by whatever form it is offered in.
template <class Api>
int SetPickfirst(Api& api, const uint32_t* set)
{
  // The choice is made at compile time from what Api declares. It has to sit in a template:
  // outside one, a call that does not exist would be a compile error and not a false condition.
  if constexpr (requires { api.SetPickfirstSelection(set); })
    return api.SetPickfirstSelection(set);
  else
    return api.SetPickfirstSelection();
}

} // namespace

int CFxAPIImpl::SetPickfirstSetA(const uint32_t* set, int unused)
{
  (void)unused;
  // The cast makes the template look at the operations CFxAPI declares, not at those this class
  // adds.
  return SetPickfirst(static_cast<CFxAPI&>(*this), set);
}

// ---- Viewports and views --------------------------------------------------------------------

int CFxAPIImpl::SetViewCamera(int document, int view, const double* direction, const double* up, const double* point,
                              double height)
{
  OnApiCall();
  OdGeVector3d dir, upReference;
  OdGePoint3d at;
  if (GetPoint3D(direction, dir) != KVT_RESULT_OK || GetPoint3D(up, upReference) != KVT_RESULT_OK
      || GetPoint3D(point, at) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  // Checked before the division below, which needs a direction with a length.
  if (dir.length() <= 1e-10)
    return KVT_RESULT_ERROR;
  const OdGeVector3d unit = dir / dir.length();
  CFxDocument* target = DocumentByNumber(document);
  CFxDisplayDeviceImpl* device = target && target->GetFxDatabase() ? target->GetFxDisplayDevice() : nullptr;
  // The device shows one view: index 0.
  if (!device || view != 0)
    return KVT_RESULT_ERROR;
  try {
    CFxView* camera = device->GetActiveView();
    // The caller gives only a height; the width follows the proportions of the present view. A
    // field of 200 by 100 has ratio 2, so a height of 50 gets a width of 100. A view without a
    // height counts as square.
    const double ratio = camera->fieldHeight() > 0.0 ? camera->fieldWidth() / camera->fieldHeight() : 1.0;
    camera->setView(OdGePoint3d() - ((at - OdGePoint3d()) + unit), OdGePoint3d(), upReference.crossProduct(unit),
                    height * ratio, height, camera->isPerspective() ? OdGsView::kPerspective : OdGsView::kParallel);
    target->Redraw();
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
  return KVT_RESULT_OK;
}

int CFxAPIImpl::ApplyViewportConfigA(const kvt_resbufA* record, int index)
{
  // A null record goes on as null and is refused by the wide form; a record that was given but
  // cannot be converted is refused here.
  kvt_resbufW* wide = record ? KVTChain::ToWide(record) : nullptr;
  if (record && !wide)
    return KVT_RESULT_ERROR;
  const int result = ApplyViewportConfigW(wide, index);
  KVTChain::Free(wide);
  return result;
}

int CFxAPIImpl::ApplyViewportConfigW(const kvt_resbufW* record, int index)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  kvt_resbufW* flags = nullptr;
  // The search hands back a node inside the caller's own record, so flags must not be freed. The
  // cast only satisfies the parameter type; the node is just read here.
  if (!database || !record || GetResBuf(const_cast<kvt_resbufW*>(record), 70, flags) != KVT_RESULT_OK || !flags)
    return KVT_RESULT_ERROR;
  try {
    const bool one = flags->value.int16 == 1;
    const bool tileMode = database->getTILEMODE();
    // The flag and the tile mode must differ: a value of 1 is taken only with tile mode off, any
    // other value only with it on.
    if (one == tileMode)
      return KVT_RESULT_ERROR;
    // With tile mode off the index can only be 0. With it on, 0 to 3 choose a viewport and -1
    // means that the current one stays.
    if ((!tileMode && index != 0) || index > 3 || index < -1)
      return KVT_RESULT_ERROR;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
  // Asked for before the table is changed, so a failure here leaves the drawing as it was.
  std::int16_t number = -1, current = -1;
  if (GetViewportInfo(&number, &current) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  if (ModifyTableRecordW(record) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  // The record is already stored by now, so the outcome of this step does not change the status
  // returned.
  if (index >= 0)
    SetCurrentViewport(number, index);
  return KVT_RESULT_OK;
}

int CFxAPIImpl::GetViewportInfo(int16_t* document, int16_t* viewport)
{
  OnApiCall();
  // Either pointer may be null when the caller wants only one of the numbers. Those given start at
  // -1, which is what they hold when there is no document or drawing.
  if (document)
    *document = -1;
  if (viewport)
    *viewport = -1;
  CFxDocument* own = GetDocument();
  OdDbDatabase* database = Drawing();
  if (!own || !database)
    return KVT_RESULT_ERROR;
  try {
    if (document)
      *document = std::int16_t(own->GetFxNumber());
    if (viewport)
      *viewport = database->getCVPORT();
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
  return KVT_RESULT_OK;
}

int CFxAPIImpl::SetCurrentViewport(int document, int index)
{
  OnApiCall();
  CFxDocument* target = DocumentByNumber(document);
  if (!target && GetDocument() && GetDocument()->GetFxNumber() == document && !Documents())
    target = GetDocument(); // a document that no manager lists (this object's own)
  CFxDatabase* database = target ? target->GetFxDatabase() : nullptr;
  if (!database)
    return KVT_RESULT_ERROR;
  try {
    // The document is brought to the front before its viewport changes. If the drawing then
    // refuses the number, the document stays active all the same.
    if (CFxDocumentManager* documents = Documents(); documents && documents->GetActiveDocument() != target)
      documents->SetActiveDocument(target);
    // Model space viewports are numbered from 2, so index 0 is viewport 2 and index 3 is viewport
    // 5. On a layout the index is used as the number itself.
    const bool model = database->getActiveLayoutBTRId() == database->getModelSpaceId();
    const int number = model ? index + 2 : index;
    // Through the variable where the drawing's variables are registered (its listeners hear
    // it, undo keeps it); else through the drawing's own setter.
    if (!database->SetCVPORT(number))
      database->setCVPORT(short(number));
    // Read back because a refused number need not raise an error; the call succeeds only if the
    // drawing now has it.
    if (database->getCVPORT() != number)
      return KVT_RESULT_ERROR;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
  return KVT_RESULT_OK;
}

int CFxAPIImpl::ActivateDocumentByNumber(int document)
{
  OnApiCall();
  CFxDocument* target = DocumentByNumber(document);
  CFxDocumentManager* documents = Documents();
  if (!target || !target->GetFxDatabase() || !documents)
    return KVT_RESULT_ERROR;
  if (documents->GetActiveDocument() != target)
    documents->SetActiveDocument(target);
  // The manager is asked again, so a switch that did not take place is reported as an error.
  return documents->GetActiveDocument() == target ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

// The lookup's result is dropped: the answer is KVT_RESULT_ERROR whether or not the document
// exists.
int CFxAPIImpl::FindDocumentStub(int document)
{
  OnApiCall();
  (void)DocumentByNumber(document);
  return KVT_RESULT_ERROR;
}

const CFxView* CFxAPIImpl::GetActiveView()
{
  CFxDocument* own = GetDocument();
  return own ? own->GetActiveFxView() : nullptr;
}

// ---- Drawing-wide operations ----------------------------------------------------------------

int CFxAPIImpl::ZoomDocumentExtents(int16_t document)
{
  OnApiCall();
  CFxDocument* target = DocumentByNumber(document);
  // The drawing's own document is accepted only when there is no manager; with one, a number it
  // does not know is refused.
  if (!target && GetDocument() && GetDocument()->GetFxNumber() == document && !Documents())
    target = GetDocument();
  if (!target || !target->GetFxDatabase())
    return KVT_RESULT_ERROR;
  if (CFxDocumentManager* documents = Documents(); documents && documents->GetActiveDocument() != target)
    documents->SetActiveDocument(target);
  CFxDisplayDeviceImpl* device = target->GetFxDisplayDevice();
  if (!device)
    return KVT_RESULT_ERROR;
  try {
    // The view reports its extents in its own coordinates, while zoomExtents takes world points,
    // so both corners go through the inverse of the viewing matrix first.
    CFxView* view = device->GetActiveView();
    OdGeBoundBlock3d extents;
    if (!view->viewExtents(extents))
      return KVT_RESULT_ERROR;
    // The extents in world coordinates, with a margin of 2 percent.
    const OdGeMatrix3d toWorld = view->viewingMatrix().inverse();
    OdGePoint3d low = extents.minPoint(), high = extents.maxPoint();
    low.transformBy(toWorld);
    high.transformBy(toWorld);
    view->zoomExtents(low, high);
    // A factor below 1 widens the field: 1 / 1.02 turns a width of 100 into 102. It must follow
    // zoomExtents, which sets the field anew.
    view->zoom(1.0 / 1.02);
    target->Redraw();
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
  return KVT_RESULT_OK;
}

int CFxAPIImpl::EraseCurrentSpace()
{
  OnApiCall();
  // The cast also gives null when there is no drawing, so one test covers both cases.
  auto* database = dynamic_cast<CFxDatabase*>(Drawing());
  if (!database)
    return KVT_RESULT_ERROR;
  // The erase is the add-on's change like any other: one step the user can undo, the history
  // before it kept (a whole space is not lost to one call).
  BeginUndoGroup();
  try {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(database->GetActiveBlockId().openObject().get());
    if (space.isNull())
      return KVT_RESULT_ERROR;
    // The ids are gathered first, so that erasing does not change the space while its iterator is
    // still walking it.
    std::vector<OdDbObjectId> ids;
    for (auto it = space->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr entity = id.openObject(OdDb::kForWrite);
      // Stops at the first entity that cannot be erased. Those before it stay erased, inside the
      // undo group opened above.
      if (entity.isNull() || entity->erase() != eOk)
        return KVT_RESULT_ERROR;
    }
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
  return KVT_RESULT_OK;
}

int CFxAPIImpl::ClearUndo()
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  if (!database)
    return KVT_RESULT_ERROR;
  try {
    database->clearUndo();
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
  return KVT_RESULT_OK;
}

// ---- Polylines ------------------------------------------------------------------------------

int CFxAPIImpl::Open2dPolyline(const uint32_t* entity, bool convertLight, OdDb2dPolylinePtr& polyline)
{
  // Opens the named polyline for writing and starts the undo group for the caller's change.
  // OdError is not caught here, so a caller must call it from inside its own try block.
  OdDbDatabase* database = Drawing();
  if (!database)
    return KVT_RESULT_ERROR;
  OdDbObjectId id;
  // The lookup's own status is passed on, so callers may return codes other than KVT_RESULT_ERROR.
  const int named = GetObjectId(entity, id, database);
  if (named != KVT_RESULT_OK)
    return named;
  if (id.isNull())
    return KVT_RESULT_ERROR;
  BeginUndoGroup();
  OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
  polyline = OdDb2dPolyline::cast(object.get());
  if (!polyline.isNull())
    return KVT_RESULT_OK;
  OdDbPolylinePtr light = OdDbPolyline::cast(object.get());
  if (!convertLight || light.isNull())
    return KVT_RESULT_ERROR;
  // The 2D polyline takes the lightweight one's place under its id.
  return light->convertTo(polyline, true) == eOk ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CFxAPIImpl::SplineFitPolyline(const uint32_t* entity)
{
  OnApiCall();
  try {
    OdDb2dPolylinePtr polyline;
    // Lightweight polylines are refused here, as they are in DecurvePolyline; only the cardinal
    // spline converts them.
    const int opened = Open2dPolyline(entity, false, polyline);
    if (opened != KVT_RESULT_OK)
      return opened;
    // Drawing() cannot be null at this point, since the open above succeeded with it. The curve is
    // cubic whatever the drawing's own spline setting is; only the number of segments comes from
    // the drawing.
    const OdInt16 segments = Drawing()->getSPLINESEGS();
    return polyline->splineFit(OdDb2dPolyline::k2dCubicSplinePoly, segments) == eOk ? KVT_RESULT_OK
                                                                                    : KVT_RESULT_ERROR;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
}

int CFxAPIImpl::DecurvePolyline(const uint32_t* entity)
{
  OnApiCall();
  try {
    OdDb2dPolylinePtr polyline;
    const int opened = Open2dPolyline(entity, false, polyline);
    if (opened != KVT_RESULT_OK)
      return opened;
    // A plain polyline has no curve to remove, and the caller is told so with an error.
    if (polyline->polyType() == OdDb2dPolyline::k2dSimplePoly)
      return KVT_RESULT_ERROR;
    const std::vector<OdDbObjectId> vertices = polyline->vertexIds();
    // The ids are a copy taken beforehand, so erasing vertices does not disturb the loop. Points
    // generated by a fit are erased; the rest are the polyline's own and go back to being plain
    // vertices.
    for (const OdDbObjectId& id : vertices) {
      OdDb2dVertexPtr vertex = OdDb2dVertex::cast(id.openObject(OdDb::kForWrite).get());
      if (vertex.isNull())
        continue;
      const auto kind = vertex->vertexType();
      if (kind == OdDb2dVertex::k2dSplineFitVertex || kind == OdDb2dVertex::k2dCurveFitVertex)
        vertex->erase();
      else
        vertex->setVertexType(OdDb2dVertex::k2dVertex);
    }
    polyline->setPolyType(OdDb2dPolyline::k2dSimplePoly);
    return KVT_RESULT_OK;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
}

int CFxAPIImpl::DecurvePolylineStatus(const uint32_t* entity)
{
  // Gives just two answers: the status codes that DecurvePolyline passes on from the name lookup
  // all become KVT_RESULT_ERROR.
  return DecurvePolyline(entity) == KVT_RESULT_OK ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CFxAPIImpl::CardinalSplineFitPolyline(const uint32_t* entity, int step, double tension)
{
  OnApiCall();
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!Drawing() || !(tension >= 0.0 && tension <= 1.0))
    return KVT_RESULT_ERROR;
  try {
    // A lightweight polyline becomes a 2D polyline of the same identity first.
    OdDb2dPolylinePtr polyline;
    const int opened = Open2dPolyline(entity, true, polyline);
    if (opened != KVT_RESULT_OK)
      return opened;
    // The control points: the polyline's own vertices, earlier fit points gone.
    std::vector<Point2> control;
    // Holds the same vertices as control, in the same order, still open for writing; they are
    // marked as control vertices once the padding is done.
    std::vector<OdDb2dVertexPtr> kept;
    const std::vector<OdDbObjectId> vertices = polyline->vertexIds();
    for (const OdDbObjectId& id : vertices) {
      OdDb2dVertexPtr vertex = OdDb2dVertex::cast(id.openObject(OdDb::kForWrite).get());
      if (vertex.isNull())
        continue;
      const auto kind = vertex->vertexType();
      if (kind == OdDb2dVertex::k2dSplineFitVertex || kind == OdDb2dVertex::k2dCurveFitVertex) {
        vertex->erase();
        continue;
      }
      vertex->setVertexType(OdDb2dVertex::k2dVertex);
      control.push_back({vertex->position().x, vertex->position().y});
      kept.push_back(vertex);
    }
    polyline->setPolyType(OdDb2dPolyline::k2dSimplePoly);
    if (control.empty())
      return KVT_RESULT_ERROR;
    // Padding: the ends repeated (open), or the neighbours across the closing segment.
    const bool closed = polyline->isClosed();
    std::vector<Point2> padded;
    // Vertices A B C D become C D A B C D A B. The five windows then cover the segments DA, AB,
    // BC, CD and DA again, and the repeated one is cut off when the points are appended.
    if (closed) {
      padded.push_back(control[control.size() >= 2 ? control.size() - 2 : 0]);
      padded.push_back(control.back());
      padded.insert(padded.end(), control.begin(), control.end());
      padded.push_back(control[0]);
      padded.push_back(control[control.size() >= 2 ? 1 : 0]);
    } else {
      // Vertices A B C become A A B C C, which gives two windows, one for AB and one for BC; each
      // end stands in for its missing neighbour.
      padded.push_back(control.front());
      padded.insert(padded.end(), control.begin(), control.end());
      padded.push_back(control.back());
    }
    const double delta = StepOf(step);
    for (OdDb2dVertexPtr& vertex : kept) {
      vertex->setVertexType(OdDb2dVertex::k2dSplineCtlVertex);
      vertex->setStartWidth(0.0);
      vertex->setEndWidth(0.0);
    }
    // The generated points, one window of four padded points per segment.
    std::vector<Point2> generated;
    for (size_t i = 0; i + 3 < padded.size(); ++i) {
      const Point2& p0 = padded[i];
      const Point2& p1 = padded[i + 1];
      const Point2& p2 = padded[i + 2];
      const Point2& p3 = padded[i + 3];
      const double segment = Distance(p1, p2);
      // The curve leaves p1 along s (p2 - p0), so a long chord before a short one would make it
      // overshoot. The tension is lowered in steps for that: chords of 30 and 10 give ratio 3, and
      // a tension of 0.5 becomes 0.25. A segment without length gets ratio 0 and keeps the full
      // tension.
      const double ratio = segment > 0.0 ? Distance(p0, p1) / segment : 0.0;
      const double s = ratio > 10.0 ? tension * 0.1 : ratio > 5.0 ? tension * 0.25 : ratio > 2.0 ? tension * 0.5 : tension;
      // The small subtraction keeps a rounding error in the division from adding a point. A step
      // of 0.04 gives 25 points, with t from 0 to 0.96; t = 1 is left out because the next window
      // starts there.
      const int count = int(std::ceil(1.0 / delta - 1e-9));
      for (int k = 0; k < count; ++k) {
        const double t = k * delta;
        const double t2 = t * t, t3 = t2 * t;
        // The four weights add up to 1 for every t. At t = 0 only b is left and the curve is on
        // p1; at t = 1 only c, and it is on p2. With s = 0.5 and t = 0.5 they are -0.0625, 0.5625,
        // 0.5625 and -0.0625. With s = 0 the outer points drop out and the result is the straight
        // chord.
        const double a = 2 * s * t2 - s * t3 - s * t;
        const double b = (2 - s) * t3 + (s - 3) * t2 + 1;
        const double c = (s - 2) * t3 + (3 - 2 * s) * t2 + s * t;
        const double d = s * t3 - s * t2;
        generated.push_back({p0.x * a + p1.x * b + p2.x * c + p3.x * d, p0.y * a + p1.y * b + p2.y * c + p3.y * d});
      }
      // No window follows the last one to supply its end point, so it is added here.
      if (i + 4 == padded.size())
        generated.push_back(p2);
    }
    const double elevation = polyline->elevation();
    // New points go behind the control vertices already in the polyline and are marked as fit
    // vertices, the mark by which DecurvePolyline or a later fit finds and erases them.
    const auto append = [&](const Point2& p) {
      OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
      vertex->setPosition(OdGePoint3d(p.x, p.y, elevation));
      vertex->setVertexType(OdDb2dVertex::k2dSplineFitVertex);
      polyline->appendVertex(vertex.get());
    };
    if (!closed)
      append(padded.front());
    for (size_t i = 0; i < generated.size(); ++i) {
      // On a closed polyline the points run once round and come back to the first one at the start
      // of the repeated segment; stopping there keeps that segment from being drawn twice.
      // Comparing through OdGePoint3d brings in the library's tolerance.
      if (i > 0 && OdGePoint3d(generated[i].x, generated[i].y, 0.0).isEqualTo(OdGePoint3d(generated[0].x, generated[0].y, 0.0)))
        break;
      append(generated[i]);
    }
    if (!closed)
      append(padded.back());
    return KVT_RESULT_OK;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
}

// ---- Entity names ---------------------------------------------------------------------------

int CFxAPIImpl::CheckEntityNameStub(const uint32_t* entity)
{
  OnApiCall();
  OdDbDatabase* database = Drawing();
  if (!database)
    return KVT_RESULT_ERROR;
  OdDbObjectId id;
  // Both outcomes return KVT_RESULT_ERROR. The difference is in errno, set to 2 here only for a
  // null name or one that names nothing in the drawing.
  if (entity && GetObjectId(entity, id, database) == KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  SetErrno(2);
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::GetEmptyListA(kvt_resbufA** chain)
{
  (void)chain;
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::GetEmptyListW(kvt_resbufW** chain)
{
  OnApiCall();
  // The output is cleared only when there is a drawing; the 8-bit form never touches it. Both
  // return an error.
  if (chain && Drawing())
    *chain = nullptr;
  return KVT_RESULT_ERROR;
}

// ---- The hook reactors ----------------------------------------------------------------------

CKVTDatabaseReactor* CFxAPIImpl::GetDatabaseReactor()
{
  // Both getters for the database return this one member, and the two for selection share theirs
  // in the same way. The pointer is good as long as this object lives, and the caller must not
  // delete it.
  return &m_databaseReactor;
}

CKVTDatabaseReactor* CFxAPIImpl::GetDatabaseHookReactor()
{
  return &m_databaseReactor;
}

CKVTSelectReactor* CFxAPIImpl::GetSelectReactor()
{
  return &m_selectReactor;
}

CKVTSelectReactor* CFxAPIImpl::GetSelectHookReactor()
{
  return &m_selectReactor;
}

// ---- Declared, not offered ------------------------------------------------------------------

#define VX_KVT_UNSUPPORTED(name)                                                                    \
  int CFxAPIImpl::name(const void* argument)                                                        \
  {                                                                                                 \
    (void)argument;                                                                                 \
    OnApiCall();                                                                                    \
    return KVT_RESULT_ERROR;                                                                        \
  }
// Each line expands to a complete method that ignores its argument, makes the usual OnApiCall and
// returns KVT_RESULT_ERROR.
VX_KVT_UNSUPPORTED(Unsupported303)
VX_KVT_UNSUPPORTED(Unsupported304)
VX_KVT_UNSUPPORTED(Unsupported343)
VX_KVT_UNSUPPORTED(Unsupported389)
VX_KVT_UNSUPPORTED(Unsupported390)
VX_KVT_UNSUPPORTED(Unsupported396)
VX_KVT_UNSUPPORTED(Unsupported399)
VX_KVT_UNSUPPORTED(Unsupported401)
VX_KVT_UNSUPPORTED(Unsupported402)
VX_KVT_UNSUPPORTED(Unsupported403)
#undef VX_KVT_UNSUPPORTED

int CFxAPIImpl::Unsupported342(const char* text1, const char* text2)
{
  // Both texts are converted and dropped; the result does not depend on them.
  OnApiCall();
  (void)KVTText::FromA(text1);
  (void)KVTText::FromA(text2);
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::Unsupported345(int document)
{
  OnApiCall();
  (void)DocumentByNumber(document);
  return KVT_RESULT_ERROR;
}

// Returns nothing, so unlike the operations above it gives the caller no sign that nothing was
// done.
void CFxAPIImpl::NoOperation397(const void* argument)
{
  (void)argument;
  OnApiCall();
}

void CFxAPIImpl::NoOperation400()
{
  OnApiCall();
}
