#pragma once
// CFxAcadDocument: one open drawing on the bus (interface org.vexil.Vexil.Document). Made by
// its documents collection when the document manager reports the document created and taken
// down when the document is destroyed, so a closed drawing's path answers UnknownObject. It
// names the drawing's file, runs command text in the document, reads and sets system
// variables, saves and closes, and is the source of the document's events.
//
// The drawing-object members of the database (model space, tables, dictionaries...) are handed
// on to the database object of the engine's drawing-object automation library; they answer
// Failed when the library has none for the drawing. The drawing objects the document names
// (active layer, styles, layout) travel as object paths; a handle in hexadecimal text is still
// taken where an object is given.
#include "CFxAcadDocumentEvents.h"
#include "CFxAutomationObject.h"
#include "OdDbObject.h"
#include "OdOxAutomation.h"
#include "OdResBuf.h"
#include "OleAuto.h"

#include <deque>
#include <memory>
#include <vector>

class CFxAcadDocuments;
class CFxAcadDrawingObjects;
class CFxAcadPlot;
class CFxAcadSelectionSet;
class CFxAcadSelectionSets;
class CFxAcadUtility;
class CFxDatabase;
class CFxDocument;
class OdDbLayout;
class OdDbObjectId;

// The save-as types a client names (enumeration values as the model has them).
enum AcSaveAsType {
  acUnknown = -1,
  acR09_dxf = -5,
  acR10_dxf = -4,
  acR12_dwg = -3,
  acR12_dxf = 1,
  acR13_dwg = 4,
  acR13_dxf = 5,
  acR14_dwg = 8,
  acR14_dxf = 9,
  acR15_dwg = 12,
  ac2000_dwg = 12,
  acR15_dxf = 13,
  ac2000_dxf = 13,
  acR15_Template = 14,
  ac2000_Template = 14,
  acR18_dwg = 24,
  ac2004_dwg = 24,
  acR18_dxf = 25,
  ac2004_dxf = 25,
  acR18_Template = 26,
  ac2004_Template = 26,
  ac2007_dwg = 36,
  ac2007_dxf = 37,
  ac2007_Template = 38,
  ac2010_dwg = 48,
  ac2010_dxf = 49,
  ac2010_Template = 50,
  acNative = 50,
};

class CFxAcadDocument : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.Document";

  CFxAcadDocument(CFxDBusServer* server, CFxAcadDocuments* collection);
  ~CFxAcadDocument() override;

  // Attaches the object to a document (events heard) or detaches it (null).
  void SetDocument(CFxDocument* document);
  CFxDocument* Document() const { return m_document; }
  CFxAcadDocuments* Collection() const { return m_collection; }

  // The native handle of the document's window, as a 32-bit value.
  qint32 GetDocumentWindowHandle() const;
  // The database object of the engine's drawing-object automation library for the drawing,
  // looked up afresh each time; null without a drawing or when the library made none.
  OdOxObjectPtr GetEngineDatabase() const;
  // The drawing's objects on the bus.
  CFxAcadDrawingObjects* DrawingObjects() const { return m_drawingObjects.get(); }
  // The document object of a drawing: the one the library's link manager names, else the
  // default application's.
  static CFxAcadDocument* WrapperOf(CFxDocument* document);
  // The path of a drawing object of the document ("/" for a null id); Failed when the library
  // gives no object for it.
  QVariant ObjectPath(const OdDbObjectId& id) const;

  // "FullName", "Name" or "Path" of the drawing's file.
  QVariant FileNameProperty(const char* property) const;

  // The file type and DWG version a save-as type writes; false for none of the table (the
  // drawing's own version is used then).
  static bool SaveAsTypeToFileFormat(int saveAsType, int& fileType, int& version);

  // A variable's value as a VARIANT (GetVariable): 16-bit and 8-bit integers VT_I2, 32-bit
  // VT_I4, reals and angles VT_R8, booleans VT_BOOL, texts VT_BSTR, points arrays of doubles.
  static void VariableToVariant(const OdResBuf& value, VARIANT& out, const QString& name);
  // The value to set a variable of the current type to (SetVariable): converted to the
  // variable's number type, then integers narrowed to the smallest type that holds them
  // unchanged (a 32-bit value to 16 bits; a 16-bit value, never one just narrowed, to 8 bits).
  static OdResBufPtr VariantToVariable(VARIANT& value, int currentType, const QString& name);

  // A drawing object's handle as hexadecimal text ("" for none), and back: InvalidArgs naming
  // the member when the text is no handle of a live object of the drawing.
  static QString HandleText(const OdDbObjectId& id);
  // The handle's text, or an object path of a drawing object (which must be of this drawing).
  static OdDbObjectId IdOfHandle(CFxDatabase* db, const QVariant& handle, const char* member);
  // Object paths in an argument (one, or an array) as the handle texts of their objects, which
  // must be of the drawing; any other value unchanged.
  static QVariant PathsAsHandles(CFxDatabase* db, const QVariant& value, const char* member);
  // The layout of the active space (model space's while TILEMODE is on), opened; Failed when
  // the drawing has none.
  static OdSmartPtr<OdDbLayout> OpenCurrentLayout(CFxDatabase* db, OdDb::OpenMode mode);
  // The current viewport of the active space: a record of the viewport table in model space, a
  // viewport of the sheet in paper space (null while the sheet itself is worked on and has
  // no viewport of its own).
  static OdDbObjectId ActiveViewportId(CFxDatabase* db);

  // Writes a new drawing of the entities alone (where they are, base point at the origin) to
  // the file: DXF when the name ends in "dxf" (any case), else DWG, in the version the source
  // was read in. The file is replaced only once the whole drawing is written. Failed with the
  // engine's or the file system's reason.
  static void WriteBlock(OdDbDatabase* source, const std::vector<OdDbObjectId>& ids, const QString& fileName);

  // The program is ending: every command a SendCommand started that has not ended is
  // cancelled, and its call answered with Failed saying the program is ending once it has.
  static void EndSentCommands();
  // Whether a command a SendCommand started has not ended yet.
  static bool SentCommandsRunning();

private:
  void Define();
  void DefineDrawing();
  void DefineVariables();
  void DefineFiles();
  void DefineExchange();
  CFxDatabase* Database() const;
  CFxDocument* Attached() const;
  CFxAcadSelectionSets* SelectionSets();

  CFxAcadDocuments* m_collection;
  CFxDocument* m_document = nullptr;
  CFxAcadDocumentEvents m_events;
  std::unique_ptr<CFxAcadPlot> m_plot;
  std::unique_ptr<CFxAcadUtility> m_utility;
  std::unique_ptr<CFxAcadSelectionSets> m_selectionSets;
  std::unique_ptr<CFxAcadDrawingObjects> m_drawingObjects;
  // The objects PickfirstSelectionSet handed out, the newest last.
  static constexpr std::size_t kMaxPickfirstSets = 64;
  std::deque<std::unique_ptr<CFxAcadSelectionSet>> m_pickfirstSets;
};
