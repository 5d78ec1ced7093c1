/*
 * Turns the text of a dialog-definition file into definitions, then expands a named one into a
 * tree of tiles. Reader is a recursive-descent parser with one token in hand; it only records
 * names and leaves unknown ones to be noticed later. Expansion happens in Make, which follows each
 * base name until it reaches a built-in tile type and lays every derived definition over its base.
 * Names the file doesn't define are looked up in a small library of definitions, itself parsed by
 * the same Reader on first use. Failures return false or null, with a message for the caller who
 * passed a string for it.
 */
#include "DclFile.h"

#include <QCoreApplication>
#include "CFxBoundedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("DclFile", text);
}

// The types at which derivation ends. The match is case-sensitive, unlike attribute names, which
// ReadTile puts in lower case.
const QSet<QString>& TileTypes()
{
  static const QSet<QString> types = {
    QStringLiteral("dialog"),       QStringLiteral("row"),           QStringLiteral("column"),
    QStringLiteral("boxed_row"),    QStringLiteral("boxed_column"),  QStringLiteral("radio_row"),
    QStringLiteral("radio_column"), QStringLiteral("boxed_radio_row"), QStringLiteral("boxed_radio_column"),
    QStringLiteral("concatenation"), QStringLiteral("paragraph"),    QStringLiteral("text_part"),
    QStringLiteral("button"),       QStringLiteral("edit_box"),      QStringLiteral("list_box"),
    QStringLiteral("popup_list"),   QStringLiteral("toggle"),        QStringLiteral("radio_button"),
    QStringLiteral("text"),         QStringLiteral("image"),         QStringLiteral("image_button"),
    QStringLiteral("slider"),       QStringLiteral("spacer"),
  };
  return types;
}

// The text of a String is stored without its quotes and with escapes resolved, so the kind must be
// compared too: the string "}" is not the brace that closes a tile.
struct Token
{
  enum Kind { End, Name, String, Number, Punct } kind = End;
  QString text;
  int line = 1;
};

// Between steps m_token is the first token not yet used, and each parsing method leaves it just
// past what it has read. The first error ends the parse, as every caller passes the false on.
class Reader
{
public:
  Reader(const QString& text, const QString& where) : m_text(text), m_where(where) {}

  bool ReadFile(std::vector<DclTileDefinition>* definitions, QString* error)
  {
    // Puts the first token in hand. Text with nothing but blanks and comments gives End at once,
    // which is a success with no definitions.
    if (!Next())
      return Fail(error);
    while (m_token.kind != Token::End) {
      DclTileDefinition definition;
      definition.line = m_token.line;
      if (m_token.kind != Token::Name)
        return Fail(error, tr("a definition's name was expected"));
      definition.name = m_token.text;
      if (!Next() || !Expect(QStringLiteral(":")) || !ReadTile(&definition, 1))
        return Fail(error);
      definitions->push_back(std::move(definition));
    }
    return true;
  }

private:
  // After the ":": base { body }
  bool ReadTile(DclTileDefinition* tile, int depth)
  {
    // Each nested tile is a recursive call, so this bounds the stack that a file can use. The
    // definition itself counts as level 1.
    if (depth > DclFile::kMaxNesting)
      return Error(tr("tiles are nested too deeply"));
    if (m_token.kind != Token::Name)
      return Error(tr("a tile type was expected"));
    tile->base = m_token.text;
    if (!Next() || !Expect(QStringLiteral("{")))
      return false;
    while (!IsPunct(QStringLiteral("}"))) {
      if (m_token.kind == Token::End)
        return Error(tr("the file ends inside a tile"));
      if (IsPunct(QStringLiteral(":"))) {
        DclTileDefinition child;
        child.line = m_token.line;
        if (!Next() || !ReadTile(&child, depth + 1))
          return false;
        tile->children.push_back(std::move(child));
        continue;
      }
      if (m_token.kind != Token::Name)
        return Error(tr("an attribute or a tile was expected"));
      // Copied because the next call overwrites the token, and only the token after the name tells
      // a child ("ok_button;") from an attribute ("width = 12;").
      const QString name = m_token.text;
      const int line = m_token.line;
      if (!Next())
        return false;
      if (IsPunct(QStringLiteral(";"))) {
        // A child tile named by its definition.
        DclTileDefinition child;
        child.base = name;
        child.line = line;
        tile->children.push_back(std::move(child));
        if (!Next())
          return false;
        continue;
      }
      if (!Expect(QStringLiteral("=")))
        return false;
      if (m_token.kind != Token::Name && m_token.kind != Token::String && m_token.kind != Token::Number)
        return Error(tr("a value was expected for \"%1\"").arg(name));
      // Repeated attributes are kept in file order, for Make to settle. The kind of the value is
      // dropped here: true and "true" are the same from now on.
      tile->attributes.append({ name.toLower(), m_token.text });
      if (!Next() || !Expect(QStringLiteral(";")))
        return false;
    }
    if (!Next())
      return false;
    // A ";" after a tile's braces is allowed.
    if (IsPunct(QStringLiteral(";")) && !Next())
      return false;
    return true;
  }

  bool IsPunct(const QString& text) const { return m_token.kind == Token::Punct && m_token.text == text; }

  // Steps past the token only when it matches; otherwise it stays in hand, so that the error gives
  // its line.
  bool Expect(const QString& text)
  {
    if (!IsPunct(text))
      return Error(tr("\"%1\" was expected").arg(text));
    return Next();
  }

  // Keeps the first message, the one nearest the cause, and returns false so that callers can
  // return it directly.
  bool Error(const QString& message)
  {
    if (m_error.isEmpty())
      m_error = tr("%1, line %2: %3").arg(m_where).arg(m_token.line).arg(message);
    return false;
  }

  bool Fail(QString* error, const QString& message = QString())
  {
    if (!message.isEmpty())
      Error(message);
    if (error)
      *error = m_error;
    return false;
  }

  // Gives a null character past the end, so looking one character ahead needs no bounds check.
  QChar At(int i) const { return i < m_text.size() ? m_text.at(i) : QChar(); }

  // The next token; false (with the error) for a bad one.
  bool Next()
  {
    // Blanks and comments may alternate, so each comment skipped starts the loop again; it is left
    // at the first character that is neither.
    for (;;) {
      while (m_at < m_text.size() && m_text.at(m_at).isSpace()) {
        if (m_text.at(m_at) == u'\n')
          ++m_line;
        ++m_at;
      }
      if (At(m_at) == u'/' && At(m_at + 1) == u'/') {
        while (m_at < m_text.size() && m_text.at(m_at) != u'\n')
          ++m_at;
        continue;
      }
      if (At(m_at) == u'/' && At(m_at + 1) == u'*') {
        // An unclosed comment swallows the rest of the text, so the error gives the line where it
        // opened rather than the last one.
        const int start = m_line;
        m_at += 2;
        while (m_at < m_text.size() && !(At(m_at) == u'*' && At(m_at + 1) == u'/')) {
          if (m_text.at(m_at) == u'\n')
            ++m_line;
          ++m_at;
        }
        if (m_at >= m_text.size()) {
          m_token = Token{ Token::End, QString(), start };
          return Error(tr("a comment is not closed"));
        }
        m_at += 2;
        continue;
      }
      break;
    }
    // Set before anything is recognised, so that an error below reports the current line. The end
    // of the text is a valid token, and asking again gives End again.
    m_token = Token{ Token::End, QString(), m_line };
    if (m_at >= m_text.size())
      return true;
    const QChar c = m_text.at(m_at);
    if (c.isLetter() || c == u'_') {
      const int start = m_at;
      while (m_at < m_text.size() && (m_text.at(m_at).isLetterOrNumber() || m_text.at(m_at) == u'_'))
        ++m_at;
      m_token.kind = Token::Name;
      m_token.text = m_text.mid(start, m_at - start);
      return true;
    }
    // A sign belongs to a number only when a digit or a point follows it, as in -1 or -.5; alone
    // it is an unexpected character. The text is kept as written, not converted.
    if (c.isDigit() || c == u'.' || ((c == u'-' || c == u'+') && (At(m_at + 1).isDigit() || At(m_at + 1) == u'.'))) {
      const int start = m_at++;
      while (m_at < m_text.size() && (m_text.at(m_at).isDigit() || m_text.at(m_at) == u'.' ||
                                      m_text.at(m_at) == u'e' || m_text.at(m_at) == u'E'))
        ++m_at;
      m_token.kind = Token::Number;
      m_token.text = m_text.mid(start, m_at - start);
      return true;
    }
    if (c == u'"') {
      ++m_at;
      QString value;
      while (m_at < m_text.size() && m_text.at(m_at) != u'"') {
        QChar ch = m_text.at(m_at);
        if (ch == u'\n')
          return Error(tr("a string is not closed on its line"));
        // A backslash makes a newline of n and a tab of t; any other character stands for itself.
        // So a\"b is read as a"b, and the quote doesn't end the string.
        if (ch == u'\\' && m_at + 1 < m_text.size()) {
          const QChar escaped = m_text.at(++m_at);
          ch = escaped == u'n' ? QChar(u'\n') : escaped == u't' ? QChar(u'\t') : escaped;
        }
        value.append(ch);
        ++m_at;
      }
      if (m_at >= m_text.size())
        return Error(tr("a string is not closed"));
      ++m_at;
      m_token.kind = Token::String;
      m_token.text = value;
      return true;
    }
    if (c == u':' || c == u'{' || c == u'}' || c == u';' || c == u'=') {
      ++m_at;
      m_token.kind = Token::Punct;
      m_token.text = QString(c);
      return true;
    }
    if (c == u'@')
      return Error(tr("directives (\"@\") are not supported"));
    return Error(tr("unexpected character \"%1\"").arg(c));
  }

  // A reference, so the text must outlive the reader; in Parse both last for the call.
  const QString& m_text;
  QString m_where;
  int m_at = 0;
  int m_line = 1;
  Token m_token;
  QString m_error;
};

// The library's own definitions, with their labels in the user's language.
const DclFile& Library()
{
  // Made once, so the labels keep the language in force at first use. Parse must not look names
  // up: Find calls Library, which would enter this initialisation again before it is done.
  static std::unique_ptr<DclFile> library = [] {
    // Makes a label into a string that Reader reads back unchanged. Backslashes are doubled first;
    // done second, that would also double those put before the quotes.
    auto quoted = [](const QString& text) {
      QString escaped = text;
      escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
      return QStringLiteral("\"%1\"").arg(escaped);
    };
    // The labels go in by a single arg call, so a "%2" inside a translated label is not taken for
    // a place to fill.
    const QString text =
      QStringLiteral(
        "ok_button : button { label = %1; key = \"accept\"; is_default = true; width = 12; fixed_width = true; }\n"
        "cancel_button : button { label = %2; key = \"cancel\"; is_cancel = true; width = 12; fixed_width = true; }\n"
        "help_button : button { label = %3; key = \"help\"; is_help = true; width = 12; fixed_width = true; }\n"
        "info_button : button { label = %4; key = \"info\"; width = 12; fixed_width = true; }\n"
        "default_button : button { is_default = true; }\n"
        "retirement_button : button { fixed_width = true; width = 12; }\n"
        "errtile : text { key = \"error\"; label = \"\"; width = 35; is_error_tile = true; }\n"
        "spacer_0 : spacer { width = 0; height = 0; }\n"
        "spacer_1 : spacer { width = 1; height = 1; }\n"
        "ok_only : row { alignment = centered; fixed_width = true; ok_button; }\n"
        "ok_cancel : row { alignment = centered; fixed_width = true; ok_button; cancel_button; }\n"
        "ok_cancel_help : row { alignment = centered; fixed_width = true; ok_button; cancel_button; help_button; }\n"
        "ok_cancel_help_info : row { alignment = centered; fixed_width = true; ok_button; cancel_button; "
        "help_button; info_button; }\n"
        "ok_cancel_err : column { ok_cancel; errtile; }\n"
        "ok_cancel_help_errtile : column { ok_cancel_help; errtile; }\n")
        .arg(quoted(tr("OK")), quoted(tr("Cancel")), quoted(tr("&Help")), quoted(tr("&Info...")));
    QString error;
    std::unique_ptr<DclFile> file = DclFile::Parse(text, QStringLiteral("(library)"), &error);
    Q_ASSERT(file);
    return file;
  }();
  return *library;
}

} // namespace

std::unique_ptr<DclFile> DclFile::Read(const QString& path, QString* error)
{
  // A regular file only, checked before anything waits on it (a FIFO would wait for a writer).
  QFile file;
  QString why;
  if (!CFxBoundedFile::Open(file, path, &why)) {
    if (error)
      *error = tr("The dialog file \"%1\" cannot be read: %2").arg(path, why);
    return nullptr;
  }
  // Turns a large file away before any of it is loaded.
  if (file.size() > kMaxFileSize) {
    if (error)
      *error = tr("The dialog file \"%1\" is larger than %2 bytes.").arg(path).arg(kMaxFileSize);
    return nullptr;
  }
  // One byte more than allowed is asked for, so a file that grew since the size check, or whose
  // size is reported too small, still shows as too large.
  const QByteArray bytes = file.read(kMaxFileSize + 1);
  if (bytes.size() > kMaxFileSize) {
    if (error)
      *error = tr("The dialog file \"%1\" is larger than %2 bytes.").arg(path).arg(kMaxFileSize);
    return nullptr;
  }
  return Parse(QString::fromUtf8(bytes), QFileInfo(path).fileName(), error);
}

std::unique_ptr<DclFile> DclFile::Parse(const QString& text, const QString& where, QString* error)
{
  auto file = std::make_unique<DclFile>();
  file->m_where = where;
  Reader reader(text, where);
  if (!reader.ReadFile(&file->m_definitions, error))
    return nullptr;
  return file;
}

bool DclFile::IsTileType(const QString& type)
{
  return TileTypes().contains(type);
}

// In file order, with a repeated name listed each time; the library's names are not included.
QStringList DclFile::Names() const
{
  QStringList names;
  for (const DclTileDefinition& definition : m_definitions)
    names.append(definition.name);
  return names;
}

const DclTileDefinition* DclFile::Find(const QString& name) const
{
  // A later definition of a name replaces an earlier one.
  for (auto it = m_definitions.rbegin(); it != m_definitions.rend(); ++it)
    if (it->name == name)
      return &*it;
  // The library must stop at itself, or a name unknown to it would recurse without end.
  if (this != &Library())
    return Library().Find(name);
  return nullptr;
}

// Fills the tile from the base upwards: the base's type, attributes and children first, then this
// definition's own. With "big : ok_button { width = 20; }" the tile is a button with the key
// "accept" and the width 20 instead of 12.
bool DclFile::Make(const DclTileDefinition& definition, int depth, int* count, DclTile* tile, QString* error) const
{
  // A message already in the string is kept, so it must come in empty to receive this one.
  auto fail = [&](const QString& message) {
    if (error && error->isEmpty())
      *error = tr("%1, line %2: %3").arg(m_where).arg(definition.line).arg(message);
    return false;
  };
  // Depth grows by one for a step to a base and for a step to a child alike, hence the sum of both
  // limits. It also ends cycles, such as a deriving from b and b from a.
  if (depth > kMaxDerivation + kMaxNesting)
    return fail(tr("tiles derive from each other too deeply (a definition may derive from itself)"));
  // Counts calls, not finished tiles: a child "ok_button;" counts twice, for itself and for the
  // definition it names. This bounds definitions that multiply, each holding several of the next,
  // while staying shallow.
  if (++*count > kMaxTiles)
    return fail(tr("the dialog has more than %1 tiles").arg(kMaxTiles));
  // Built-in types are tried first, so a definition named "row" doesn't change what "row" means as
  // a base.
  if (IsTileType(definition.base)) {
    tile->type = definition.base;
  } else {
    const DclTileDefinition* base = Find(definition.base);
    if (!base)
      return fail(tr("\"%1\" is neither a tile type nor a definition").arg(definition.base));
    // A definition of the library's is made as the file's own: its tiles may name the
    // file's definitions, which stand before the library's.
    if (!Make(*base, depth + 1, count, tile, error))
      return false;
  }
  // Inserted after the base's, so a tile's own value replaces the inherited one, and the last of a
  // repeated attribute wins.
  for (const auto& attribute : definition.attributes)
    tile->attributes.insert(attribute.first, attribute.second);
  // Children are added to the base's, never in place of them.
  for (const DclTileDefinition& child : definition.children) {
    DclTile made;
    if (!Make(child, depth + 1, count, &made, error))
      return false;
    tile->children.push_back(std::move(made));
  }
  return true;
}

bool DclFile::MakeDialog(const QString& name, DclTile* dialog, QString* error) const
{
  // Searched here rather than with Find, which would go on to the library: a dialog must be
  // defined by the file itself. The last definition of the name wins, as in Find.
  const DclTileDefinition* definition = nullptr;
  for (auto it = m_definitions.rbegin(); it != m_definitions.rend() && !definition; ++it)
    if (it->name == name)
      definition = &*it;
  if (!definition) {
    if (error)
      *error = tr("%1 defines no dialog \"%2\".").arg(m_where, name);
    return false;
  }
  int count = 0;
  *dialog = DclTile();
  // Make adds to what the tile holds, which is why it was emptied first. After a failure it may be
  // left partly filled.
  if (!Make(*definition, 0, &count, dialog, error))
    return false;
  // Checked only now because the type is known once the bases are followed: a definition may reach
  // "dialog" through another one.
  if (dialog->type != QLatin1String("dialog")) {
    if (error)
      *error = tr("%1: \"%2\" is a %3, not a dialog.").arg(m_where, name, dialog->type);
    return false;
  }
  return true;
}
