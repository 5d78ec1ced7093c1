/*
 * Turns the lines of a palette file into tool bars, buttons and definitions of one group. Import
 * reads the lines and hands them to ImportLines, which resets the read position and runs
 * ReadPalettes. That loop passes each SETTINGS or BUTTONS heading to its block reader, and a
 * BUTTONS block fills the tool bar of the last SETTINGS block before it. The readers share one
 * position, m_next, through ReadLine, so a block reader must use up its block before the outer
 * loop goes on. Made() bounds tool bars and buttons together.
 */
#include "LegacyPaletteImporter.h"

#include "../CFxUIGroupImpl.h"
#include "../CFxUIItemDefinitionImpl.h"
#include "../CFxUIItemFactory.h"
#include "../CFxUIToolbarItemImpl.h"
#include "LegacyTextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("LegacyMenuImporter", text); }

bool Starts(const QString& line, const char* keyword) { return line.startsWith(QLatin1String(keyword), Qt::CaseInsensitive); }
} // namespace

// Caption "Tools" and macro "^C^C_line" give "ID_MNP_Tools__line": the first of the two
// underscores is the separator, the second belongs to the macro.
QString LegacyPaletteImporter::MakePaletteDefinitionId(const QString& caption, const QString& macro)
{
  QString m = macro;
  m.remove(QStringLiteral("^P"));
  m.remove(QStringLiteral("^C"));
  return QStringLiteral("ID_MNP_") + caption + QLatin1Char('_') + m;
}

bool LegacyPaletteImporter::Import(const QString& path, CFxUIGroupImpl* group)
{
  m_path = path;
  QStringList lines;
  if (!LegacyTextFile::ReadLines(path, lines, m_report))
    return false;
  return ImportLines(lines, path, group);
}

bool LegacyPaletteImporter::ImportLines(const QStringList& lines, const QString& path, CFxUIGroupImpl* group)
{
  m_path = path;
  m_group = group;
  m_lines = lines;
  m_next = 0;
  if (!m_group)
    return false;
  ReadPalettes();
  return true;
}

bool LegacyPaletteImporter::ReadLine(QString& line)
{
  while (m_next < m_lines.size()) {
    // Counted from 1 and set before the text check, so that Skip names this very line. Blank lines
    // are counted but not returned.
    m_lineNumber = m_next + 1;
    line = m_lines[m_next++].trimmed();
    if (LegacyTextFile::DropNonText(line))
      Skip(Tr("characters that are not text are dropped"));
    if (!line.isEmpty())
      return true;
  }
  return false;
}

void LegacyPaletteImporter::ReadPalettes()
{
  CFxUIToolbarItemImpl* current = nullptr;
  QString line;
  while (!m_full && ReadLine(line)) {
    if (Starts(line, "SETTINGS")) {
      if (!Made())
        break;
      CFxUIItemFactory::Ptr<CFxUIToolbarItemImpl> toolbar(CFxUIItemFactory::NewToolbarItem());
      current = toolbar.get();
      // Added at once, so it has its identifier before its caption names it (one without a
      // caption gets one too: it is a tool bar, not a separator).
      m_group->GetToolbars().Add(toolbar.release());
      m_group->GetToolbars().EnsureUID(current);
      ReadSettingsBlock(current);
    } else if (Starts(line, "BUTTONS")) {
      if (!current) {
        Skip(Tr("a BUTTONS block before any SETTINGS block has no palette; its buttons are skipped"));
        // The block is still read to its end, so that the outer loop resumes after it.
        ReadButtonsBlock(nullptr, QString());
        continue;
      }
      ReadButtonsBlock(&current->GetItems(), current->GetName());
    }
  }
}

void LegacyPaletteImporter::ReadSettingsBlock(CFxUIToolbarItemImpl* toolbar)
{
  const int start = m_lineNumber;
  QString line;
  while (ReadLine(line)) {
    // A line beginning with E, in either case, ends the block; the rest of the word is not looked
    // at.
    if (line.startsWith(QLatin1Char('E'), Qt::CaseInsensitive))
      return;
    if (Starts(line, "CAPTION")) {
      // In CAPTION "Tools" the quotes stand at 8 and 14, so five characters from 9 are taken.
      // Without a closing quote the rest of the line is the caption; without any quote it is
      // empty.
      const qsizetype open = line.indexOf(QLatin1Char('"'));
      const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char('"'), open + 1);
      const QString caption = open < 0 ? QString() : close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1);
      toolbar->SetName(caption);
      toolbar->SetObjectName(m_group->GetId() + QLatin1Char('_') + toolbar->GetUID());
      toolbar->SetVisible(true);
    }
  }
  // The report points at the line that opened the block, not at the last line of the file.
  m_lineNumber = start;
  Skip(Tr("the SETTINGS block has no END; the file ends inside it"));
}

void LegacyPaletteImporter::ReadButtonsBlock(CFxUIToolbarItemCollectionImpl* items, const QString& caption)
{
  const int start = m_lineNumber;
  QString line;
  while (ReadLine(line)) {
    if (line.startsWith(QLatin1Char('E'), Qt::CaseInsensitive))
      return;
    const bool bitmap = Starts(line, "BITMAPBUTTON");
    if (!bitmap && !Starts(line, "TEXTBUTTON"))
      continue;
    // Without a tool bar the button is dropped before Made() counts it. The loop still reads on,
    // so the block is used up even past the bound.
    if (!items || m_full || !Made())
      continue;
    // 12 and 10 are the lengths of the two keywords.
    const QString rest = line.mid(bitmap ? 12 : 10).trimmed();
    auto button = CFxUIItemFactory::Make<CFxUIToolbarItemImpl>();
    // Added first, so that the definition it takes is bound inside the group.
    items->Add(button.get());
    CFxUIToolbarItemImpl* b = button.release();
    if (bitmap)
      ReadBitmapButton(b, rest, caption);
    else
      ReadTextButton(b, rest, caption);
  }
  m_lineNumber = start;
  Skip(Tr("the BUTTONS block has no END; the file ends inside it"));
}

bool LegacyPaletteImporter::SplitButton(const QString& rest, QString& field, QStringList& help, QString& macro,
                                        bool& hasMacro) const
{
  if (!rest.contains(QLatin1Char('=')))
    return false;
  // For = "L",{Draw|Help}[x]^^_line the field is "L" with its quotes, the help texts are Draw and
  // Help, and the macro is ^C^C_line.
  QString r = rest;
  r.remove(QLatin1Char('='));
  r = r.trimmed();
  field = r.section(QLatin1Char(','), 0, 0);
  const qsizetype open = r.indexOf(QLatin1Char('{'));
  // Without help texts the macro is looked for in the whole line.
  const QString afterOpen = open < 0 ? r : r.mid(open + 1);
  if (open >= 0) {
    const qsizetype close = afterOpen.indexOf(QLatin1Char('}'));
    help = (close < 0 ? afterOpen : afterOpen.left(close)).split(QLatin1Char('|'));
  }
  hasMacro = afterOpen.contains(QLatin1Char('['));
  if (hasMacro) {
    const qsizetype bracket = afterOpen.indexOf(QLatin1Char(']'));
    macro = bracket < 0 ? QString() : afterOpen.mid(bracket + 1);
    macro.replace(QStringLiteral("^^"), QStringLiteral("^C^C"));
  }
  return true;
}

// Reuses the group's definition found by the macro, else adds a new one. The flag made lets
// callers name and describe only a new definition, so one that other buttons share keeps its
// texts. Null when the group refuses the new definition, which is released only after Add
// succeeds.
CFxUIItemDefinitionImpl* LegacyPaletteImporter::FindOrMakeDefinition(const QString& caption, const QString& macro, bool& made)
{
  made = false;
  if (CFxUIItemDefinitionImpl* found = m_group->GetDefinitions().FindByCommand(macro))
    return found;
  QString id = MakePaletteDefinitionId(caption, macro);
  // An id taken by a definition of another command is made unique.
  for (int n = 2; m_group->GetDefinitions().FindById(id); ++n)
    id = MakePaletteDefinitionId(caption, macro) + QLatin1Char('_') + QString::number(n);
  CFxUIItemFactory::Ptr<CFxUIItemDefinitionImpl> d(CFxUIItemFactory::NewDefinition(id));
  d->SetGroup(m_group);
  d->SetMacro(macro + QLatin1Char(' '));
  if (!m_group->GetDefinitions().Add(d.get()))
    return nullptr;
  made = true;
  return d.release();
}

void LegacyPaletteImporter::ReadTextButton(CFxUIToolbarItemImpl* button, const QString& rest, const QString& caption)
{
  QString field, macro;
  QStringList help;
  bool hasMacro = false;
  if (!SplitButton(rest, field, help, macro, hasMacro))
    return;
  const QString name = QString(field).remove(QLatin1Char('"'));
  if (hasMacro) {
    bool made = false;
    if (CFxUIItemDefinitionImpl* d = FindOrMakeDefinition(caption, macro, made)) {
      if (made) {
        d->SetName(name);
        if (!help.isEmpty())
          d->SetDescription(help.first());
      }
      button->SetDefinition(d);
    }
  }
  // A button without a macro still gets its label, but no definition.
  button->SetName(name);
}

void LegacyPaletteImporter::ReadBitmapButton(CFxUIToolbarItemImpl* button, const QString& rest, const QString& caption)
{
  QString field, macro;
  QStringList help;
  bool hasMacro = false;
  if (!SplitButton(rest, field, help, macro, hasMacro))
    return;
  const QString text = help.isEmpty() ? QString() : help.first();
  if (hasMacro) {
    bool made = false;
    if (CFxUIItemDefinitionImpl* d = FindOrMakeDefinition(caption, macro, made)) {
      if (made) {
        d->SetName(text);
        d->SetDescription(text);
        // The first field of a bitmap button serves as its image, so the name has to come from the
        // first help text.
        d->SetLargeImage(field, QString());
      }
      button->SetDefinition(d);
    }
  }
  if (!help.isEmpty())
    button->SetName(text);
}
