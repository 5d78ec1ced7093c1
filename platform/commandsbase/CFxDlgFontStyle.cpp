/*
 * Builds a list of replacement fonts and turns the chosen row into the text getSelectedFile
 * returns. Rows come from three sources: the searched folders, the service object's fonts and a
 * browsed file. Each row carries its path or family name in Qt::UserRole, and accept reads that
 * rather than the text shown. Files are checked with ValidateFontType before they get a row, so
 * accept does not check again.
 */
#include "CFxDlgFontStyle.h"

#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

CFxDlgFontStyle::CFxDlgFontStyle(int fontType, const CFxString& fontName, QWidget* parent)
  : CFxDialog(parent), m_fontType(fontType), m_list(new QListWidget),
    m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
  setWindowTitle(tr("Missing Font"));
  setObjectName(QStringLiteral("CFxDlgFontStyle"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(tr("The font \"%1\" cannot be found. Choose a font file to use in its place:")
                            .arg(fontName.toQString()));
  text->setWordWrap(true);
  layout->addWidget(text);
  m_list->setObjectName(QStringLiteral("fonts"));
  layout->addWidget(m_list);
  QPushButton* browse = m_buttons->addButton(tr("Browse..."), QDialogButtonBox::ActionRole);
  browse->setObjectName(QStringLiteral("browse"));
  connect(browse, &QPushButton::clicked, this, &CFxDlgFontStyle::browse);
  connect(m_buttons, &QDialogButtonBox::accepted, this, &CFxDlgFontStyle::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The handler uses m_buttons, which the initialiser list has already created, so row changes
  // during filling are harmless.
  connect(m_list, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  layout->addWidget(m_buttons);
  // The order matters: SetSearchFolders empties the list, and OfferInstalledFonts then adds only
  // what is not in it yet.
  SetSearchFolders(SearchFolders());
  OfferInstalledFonts();
}

namespace
{
// Items that name an installed TrueType family rather than a file.
constexpr int kFamilyRole = Qt::UserRole + 1;
} // namespace

void CFxDlgFontStyle::OfferInstalledFonts()
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    return;
  // Collects the file names already listed, without folders, so that a font found in a searched
  // folder is not offered twice.
  QStringList seen;
  for (int i = 0; i < m_list->count(); ++i)
    seen << QFileInfo(m_list->item(i)->data(Qt::UserRole).toString()).fileName();
  // Type 0 gets both kinds, type 2 only TrueType families, and the other types only shape fonts.
  const bool shapes = m_fontType != 2;
  const bool trueType = m_fontType == 2 || m_fontType == 0;
  // The shape fonts of the font folders, each where the file search finds it.
  std::vector<CFxString> names;
  if (shapes)
    services->GetShxFontFiles(names, 1);
  for (const CFxString& name : names) {
    if (seen.contains(name.toQString(), Qt::CaseInsensitive))
      continue;
    const QString path = services->FindSupportFile(name, false, nullptr, 1).toQString();
    // The service is asked for shape fonts in general, so this test sorts out those of the wrong
    // type. Names the file search cannot find are left out.
    if (path.isEmpty() || CFxUtils::ValidateFontType(m_fontType, path) != CFxUtils::kFontValid)
      continue;
    seen << name.toQString();
    auto* item = new QListWidgetItem(name.toQString(), m_list);
    item->setData(Qt::UserRole, QFileInfo(path).absoluteFilePath());
    item->setToolTip(QDir::toNativeSeparators(path));
  }
  // The TrueType families installed on the system, by name.
  names.clear();
  // For the shape types the list stays empty, and the two loops below do nothing.
  if (trueType)
    services->GetShxFontFiles(names, 2);
  QStringList families;
  for (const CFxString& name : names)
    if (!name.isEmpty() && !families.contains(name.toQString(), Qt::CaseInsensitive))
      families << name.toQString();
  for (const QString& family : std::as_const(families)) {
    auto* item = new QListWidgetItem(family, m_list);
    item->setData(Qt::UserRole, family);
    // Tells accept that the text is a family name, which must not be handled as a path.
    item->setData(kFamilyRole, true);
  }
  // Keeps a choice already made, such as the first folder font, and selects a row only when there
  // is none.
  if (!m_list->currentItem() && m_list->count() > 0)
    m_list->setCurrentRow(0);
  updateButtons();
}

QStringList CFxDlgFontStyle::SearchFolders()
{
  QStringList folders;
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* manager = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = manager ? manager->GetCurrentProfile() : nullptr;
  CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  if (!files)
    return folders;
  // Font folders come first because SetSearchFolders lets the earlier folder win when two hold the
  // same file name. Cleaning the paths makes "/a/fonts/" and "/a/fonts" count as one folder.
  for (const std::vector<CFxString>& list : {files->GetFontsPaths(), files->GetSupportPaths()})
    for (const CFxString& folder : list)
      if (!folder.isEmpty() && !folders.contains(QDir::cleanPath(folder.toQString())))
        folders << QDir::cleanPath(folder.toQString());
  return folders;
}

QStringList CFxDlgFontStyle::nameFilters() const
{
  // Types 1, 3 and 4 share one extension, so the filter alone cannot separate them;
  // ValidateFontType does that for each file.
  switch (m_fontType)
  {
  case 2:
    return {QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf")};
  case 1:
  case 3:
  case 4:
    return {QStringLiteral("*.shx")};
  default:
    return {QStringLiteral("*.shx"), QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf")};
  }
}

void CFxDlgFontStyle::SetSearchFolders(const QStringList& folders)
{
  m_folders = folders;
  // This also removes installed families and browsed files. A caller that wants the families back
  // has to call OfferInstalledFonts afterwards.
  m_list->clear();
  QStringList seen;
  for (const QString& folder : folders)
  {
    QDir dir(folder);
    const QFileInfoList entries =
      dir.entryInfoList(nameFilters(), QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    int looked = 0;
    for (const QFileInfo& info : entries)
    {
      // Counts every file looked at, including those skipped below. The 2001st ends this folder
      // only, and the next folder starts again from 0.
      if (++looked > kMaxFilesPerFolder)
        break;
      // A name found in an earlier folder is the one the file search finds.
      if (seen.contains(info.fileName(), Qt::CaseInsensitive) ||
          CFxUtils::ValidateFontType(m_fontType, info.filePath()) != CFxUtils::kFontValid)
        continue;
      seen << info.fileName();
      auto* item = new QListWidgetItem(info.fileName(), m_list);
      item->setData(Qt::UserRole, info.filePath());
      item->setToolTip(info.filePath());
    }
  }
  if (m_list->count() > 0)
    m_list->setCurrentRow(0);
  updateButtons();
}

QStringList CFxDlgFontStyle::OfferedFiles() const
{
  QStringList files;
  for (int i = 0; i < m_list->count(); ++i)
    files << m_list->item(i)->data(Qt::UserRole).toString();
  return files;
}

bool CFxDlgFontStyle::TakeFile(const QString& path)
{
  // Browsing can return a file of any kind, so the test the folder files passed is repeated here.
  const int error = CFxUtils::ValidateFontType(m_fontType, path);
  if (error != CFxUtils::kFontValid)
  {
    QMessageBox::warning(this, windowTitle(),
                         error == CFxUtils::kFontUnreadable
                           ? tr("The file \"%1\" cannot be read.").arg(QDir::toNativeSeparators(path))
                           : tr("The file \"%1\" is not a font of the kind this drawing needs.")
                               .arg(QDir::toNativeSeparators(path)));
    return false;
  }
  const QString full = QFileInfo(path).absoluteFilePath();
  // A file that already has a row is selected there instead of being listed a second time.
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->data(Qt::UserRole).toString() == full)
    {
      m_list->setCurrentRow(i);
      return true;
    }
  auto* item = new QListWidgetItem(QDir::toNativeSeparators(full), m_list);
  item->setData(Qt::UserRole, full);
  m_list->setCurrentItem(item);
  return true;
}

void CFxDlgFontStyle::browse()
{
  const QString filter = tr("Font files (%1)").arg(nameFilters().join(QLatin1Char(' ')));
  const QString path = QFileDialog::getOpenFileName(this, tr("Choose a Font File"),
                                                    m_folders.isEmpty() ? QString() : m_folders.first(), filter);
  // The path is empty when the user cancels, and the list then stays as it was.
  if (!path.isEmpty())
    TakeFile(path);
}

void CFxDlgFontStyle::updateButtons()
{
  m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_list->currentItem() != nullptr);
}

void CFxDlgFontStyle::accept()
{
  const QListWidgetItem* item = m_list->currentItem();
  // A double click calls this directly, without passing through the OK button and its enabled
  // state.
  if (!item)
    return;
  if (item->data(kFamilyRole).toBool()) {
    m_selected = item->data(Qt::UserRole).toString();
    CFxDialog::accept();
    return;
  }
  const QFileInfo chosen(item->data(Qt::UserRole).toString());
  // A file of a searched folder is named alone, as the file search finds it.
  m_selected = chosen.absoluteFilePath();
  // Only the folder that directly holds the file counts. With "/fonts" searched, "/fonts/txt.shx"
  // becomes "txt.shx", while "/fonts/old/txt.shx" keeps its full path.
  for (const QString& folder : std::as_const(m_folders))
    if (QFileInfo(folder).absoluteFilePath() == chosen.absolutePath())
    {
      m_selected = chosen.fileName();
      break;
    }
  // Called last, so that m_selected is already set when the dialog reports its acceptance.
  CFxDialog::accept();
}
