#pragma once

#include "CFxString.h"

#include <QSet>
#include <QStringList>

#include <vector>

// The start-up switches of the program: what the argument list says about the drawing to
// open, the script to run, the profile to use, the window and the splash screen. Switch
// words follow "/" or "-", fill the whole argument and are compared without regard to case;
// a value switch takes the next argument; any other argument is the drawing.
class CFxStartupSwitches
{
public:
    enum SwitchKind {
        None = 0,
        Script,      // "b", "m"
        T,           // "t"
        C,           // "c"
        V,           // "v"
        S,           // "s"
        R,           // "r"
        NoLogo,      // "nologo"
        Profile,     // "p"
        NoSsm,       // "nossm"
        Set,         // "set"
        W,           // "w"
        Pl,          // "pl"
        IgnoreAsserts, // "ia"
        ShowAsserts, // "sa"
        Minimized,   // "i"
        Drawing,     // "d" and bare arguments
        Embedding,   // "embedding"
        PerfMon,     // "perfmon"
        Hidden       // "h"
    };

    // argc/argv as the application object received them (argv may be null); args is used
    // when argv is null (a second instance's received argument list).
    CFxStartupSwitches(int& argc, char** argv, const QStringList& args);
    virtual ~CFxStartupSwitches();

    // The script, resolved through the support-file search on first use.
    CFxString& GetScript();
    // The drawing, resolved through the support-file search on first use once the service
    // object exists; before that it is returned as given.
    CFxString& GetDrawing();
    // The drawing as it was named, not looked up along the support paths.
    CFxString GetDrawingName() const { return m_drawing; }
    CFxString GetProfileName() const { return m_profileName; }
    // The script as it was named (empty without "b"), also once it has been looked up and run.
    CFxString GetScriptName() const { return m_scriptName; }

    bool IsNoLogo() const { return m_noLogo; }
    bool IsMinimized() const { return m_minimized; }
    bool IsHidden() const { return m_hidden; }
    bool IsIgnoreAssertions() const { return m_ignoreAssertions; }
    bool IsEmbedding() const { return m_embedding; }
    bool IsPerfMon() const { return m_perfMon; }

    CFxString GetT() const { return m_t; }
    CFxString GetC() const { return m_c; }
    CFxString GetV() const { return m_v; }
    std::vector<CFxString> GetS() const { return m_s; }
    bool GetR() const { return m_r; }
    bool GetNoSsm() const { return m_noSsm; }
    CFxString GetSet() const { return m_set; }
    CFxString GetW() const { return m_w; }
    CFxString GetPl() const { return m_pl; }
    std::vector<CFxString> GetArgumentErrors() const { return m_argumentErrors; }
    // The arguments refused as a switch's value, in order (the argument errors name them).
    std::vector<CFxString> GetRefusedArguments() const { return m_refusedArguments; }
    // The position in the argument list of the argument that named the drawing, or -1.
    int GetDrawingArgumentIndex() const { return m_drawingIndex; }

    // The kind of switch that the whole argument names, or None.
    static SwitchKind ClassifySwitch(const CFxString& argument);
    static bool IsValueSwitch(SwitchKind kind);

private:
    bool StoreSwitchValue(SwitchKind kind, const CFxString& value);
    CFxString& Resolve(CFxString& member, SwitchKind kind);

    CFxString m_script;
    CFxString m_scriptName;
    CFxString m_t;
    CFxString m_c;
    CFxString m_v;
    std::vector<CFxString> m_s;
    bool m_r = false;
    bool m_noLogo = false;
    bool m_minimized = false;
    bool m_hidden = false;
    CFxString m_profileName;
    bool m_noSsm = false;
    CFxString m_set;
    CFxString m_w;
    CFxString m_drawing;
    CFxString m_pl;
    std::vector<CFxString> m_argumentErrors;
    std::vector<CFxString> m_refusedArguments;
    QSet<int> m_handedOut;
    bool m_ignoreAssertions = true;
    bool m_embedding = false;
    bool m_perfMon = false;
    int m_drawingIndex = -1;
    int m_currentIndex = 0;
};
