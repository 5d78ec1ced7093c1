/*
 * Exercises the file dialogs by running them for real and answering them from inside. GetFileName
 * and GetFileNames block in the dialog's own event loop, so a test first queues a zero-delay
 * timer; it fires in that loop, finds the dialog as the active modal widget, looks at it and
 * accepts or rejects it. This needs a running QApplication. The library's create count is shared
 * by the whole process, so tests that open dialogs hold a Created object, which brings the count
 * back for the tests that expect it to be zero.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "CFxFileDialog.h"

namespace {
// Pairs Create with Destroy by scope, so the count is right again even when an ASSERT leaves the
// test early.
struct Created {
  Created() { CFxFileDialog::Create(); }
  ~Created() { CFxFileDialog::Destroy(); }
};

// Answers the next modal file dialog: picks the file (empty: cancel).
void answerNextDialog(const QString& file, QString* seenFilter = nullptr)
{
  // Captured by value, as this function has returned by the time the timer fires. What seenFilter
  // points at has to live until the dialog is closed.
  QTimer::singleShot(0, [file, seenFilter] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    // Read before the file is selected, so it is the filter the dialog opened with.
    if (seenFilter)
      *seenFilter = dlg->selectedNameFilter();
    if (file.isEmpty()) {
      dlg->reject();
      return;
    }
    dlg->selectFile(file);
    // Called by name because accept is protected in QFileDialog.
    QMetaObject::invokeMethod(dlg, "accept");
  });
}
} // namespace

TEST(CFxFileDialog, RefusesMissingOutputAndUncreatedLibrary)
{
  int ret = 0;
  CFxString file;
  // No Created object exists yet, so the call is refused with a valid output. It returns before a
  // dialog is made, which is why no answer is queued.
  EXPECT_EQ(CFxFileDialog::GetFileName(&ret, &file, nullptr, CFxFileDialog::kOpen, {}, {}, {}, {},
                                       nullptr, nullptr, 0, nullptr),
            CFxFileDialog::kFileNameError);
  EXPECT_EQ(ret, CFxFileDialog::kFileNameError);
  // From here on the library is created, and the missing output is the one reason left to refuse.
  Created c;
  EXPECT_EQ(CFxFileDialog::GetFileName(&ret, nullptr, nullptr, CFxFileDialog::kOpen, {}, {}, {},
                                       {}, nullptr, nullptr, 0, nullptr),
            CFxFileDialog::kFileNameError);
}

TEST(CFxFileDialog, CreateAndDestroyAreCounted)
{
  EXPECT_FALSE(CFxFileDialog::IsCreated());
  CFxFileDialog::Create();
  CFxFileDialog::Create();
  CFxFileDialog::Destroy();
  // Two creates and one destroy leave a count of 1.
  EXPECT_TRUE(CFxFileDialog::IsCreated());
  CFxFileDialog::Destroy();
  EXPECT_FALSE(CFxFileDialog::IsCreated());
  // The count stops at zero; at -1, the next Create would leave the library looking uncreated.
  CFxFileDialog::Destroy(); // one too many is harmless
  EXPECT_FALSE(CFxFileDialog::IsCreated());
}

TEST(CFxFileDialog, FilterTextsBecomeNameFilters)
{
  // The ampersand counts as a bar, so the text splits into four parts, which make two pairs; the
  // semicolon becomes the blank that Qt expects between patterns.
  EXPECT_EQ(CFxFileDialog::NameFilters(CFxString(QStringLiteral("Drawing|*.dwg|Both&*.dwg;*.dxf"))),
            QStringList({QStringLiteral("Drawing (*.dwg)"), QStringLiteral("Both (*.dwg *.dxf)")}));
  EXPECT_TRUE(CFxFileDialog::NameFilters(CFxString()).isEmpty());
  // A description that shows its patterns keeps them once.
  EXPECT_EQ(CFxFileDialog::NameFilters(CFxString(QStringLiteral("DXF drawing (*.dxf)|*.dxf|Both (*.a;*.b)|*.a;*.b"))),
            QStringList({QStringLiteral("DXF drawing (*.dxf)"), QStringLiteral("Both (*.a *.b)")}));
  // The brackets here don't hold the patterns, so they stay part of the name and the patterns are
  // added after them.
  EXPECT_EQ(CFxFileDialog::NameFilters(CFxString(QStringLiteral("Plan (new)|*.dxf"))),
            QStringList({QStringLiteral("Plan (new) (*.dxf)")}));
  // A description without patterns is dropped, not turned into a broken filter.
  EXPECT_EQ(CFxFileDialog::NameFilters(CFxString(QStringLiteral("A|*.a|B"))).size(), 1);
}

TEST(CFxFileDialog, ChosenFileAndFilterIndexComeBack)
{
  Created c;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("one.dwg"));
  QFile f(path);
  // The dialog accepts existing files only when opening, so the file has to be on disk.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QString seen;
  answerNextDialog(path, &seen);
  // One-based: 2 picks the second filter, which is at position 1 in the list, and the answer adds
  // the 1 back.
  int ret = 0, index = 2;
  // Starts with another text, so the check below proves that the output was written.
  CFxString file(QStringLiteral("stale"));
  EXPECT_EQ(CFxFileDialog::GetFileName(&ret, &file, nullptr, CFxFileDialog::kOpen,
                                       CFxString(QStringLiteral("Open")), {},
                                       CFxString(QStringLiteral("Text|*.txt|Drawing|*.dwg")), {},
                                       &index, nullptr, 0, nullptr),
            CFxFileDialog::kFileNameOk);
  EXPECT_EQ(ret, CFxFileDialog::kFileNameOk);
  EXPECT_EQ(seen, QStringLiteral("Drawing (*.dwg)"));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(file.toQString(), QDir::toNativeSeparators(path));
}

TEST(CFxFileDialog, CancelLeavesOutputsAlone)
{
  Created c;
  answerNextDialog(QString());
  // GetFileNames appends to the list, so an entry put in beforehand has to come through a
  // cancelled dialog unchanged.
  std::vector<CFxString> files{CFxString(QStringLiteral("kept"))};
  int ret = 0;
  EXPECT_EQ(CFxFileDialog::GetFileNames(&ret, files, nullptr, CFxFileDialog::kOpen, {}, {}, {}, {},
                                        nullptr, nullptr, 0, nullptr),
            CFxFileDialog::kFileNameCancel);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].toQString(), QStringLiteral("kept"));
}

// A folder as the initial file (NEW offers "." for no template) opens the dialog in it with an
// empty name: the folder's own name in the name field would be taken for a file.
TEST(CFxFileDialog, AFolderAsTheInitialFileIsWhereTheDialogStartsWithNoName)
{
  Created c;
  QTemporaryDir dir;
  const QString folder = QDir(dir.path()).filePath(QStringLiteral("Templates"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // The working folder belongs to the whole process, so it is put back at the end for the tests
  // that follow.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder));
  for (const QString& initial : { QStringLiteral("."), folder }) {
    QString shownFolder, shownName;
    // Capturing by reference works here because GetFileName does not return before the dialog has
    // closed, while these variables are still alive.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      shownFolder = dlg->directory().absolutePath();
      // A name field that is not found leaves a text that fails the check below, instead of
      // passing as an empty name.
      if (auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        shownName = name->text();
      else
        shownName = QStringLiteral("(no name field)");
      dlg->reject();
    });
    int ret = 0;
    CFxString file;
    EXPECT_EQ(CFxFileDialog::GetFileName(&ret, &file, nullptr, CFxFileDialog::kOpen, {}, {}, {},
                                         CFxString(initial), nullptr, nullptr, 0, nullptr),
              CFxFileDialog::kFileNameCancel);
    // Compared as folders and not as texts, so two spellings of one path are equal.
    EXPECT_EQ(QDir(shownFolder), QDir(folder)) << qPrintable(initial);
    EXPECT_EQ(shownName, QString()) << qPrintable(initial);
  }
  QDir::setCurrent(previous);
}

// The size, type and date columns show their whole text once the folder is read: none is cut
// short to "...".
TEST(CFxFileDialog, TheDetailColumnsFitTheirText)
{
  Created c;
  QTemporaryDir dir;
  QFile file(QDir(dir.path()).filePath(QStringLiteral("plan.dxf")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(15994, 'x'));
  file.close();
  std::vector<std::pair<int, int>> widths;   // (column width, width its text needs)
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    auto* view = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QModelIndex row;
    // The folder is read in the background, so events are processed until its first row appears.
    // The limit of 400 rounds ends the wait if it never does.
    for (int i = 0; i < 400 && !row.isValid(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
      const QModelIndex folder = view->rootIndex();
      if (view->model()->rowCount(folder) > 0)
        row = view->model()->index(0, 0, folder);
    }
    ASSERT_TRUE(row.isValid()) << "the folder was never read";
    // The row can appear before the columns are fitted, which happens when the model reports the
    // folder as loaded; these rounds give that signal time to arrive.
    for (int i = 0; i < 40; ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
    // Starts at 1, as the name column is not fitted to its text.
    for (int column = 1; column < view->header()->count(); ++column) {
      const QString text = view->model()->index(row.row(), column, row.parent()).data().toString();
      widths.emplace_back(view->columnWidth(column), view->fontMetrics().horizontalAdvance(text));
    }
    dlg->reject();
  });
  int ret = 0;
  CFxString chosen;
  CFxFileDialog::GetFileName(&ret, &chosen, nullptr, CFxFileDialog::kOpen, {}, {}, {},
                             CFxString(dir.path() + QStringLiteral("/")), nullptr, nullptr, 0, nullptr);
  // Size, type and date. It also fails when the timer's code stopped early, where the loop below
  // would have nothing to check and pass.
  ASSERT_EQ(widths.size(), 3u);
  for (const auto& [width, needed] : widths)
    EXPECT_GE(width, needed);
}

// The dialog names a file's type by its name alone and never reads the file to learn it: in a
// folder of special files such a read may never return. A file whose name says nothing but
// whose bytes say PDF is listed as what its name says.
TEST(CFxFileDialog, FileTypesAreNamedWithoutReadingTheFiles)
{
  Created c;
  QTemporaryDir dir;
  // The suffix is meant to be unknown to the MIME database; the type is then made from the suffix
  // itself, as in ZZQ File.
  QFile file(QDir(dir.path()).filePath(QStringLiteral("page.zzq")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n");
  file.close();
  QString type;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    auto* view = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    // Waits for the type text and not just for a row; column 2 is the type, after name and size.
    for (int i = 0; i < 400 && type.isEmpty(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
      const QModelIndex folder = view->rootIndex();
      for (int r = 0; r < view->model()->rowCount(folder); ++r)
        if (view->model()->index(r, 0, folder).data().toString() == QLatin1String("page.zzq"))
          type = view->model()->index(r, 2, folder).data().toString();
    }
    dlg->reject();
  });
  int ret = 0;
  CFxString chosen;
  CFxFileDialog::GetFileName(&ret, &chosen, nullptr, CFxFileDialog::kOpen, {}, {}, {},
                             CFxString(dir.path() + QStringLiteral("/")), nullptr, nullptr, 0, nullptr);
  // Checked first, because an empty type contains no PDF either and would pass the next line.
  ASSERT_FALSE(type.isEmpty()) << "the file was never listed";
  EXPECT_FALSE(type.contains(QLatin1String("PDF"), Qt::CaseInsensitive)) << type.toStdString();
}
