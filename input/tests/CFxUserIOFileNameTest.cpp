/*
 * Tests the file name prompts, which take a name from queued input, from a typed line or from a
 * file dialog. Each test builds an Engine, whose constructor installs a fake dialog service
 * globally and whose destructor puts the earlier one back. Answers and dialog choices are set
 * before the prompt is called, because the call itself consumes them. The checks then compare the
 * status, the name, the dialogs opened and the use-dialog flag. Status 5100 means answered, -5002
 * cancelled, -5005 Enter without a default and -5001 no place for the result.
 */
#include <gtest/gtest.h>

#include "CommandRecordDouble.h"
#include "CFxSystemServicesFake.h"
#include "CFxUserIOImpl.h"
#include "FakeUserIOSite.h"
#include "OdDbHostAppServices.h"
#include "OdEdException.h"
#include "OdStaticRxObject.h"

#include <QTemporaryDir>

namespace {

// File dialogs that answer with a chosen file (or cancel) and remember what they were asked.
struct DialogServices : CFxSystemServicesFake
{
  // An empty list of choices acts as a cancel and leaves the caller's string untouched. Otherwise
  // the first choice is handed out but not removed, so a later dialog gives the same name until
  // the test changes the list.
  int GetFileName(int* retVal, CFxString* file, void* parent, int type, const CFxString& caption,
                  const CFxString& defaultExtension, const CFxString& filter, const CFxString& initialFile,
                  int*, CFxString*, int flags, OdCodePageId**) override
  {
    ++opened;
    lastType = type;
    lastCaption = caption.toQString();
    lastExtension = defaultExtension.toQString();
    lastFilter = filter.toQString();
    lastInitial = initialFile.toQString();
    lastFlags = flags;
    lastParent = parent;
    const int status = chosen.isEmpty() ? -5002 : 5100;
    if (status == 5100)
      *file = CFxString(chosen.first());
    // The status goes out twice, through the optional pointer and as the return value, and both
    // must agree.
    if (retVal)
      *retVal = status;
    return status;
  }
  // Appends every choice to the caller's list without clearing it. It raises the same counter as
  // the single-name dialog but leaves the last* fields alone, so those describe single-name
  // dialogs only.
  int GetFileNames(int* retVal, std::vector<CFxString>& files, void*, int, const CFxString&, const CFxString&,
                   const CFxString&, const CFxString&, int*, CFxString*, int, OdCodePageId**) override
  {
    ++opened;
    for (const QString& f : chosen)
      files.push_back(CFxString(f));
    const int status = chosen.isEmpty() ? -5002 : 5100;
    if (retVal)
      *retVal = status;
    return status;
  }
  OdDbHostAppServices* GetHostAppServices() override { return &host; }

  QStringList chosen;
  int opened = 0;
  int lastType = -1;
  int lastFlags = -1;
  // Starts as a non-null dummy that is never dereferenced, so a check for null passes only if a
  // dialog really was given a null parent.
  void* lastParent = reinterpret_cast<void*>(1);
  QString lastCaption, lastExtension, lastFilter, lastInitial;
  // Held by value, and handed out by address through GetHostAppServices, so a test sets FILEDIA
  // here and the code under test sees it.
  OdStaticRxObject<OdDbHostAppServices> host;
};

// An engine whose prompts take queued answers, with the dialog services installed for the test.
struct Engine
{
  // The earlier services pointer must be saved before the new one is installed, or the destructor
  // would have nothing to restore.
  Engine()
  {
    site.exiting = false;
    previous = GetFxSystemServices();
    SetFxSystemServices(&services);
  }
  // The destructor body runs before the members are destroyed, so the global pointer is already
  // off the fake services when they go away.
  ~Engine() { SetFxSystemServices(previous); }
  DialogServices services;
  CFxSystemServices* previous = nullptr;
  FakeUserIOSite site;
  // Declared after site, so the site whose address it takes is built before it and destroyed after
  // it.
  CFxUserIOImpl io{ &site };

  // Queues the answers first, since the prompt reads them during the call. useDialog goes both
  // ways: it says on entry whether a dialog is wanted, and afterwards it shows whether one is now
  // in use.
  int AskOne(bool& useDialog, const QString& answers, CFxString& result, const QString& def = QString())
  {
    site.Type(answers);
    return io.GetFileName(useDialog, QStringLiteral("File name"), def, nullptr, &result, nullptr,
                          CFxUserIOImpl::kFileNameOpen, CFxString("Open"), CFxString("dxf"), CFxString("DXF&*.dxf"),
                          CFxString(), nullptr, nullptr, 0);
  }
};

}  // namespace

TEST(CFxUserIOFileName, OneNameTypedQueuedOrChosen)
{
  struct Case
  {
    const char* name;
    bool dialog;        // use dialog on entry
    bool script;        // a script runs
    const char* answers;
    const char* def;
    // Rows that expect no dialog may still name /w/no.dxf here: if a dialog did open, that name
    // would turn up as the result and the count would be 1.
    const char* chosen; // what the dialog gives ("" cancels it)
    int status;
    const char* result;
    int dialogs;        // dialogs opened
    // Typing "~" turns the flag on, and it stays on even when the dialog is then cancelled. A
    // queued name does not turn it off.
    bool dialogAfter;   // use dialog afterwards
  };
  // The literal is split before "e.dxf" because a hex escape takes every hex digit that follows,
  // and "e" is one. In the row "~ then the dialog's cancel" the flag starts false, "~" opens one
  // dialog, the empty choice gives -5002, and the flag ends true.
  const Case cases[] = {
    { "the whole line is the name", false, false, "my drawing Gr\xc3\xb6\xc3\x9f" "e.dxf\n", "", "", 5100,
      "my drawing Gr\xc3\xb6\xc3\x9f" "e.dxf", 0, false },
    { "quotes around it go", false, false, "\"a b.dxf\"\n", "", "", 5100, "a b.dxf", 0, false },
    { "Enter takes the default", false, false, "\n", "d.dxf", "", 5100, "d.dxf", 0, false },
    { "Enter without default", false, false, "\n", "", "", -5005, "", 0, false },
    { "Esc cancels", false, false, "\x1b", "", "", -5002, "", 0, false },
    { "~ opens the dialog", false, false, "~\n", "", "/w/chosen.dxf", 5100, "/w/chosen.dxf", 1, true },
    { "~ then the dialog's cancel", false, false, "~\n", "", "", -5002, "", 1, true },
    { "a queued name needs no dialog", true, false, "x y.dxf\n", "", "/w/no.dxf", 5100, "x y.dxf", 0, true },
    { "a queued Enter takes the default", true, false, "\n", "d.dxf", "", 5100, "d.dxf", 0, true },
    { "a queued Enter without default", true, false, "\n", "", "", -5005, "", 0, true },
    { "a queued cancel is a cancel", true, false, "\x1b", "", "/w/no.dxf", -5002, "", 0, true },
    { "nothing queued: the dialog", true, false, "", "", "/w/chosen.dxf", 5100, "/w/chosen.dxf", 1, true },
    { "nothing queued: the dialog cancelled", true, false, "", "", "", -5002, "", 1, true },
    { "a script never gets a dialog", true, true, "", "", "/w/no.dxf", -5002, "", 0, true },
  };
  for (const Case& c : cases) {
    // A new engine for each row keeps leftover answers, choices and the dialog count from reaching
    // the next one.
    Engine e;
    e.site.scriptRunning = c.script;
    // An empty string must not be added: the list would then hold one entry, and the fake would
    // report 5100 with an empty name instead of a cancel.
    if (*c.chosen)
      e.services.chosen << QString::fromUtf8(c.chosen);
    bool useDialog = c.dialog;
    CFxString result;
    EXPECT_EQ(e.AskOne(useDialog, QString::fromUtf8(c.answers), result, QString::fromUtf8(c.def)), c.status) << c.name;
    EXPECT_EQ(result.toQString(), QString::fromUtf8(c.result)) << c.name;
    EXPECT_EQ(e.services.opened, c.dialogs) << c.name;
    EXPECT_EQ(useDialog, c.dialogAfter) << c.name;
    // Checked on every path, cancels included: no prompt may be left waiting once the call has
    // returned.
    EXPECT_FALSE(e.io.IsPending()) << c.name;
  }
}

TEST(CFxUserIOFileName, WithoutResultNothingIsAsked)
{
  Engine e;
  // The flag is on and nothing is queued, so a dialog would be the next step if the missing result
  // were not refused first. The counter below shows that none opened.
  bool useDialog = true;
  EXPECT_EQ(e.io.GetFileName(useDialog, QStringLiteral("File"), QString(), nullptr, nullptr, nullptr, 0, CFxString(),
                             CFxString(), CFxString(), CFxString(), nullptr, nullptr, 0),
            -5001);
  std::vector<CFxString>* none = nullptr;
  EXPECT_EQ(e.io.GetFileNames(useDialog, QStringLiteral("File"), QString(), nullptr, none, nullptr, 0, CFxString(),
                              CFxString(), CFxString(), CFxString(), nullptr, nullptr, 0, nullptr),
            -5001);
  EXPECT_EQ(e.services.opened, 0);
}

TEST(CFxUserIOFileName, DefaultsShowEscaped)
{
  Engine e;
  bool useDialog = false;
  CFxString result;
  // The default holds "<" and "&", which the output must show as entities, while the name returned
  // keeps the plain characters.
  e.AskOne(useDialog, QStringLiteral("\n"), result, QStringLiteral("a<b&c.dxf"));
  const QString output = e.site.TakeOutput();
  EXPECT_TRUE(output.contains(QStringLiteral("a&lt;b&amp;c.dxf"))) << output.toStdString();
  EXPECT_EQ(result.toQString(), QStringLiteral("a<b&c.dxf"));
}

TEST(CFxUserIOFileName, SeveralNamesAndTheCodePage)
{
  struct Case
  {
    const char* name;
    const char* answers;
    std::vector<const char*> before;  // the list as the caller gave it
    int status;
    std::vector<const char*> after;
    OdCodePageId codePage;             // CP_UNDEFINED: none chosen (the pointer stays null)
  };
  // Each line answers the question then open. In "CODEPAGE\nDOS866\nCODEPAGE\n\x1b" "c.dxf\n" the
  // keyword opens the code page question, DOS866 answers it, the second keyword opens it again,
  // Esc leaves it with DOS866 kept, and c.dxf is the name.
  const Case cases[] = {
    { "one name", "a b.dxf\n", {}, 5100, { "a b.dxf" }, CP_UNDEFINED },
    { "a name already listed", "a.dxf\n", { "a.dxf" }, 5100, { "a.dxf" }, CP_UNDEFINED },
    { "Enter without default asks again", "\nb.dxf\n", {}, 5100, { "b.dxf" }, CP_UNDEFINED },
    { "a code page by name", "CODEPAGE\nANSI_1251\nc.dxf\n", {}, 5100, { "c.dxf" }, CP_ANSI_1251 },
    { "Enter takes the system's", "codepage\n\nc.dxf\n", {}, 5100, { "c.dxf" }, CP_ANSI_1252 },
    { "an unknown one chooses none", "CODEPAGE\nKLINGON\nc.dxf\n", {}, 5100, { "c.dxf" }, CP_UNDEFINED },
    { "a cancel there returns to the name", "CODEPAGE\n\x1b" "c.dxf\n", {}, 5100, { "c.dxf" }, CP_UNDEFINED },
    { "the earlier choice stays", "CODEPAGE\nDOS866\nCODEPAGE\n\x1b" "c.dxf\n", {}, 5100, { "c.dxf" }, CP_DOS866 },
    { "Esc at the name", "\x1b", {}, -5002, {}, CP_UNDEFINED },
  };
  for (const Case& c : cases) {
    Engine e;
    CFxUserIO& io = e.io;
    e.site.exiting = true;
    e.site.Type(QString::fromUtf8(c.answers));
    // The chosen code page is static and outlives an engine. Without this reset, the DOS866 of one
    // row would still be set in the Esc row after it, which expects none.
    CFxUserIOImpl::ChosenCodePage() = CP_UNDEFINED;
    std::vector<CFxString> files;
    for (const char* f : c.before)
      files.push_back(CFxString(QString::fromUtf8(f)));
    OdCodePageId* codePage = nullptr;
    bool useDialog = false;
    EXPECT_EQ(io.GetFileNames(useDialog, QStringLiteral("Files"), QString(), nullptr, &files, nullptr, 0,
                                CFxString(), CFxString(), CFxString(), CFxString(), nullptr, nullptr, 0, &codePage),
              c.status)
      << c.name;
    std::vector<QString> got;
    for (const CFxString& f : files)
      got.push_back(f.toQString());
    std::vector<QString> want;
    for (const char* f : c.after)
      want.push_back(QString::fromUtf8(f));
    // Compares whole lists, so order and length count too: a.dxf typed when already listed must
    // leave one entry, not two.
    EXPECT_EQ(got, want) << c.name;
    if (c.codePage == CP_UNDEFINED) {
      EXPECT_EQ(codePage, nullptr) << c.name;
    } else {
      // An assertion that stops the test, because the next line dereferences the pointer.
      ASSERT_NE(codePage, nullptr) << c.name;
      EXPECT_EQ(*codePage, c.codePage) << c.name;
    }
  }
}

TEST(CFxUserIOFileName, SeveralNamesFromTheDialog)
{
  Engine e;
  CFxUserIO& io = e.io;
  e.services.chosen << QStringLiteral("/w/a.dxf") << QStringLiteral("/w/b.dxf");
  std::vector<CFxString> files;
  bool useDialog = false;
  // The flag starts false, so it is the typed "~" that leads to the dialog, and both chosen names
  // arrive from one opening.
  e.site.Type(QStringLiteral("~\n"));
  EXPECT_EQ(io.GetFileNames(useDialog, QStringLiteral("Files"), QString(), nullptr, &files, nullptr, 0, CFxString(),
                              CFxString(), CFxString(), CFxString(), nullptr, nullptr, 0, nullptr),
            5100);
  EXPECT_TRUE(useDialog);
  // The size must be certain before files[1] is read, so a wrong count ends the test here.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].toQString(), QStringLiteral("/w/b.dxf"));
}

TEST(CFxUserIOFileName, TheEngineEntryFollowsFiledia)
{
  // FILEDIA 1: a name queued answers (blanks kept); without one the dialog is asked, as a save
  // dialog for option bit 0, with the filter's "|" as "&" and the suggested name as its start.
  Engine e;
  e.services.host.setFILEDIA(true);
  e.site.Type(QStringLiteral("plan one.dxf\n"));
  EXPECT_EQ(e.io.getFilePath(OdString(u"File name:"), 1, OdString(u"Save"), OdString(u"dxf"), OdString(u"old.dxf"),
                             OdString(u"DXF (*.dxf)|*.dxf")).qstr(),
            QStringLiteral("plan one.dxf"));
  EXPECT_EQ(e.services.opened, 0);

  // The first call used up the queued name, so this one finds nothing waiting and goes to the
  // dialog.
  e.services.chosen << QStringLiteral("/w/new.dxf");
  EXPECT_EQ(e.io.getFilePath(OdString(u"File name:"), 1, OdString(u"Save"), OdString(u"dxf"), OdString(u"old.dxf"),
                             OdString(u"DXF (*.dxf)|*.dxf")).qstr(),
            QStringLiteral("/w/new.dxf"));
  EXPECT_EQ(e.services.opened, 1);
  EXPECT_EQ(e.services.lastType, int(CFxUserIOImpl::kFileNameSave));
  EXPECT_EQ(e.services.lastCaption, QStringLiteral("Save"));
  EXPECT_EQ(e.services.lastExtension, QStringLiteral("dxf"));
  EXPECT_EQ(e.services.lastFilter, QStringLiteral("DXF (*.dxf)&*.dxf"));
  EXPECT_EQ(e.services.lastInitial, QStringLiteral("old.dxf"));
  EXPECT_EQ(e.services.lastParent, nullptr);  // no main window here

  // The dialog's cancel cancels the command.
  e.services.chosen.clear();
  // This entry returns a string and has no status to give, so a cancel comes out as an exception.
  // The choices are cleared first because the fake would otherwise hand out /w/new.dxf again.
  EXPECT_THROW(e.io.getFilePath(OdString(u"File name:"), 0, OdString(u"Open")), OdEdCancel);
  EXPECT_EQ(e.services.lastType, int(CFxUserIOImpl::kFileNameOpen));

  // FILEDIA 0: the command line; "~" there opens the dialog.
  e.services.host.setFILEDIA(false);
  e.services.chosen << QStringLiteral("/w/picked.dxf");
  e.site.Type(QStringLiteral("~\n"));
  EXPECT_EQ(e.io.getFilePath(OdString(u"File name:"), 0).qstr(), QStringLiteral("/w/picked.dxf"));
  // The third opening: the save dialog, the cancelled one, and the one asked for with "~". The
  // typed name below must leave the count at 3.
  EXPECT_EQ(e.services.opened, 3);
  e.site.exiting = true;
  e.site.Type(QStringLiteral("typed.dxf\n"));
  EXPECT_EQ(e.io.getFilePath(OdString(u"File name:"), 0).qstr(), QStringLiteral("typed.dxf"));
  EXPECT_EQ(e.services.opened, 3);
}

// A name queued for the file dialog's prompt (a script's, a program's) joins the command's
// history as a name typed on the command line does, whichever prompt took it.
TEST(CFxUserIOFileName, AQueuedNameJoinsTheHistoryAsATypedOneDoes)
{
  for (const bool dialog : { false, true }) {
    SCOPED_TRACE(dialog ? "dialog" : "command line");
    CommandRecordDouble records("OPEN");
    // The history provider is global as well. It is put back before records goes out of scope at
    // the end of the pass, so the global never points to a destroyed object.
    CFxCommandHistoryProvider* before = GetFxCommandHistoryProvider();
    SetFxCommandHistoryProvider(&records);
    Engine e;
    CFxUserIO& io = e.io;
    bool useDialog = dialog;
    CFxString one;
    e.site.Type(QStringLiteral("plan.dxf\n"));
    EXPECT_EQ(io.GetFileName(useDialog, QStringLiteral("File"), QString(), nullptr, &one, nullptr, 0, CFxString(),
                             CFxString(), CFxString(), CFxString(), nullptr, nullptr, 0),
              5100);
    std::vector<CFxString> several;
    e.site.Type(QStringLiteral("more.dxf\n"));
    EXPECT_EQ(io.GetFileNames(useDialog, QStringLiteral("Files"), QString(), nullptr, &several, nullptr, 0,
                              CFxString(), CFxString(), CFxString(), CFxString(), nullptr, nullptr, 0, nullptr),
              5100);
    SetFxCommandHistoryProvider(before);
    // With no dialog opened in either pass, both names must have come from the queue, even where
    // the dialog was wanted.
    EXPECT_EQ(e.services.opened, 0);
    EXPECT_EQ(records.Texts(), QStringList({ "plan.dxf", "more.dxf" }));
  }
}

// A folder suggested (where the open dialog starts) is not shown as a default: the question
// shows no "Default:" line, whether the dialog or the command line gives the name, and the
// dialog still starts in that folder.
TEST(CFxUserIOFileName, AFolderSuggestedIsWhereTheDialogStartsNotADefault)
{
  // A real folder on disk, so the suggested path can be recognised as a folder with or without a
  // trailing slash. It is removed when the test ends.
  QTemporaryDir dir;
  for (const bool filedia : { true, false }) {
    Engine e;
    e.services.host.setFILEDIA(filedia);
    // Set for both passes: with FILEDIA off, a dialog opened by mistake would return picked.dxf
    // instead of typed.dxf and fail the comparison.
    e.services.chosen << QStringLiteral("/w/picked.dxf");
    if (!filedia)
      e.site.Type(QStringLiteral("typed.dxf\n"));
    for (const QString& folder : { dir.path(), dir.path() + QLatin1Char('/') }) {
      const QString got = e.io.getFilePath(OdString(u"File name:"), 0, OdString(u"Open"), OdString(u"dxf"),
                                           OdString(folder), OdString(u"DXF (*.dxf)|*.dxf"))
                              .qstr();
      EXPECT_EQ(got, filedia ? QStringLiteral("/w/picked.dxf") : QStringLiteral("typed.dxf"));
      const QString output = e.site.TakeOutput();
      EXPECT_FALSE(output.contains(QStringLiteral("Default"))) << output.toStdString();
      if (filedia) {
        EXPECT_EQ(e.services.lastInitial, folder);
        e.services.chosen << QStringLiteral("/w/picked.dxf");
      } else {
        // Each prompt uses up one queued line, so another is needed for the second spelling of the
        // folder.
        e.site.Type(QStringLiteral("typed.dxf\n"));
      }
    }
  }
}
