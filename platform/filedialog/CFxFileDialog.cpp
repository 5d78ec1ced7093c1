#include "CFxFileDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QHeaderView>
#include <QTreeView>
#include <QWidget>

namespace {
int g_createCount = 0;

int finish(int* retVal, int code)
{
  if (retVal)
    *retVal = code;
  return code;
}

// Names the type of a listed file by its name alone. The toolkit's own provider reads a file
// whose name says nothing to learn its type, on the window's thread: in a folder of special
// files (/proc, /sys) such a read may never return, and the whole program would wait on it.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
  QString type(const QFileInfo& info) const override
  {
    if (info.isDir() || info.isRoot())
      return QFileIconProvider::type(info);
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (!mime.isDefault())
      return mime.comment();
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QCoreApplication::translate("CFxFileDialog", "File")
                            : QCoreApplication::translate("CFxFileDialog", "%1 File").arg(suffix.toUpper());
  }
  QIcon icon(const QFileInfo& info) const override
  {
    if (info.isDir() || info.isRoot())
      return QFileIconProvider::icon(info);
    return QFileIconProvider::icon(QFileIconProvider::File);
  }
  using QFileIconProvider::icon;
};

// The detail columns (size, type, date) are fitted to their text each time a folder has been
// read, so that nothing is cut to "..."; the user may still widen or narrow them. The name
// column keeps the rest of the list's width.
void FitColumns(QFileDialog& dialog)
{
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (!view || !model)
    return;
  QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
    for (int column = 1; column < view->header()->count(); ++column)
      view->resizeColumnToContents(column);
  });
}

// Runs the dialog; the chosen files, or empty when cancelled.
QStringList runDialog(void* parent, int type, const CFxString& caption,
                      const CFxString& defaultExtension, const CFxString& filter,
                      const CFxString& initialFile, int* filterIndex, int flags, bool multiple)
{
  // Made before the dialog, which uses it until it goes.
  NameOnlyIconProvider icons;
  QFileDialog dialog(static_cast<QWidget*>(parent), caption.toQString());
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setIconProvider(&icons);
  FitColumns(dialog);
  const QStringList filters = CFxFileDialog::NameFilters(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size())
      dialog.selectNameFilter(filters.at(*filterIndex - 1));
  }
  QString ext = defaultExtension.toQString();
  if (ext.startsWith(QLatin1Char('.')))
    ext.remove(0, 1);
  if (!ext.isEmpty())
    dialog.setDefaultSuffix(ext);
  if (type == CFxFileDialog::kSave) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (flags & CFxFileDialog::kOverwriteNoPrompt)
      dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  } else if (type == CFxFileDialog::kFolder) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
  } else {
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  // A folder given as the initial file (".": the working folder) is where the dialog starts,
  // with no name filled in: selected, its own name would stand in the name field.
  const QString initial = initialFile.toQString();
  if (!initial.isEmpty() && QFileInfo(initial).isDir())
    dialog.setDirectory(initial);
  else if (!initial.isEmpty())
    dialog.selectFile(initial);
  if (dialog.exec() != QDialog::Accepted)
    return {};
  if (filterIndex && !filters.isEmpty())
    *filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return dialog.selectedFiles();
}
} // namespace

void CFxFileDialog::Create() { ++g_createCount; }
void CFxFileDialog::Destroy()
{
  if (g_createCount > 0)
    --g_createCount;
}
bool CFxFileDialog::IsCreated() { return g_createCount > 0; }

QStringList CFxFileDialog::NameFilters(const CFxString& filter)
{
  QString text = filter.toQString();
  text.replace(QLatin1Char('&'), QLatin1Char('|'));
  const QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
  QStringList result;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts.at(i + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    patterns = patterns.simplified();
    const QString description = parts.at(i).trimmed();
    // A description that shows its patterns already ("Drawing (*.dxf)") is not given them twice.
    QString shown = description;
    shown.replace(QLatin1Char(';'), QLatin1Char(' '));
    const bool showsThem = shown.simplified().endsWith(QStringLiteral("(%1)").arg(patterns));
    const QString name = showsThem ? description.left(description.lastIndexOf(QLatin1Char('('))).trimmed() : description;
    result << QStringLiteral("%1 (%2)").arg(name, patterns);
  }
  return result;
}

int CFxFileDialog::GetFileName(int* retVal, CFxString* file, void* parent, int type,
                               const CFxString& caption, const CFxString& defaultExtension,
                               const CFxString& filter, const CFxString& initialFile,
                               int* filterIndex, CFxString* extra, int flags,
                               OdCodePageId** codePage)
{
  if (!file || !IsCreated())
    return finish(retVal, kFileNameError);
  if (codePage)
    *codePage = nullptr;
  const QStringList chosen = runDialog(parent, type, caption, defaultExtension, filter,
                                       initialFile, filterIndex, flags, false);
  if (chosen.isEmpty())
    return finish(retVal, kFileNameCancel);
  *file = CFxString(QDir::toNativeSeparators(chosen.first()));
  if (extra)
    *extra = CFxString();
  return finish(retVal, kFileNameOk);
}

int CFxFileDialog::GetFileNames(int* retVal, std::vector<CFxString>& files, void* parent, int type,
                                const CFxString& caption, const CFxString& defaultExtension,
                                const CFxString& filter, const CFxString& initialFile,
                                int* filterIndex, CFxString* extra, int flags,
                                OdCodePageId** codePage)
{
  if (!IsCreated())
    return finish(retVal, kFileNameError);
  if (codePage)
    *codePage = nullptr;
  const QStringList chosen = runDialog(parent, type, caption, defaultExtension, filter,
                                       initialFile, filterIndex, flags, type == kOpen);
  if (chosen.isEmpty())
    return finish(retVal, kFileNameCancel);
  for (const QString& f : chosen)
    files.push_back(CFxString(QDir::toNativeSeparators(f)));
  if (extra)
    *extra = CFxString();
  return finish(retVal, kFileNameOk);
}
