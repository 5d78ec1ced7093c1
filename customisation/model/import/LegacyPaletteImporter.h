#pragma once
// LegacyPaletteImporter: reads an older palette file ("mnp") into a customisation group: every
// palette (SETTINGS block) becomes a tool bar named by its CAPTION, every button of its BUTTONS
// block a tool-bar button running a definition found by its macro or made for it. The file is
// hostile input: its size and the number of tool bars and buttons are bounded, and what was
// skipped (buttons without a palette, blocks without END) is reported with its line.
#include "LegacyTextFile.h"

#include <QString>
#include <QStringList>

class CFxUIGroupImpl;
class CFxUIItemDefinitionImpl;
class CFxUIToolbarItemCollectionImpl;
class CFxUIToolbarItemImpl;

class LegacyPaletteImporter : public LegacyImporterBase
{
public:
  static constexpr int kMaxItems = 4096; // tool bars and buttons made (a palette is a screenful)

  LegacyPaletteImporter() : LegacyImporterBase(kMaxItems) {}
  // False when the file cannot be read (GetReport says why).
  bool Import(const QString& path, CFxUIGroupImpl* group);
  // The same from text that came from a file of that name.
  bool ImportLines(const QStringList& lines, const QString& path, CFxUIGroupImpl* group);

  // "ID_MNP_", the caption, "_" and the macro without its "^P" and "^C".
  static QString MakePaletteDefinitionId(const QString& caption, const QString& macro);

private:
  bool ReadLine(QString& line);
  void ReadPalettes();
  void ReadSettingsBlock(CFxUIToolbarItemImpl* toolbar);
  void ReadButtonsBlock(CFxUIToolbarItemCollectionImpl* items, const QString& caption);
  // A button line's rest: the first field, the help texts and the macro; false without "=".
  bool SplitButton(const QString& rest, QString& field, QStringList& help, QString& macro, bool& hasMacro) const;
  void ReadTextButton(CFxUIToolbarItemImpl* button, const QString& rest, const QString& caption);
  void ReadBitmapButton(CFxUIToolbarItemImpl* button, const QString& rest, const QString& caption);
  CFxUIItemDefinitionImpl* FindOrMakeDefinition(const QString& caption, const QString& macro, bool& made);

  CFxUIGroupImpl* m_group = nullptr;
  QStringList m_lines;
  int m_next = 0;
};
