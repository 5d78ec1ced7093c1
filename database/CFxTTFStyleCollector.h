#pragma once
// CFxTTFStyleCollector: puts the TrueType fonts that a drawing's text styles use into the
// program's table of TrueType styles: each style font named as a ".ttf" or ".ttc" file that the
// drawing's host services find, with the typeface the font file gives (its file name when the
// file cannot be read as a font): a ".ttf" file as face 0, a collection with each of its faces
// by its number, family and whether bold or italic. Fonts already in the table are not added
// again.
class CFxTTFDatabase;
class OdDbDatabase;

class CFxTTFStyleCollector
{
public:
  // The number of styles added.
  static int AddStylesOf(OdDbDatabase* database, CFxTTFDatabase& table);
};
