#pragma once
// CFxAPIImpl: the program's general implementation of the add-on interface CFxAPI: chains,
// group builders, chain conversion, messages and character tests, variables by name,
// notifications and the LISP-side operations. The operations that reach the document's
// command processing and LISP engine, and the frame (binding, per-call reset, undo grouping),
// are CKVTWrapper's, the most derived class. Which slot each operation fills is fixed by the
// operation table (KVTSlots.def), from which the declarations below are generated.
#include "CFxAPI.h"
#include "CFxUnitsFormatter.h"
#include "CKVTTableUtils.h"
#include "CFxEntityMaker.h"
#include "CKVTDatabaseReactor.h"
#include "CKVTSelectReactor.h"
#include "KVTUnitFile.h"
#include "OdDbObject.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CFxDocumentManagerReactor;
class CFxInputPointManager;
class CFxLISPEngine;
class CFxTracker;
class CFxUnitsFormatter;
class OdDb2dPolyline;
class OdDbDatabase;

class CFxAPIImpl : public CFxAPI
{
public:
  CFxAPIImpl();
  ~CFxAPIImpl() override;

#define VX_KVT_OVERRIDES_OF_CFxAPIImpl
#include "KVTOverrides.h"

  // Sends a notification to the add-on libraries loaded for this object's document (the
  // message and a wide chain, null for none), and to the program's own listeners.
  void CallNotifyApp(int message, const kvt_resbufW* argument);

  // Appends one node of the code to the chain at *head (a new chain when null), its value
  // taken from value by the code's class (texts and chunks copied); 0, or -1 when the node
  // cannot be made.
  // Makes text the bound document's last input (nothing without a drawing).
  void SetInputText(const QString& text);

  static int AppendToListA(kvt_resbufA** head, int code, const kvt_resbufA& value);
  static int AppendToListW(kvt_resbufW** head, int code, const kvt_resbufW& value);
  // A text handed out as a new string of the interface's allocator: 5100, -5001 for a null
  // out-pointer, -5000 when memory runs out.
  static int CopyStringOutA(const QString& text, char** out);
  static int CopyStringOutW(const QString& text, char16_t** out);

  // The folder of "APPDATA.INI", the configuration values' file; empty for the program's own
  // folder (tests give another).
  static void SetAppDataFolder(const QString& folder);
  // Reads a unit definition file found along the support paths into the unit definitions:
  // 5100, -5001 (no file, or a fault of the file, shown to the user with its line), or the
  // number reader's failure.
  int LoadUnitFile(const QString& fileName);

  // The bound drawing's tables and dictionaries as the table calls address them.
  CKVTTableUtils& TableUtils() { return m_tableUtils; }
  // The maker of entities from the chains of the make-entity operation; its open complex
  // entity lives from one call to the next.
  CFxEntityMaker& EntityMaker() { return m_entityMaker; }
  // The add-ons' database hooks (entities appended, modified, erased) and selection hooks.
  CKVTDatabaseReactor& DatabaseHookReactor() { return m_databaseReactor; }
  CKVTSelectReactor& SelectHookReactor() { return m_selectReactor; }

  // An object's entity data: the entity-name group (-1), then the groups the object files
  // out, without extended data unless asked for (then behind a -3 group, one group of 1001 and
  // its items per application). Null for a null id, an object that does not open (an erased
  // one only with openErased), one that cannot be named or one that files out nothing.
  kvt_resbufW* EntityDataW(const OdDbObjectId& id, bool openErased, bool withExtendedData = false);
  // An object's entity data with the extended data of the applications the chain names (plain
  // names without case, or wildcard patterns); all of it without a chain. Null as EntityDataW.
  kvt_resbufW* BuildEntityData(const OdDbObjectId& id, const kvt_resbufW* applications, bool openErased);
  // The groups an object files out, extended data behind a -3 group, as the caller's chain: a
  // copy of what the object's entity data cache keeps, filed out and kept there when it keeps
  // nothing yet. Null when the object files out nothing that converts.
  kvt_resbufW* ObjectDataW(const OdDbObject* object);
  // The same with the fields at their default values too (properties by layer included). The
  // chain the cache keeps is handed out itself, its nodes pinned: the caller may link it behind
  // nodes of its own, must not change it, and it goes when the object changes. The caller
  // frees what it gets with kvt_FreeListW either way, which leaves pinned nodes alone.
  kvt_resbufW* ObjectDataWithDefaultsW(const OdDbObject* object);
  // A table record as the table calls hand it out (group 0 the table name, group 2 the record
  // name, then the table's groups); any object that is no record of the known tables gives its
  // entity data. Null for a layout's block, or when a record it names cannot be named.
  kvt_resbufW* RecordToList(const OdDbObjectId& tableId, const OdDbObjectId& recordId);

protected:
  // The bound document's drawing as the engine's database; null when none is bound.
  OdDbDatabase* Drawing();
  // The units and the current coordinate system (UCSORG, UCSXDIR, UCSYDIR) of a drawing, by
  // which the points of add-ons are read and handed back.
  static CFxUnitsFormatter UnitsOf(OdDbDatabase* drawing);
  // Sets the bound drawing's ERRNO (nothing without a drawing).
  void SetErrno(int value);
  // ELEVATION of a drawing (0 without one).
  static double Elevation(OdDbDatabase* database);
  // Builds a chain from a code and an argument list; wide or 8-bit.
  template <class Node>
  Node* BuildFrom(int code, va_list arguments, OdDbDatabase* elevationFrom);
  // Prints on the command line of the active document.
  static void Print(const QString& text);
  int ReturnValue(kvt_resbufW* value);
  // The bound document's input engine, when it has a drawing; null otherwise.
  CFxUserIO* PromptEngine();
  // An add-on's prompt as the command line shows it (HTML, every text encoded).
  static QString PromptText(const CFxUserIO& io, const QString& prompt);

  // The units formatter of the bound drawing, as the command line has it; false without one.
  bool Formatter(CFxUnitsFormatter& out);
  // A number written by the drawing's formatter (write(formatter, text) gives its status) and
  // copied into the caller's buffer of 8-bit or wide characters.
  template <class Char, class Write>
  int FormattedOut(Char* buffer, int size, Write write);

private:
  // Carries a point from a coordinate system (a code, an entity or a normal, as an add-on gives
  // it) to the world (toWorld), or from the world to it; false for a system that is none.
  bool SystemToWorld(const kvt_resbufW& system, bool toWorld, bool displacement, OdGePoint3d& p);
  void ShowUnitFileError(const QString& message);
  // Opens the 2D polyline an add-on names for write inside the add-on's undo group; with
  // convertLight a lightweight polyline is first made a 2D polyline of the same identity.
  // 5100, the name's failure, or -5001 (no drawing, a null name, or no such polyline).
  int Open2dPolyline(const std::uint32_t* entity, bool convertLight, OdSmartPtr<OdDb2dPolyline>& polyline);

  // A typed answer as the add-on reads it: a keyword of the last SetKeywords by its name.
  QString AnswerText(const QString& text) const;
  int AskAngle(bool orientation, const double* base, const char16_t* prompt, double* angle);
  template <class Char, class Map>
  int AskString(bool spaces, const QString& prompt, Char* buffer, int size, Map map);
  // A world point in the input engine's current coordinate system.
  static OdGePoint3d ToUCS(const CFxUserIO& io, const OdGePoint3d& world);
  // A new string of the interface's allocator (null when memory runs out).
  static char16_t* DuplicateString(const QString& text);

  // The notification entries of the libraries loaded for the bound document, found again when
  // the engine or its loaded libraries change.
  struct NotifyEntry
  {
    using Narrow = void (*)(int, const kvt_resbufA*);
    using Wide = void (*)(int, const kvt_resbufW*);
    QString path;
    Narrow narrow = nullptr; // preferred when the library has both
    Wide wide = nullptr;
  };
  void FindNotifyEntries(CFxLISPEngine* engine);
  // Whether a notification has anyone to tell: the program's own listeners or a library
  // loaded for the document with a notification entry. Every command run is announced, and
  // most drawings have neither: the message is then not made at all.
  bool AnyoneToNotify();

  // The image trackers add-ons placed and have not removed; deleted with this object (after
  // the document's input, which drew them, has gone).
  struct ImageTracker
  {
    CFxTracker* tracker = nullptr;
    CFxDocumentManagerReactor* reactor = nullptr;
    CFxInputPointManager* drawnBy = nullptr; // lives as long as the document, as this object does
    const void* painter = nullptr;           // the add-on's callback
  };
  std::vector<ImageTracker> m_imageTrackers;
  void ReleaseImageTrackers();
  // Lets go of every hook and tracker whose function lies in the library mapped at base: the
  // library is being closed.
  void ReleaseFunctionsOf(const void* base);
  std::uint64_t m_closingListener = 0;

  // The units and synonym sets of the unit definition file, in its order: read at the first
  // conversion and kept for the object's life.
  std::vector<KVTUnitDefinition> m_unitDefinitions;
  CKVTTableUtils m_tableUtils;
  CFxEntityMaker m_entityMaker{this};
  CKVTDatabaseReactor m_databaseReactor;
  CKVTSelectReactor m_selectReactor;
  QStringList m_keywordGlobals; // the global keywords of the last SetKeywords
  std::vector<NotifyEntry> m_notifyEntries;
  const CFxLISPEngine* m_notifyEngine = nullptr;
  std::uint64_t m_notifyGeneration = 0;
};
