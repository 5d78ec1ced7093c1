/*
 * Turns the argument list into stored settings in one pass made by the constructor. ClassifySwitch
 * recognizes a switch word, and StoreSwitchValue writes the matching member, at once for a plain
 * switch or with the following argument for a value switch. The script and drawing names are kept
 * as given, and GetScript and GetDrawing replace them with the path found by the support-file
 * search when first asked. The kinds already searched are remembered in m_handedOut.
 */
#include "CFxStartupSwitches.h"

#include "CFxSystemServices.h"
#include "CFxUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A switch word without its leading "/" or "-". Several words may share a kind, as "b" and "m" do,
// and must then agree on takesValue, because IsValueSwitch reads the first row of the kind.
struct SwitchWord {
    const char16_t* word;
    CFxStartupSwitches::SwitchKind kind;
    bool takesValue;
};

// The switch words in the order they are tested.
constexpr SwitchWord kSwitchWords[] = {
    { u"b", CFxStartupSwitches::Script, true },
    { u"m", CFxStartupSwitches::Script, true },
    { u"t", CFxStartupSwitches::T, true },
    { u"c", CFxStartupSwitches::C, true },
    { u"v", CFxStartupSwitches::V, true },
    { u"s", CFxStartupSwitches::S, true },
    { u"r", CFxStartupSwitches::R, false },
    { u"nologo", CFxStartupSwitches::NoLogo, false },
    { u"p", CFxStartupSwitches::Profile, true },
    { u"nossm", CFxStartupSwitches::NoSsm, false },
    { u"set", CFxStartupSwitches::Set, true },
    { u"w", CFxStartupSwitches::W, true },
    { u"pl", CFxStartupSwitches::Pl, true },
    { u"ia", CFxStartupSwitches::IgnoreAsserts, false },
    { u"sa", CFxStartupSwitches::ShowAsserts, false },
    { u"i", CFxStartupSwitches::Minimized, false },
    { u"d", CFxStartupSwitches::Drawing, true },
    { u"embedding", CFxStartupSwitches::Embedding, false },
    { u"perfmon", CFxStartupSwitches::PerfMon, false },
    { u"h", CFxStartupSwitches::Hidden, false },
};

} // namespace

CFxStartupSwitches::CFxStartupSwitches(int& argc, char** argv, const QStringList& args)
{
    // Has to come before the loop: a drawing argument that names an existing file sets the path
    // again, and a later reset would undo that.
    SetWorkingDirPath(CFxString());

    const QStringList appArgs = argv ? QCoreApplication::arguments() : QStringList();
    SwitchKind pending = None;
    for (int i = 1; i < argc; ++i) {
        m_currentIndex = i;
        CFxString argument;
        if (argv) {
            // The locally decoded bytes are only the fallback; Qt's own argument list is preferred
            // wherever it has an entry at this index.
            argument = QString::fromLocal8Bit(argv[i]);
            if (i < appArgs.size())
                argument = appArgs.at(i);
        } else if (i < args.size()) {
            argument = args.at(i);
        }

        // For "-b run.scr" the first argument makes Script pending, and the second is stored and
        // clears it. Among several bare arguments the last one becomes the drawing.
        if (pending == None) {
            const SwitchKind kind = ClassifySwitch(argument);
            if (kind == None)
                StoreSwitchValue(Drawing, argument);
            else if (!IsValueSwitch(kind))
                StoreSwitchValue(kind, CFxString());
            else
                pending = kind;
            continue;
        }
        // A refused argument leaves the switch pending: with "-b -r run.scr", "-r" is recorded as
        // an error and not applied, and run.scr still becomes the script.
        if (StoreSwitchValue(pending, argument)) {
            pending = None;
        } else {
            m_argumentErrors.push_back(CFxString(
                QCoreApplication::translate("CFxStartupSwitches", "Invalid arguments for parameter %1").arg(argument.toQString())));
            m_refusedArguments.push_back(argument);
        }
    }
    // A value switch still pending at the end is dropped.
}

CFxStartupSwitches::~CFxStartupSwitches() = default;

CFxStartupSwitches::SwitchKind CFxStartupSwitches::ClassifySwitch(const CFxString& argument)
{
    for (const SwitchWord& s : kSwitchWords) {
        const CFxString word(s.word);
        // The whole argument has to match, so a path such as "/home/a.dwg" is not taken for "/h",
        // nor "/pl" for "/p".
        if (argument.equalNoCase(CFxString(u"/") + word) || argument.equalNoCase(CFxString(u"-") + word))
            return s.kind;
    }
    return None;
}

bool CFxStartupSwitches::IsValueSwitch(SwitchKind kind)
{
    for (const SwitchWord& s : kSwitchWords) {
        if (s.kind == kind)
            return s.takesValue;
    }
    return false;
}

bool CFxStartupSwitches::StoreSwitchValue(SwitchKind kind, const CFxString& value)
{
    // A switch word cannot be a value. The empty text passes, which plain switches rely on because
    // the constructor stores them with an empty value.
    if (!value.isEmpty() && ClassifySwitch(value) != None)
        return false;

    switch (kind) {
    // Two copies are kept because Resolve later overwrites m_script with the found path, while
    // m_scriptName keeps the given text.
    case Script: m_script = m_scriptName = value; break;
    case T: m_t = value; break;
    case C: m_c = value; break;
    case V: m_v = value; break;
    case S: m_s = value.SplitW(u';'); break;
    case R: m_r = true; break;
    case NoLogo: m_noLogo = true; break;
    case Profile: m_profileName = value; break;
    case NoSsm: m_noSsm = true; break;
    case Set: m_set = value; break;
    case W: m_w = value; break;
    case Pl: m_pl = value; break;
    case IgnoreAsserts: m_ignoreAssertions = true; break;
    // Undoes "ia" and the default of true, so the later of "ia" and "sa" decides.
    case ShowAsserts: m_ignoreAssertions = false; break;
    case Minimized: m_minimized = true; break;
    case Embedding: m_embedding = true; break;
    case PerfMon: m_perfMon = true; break;
    case Hidden: m_hidden = true; break;
    case Drawing: {
        m_drawing = value;
        // The constructor sets m_currentIndex before each argument; for "-d a.dwg" at positions 1
        // and 2 this records 2, the place of the name.
        m_drawingIndex = m_currentIndex;
        const QFileInfo info(QDir::current(), value.toQString());
        if (!value.isEmpty() && info.isFile())
            SetWorkingDirPath(CFxString(info.absolutePath()));
        break;
    }
    case None: break;
    }
    return true;
}

CFxString& CFxStartupSwitches::GetScript()
{
    return Resolve(m_script, Script);
}

CFxString& CFxStartupSwitches::GetDrawing()
{
    // Returns without marking the drawing as searched, so a call made once the services exist
    // still looks it up.
    if (!GetFxSystemServices())
        return m_drawing;
    return Resolve(m_drawing, Drawing);
}

CFxString& CFxStartupSwitches::Resolve(CFxString& member, SwitchKind kind)
{
    // After the first search, whatever the member holds is returned as it is, including text a
    // caller wrote through the reference. An empty member is not marked, so a name filled in later
    // is still looked up.
    if (m_handedOut.contains(kind) || member.isEmpty())
        return member;
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return member;
    const CFxString found = services->FindSupportFile(member, false, nullptr, 0);
    if (found.isEmpty()) {
        const QString text = kind == Script
            ? QCoreApplication::translate("CFxStartupSwitches", "Cannot find script %1")
            : QCoreApplication::translate("CFxStartupSwitches", "Cannot find drawing %1.");
        services->MessageBox(CFxString(text.arg(member.toQString())),
                             CFxString(QCoreApplication::translate("CFxStartupSwitches", "Error")), 0);
    }
    // A failed search empties the member and still marks the kind, so the message appears once and
    // later calls return the empty text.
    member = found;
    m_handedOut.insert(kind);
    return member;
}
