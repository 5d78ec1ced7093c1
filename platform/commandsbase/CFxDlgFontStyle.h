#pragma once
// CFxDlgFontStyle: asked when a drawing needs a font that cannot be found and no alternate is
// configured: the user chooses a font of the kind needed to use in its place. The font files of
// that kind in the current profile's font and support folders are offered, then the shape fonts
// the service object lists for the font folders (where its file search finds them) and, for a
// TrueType font, the TrueType families installed on the system; another file may be browsed
// for, and only a font of the kind needed is taken. Accepted, the choice is read with
// getSelectedFile: a file's name alone when it lies in one of the offered folders (the file
// search finds it), else its full path; a family by its name.
#include "CFxDialog.h"
#include "CFxString.h"

#include <QStringList>

class QDialogButtonBox;
class QListWidget;

class CFxDlgFontStyle : public CFxDialog
{
  Q_OBJECT
public:
  // Files looked at in one folder, at most (a folder of thousands of files costs no more).
  static constexpr int kMaxFilesPerFolder = 2000;

  // fontType: the engine's font type (0 any, 1 SHX font, 2 TrueType, 3 shape file, 4 big font).
  CFxDlgFontStyle(int fontType, const CFxString& fontName, QWidget* parent = nullptr);

  QString getSelectedFile() const { return m_selected; }

  // The folders searched: the current profile's font folders, then its support folders.
  static QStringList SearchFolders();
  // Offers the fonts of the type found in these folders instead (replaces the list).
  void SetSearchFolders(const QStringList& folders);
  // Adds the shape fonts of the font folders and the installed TrueType families that the
  // service object lists (GetShxFontFiles), those the list lacks, for the font's kind.
  void OfferInstalledFonts();
  // The files offered (full paths; a family by its name), in the order shown.
  QStringList OfferedFiles() const;
  // Takes a browsed file: offered and chosen when it is a font of the type, otherwise refused
  // with a message; true when taken.
  bool TakeFile(const QString& path);

  void accept() override;

private:
  void browse();
  QStringList nameFilters() const;
  void updateButtons();

  int m_fontType;
  QStringList m_folders;
  QListWidget* m_list;
  QDialogButtonBox* m_buttons;
  QString m_selected;
};
