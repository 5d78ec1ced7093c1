#pragma once
// CFxSavedFormat: the format this program saves a drawing in when no other is asked for: a DXF
// file, at the version the current profile's save-as type names, else the drawing's own, kept
// within the versions the engine writes.
class CFxDatabase;

namespace CFxSavedFormat {
// The DXF version a save-as type of the profile names; 0 for the types that are no DXF.
int DxfVersionOfSaveAsType(int type);
// The engine version a DXF file of this drawing is written at (the drawing must have file data).
int DxfVersion(CFxDatabase* db);
} // namespace CFxSavedFormat
