/*
 * Serves the user's options over D-Bus as properties and methods of one root object and nine group
 * objects. Each group's constructor registers handlers, most of them through macros that expand
 * one row of a member table into a getter and, where the row allows it, a setter. A call then runs
 * from the handler through preferences(), files(), profileManager() or the variable functions to
 * whatever holds the value at that moment, so nothing read is cached here. Refusals from those
 * holders end in fail(), which throws the automation error the caller receives. The root must have
 * built its groups before it can hand out their paths.
 */
#include "CFxAcadPreferences.h"

#include "CFxAcadApplication.h"
#include "CFxAcadPreferencesMembers.h"
#include "CFxPreferences.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxRecentFiles.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>
#include <QDBusVariant>

#include <vector>

namespace {

// The context has to stay the same as in the QT_TRANSLATE_NOOP marks below; otherwise the marked
// sentences would not be found in the translations.
QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadPreferences", text);
}

// Being noreturn, it may stand as the last statement of a function that returns a value, and a
// switch case that calls it needs no break.
[[noreturn]] void fail(const QString& text)
{
  CFxAutomationError::Throw(CFxAutomationError::kFailed, text);
}

// The holder a lookup found; Failed with the text (translated) when there is none.
template <class T>
T* required(T* holder, const char* missing)
{
  // The text arrives as an untranslated literal and is translated only here, when the holder is
  // really missing.
  if (!holder)
    fail(tr(missing));
  return holder;
}

CFxProfileManager* profileManager()
{
  // Missing services and missing profile manager give the same failure, so callers can use the
  // result without a null check.
  CFxSystemServices* services = GetFxSystemServices();
  return required(services ? services->GetProfileManager() : nullptr,
                  QT_TRANSLATE_NOOP("CFxAcadPreferences", "There is no profile manager."));
}

CFxProfile* currentProfile()
{
  // Goes through profileManager(), so a missing manager is reported before a missing profile. The
  // lookup is repeated on each call; keeping the pointer would miss a change of the current
  // profile.
  return required(profileManager()->GetCurrentProfile(), QT_TRANSLATE_NOOP("CFxAcadPreferences", "There is no current profile."));
}

CFxPreferences* preferences()
{
  return required(currentProfile()->GetPreferences(),
                  QT_TRANSLATE_NOOP("CFxAcadPreferences", "The current profile has no options."));
}

CFxSystemFiles* files()
{
  return required(currentProfile()->GetSystemFiles(),
                  QT_TRANSLATE_NOOP("CFxAcadPreferences", "The current profile has no file locations."));
}

// A folder as the file locations give it: without trailing separators, then one "/" unless empty.
QString folder(QString text)
{
  // Both kinds of separator are stripped, however many there are: "/plans//" and "/plans\" both
  // give "/plans/", and an empty text stays empty.
  while (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\')))
    text.chop(1);
  if (!text.isEmpty())
    text += QLatin1Char('/');
  return text;
}

// A list of folders as one text, each folder as folder() gives it, joined by ";": what a client
// reads, changes and writes back is the whole list.
QString joinedFolders(const std::vector<CFxString>& list)
{
  // Example: the entries "/a" and "/b//" give "/a/;/b/". An empty entry leaves an empty part
  // between the separators, which splitFolders drops when the text is written back.
  QStringList out;
  for (const CFxString& entry : list)
    out << folder(entry.toQString());
  return out.join(QLatin1Char(';'));
}

// The folders of a text joined by ";" (empty parts dropped), as the list stores them: a folder
// whose name holds a blank is one folder.
std::vector<CFxString> splitFolders(const QString& text)
{
  // Example: "/a;;/my plans" gives the two folders "/a" and "/my plans". Parts are not trimmed,
  // and a text that is empty or only semicolons gives an empty list.
  std::vector<CFxString> out;
  for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    out.emplace_back(part);
  return out;
}

// ---- Application variables ----------------------------------------------------------------

OdSysVarInfoPtr variable(const char* name)
{
  // The names are literals in this code or the member tables, so Latin-1 is enough. The result is
  // never null: an unknown name fails here.
  OdSysVarInfoPtr info = odSysVarInfo(OdString(QString::fromLatin1(name)));
  if (info.isNull())
    fail(tr("There is no system variable %1.").arg(QString::fromLatin1(name)));
  return info;
}

// Reads a variable for all the getters below. An engine error becomes a failure that names the
// variable and carries the engine's description.
OdResBufPtr variableValue(const char* name)
{
  try {
    OdResBufPtr value = variable(name)->getValue(nullptr);
    if (!value.isNull())
      return value;
  } catch (const OdError& error) {
    fail(tr("%1 cannot be read: %2").arg(QString::fromLatin1(name), error.description().qstr()));
  }
  // Reached when the variable answered without an error but gave no value, so callers may use the
  // result unchecked.
  fail(tr("%1 cannot be read.").arg(QString::fromLatin1(name)));
}

// A number variable's value, widened with its sign.
int variableNumber(const char* name)
{
  // The 16-bit types come back signed: a variable that was set to 65535 reads as -1. Any type not
  // listed, text for instance, is refused rather than read as 0.
  const OdResBufPtr value = variableValue(name);
  switch (value->restype()) {
  case OdResBuf::kRtInt16: return value->getInt16();
  case OdResBuf::kRtInt32: return value->getInt32();
  case OdResBuf::kDxfInt8: return value->getInt16();
  default: fail(tr("%1 is not a number.").arg(QString::fromLatin1(name)));
  }
}

// The value is only lent for the call: callers pass get() of a temporary smart pointer, which
// lives until the end of their statement. An OdError raised by the variable's own check reaches
// the client as a sentence naming the variable.
void setVariable(const char* name, const OdResBuf* value)
{
  try {
    variable(name)->setValue(nullptr, value);
  } catch (const OdError& error) {
    fail(tr("%1 cannot be set to that value: %2").arg(QString::fromLatin1(name), error.description().qstr()));
  }
}

// SHORTCUTMENU's command-mode bits: the menu always, or only when the prompt offers options.
constexpr int kCommandMenuAlways = 4;
constexpr int kCommandMenuWithOptions = 8;

// A number for a number variable. A 16-bit variable takes a number that fits in 16 bits, signed
// or not; a wider one is refused rather than cut to its low bits (65541 would become 5).
void setVariableNumber(const char* name, int number)
{
  // The present value is read only for its type, which decides between the 32-bit and the 16-bit
  // form. An unknown or unreadable variable therefore fails before anything is written.
  const OdResBufPtr current = variableValue(name);
  if (current->restype() == OdResBuf::kRtInt32) {
    setVariable(name, OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(number)).get());
    return;
  }
  // The range joins signed and unsigned 16-bit numbers, since a client may write a bit pattern
  // either way.
  if (number < -32768 || number > 65535)
    fail(tr("%1 cannot be set to %2: it holds 16-bit values.").arg(QString::fromLatin1(name)).arg(number));
  // Keeps the 16 bits and reinterprets them as signed: 40000 is stored as -25536 and 65535 as -1,
  // while -1 stays -1.
  setVariable(name, OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(qint16(quint16(number & 0xFFFF)))).get());
}

// The bit is a position counted from 0, not a mask. The value is read, changed and written whole,
// so the other bits survive: with 5 stored, turning bit 1 on writes 7, and turning bit 0 off
// writes 4.
void setVariableBit(const char* name, int bit, bool on)
{
  const int value = variableNumber(name);
  setVariableNumber(name, on ? (value | (1 << bit)) : (value & ~(1 << bit)));
}

// ---- Values on the bus ------------------------------------------------------------------------

// The D-Bus form of each type of the member tables.
QVariant busOf_BOOL(long long value) { return QVariant(value != 0); }
// The explicit qint32 fixes the D-Bus type as a 32-bit integer, whatever integer type the option's
// getter returns.
QVariant busOf_INT(long long value) { return QVariant(qint32(value)); }
QVariant busOf_TEXT(const CFxString& value) { return QVariant(value.toQString()); }

// Turns the client's value into the type the option's getter returns, which VX_PREF_OPTION passes
// as Target, so the setter gets its own type. The last branch converts explicitly and so also
// serves enumerations. Text that is no number arrives as 0, because toInt() reports no failure
// here.
template <class Target>
Target fromBus(const QVariant& value)
{
  if constexpr (std::is_same_v<Target, CFxString>)
    return CFxString(value.toString());
  else if constexpr (std::is_same_v<Target, bool>)
    return value.toBool();
  else
    return Target(value.toInt());
}

} // namespace

// ---- The groups ---------------------------------------------------------------------------------

CFxAcadPreferencesGroup::CFxAcadPreferencesGroup(CFxDBusServer* server, const char* interfaceSuffix)
    : CFxAutomationObject(server, QStringLiteral("org.vexil.Vexil.Preferences") + QLatin1String(interfaceSuffix),
                          QStringLiteral("Preferences") + QLatin1String(interfaceSuffix))
{
  // The application object is looked up at each read, not when the group is made. The suffix
  // passed in names both the interface and the object: "Files" gives
  // org.vexil.Vexil.PreferencesFiles and PreferencesFiles.
  Property("Application", [] { return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject()); });
}

// The handlers of the member tables' rows.
#define VX_PREF_OPTION(Member, Type, Group, Key)                                                     \
  Property(                                                                                          \
      #Member, [] { return busOf_##Type(preferences()->Get##Group()->Get##Key()); },                 \
      [](const QVariant& value) {                                                                    \
        auto* group = preferences()->Get##Group();                                                   \
        group->Set##Key(fromBus<std::decay_t<decltype(group->Get##Key())>>(value));                  \
      });
// Picks the macro for the row's type by pasting its name, so Type must be BOOL, INT or TEXT;
// another word stops the build.
#define VX_PREF_VARIABLE(Member, Type, Name) VX_PREF_VARIABLE_##Type(Member, Name)
// Any value but 0 reads as true, while true is written as 1: a variable holding 2 reads as true
// and becomes 1 when a client writes that true back.
#define VX_PREF_VARIABLE_BOOL(Member, Name)                                                          \
  Property(                                                                                          \
      #Member, [] { return QVariant(variableNumber(Name) != 0); },                                   \
      [](const QVariant& value) { setVariableNumber(Name, value.toBool() ? 1 : 0); });
#define VX_PREF_VARIABLE_INT(Member, Name)                                                           \
  Property(                                                                                          \
      #Member, [] { return QVariant(qint32(variableNumber(Name))); },                                \
      [](const QVariant& value) { setVariableNumber(Name, value.toInt()); });
// Text skips the type check that setVariableNumber makes; whether the value is acceptable is left
// to the variable itself.
#define VX_PREF_VARIABLE_TEXT(Member, Name)                                                          \
  Property(                                                                                          \
      #Member, [] { return QVariant(variableValue(Name)->getString().qstr()); },                     \
      [](const QVariant& value) {                                                                    \
        setVariable(Name, OdResBuf::newRb(OdResBuf::kRtString, OdString(value.toString())).get());   \
      });
#define VX_PREF_BIT(Member, Type, Name, Bit) VX_PREF_BIT_##Type(Member, Name, Bit)
// One bit of a variable shown as a yes or no. Several members may share a variable, since
// setVariableBit leaves the other bits alone.
#define VX_PREF_BIT_BOOL(Member, Name, Bit)                                                          \
  Property(                                                                                          \
      #Member, [] { return QVariant(((variableNumber(Name) >> Bit) & 1) != 0); },                    \
      [](const QVariant& value) { setVariableBit(Name, Bit, value.toBool()); });
// The same bit for members that clients see as a number, 0 or 1. Only the lowest bit of a written
// number counts: 3 sets the bit and 2 clears it.
#define VX_PREF_BIT_INT(Member, Name, Bit)                                                           \
  Property(                                                                                          \
      #Member, [] { return QVariant(qint32((variableNumber(Name) >> Bit) & 1)); },                   \
      [](const QVariant& value) { setVariableBit(Name, Bit, (value.toInt() & 1) != 0); });
// Kind is LIST for several folders in one text, TEXT for a single text, or READ for a text that
// gets no setter.
#define VX_PREF_FILE(Member, Kind, Stem) VX_PREF_FILE_##Kind(Member, Stem)
// Reading and writing treat an empty list differently: a read fails with the member's name, while
// writing an empty text passes an empty list on to the file locations.
#define VX_PREF_FILE_LIST(Member, Stem)                                                              \
  Property(                                                                                          \
      #Member,                                                                                       \
      [] {                                                                                           \
        const std::vector<CFxString> list = files()->Get##Stem();                                    \
        if (list.empty())                                                                            \
          fail(tr("The list of folders %1 is empty.").arg(QLatin1String(#Member)));                  \
        return QVariant(joinedFolders(list));                                                        \
      },                                                                                             \
      [](const QVariant& value) { files()->Set##Stem(splitFolders(value.toString())); });
#define VX_PREF_FILE_TEXT(Member, Stem)                                                              \
  Property(                                                                                          \
      #Member, [] { return QVariant(files()->Get##Stem().toQString()); },                            \
      [](const QVariant& value) { files()->Set##Stem(CFxString(value.toString())); });
#define VX_PREF_FILE_READ(Member, Stem) Property(#Member, [] { return QVariant(files()->Get##Stem().toQString()); });
// Expands to nothing, so a row of this kind gets no handler from its table; one has to be
// registered by hand, as several constructors below do.
#define VX_PREF_SPECIAL(Member)
// Registers the handlers of a group's list.
#define VX_PREF_REGISTER(List) List(VX_PREF_OPTION, VX_PREF_VARIABLE, VX_PREF_BIT, VX_PREF_FILE, VX_PREF_SPECIAL)

CFxAcadPreferencesFiles::CFxAcadPreferencesFiles(CFxDBusServer* server)
    : CFxAcadPreferencesGroup(server, "Files")
{
  // The table macro takes the five row macros as parameters and applies the fitting one to each
  // row, so this line expands to a run of Property calls on this object.
  VX_PREF_REGISTER(VX_PREFS_FILES)
  // The two folders kept in application variables (SAVEFILEPATH, XLOADPATH).
  auto throughVariable = [](auto write) {
    // Wraps a write in a handler that turns the engine's refusal into a failure with its
    // description. The write is captured by copy because the handler is used long after this
    // constructor has returned.
    return [write](const QVariant& value) {
      try {
        write(files(), CFxString(value.toString()));
      } catch (const OdError& error) {
        fail(tr("The folder cannot be set: %1").arg(error.description().qstr()));
      }
    };
  };
  // Reading passes through folder(), so the client sees one trailing "/" however the path was
  // stored.
  Property(
      "AutoSavePath", [] { return QVariant(folder(files()->GetAutoSavePath().toQString())); },
      throughVariable([](CFxSystemFiles* f, const CFxString& text) { f->SetAutoSavePath(text); }));
  Property(
      "TempXrefPath", [] { return QVariant(folder(files()->GetTempXrefPath().toQString())); },
      throughVariable([](CFxSystemFiles* f, const CFxString& text) { f->SetTempXrefPath(text); }));
  // Project file paths are not kept: setting one does nothing and reading gives "".
  On("SetProjectFilePath", [](CFxAutomationCall& call) { files()->SetProjectFilePath(CFxString(call.in.value(1).toString())); });
  On("GetProjectFilePath", [](CFxAutomationCall& call) { call.out << files()->GetProjectFilePath().toQString(); });
  // No add-on folder exists here: it is always empty, and setting it does nothing.
  Property("ObjectARXPath", [] { return QVariant(QString()); }, [](const QVariant&) {});
}

CFxAcadPreferencesDisplay::CFxAcadPreferencesDisplay(CFxDBusServer* server)
    : CFxAcadPreferencesGroup(server, "Display")
{
  // Nothing is registered by hand in this group: its members, apart from Application, are exactly
  // the rows of its table.
  VX_PREF_REGISTER(VX_PREFS_DISPLAY)
}

CFxAcadPreferencesOpenSave::CFxAcadPreferencesOpenSave(CFxDBusServer* server)
    : CFxAcadPreferencesGroup(server, "OpenSave")
{
  VX_PREF_REGISTER(VX_PREFS_OPENSAVE)
  // The entries of the recent-files list: the current profile's, or, for a profile that keeps
  // none of its own, the program's, which the fixed profile keeps.
  Property("MRUNumber", [] {
    CFxRecentFiles* recent = currentProfile()->GetRecentFiles();
    if (!recent)
      if (CFxProfile* fixed = profileManager()->GetFixedProfile())
        recent = fixed->GetRecentFiles();
    // With no list in either profile the answer is 0 rather than a failure.
    return QVariant(qint32(recent ? recent->GetFiles().size() : 0));
  });
}

CFxAcadPreferencesOutput::CFxAcadPreferencesOutput(CFxDBusServer* server)
    : CFxAcadPreferencesGroup(server, "Output")
{
  VX_PREF_REGISTER(VX_PREFS_OUTPUT)
}

CFxAcadPreferencesSystem::CFxAcadPreferencesSystem(CFxDBusServer* server)
    : CFxAcadPreferencesGroup(server, "System")
{
  VX_PREF_REGISTER(VX_PREFS_SYSTEM)
}

CFxAcadPreferencesUser::CFxAcadPreferencesUser(CFxDBusServer* server)
    : CFxAcadPreferencesGroup(server, "User")
{
  VX_PREF_REGISTER(VX_PREFS_USER)
  // True: the default, edit and command menus on (11); false: every menu off (0).
  Property(
      "ShortCutMenuDisplay", [] { return QVariant(variableNumber("SHORTCUTMENU") != 0); },
      [](const QVariant& value) { setVariableNumber("SHORTCUTMENU", value.toBool() ? 11 : 0); });
  // The command-mode menu has three states, two bits of SHORTCUTMENU: 0 Enter (neither), 1 the
  // menu when the prompt offers options (8), 2 the menu always (4). The other bits are kept.
  Property(
      "SCMCommandMode",
      [] {
        // The "always" bit is tested first and wins when both are set: 12 reads as 2, as 4 does,
        // while 8 reads as 1.
        const int value = variableNumber("SHORTCUTMENU");
        return QVariant(qint32((value & kCommandMenuAlways) ? 2 : (value & kCommandMenuWithOptions) ? 1 : 0));
      },
      [](const QVariant& value) {
        // The range is checked before the variable is touched, so a refused mode changes nothing.
        const int mode = value.toInt();
        if (mode < 0 || mode > 2)
          fail(tr("SCMCommandMode is 0, 1 or 2; %1 is none of them.").arg(mode));
        // Both mode bits are cleared before the new one is set, or an old state could show
        // through. From 11 (8 + 2 + 1), mode 2 keeps 3 and writes 7, mode 1 writes 11 again, and
        // mode 0 writes 3.
        const int kept = variableNumber("SHORTCUTMENU") & ~(kCommandMenuAlways | kCommandMenuWithOptions);
        const int bits = mode == 2 ? kCommandMenuAlways : mode == 1 ? kCommandMenuWithOptions : 0;
        setVariableNumber("SHORTCUTMENU", kept | bits);
      });
}

CFxAcadPreferencesDrafting::CFxAcadPreferencesDrafting(CFxDBusServer* server)
    : CFxAcadPreferencesGroup(server, "Drafting")
{
  VX_PREF_REGISTER(VX_PREFS_DRAFTING)
}

CFxAcadPreferencesSelection::CFxAcadPreferencesSelection(CFxDBusServer* server)
    : CFxAcadPreferencesGroup(server, "Selection")
{
  VX_PREF_REGISTER(VX_PREFS_SELECTION)
}

namespace {

// What a profile operation names: the profile it acts on (or copies from), the profile it makes
// or fills (when another), the file it reads or writes (import and export), and whether it takes
// a profile out of the list (where 4 is a list that refused, not a name that is missing).
struct ProfileCall
{
  // The order of the fields matters: callers that give a single unnamed value fill the profile,
  // and the named initializers must follow the declaration order.
  QString profile;
  QString target;
  QString file;
  bool removes = false;
};

// A profile operation's result: a refusal fails the member with what the manager said, naming
// the profile or file it concerns.
void checkProfileResult(int result, const ProfileCall& call)
{
  // The name a message blames is the profile being made or filled when there is one: a copy from A
  // to B that is refused because B is current names B.
  const QString& target = call.target.isEmpty() ? call.profile : call.target;
  switch (result) {
  case CFxProfileManager::eOk: return;
  // The same code has two meanings. For a call that removes a profile, the list refused to let it
  // go; for the others, it falls through to the message that there is no such profile.
  case CFxProfileManager::eNotInList:
    if (call.removes)
      fail(tr("The profile %1 cannot be taken out of the list of profiles.").arg(call.profile));
    [[fallthrough]];
  case CFxProfileManager::eExportNoProfile:
  case CFxProfileManager::eNoSuchProfile: fail(tr("There is no profile %1.").arg(call.profile));
  case CFxProfileManager::eCurrentProfile:
    fail(tr("The profile %1 is the current one: make another profile current first.").arg(target));
  case CFxProfileManager::eEmptyFileName: fail(tr("The file name is empty."));
  // The manager may report an empty file name as a failed open; the client then gets the same
  // sentence as for eEmptyFileName instead of one with a gap where the name belongs.
  case CFxProfileManager::eFileOpenFailed:
    fail(call.file.isEmpty() ? tr("The file name is empty.") : tr("The profile file %1 cannot be read or written.").arg(call.file));
  case CFxProfileManager::eFilesFailed: fail(tr("The files of the profile %1 cannot be copied or deleted.").arg(target));
  // Codes without a sentence of their own still fail, with the number in the text, so a new result
  // code in the manager cannot pass for success.
  default: fail(tr("The profile %1 cannot be changed (code %2).").arg(target).arg(result));
  }
}

// An argument the client left out reads as an empty text, since value() gives an empty QVariant
// past the end; the manager then judges the empty name.
QString text(const CFxAutomationCall& call, int index)
{
  return call.in.value(index).toString();
}

} // namespace

CFxAcadPreferencesProfiles::CFxAcadPreferencesProfiles(CFxDBusServer* server)
    : CFxAcadPreferencesGroup(server, "Profiles")
{
  Property(
      "ActiveProfile", [] { return QVariant(currentProfile()->GetName().toQString()); },
      [](const QVariant& value) {
        // Only the profile is filled in, so the messages name the profile the client asked for.
        checkProfileResult(profileManager()->SetCurrentProfileByName(CFxString(value.toString())), { value.toString() });
      });
  On("ImportProfile", [](CFxAutomationCall& call) {
    // Arguments: profile name, file, and a flag handed on to the manager as it is. The file goes
    // into the call's description too, so that a failed open can name it.
    checkProfileResult(profileManager()->ImportProfile(CFxString(text(call, 0)), CFxString(text(call, 1)), CFxString(),
                                                       call.in.value(2).toBool()),
                       { .profile = text(call, 0), .file = text(call, 1) });
  });
  On("ExportProfile", [](CFxAutomationCall& call) {
    checkProfileResult(profileManager()->ExportProfile(CFxString(text(call, 0)), CFxString(text(call, 1))),
                       { .profile = text(call, 0), .file = text(call, 1) });
  });
  On("DeleteProfile", [](CFxAutomationCall& call) {
    // Marked as removing, so eNotInList is reported as a profile that cannot be taken out, not as
    // one that does not exist.
    checkProfileResult(profileManager()->DeleteProfile(CFxString(text(call, 0))), { .profile = text(call, 0), .removes = true });
  });
  On("ResetProfile", [](CFxAutomationCall& call) {
    checkProfileResult(profileManager()->ResetProfile(CFxString(text(call, 0))), { text(call, 0) });
  });
  // The manager takes the new name first; the members the old one.
  On("RenameProfile", [](CFxAutomationCall& call) {
    // Renaming A to B passes B, then A. It counts as removing because the old name leaves the
    // list: eNotInList then speaks of A, while a refusal such as eCurrentProfile names B.
    checkProfileResult(profileManager()->RenameProfile(CFxString(text(call, 1)), CFxString(text(call, 0)), CFxString()),
                       { .profile = text(call, 0), .target = text(call, 1), .removes = true });
  });
  On("CopyProfile", [](CFxAutomationCall& call) {
    // The arguments are swapped as for renaming, but the source stays in the list, so removes is
    // left false and eNotInList means that the source profile does not exist.
    checkProfileResult(profileManager()->CopyProfile(CFxString(text(call, 1)), CFxString(text(call, 0)), CFxString()),
                       { .profile = text(call, 0), .target = text(call, 1) });
  });
  On("GetAllProfileNames", [](CFxAutomationCall& call) {
    std::vector<CFxString> names;
    profileManager()->GetProfileNames(names);
    QStringList list;
    for (const CFxString& name : names)
      list << name.toQString();
    // Wrapped in one QVariant, so that the names leave as a single list value and not as one
    // result for each name.
    call.out << QVariant(list);
  });
}

// ---- The root ---------------------------------------------------------------------------------

CFxAcadPreferences::CFxAcadPreferences(CFxDBusServer* server)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("Preferences"))
{
  Property("Application", [] { return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject()); });
  // The handlers for the groups capture this and read the member when called, which is why they
  // can be registered before the groups exist. They must not outlive this object.
  Property("Files", [this] { return CFxAcadApplication::PathOf(m_files.get()); });
  Property("Display", [this] { return CFxAcadApplication::PathOf(m_display.get()); });
  Property("OpenSave", [this] { return CFxAcadApplication::PathOf(m_openSave.get()); });
  Property("Output", [this] { return CFxAcadApplication::PathOf(m_output.get()); });
  Property("System", [this] { return CFxAcadApplication::PathOf(m_system.get()); });
  Property("User", [this] { return CFxAcadApplication::PathOf(m_user.get()); });
  Property("Drafting", [this] { return CFxAcadApplication::PathOf(m_drafting.get()); });
  Property("Selection", [this] { return CFxAcadApplication::PathOf(m_selection.get()); });
  Property("Profiles", [this] { return CFxAcadApplication::PathOf(m_profiles.get()); });
  // After this no group pointer is null until FinalRelease runs.
  FinalConstruct();
}

CFxAcadPreferences::~CFxAcadPreferences()
{
  FinalRelease();
}

void CFxAcadPreferences::FinalConstruct()
{
  // The groups are registered with the same server as the root. If making one throws, the
  // unique_ptr members free those already made, although the destructor does not run.
  CFxDBusServer* server = Server();
  m_files = std::make_unique<CFxAcadPreferencesFiles>(server);
  m_display = std::make_unique<CFxAcadPreferencesDisplay>(server);
  m_openSave = std::make_unique<CFxAcadPreferencesOpenSave>(server);
  m_output = std::make_unique<CFxAcadPreferencesOutput>(server);
  m_system = std::make_unique<CFxAcadPreferencesSystem>(server);
  m_user = std::make_unique<CFxAcadPreferencesUser>(server);
  m_drafting = std::make_unique<CFxAcadPreferencesDrafting>(server);
  m_selection = std::make_unique<CFxAcadPreferencesSelection>(server);
  m_profiles = std::make_unique<CFxAcadPreferencesProfiles>(server);
}

void CFxAcadPreferences::FinalRelease()
{
  // The resets fix the order of release: left to the compiler, the members would go in reverse,
  // Profiles first. They also run while the root's base object is still whole.
  m_files.reset();
  m_display.reset();
  m_openSave.reset();
  m_output.reset();
  m_system.reset();
  m_user.reset();
  m_drafting.reset();
  m_selection.reset();
  m_profiles.reset();
}
