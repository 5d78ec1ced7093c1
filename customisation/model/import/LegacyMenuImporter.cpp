/*
 * Turns a text menu file into the menus, tool bars, mouse and tablet buttons, definitions and
 * shortcuts of one group. Import or ImportText sets the source; Run reads it once to tell "***"
 * sections from MENU blocks, rewinds, and hands it to ReadSections or ReadMenuBlock. The readers
 * take joined lines from ReadLine, and a section reader that meets the next header pushes it back
 * so that ReadSections sees it. They share the read position, that one pushed-back line and the
 * limit asked through Made(). Macros become definitions through AddDefinition, which menu entries
 * and tool bar buttons then point to.
 */
#include "LegacyMenuImporter.h"

#include "../CFxUIItemImpl.h"
#include "../CFxUIGroupImpl.h"
#include "../CFxUIItemDefinitionImpl.h"
#include "../CFxUIMenuItemImpl.h"
#include "../CFxUIToolbarItemImpl.h"
#include "CFxUIImpl.h"

#include "LegacyTextFile.h"

#include "CFxBoundedFile.h"
#include "CFxDIESELProvider.h"
#include "CFxDocumentManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QUtf8StringView>

namespace {

// The context is written out because a free function has no tr() of its own. Translations are
// looked up by this name, so changing it leaves the texts untranslated.
QString Tr(const char* text) { return QCoreApplication::translate("LegacyMenuImporter", text); }

// With the default c, other white space goes too, but a tab stops the trimming: "  \tX" gives
// "\tX". Callers that want tabs gone as well trim a second time with the tab as c.
QString TrimLeft(const QString& s, QChar c = QLatin1Char(' '))
{
  int i = 0;
  while (i < s.size() && (s[i] == c || (c == QLatin1Char(' ') && s[i].isSpace() && s[i] != QLatin1Char('\t'))))
    ++i;
  return s.mid(i);
}

// Unlike TrimLeft this takes tabs too.
QString TrimRight(const QString& s)
{
  int n = int(s.size());
  while (n > 0 && s[n - 1].isSpace())
    --n;
  return s.left(n);
}

// The text between the first open and the next close after it; empty when either is missing.
QString Between(const QString& s, QChar open, QChar close, int* after = nullptr)
{
  const int a = int(s.indexOf(open));
  // The search for the closing character starts one past the opening one, so both may be the same
  // character, as for a label in double quotes.
  const int b = a < 0 ? -1 : int(s.indexOf(close, a + 1));
  // The position after the closing character, or -1 when there is no pair, which tells a missing
  // pair from an empty one. "ID[New]^C" has its brackets at 2 and 6, so the text is "New" and
  // after is 7.
  if (after)
    *after = b < 0 ? -1 : b + 1;
  return a < 0 || b < 0 ? QString() : s.mid(a + 1, b - a - 1);
}

// The text before the first "[" (all of it without one).
QString BeforeBracket(const QString& s)
{
  const qsizetype bracket = s.indexOf(QLatin1Char('['));
  return bracket < 0 ? s : s.left(bracket);
}

}  // namespace

// The group must not be null, as the readers use it unchecked. The manager may be null: objects
// are then made directly instead of through its Create methods, and no check for a group of the
// same name is made.
LegacyMenuImporter::LegacyMenuImporter(CFxUIGroupImpl* group, CFxUIImpl* manager)
    : LegacyImporterBase(kMaxItems), m_group(group), m_manager(manager)
{
}

// Returns false when the file cannot be read, is of neither form, or names a group that is loaded
// already. Entries skipped on the way do not make it fail.
bool LegacyMenuImporter::Import(const QString& path)
{
  m_path = path;
  // The bytes are kept as read and decoded a line at a time: a large file costs its size once.
  QByteArray bytes;
  QString error;
  if (!CFxBoundedFile::Read(path, CFxBoundedFile::kCustomisationCap, bytes, &error)) {
    m_report << error;
    return false;
  }
  // Decided once for the whole file: a single invalid sequence anywhere makes each line be decoded
  // as Latin-1, where every byte is one character.
  m_latin1 = !QUtf8StringView(bytes).isValidUtf8();
  if (m_latin1)
    m_report << Tr("%1: the file is not UTF-8 text; it is read as 8-bit text").arg(QDir::toNativeSeparators(path));
  else if (bytes.startsWith("\xEF\xBB\xBF"))
    bytes.remove(0, 3);
  // Only one source is held at a time, bytes or text; m_fromBytes says which one NextPhysicalLine
  // reads.
  m_bytes = std::move(bytes);
  m_text = QString();
  m_fromBytes = true;
  return Run();
}

// For text already in memory. The path is not opened here; it serves the messages and gives the
// base name that goes into definition ids.
bool LegacyMenuImporter::ImportText(const QString& text, const QString& path)
{
  m_path = path;
  m_text = text;
  m_bytes = QByteArray();
  m_fromBytes = false;
  return Run();
}

// Gives one line of the source without its "\n" or "\r\n" and moves m_at and m_next on. False at
// the end, with line left untouched.
bool LegacyMenuImporter::NextPhysicalLine(QString& line)
{
  if (AtEnd())
    return false;
  ++m_next;
  qsizetype end = 0;
  if (m_fromBytes) {
    // Cutting the bytes before decoding cannot split a character, since in UTF-8 the byte of a
    // line feed occurs only as a line feed.
    end = m_bytes.indexOf('\n', m_at);
    QByteArrayView view(m_bytes.constData() + m_at, (end < 0 ? m_bytes.size() : end) - m_at);
    if (view.endsWith('\r'))
      view.chop(1);
    line = m_latin1 ? QString::fromLatin1(view) : QString::fromUtf8(view);
  } else {
    end = m_text.indexOf(QLatin1Char('\n'), m_at);
    QStringView view = QStringView(m_text).mid(m_at, (end < 0 ? m_text.size() : end) - m_at);
    if (view.endsWith(u'\r'))
      view.chop(1);
    line = view.toString();
  }
  // A last line without a line feed puts m_at at size + 1, not at size. After the first line of
  // "a\n" m_at is 2, the size; after "a" it is also 2, but one past the size of 1.
  m_at = end < 0 ? (m_fromBytes ? m_bytes.size() : m_text.size()) + 1 : end + 1;
  return true;
}

// Returns the set's own copy of an equal label, so that labels repeated across a large file share
// one buffer through QString's implicit sharing. Once the set holds kMaxSharedLabels, new labels
// are returned as they come and not remembered.
QString LegacyMenuImporter::Shared(const QString& label)
{
  const auto known = m_labels.constFind(label);
  if (known != m_labels.constEnd())
    return *known;
  if (m_labels.size() < kMaxSharedLabels)
    m_labels.insert(label);
  return label;
}

bool LegacyMenuImporter::Run()
{
  // baseName() stops at the first dot: "my.old.mnu" gives "my".
  m_baseName = QFileInfo(m_path).baseName();
  Rewind();
  const Form form = DetectFormat();
  // The detection has consumed lines, so the reading starts over; a line still pushed back would
  // otherwise come before the first one.
  Rewind();
  m_pushedBack = false;
  switch (form) {
    case Sections:
      return ReadSections();
    case MenuBlocks: {
      QString first;
      if (ReadLine(first))
        PushBack();
      ReadMenuBlock(m_group->GetMenus(), QString(), 0);
      return true;
    }
    case None:
      break;
  }
  m_report << Tr("%1: neither a section nor a MENU menu file").arg(QDir::toNativeSeparators(m_path));
  return false;
}

// Gives the next logical line, with continuation lines joined, cut to kMaxLineLength and freed of
// non-text characters. A pushed-back line is given again as it was prepared the first time, so it
// is neither joined nor reported twice.
bool LegacyMenuImporter::ReadLine(QString& line)
{
  if (m_pushedBack) {
    m_pushedBack = false;
    line = m_current;
    return true;
  }
  QString joined;
  if (!NextPhysicalLine(joined))
    return false;
  // Taken before the joining moves m_next on, so a joined line is known by the number of its first
  // physical line.
  m_lineNumber = m_next;
  bool cut = false;
  // A "+" as the very last character joins the next line.
  QString next;
  // A "+" on the last line of the file has nothing to join and stays in the text.
  while (joined.endsWith(QLatin1Char('+')) && NextPhysicalLine(next)) {
    joined.chop(1);
    // A continuation that would pass the limit is dropped whole, though it has been read; the part
    // joined so far is kept.
    if (joined.size() + next.size() > kMaxLineLength) {
      cut = true;
      continue;
    }
    joined += next;
  }
  // Still needed after the loop: a single physical line can be over the limit without any joining.
  if (joined.size() > kMaxLineLength) {
    joined.truncate(kMaxLineLength);
    cut = true;
  }
  if (cut)
    Skip(Tr("a line longer than %1 characters is cut").arg(kMaxLineLength));
  // Characters that a group file cannot hold would make the converted file unreadable.
  if (LegacyTextFile::DropNonText(joined))
    Skip(Tr("characters that are not text are dropped"));
  m_current = joined;
  line = joined;
  return true;
}

// The first line that starts with "***" or whose first word is MENU decides; comment lines and
// anything else before it are passed over. MENU must be in capitals here, whereas ReadMenuBlock
// takes its keywords in either case.
LegacyMenuImporter::Form LegacyMenuImporter::DetectFormat()
{
  QString line;
  while (ReadLine(line)) {
    line = TrimLeft(line);
    if (line.startsWith(QLatin1Char('/')))
      continue;
    const QString first = line.section(QLatin1Char(' '), 0, 0);
    if (first.startsWith(QLatin1String("***")))
      return Sections;
    if (first == QLatin1String("MENU"))
      return MenuBlocks;
  }
  return None;
}

// Returns the index of the keyword in kinds, or -1 for an unknown header. ReadSections and its
// callees rely on these indexes, so the order of the array must not change.
int LegacyMenuImporter::SectionKind(const QString& header, int* number)
{
  static const char* const kinds[] = {"BUTTONS", "AUX", "POP", "TABLET", "HELPSTRINGS", "TOOLBARS"};
  const QString upper = header.toUpper();
  for (int kind = 0; kind < 6; ++kind) {
    const QLatin1String word(kinds[kind]);
    if (!upper.contains(word))
      continue;
    // The number after the keyword, read as a plain whole number (no drawing's units).
    bool ok = false;
    // "POP3" leaves "3" and gives 3; "AUX" leaves nothing, toInt fails and the number becomes -1,
    // which ReadSections reports as invalid.
    const int n = upper.mid(word.size()).trimmed().toInt(&ok);
    if (number)
      *number = ok && n >= 0 ? n : -1;
    return kind;
  }
  return -1;
}

// Walks from header to header. Lines that are no "***" header are ignored, so a reader may stop in
// the middle of its section and the rest is passed over here.
bool LegacyMenuImporter::ReadSections()
{
  m_buttonCounter = 1;
  QString line;
  while (!m_full && ReadLine(line)) {
    line = TrimLeft(line);
    if (line.isEmpty() || line.startsWith(QLatin1Char('/')) || !line.startsWith(QLatin1String("***")))
      continue;
    // "***POP3" gives one piece, a section; "***MENUGROUP=Tools" gives two, a setting. Settings
    // other than MENUGROUP, and headers with more than one "=", are ignored.
    const QStringList pieces = line.mid(3).split(QLatin1Char('='));
    if (pieces.size() == 2) {
      if (pieces[0] == QLatin1String("MENUGROUP")) {
        const QString name = pieces[1].trimmed();
        m_group->SetName(name);
        // A loaded group of that name ends the import with false, the only failure among the
        // sections. The importer's group has been given the name by then.
        if (m_manager && m_manager->FindGroup(CFxString(name))) {
          Skip(Tr("a group named \"%1\" is loaded already").arg(name));
          return false;
        }
      }
      continue;
    }
    if (pieces.size() != 1)
      continue;
    int number = -1;
    const int kind = SectionKind(pieces[0], &number);
    // TABLET and HELPSTRINGS are known but not imported; their lines fall through this loop.
    if (kind < 0 || kind == 3 || kind == 4)
      continue;
    if (kind == 5) {
      ReadToolbarSection();
      continue;
    }
    if (number < 0) {
      Skip(Tr("the section \"%1\" has no valid number; it is skipped").arg(pieces[0].trimmed()));
      PassOverSection();
      continue;
    }
    // AUX fills the mouse buttons, BUTTONS the tablet buttons.
    if (kind == 2)
      ReadPopSection(number);
    else
      ReadButtonSection(kind == 1, number);
  }
  return true;
}

// A tool bar stays open while its buttons are read and is added to the group only at a "**" line,
// the next "***" header or the end of reading.
void LegacyMenuImporter::ReadToolbarSection()
{
  CFxUIItemFactory::Ptr<CFxUIToolbarItemImpl> open;
  const auto close = [&] {
    // Ownership passes to the group only if Add accepts the tool bar; otherwise the reset below
    // deletes it.
    if (open && m_group->GetToolbars().Add(open.get()))
      open.release();
    open.reset();
  };
  QString line;
  while (!m_full && ReadLine(line)) {
    line = TrimRight(TrimLeft(TrimLeft(line), QLatin1Char('\t')));
    if (line.isEmpty() || line.startsWith(QLatin1Char('/')))
      continue;
    if (line.startsWith(QLatin1String("***"))) {
      PushBack();
      break;
    }
    if (line.startsWith(QLatin1String("**"))) {
      close();
      continue;
    }
    // Tested before the general form, which needs parentheses and would pass the separator over.
    if (line == QLatin1String("[--]")) {
      if (open && Made()) {
        auto separator = CFxUIItemFactory::Make<CFxUIToolbarItemImpl>();
        if (open->GetItems().Add(separator.get()))
          separator.release();
      }
      continue;
    }
    // name [kind(arguments)]macro
    const qsizetype bracket = line.indexOf(QLatin1Char('['));
    // Each search starts where the one before ended, and a miss carries on as -1, so the single
    // test of shut covers all three characters.
    const qsizetype paren = bracket < 0 ? -1 : line.indexOf(QLatin1Char('('), bracket);
    const qsizetype shut = paren < 0 ? -1 : line.indexOf(QLatin1Char(')'), paren);
    if (shut < 0)
      continue;
    QString name = line.left(bracket).trimmed();
    const QString kind = line.mid(bracket + 1, paren - bracket - 1);
    QStringList arguments = line.mid(paren + 1, shut - paren - 1).split(QLatin1Char(','));
    const qsizetype end = line.indexOf(QLatin1Char(']'), shut);
    const QString macro = end < 0 ? QString() : line.mid(end + 1);
    if (arguments.isEmpty() || !Made())
      continue;
    arguments[0].remove(QLatin1Char('"'));
    // An entry without a name still needs an id, so it gets a generated one.
    if (name.isEmpty())
      name = CFxUIGroupImpl::NewGlobalUID();
    if (kind == QLatin1String("_Toolbar")) {
      if (open)
        Skip(Tr("the tool bar \"%1\" has no closing \"**\" line; it is skipped").arg(open->GetName()));
      open.reset(CFxUIItemFactory::NewToolbarItem(CFxUIToolbarItemImpl::Button, name));
      open->SetName(arguments[0].trimmed());
      open->SetObjectName(m_group->GetId() + QLatin1Char('_') + name);
      open->SetGroup(m_group);
    } else if (kind == QLatin1String("_Button")) {
      if (!open) {
        Skip(Tr("a button outside any tool bar is skipped"));
        continue;
      }
      // A button whose id is already defined uses that definition as it stands; its own macro and
      // images are then not read.
      CFxUIItemDefinitionImpl* definition = m_group->GetDefinitions().FindById(name);
      if (!definition) {
        definition = AddDefinition(name, arguments[0].trimmed(), macro);
        const auto icon = [&](int i) { return QString(arguments[i]).remove(QLatin1Char('"')).trimmed(); };
        // One image name serves both sizes; with two, the first is the small image and the second
        // the large one.
        if (definition && arguments.size() == 2) {
          definition->SetSmallImage(icon(1), QString());
          definition->SetLargeImage(icon(1), QString());
        } else if (definition && arguments.size() == 3) {
          definition->SetSmallImage(icon(1), QString());
          definition->SetLargeImage(icon(2), QString());
        }
      }
      auto button = CFxUIItemFactory::Make<CFxUIToolbarItemImpl>();
      button->SetName(arguments[0].trimmed());
      // The definition is set once the tool bar has taken the button. It is null when
      // AddDefinition failed, and the button is kept all the same.
      if (open->GetItems().Add(button.get())) {
        button.release()->SetDefinition(definition);
      }
    }
  }
  close();
}

// Reads on without making anything until the next "***" header, which is pushed back, or the end
// of the file.
void LegacyMenuImporter::PassOverSection()
{
  QString line;
  while (ReadLine(line))
    if (TrimLeft(line).startsWith(QLatin1String("***"))) {
      PushBack();
      return;
    }
}

// Each line is the macro of one button, numbered from 1 in file order. An empty line, a line
// starting with "*" or a refusal by Made() ends the section.
void LegacyMenuImporter::ReadButtonSection(bool mouse, int number)
{
  // Sections count from 1, the collections from 0: "***AUX1" fills collection 0. Without a
  // collection nothing is read, and ReadSections passes over the lines.
  CFxUIButtonsCollectionImpl* target = mouse ? m_group->GetMouseButtons(number - 1) : m_group->GetTabletButtons(number - 1);
  if (!target)
    return;
  int button = 1;
  QString line;
  while (ReadLine(line)) {
    if (line.isEmpty())
      return;
    line = TrimLeft(line);
    if (line.startsWith(QLatin1Char('/')))
      continue;
    if (line.startsWith(QLatin1Char('*'))) {
      PushBack();
      return;
    }
    if (!Made())
      return;
    // m_buttonCounter runs on through all button sections while button restarts at 1: after a
    // section of four, the next one begins with "Button Macro 5" for its button 1.
    const QString name = Tr("Button Macro %1").arg(m_buttonCounter);
    CFxUIItemDefinitionImpl* definition = AddDefinition(CFxUIGroupImpl::NewGlobalUID(), name, TrimRight(line));
    CFxUIButtonImpl* created = m_manager ? m_manager->CreateButton(nullptr, button, QString()) : new CFxUIButtonImpl(button);
    created->SetGroup(m_group);
    created->SetDefinition(definition);
    created->SetName(name);
    target->Add(created);
    ++button;
    ++m_buttonCounter;
  }
}

// The caller owns the new item until a collection's Add accepts it, and must give a refused one to
// CFxUIItemFactory::Delete.
CFxUIMenuItemImpl* LegacyMenuImporter::NewItem()
{
  return m_manager ? m_manager->CreateMenuItem(0, QString(), QString(), QString()) : new CFxUIMenuItemImpl();
}

// Makes one menu: the first line that is no comment or alias is its title, and ReadPopItems reads
// the entries after it. Sections 1 to 499 become menus; 0 and those from 500 on become context
// menus.
void LegacyMenuImporter::ReadPopSection(int number)
{
  CFxUIMenuItemCollectionImpl& target = number >= 1 && number <= 499 ? m_group->GetMenus() : m_group->GetContextMenus();
  QString alias;
  QString line;
  while (ReadLine(line)) {
    line = TrimLeft(TrimLeft(line), QLatin1Char('\t'));
    if (line.isEmpty() || line.startsWith(QLatin1Char('/')))
      continue;
    if (line.startsWith(QLatin1String("***"))) {
      PushBack();
      return;
    }
    if (line.startsWith(QLatin1String("**"))) {
      // The alias comes before the title, so it is kept until the menu is made; of several "**"
      // lines the last one counts.
      alias = TrimRight(line.mid(2));
      continue;
    }
    if (!Made())
      return;
    CFxUIMenuItemImpl* popup = NewItem();
    popup->SetGroup(m_group);
    const QString uid = TrimLeft(BeforeBracket(line));
    popup->SetUID(uid.isEmpty() ? CFxUIGroupImpl::NewGlobalUID() : uid);
    popup->SetName(Between(line, QLatin1Char('['), QLatin1Char(']')));
    popup->AddAlias(QStringLiteral("POP%1").arg(number));
    popup->AddAlias(alias);
    // Added before its entries are read, so nothing is built below a menu that is refused. The
    // message must come before Delete because it reads the menu's id.
    if (!target.Add(popup)) {
      Skip(Tr("the menu \"%1\" is defined twice; the second is skipped").arg(popup->GetUID()));
      CFxUIItemFactory::Delete(popup);
      return;
    }
    ReadPopItems(popup->GetItems(), 1);
    return;
  }
}

// Reads the entries of one menu level into items. "->" opens a submenu, read by a recursive call,
// and "<-" marks the last entry of a level, which is added before the call returns.
void LegacyMenuImporter::ReadPopItems(CFxUIMenuItemCollectionImpl& items, int depth)
{
  QString line;
  while (ReadLine(line)) {
    if (line.isEmpty())
      return;
    line = TrimLeft(line);
    if (line.startsWith(QLatin1Char('/')))
      continue;
    if (line.startsWith(QLatin1String("***"))) {
      PushBack();
      return;
    }
    if (!Made())
      return;
    int after = -1;
    QString name = TrimLeft(BeforeBracket(line));
    QString label = Between(line, QLatin1Char('['), QLatin1Char(']'), &after);
    const QString macro = after < 0 ? QString() : line.mid(after);
    CFxUIMenuItemImpl* item = NewItem();
    item->SetGroup(m_group);
    bool last = false;
    if (label == QLatin1String("~--") || label == QLatin1String("--")) {
      item->MakeSeparator();
    } else if (label.startsWith(QLatin1String("->"))) {
      item->SetName(label.mid(2));
      item->SetUID(name.isEmpty() ? CFxUIGroupImpl::NewGlobalUID() : name);
      if (depth >= kMaxDepth) {
        Skip(Tr("submenus nested deeper than %1 levels are flattened").arg(kMaxDepth));
        // The submenu's entries go into the current collection. The call is still needed, so that
        // the "<-" closing the submenu ends only that call and not this level.
        ReadPopItems(items, depth);
      } else {
        ReadPopItems(item->GetItems(), depth + 1);
      }
    } else {
      if (name.isEmpty())
        name = CFxUIGroupImpl::NewGlobalUID();
      if (label.startsWith(QLatin1String("<-"))) {
        label = label.mid(2);
        last = true;
      }
      QString keys;
      // The separator is a backslash followed by the letter t, not a tab character: "Save\tCtrl+S"
      // gives the label "Save" and the keys "Ctrl+S".
      if (const int tab = int(label.indexOf(QLatin1String("\\t"))); tab >= 0) {
        keys = label.mid(tab + 2);
        label = label.left(tab);
      }
      label = Shared(label);
      // An id already defined keeps its name and macro; only a shortcut found on this line is
      // added to it.
      CFxUIItemDefinitionImpl* definition = m_group->GetDefinitions().FindById(name);
      if (!definition)
        definition = AddDefinition(name, label.startsWith(QLatin1Char('/')) ? label.mid(2) : label, macro);
      if (!keys.isEmpty()) {
        // The shortcut is named by the label's value in the active drawing (a label may be a
        // DIESEL expression); without a drawing or an evaluator, by the label as written.
        QString shown = label;
        if (CFxDocument* document = ACTIVE_DOCUMENT())
          if (const std::optional<CFxString> value = EvaluateFxDIESEL(document, CFxString(label), false))
            shown = value->toQString();
        AddAccelerator(definition, shown, keys);
      }
      if (label.startsWith(QLatin1Char('/')) && label.size() >= 2) {
        // "/X" marks the access key X: "/EErase" becomes "&Erase".
        label = label.mid(2);
        label.replace(QLatin1Char('/'), QLatin1Char('&'));
        label.prepend(QLatin1Char('&'));
      }
      item->SetDefinition(definition);
      item->SetName(label);
      item->SetUID(name);
    }
    // A refused submenu is deleted with the entries already read into it.
    if (!items.Add(item)) {
      CFxUIItemFactory::Delete(item);
      Skip(Tr("an entry could not be added; it is skipped"));
    }
    if (last)
      return;
  }
}

// Makes a definition and adds it to the group; null when the collection refuses it, which callers
// must allow for. A taken id gets the first free number from 2 on: "ID_A", then "ID_A_2", then
// "ID_A_3".
CFxUIItemDefinitionImpl* LegacyMenuImporter::AddDefinition(QString id, const QString& name, const QString& command)
{
  CFxUIItemDefinitionCollectionImpl& definitions = m_group->GetDefinitions();
  if (id.isEmpty())
    id = CFxUIGroupImpl::NewGlobalUID();
  if (definitions.FindById(id)) {
    // The same id for another command: this one gets an id of its own.
    const QString base = id;
    for (int n = 2; definitions.FindById(id); ++n)
      id = base + QLatin1Char('_') + QString::number(n);
  }
  CFxUIItemDefinitionImpl* definition = m_manager ? m_manager->CreateDefinition(id) : new CFxUIItemDefinitionImpl(id);
  definition->SetName(name);
  definition->SetMacro(command);
  if (!definitions.Add(definition)) {
    CFxUIItemFactory::Delete(definition);
    return nullptr;
  }
  // Before the first FindByMacro there is no index to keep up, as that call takes in all
  // definitions. The macro must be set by now, since it is the key.
  if (m_byMacroMade)
    Remember(definition);
  return definition;
}

// Finds a definition by the exact text of its macro, or null. The index is built on the first
// call, so importing a file of sections never pays for it.
CFxUIItemDefinitionImpl* LegacyMenuImporter::FindByMacro(const QString& macro)
{
  if (!m_byMacroMade) {
    for (CFxUIItemDefinitionImpl* definition : m_group->GetDefinitions().Items())
      Remember(definition);
    m_byMacroMade = true;
  }
  return m_byMacro.value(macro);
}

// Of several definitions with one macro the smallest id wins, so the result does not depend on the
// order in which they were added. The lookup inserts a null entry for a new macro, hence the test
// of known.
void LegacyMenuImporter::Remember(CFxUIItemDefinitionImpl* definition)
{
  CFxUIItemDefinitionImpl*& known = m_byMacro[definition->GetMacro()];
  if (!known || definition->GetId() < known->GetId())
    known = definition;
}

// Adds a shortcut to the group for the definition. Keys that give no sequence, or a null
// definition, are reported and make none.
void LegacyMenuImporter::AddAccelerator(CFxUIItemDefinitionImpl* definition, const QString& name, const QString& keys)
{
  const QKeySequence key(keys.trimmed());
  if (key.isEmpty() || !definition) {
    Skip(Tr("the keys \"%1\" are no key sequence; no shortcut is made").arg(keys));
    return;
  }
  auto* accelerator = m_manager ? m_manager->CreateAccelerator(definition, QString()) : new CFxUIAcceleratorImpl();
  // The manager's CreateAccelerator is given the definition; one made directly has to be told.
  if (!m_manager)
    accelerator->SetDefinition(definition);
  accelerator->SetGroup(m_group);
  accelerator->SetKeySequence(key);
  QString shown = name;
  // A leading "~" or "!." is a state mark of the menu entry and not part of its name: "~Save"
  // becomes "Save".
  if (shown.startsWith(QLatin1Char('~')))
    shown.remove(0, 1);
  else if (shown.startsWith(QLatin1String("!.")))
    shown.remove(0, 2);
  accelerator->SetName(shown);
  if (!m_group->GetAccelerators().Add(accelerator))
    CFxUIItemFactory::Delete(accelerator);
}

// Reads entries up to the END of this block; each POPUP is read by a recursive call that consumes
// its own END. popupLabel is the name of the outermost popup, handed down unchanged to form
// definition ids.
bool LegacyMenuImporter::ReadMenuBlock(CFxUIMenuItemCollectionImpl& target, const QString& popupLabel, int depth)
{
  QString line;
  while (!m_full && ReadLine(line)) {
    line = line.trimmed();
    // "MENU " is tested with its space so that MENUITEM lines are not passed over with the MENU
    // header.
    if (line.isEmpty() || line.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive)
        || line.startsWith(QLatin1String("MENU "), Qt::CaseInsensitive) || line.compare(QLatin1String("MENU"), Qt::CaseInsensitive) == 0)
      continue;
    if (line.startsWith(QLatin1String("END"), Qt::CaseInsensitive))
      return true;
    const bool menuItem = line.startsWith(QLatin1String("MENUITEM"), Qt::CaseInsensitive);
    const bool popup = line.startsWith(QLatin1String("POPUP"), Qt::CaseInsensitive);
    if (!menuItem && !popup)
      continue;
    if (!Made())
      return true;
    // The keyword and the one character after it (its separator), but never the label's quote.
    QString rest = TrimLeft(line.mid(menuItem ? 8 : 5));
    if (!rest.startsWith(QLatin1Char('"')))
      rest = TrimLeft(rest.mid(1));
    CFxUIMenuItemImpl* item = NewItem();
    item->SetGroup(m_group);
    ReadMenuItemLine(item, rest, menuItem ? popupLabel : QString());
    // A popup without a macro got no id from a definition, so it gets a generated one.
    if (popup && item->GetUID().isEmpty())
      item->SetUID(CFxUIGroupImpl::NewGlobalUID());
    if (!target.Add(item)) {
      CFxUIItemFactory::Delete(item);
      continue;
    }
    if (popup) {
      if (depth >= kMaxDepth) {
        Skip(Tr("menus nested deeper than %1 levels are flattened").arg(kMaxDepth));
        // The popup stays as an empty entry and its contents follow it in the same collection. The
        // inner call takes the popup's END, which would otherwise close this block.
        ReadMenuBlock(target, popupLabel, depth);
      } else {
        ReadMenuBlock(item->GetItems(), popupLabel.isEmpty() ? item->GetName() : popupLabel, depth + 1);
      }
    }
  }
  return true;
}

void LegacyMenuImporter::ReadMenuItemLine(CFxUIMenuItemImpl* item, const QString& line, const QString& popupLabel)
{
  // ReadMenuBlock drops the character after the keyword, so "(F) "Line"" arrives as "F) "Line""
  // and the state is then the text before ")".
  QString state = line.contains(QLatin1Char('(')) ? Between(line, QLatin1Char('('), QLatin1Char(')'))
                                                   : line.section(QLatin1Char(')'), 0, 0);
  // Without a ")" section() returns the whole line, which is no state.
  if (!line.contains(QLatin1Char(')')))
    state.clear();
  state.remove(QLatin1Char(' '));
  if (state.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
    item->MakeSeparator();
    return;
  }
  static const QStringList kPlain = { "F", "E", "V", "T", "W" };
  const QString prefix = !state.isEmpty() && !kPlain.contains(state, Qt::CaseInsensitive) ? MakeConditionPrefix(state) : QString();
  QString label = Shared(Between(line, QLatin1Char('"'), QLatin1Char('"')));
  // split() gives one empty piece for an empty text, so there is a first piece even without
  // braces; it becomes the description.
  const QStringList help = Between(line, QLatin1Char('{'), QLatin1Char('}')).split(QLatin1Char('|'));
  const int open = int(line.indexOf(QLatin1Char('[')));
  const int close = open < 0 ? -1 : int(line.indexOf(QLatin1Char(']'), open));
  // The macro is what follows the "]". An entry without brackets gets a name but no definition.
  if (open >= 0 && close > open) {
    QString macro = line.mid(close + 1);
    macro.replace(QLatin1String("^^"), QLatin1String("^C^C"));
    CFxUIItemDefinitionImpl* definition = FindByMacro(macro);
    if (!definition) {
      definition = AddDefinition(MakeMenuDefinitionId(popupLabel, macro, m_baseName), label, macro + QLatin1Char(' '));
      if (definition && !help.isEmpty() && !help.front().isEmpty())
        definition->SetDescription(help.front());
    }
    if (const int tab = int(label.indexOf(QLatin1String("\\t"))); tab >= 0 && definition) {
      const QString keys = label.mid(tab + 2);
      label = label.left(tab);
      definition->SetName(label);
      AddAccelerator(definition, label, keys);
    }
    item->SetDefinition(definition);
    if (definition)
      item->SetUID(definition->GetId());
  }
  item->SetName(Shared(prefix + label));
}

// Turns a state of three parts, flag|variable|comparison, into a DIESEL expression that yields the
// flag when the comparison holds and nothing otherwise. "#|VAR|=1" becomes "$(if,
// $(eq,$(getvar,VAR),1),~,)". With any other number of parts the flag alone is returned.
QString LegacyMenuImporter::MakeConditionPrefix(const QString& state)
{
  const QStringList pieces = state.split(QLatin1Char('|'));
  QString flag = pieces.value(0);
  if (flag.startsWith(QLatin1Char('#')))
    flag = QStringLiteral("~");
  else if (flag.startsWith(QLatin1Char('?')))
    flag = QStringLiteral("!.");
  if (pieces.size() != 3)
    return flag;
  QString op, value;
  // Splits the comparison by character: "<=5" gives the operator "<=" and the value "5". A missing
  // operator counts as equality.
  for (const QChar c : pieces[2])
    (QStringLiteral("!<=>").contains(c) ? op : value) += c;
  if (op == QLatin1String("!"))
    op = QStringLiteral("!=");
  else if (op == QLatin1String("=") || op.isEmpty())
    op = QStringLiteral("eq");
  // One arg() call with all four values replaces the markers in a single pass, so a "%" in the
  // file's text is not taken for a marker.
  return QStringLiteral("$(if, $(%1,$(getvar,%2),%3),%4,)").arg(op, pieces[1], value, flag);
}

// Popup "&Draw" and macro "^C^Cline" in "my.mnu" give "ID_MNU_my_Draw_line". As "^C" and "^P" are
// removed, a plain "line" gives the same id; AddDefinition then numbers the second one.
QString LegacyMenuImporter::MakeMenuDefinitionId(const QString& popupLabel, const QString& macro, const QString& baseName)
{
  QString label = popupLabel;
  label.remove(QLatin1Char('&'));
  QString m = macro;
  m.remove(QLatin1String("^P"));
  m.remove(QLatin1String("^C"));
  return QStringLiteral("ID_MNU_") + baseName + QLatin1Char('_') + label + QLatin1Char('_') + m;
}
