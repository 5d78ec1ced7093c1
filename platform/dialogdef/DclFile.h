#pragma once
// A dialog-definition file: named tile definitions, each deriving from a tile type or from
// another definition (of the file or of the library's own), with attributes and child tiles.
//
//   name : base { attribute = value; child; : base { ... } other_name; }
//
// Values are strings ("..." with \" \\ \n \t escapes), numbers or names (true, left ...).
// Comments run from // to the end of the line or between /* and */. Child tiles are
// ": base { ... }" or a definition's name and ";". Names are case-sensitive; attribute names
// are not (they are kept in lower case).
//
// The library's own definitions: ok_button, cancel_button, help_button, info_button,
// ok_only, ok_cancel, ok_cancel_help, ok_cancel_help_info, ok_cancel_err,
// ok_cancel_help_errtile, errtile, spacer_0, spacer_1, default_button, retirement_button.
//
// A file is read whole and checked before anything is made of it; a fault is told with the
// file's name and line. Sizes are bounded: the file, the nesting of tiles, the derivation
// chains and the number of tiles of a dialog.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

struct DclTileDefinition
{
  QString name;   // of a definition of the file; empty for a child tile
  QString base;   // the tile type or definition it derives from
  QList<QPair<QString, QString>> attributes; // in the file's order, names in lower case
  std::vector<DclTileDefinition> children;
  int line = 0;
};

// A tile of a dialog as made: its type, every attribute (its own over those it derives) and its
// children.
struct DclTile
{
  QString type;
  QMap<QString, QString> attributes;
  std::vector<DclTile> children;
};

class DclFile
{
public:
  static constexpr qint64 kMaxFileSize = 1 << 20;
  static constexpr int kMaxNesting = 64;
  static constexpr int kMaxDerivation = 32;
  static constexpr int kMaxTiles = 4000;

  // Reads a file; null with the reason in error.
  static std::unique_ptr<DclFile> Read(const QString& path, QString* error);
  // Reads a text; where names it in messages.
  static std::unique_ptr<DclFile> Parse(const QString& text, const QString& where, QString* error);

  // Whether a name is a tile type of the library.
  static bool IsTileType(const QString& type);

  // The dialog of that name, made: a definition of the file that derives from "dialog".
  bool MakeDialog(const QString& name, DclTile* dialog, QString* error) const;
  const QString& Where() const { return m_where; }
  QStringList Names() const;

private:
  const DclTileDefinition* Find(const QString& name) const;
  bool Make(const DclTileDefinition& definition, int depth, int* count, DclTile* tile, QString* error) const;

  QString m_where;
  std::vector<DclTileDefinition> m_definitions;
};
