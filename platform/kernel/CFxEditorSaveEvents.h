#pragma once
// CFxEditorSaveEvents: the save events of the program's editor that the engine's editor does
// not have: the extended begin-save notification with the file type and version, through
// which a reactor may veto the save. The editor registers itself; without one nothing vetoes.
class OdDbDatabase;
class OdString;

class CFxEditorSaveEvents
{
public:
  virtual ~CFxEditorSaveEvents() = default;
  // Clears an earlier veto: reactors may veto the save that begins now.
  virtual void AllowVeto() = 0;
  // Tells the reactors that the database is about to be saved to the path.
  virtual void fire_beginSaveEx(OdDbDatabase* db, const OdString& path, int fileType, int version) = 0;
  // A reactor vetoed the save.
  virtual bool IsVeto() = 0;
};

// The registered editor (not owned), or null.
void SetFxEditorSaveEvents(CFxEditorSaveEvents* events);
CFxEditorSaveEvents* GetFxEditorSaveEvents();
