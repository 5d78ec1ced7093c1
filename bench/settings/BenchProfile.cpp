// The cost of loading a profile from its settings file and of saving it back: every option
// group, every file location and the 370 application variables (the host services' own when
// they are built, else 370 stand-in values of the same types).
#include "CFxProfileImpl.h"
#include "CFxProfileManagerImpl.h"
#include "CFxRegistryVariables.h"
#include "CFxSettingsImpl.h"
#include "UserDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#ifdef VX_BENCH_HOST_VARIABLES
#include "CFxHostAppServicesImpl.h"
#include "CODASystemServices.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#endif

namespace {

constexpr int kVariables = 370;

#ifdef VX_BENCH_HOST_VARIABLES
// Forwards only load and save to the host services, so the benchmarks time their real variables.
// The text and language members are stubs that the interface requires.
struct Variables : CFxRegistryVariables {
    OdStaticRxObject<CFxHostAppServicesImpl> hs;
    void LoadRegistryVariables(CFxSettingsImpl* s) override { hs.LoadRegistryVariables(s); }
    void SaveRegistryVariables(CFxSettingsImpl* s) override { hs.SaveRegistryVariables(s); }
    QString GetText(const QString&) const override { return {}; }
    void SetText(const QString&, const QString&) override {}
    long GetLanguage() const override { return 0; }
};
#else
struct Variables : CFxRegistryVariables {
    QVariant values[kVariables];
    // The remainder of i by 3 picks the type: 3 gives the integer 3, 4 gives the double 2.0, 5
    // gives the string "value 5". Over 370 values that makes 124 integers, 123 doubles and 123
    // strings.
    Variables()
    {
        for (int i = 0; i < kVariables; ++i)
            values[i] = i % 3 == 0 ? QVariant(i) : i % 3 == 1 ? QVariant(i * 0.5) : QVariant(QStringLiteral("value %1").arg(i));
    }
    // Overwrites the array, so a later save writes what was last read. Group and key names, VAR0
    // to VAR369, must match those in SaveRegistryVariables.
    void LoadRegistryVariables(CFxSettingsImpl* s) override
    {
        for (int i = 0; i < kVariables; ++i)
            values[i] = s->GetVariant(QStringLiteral("variables"), QStringLiteral("VAR%1").arg(i));
    }
    void SaveRegistryVariables(CFxSettingsImpl* s) override
    {
        for (int i = 0; i < kVariables; ++i)
            s->SetVariant(QStringLiteral("variables"), QStringLiteral("VAR%1").arg(i), values[i]);
    }
    QString GetText(const QString&) const override { return {}; }
    void SetText(const QString&, const QString&) override {}
    long GetLanguage() const override { return 0; }
};
#endif

// A first start in a private home: the default files installed beside a private program
// folder, the per-user folder filled, the unnamed profile current and saved once.
struct Installation {
    // Declared first and so destroyed last: the folder outlives the manager, whose files lie in
    // it.
    QTemporaryDir dir;
    Variables variables;
    std::unique_ptr<CFxProfileManagerImpl> manager;
    CFxProfileImpl* profile = nullptr;

    Installation()
    {
        // QSettings applies a new path only to objects created afterwards, so this comes before
        // the manager is made.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
        QDir().mkpath(dir.filePath(QStringLiteral("bin")));
        // Taken from the real program folder, hence before the override below, and it needs a live
        // QCoreApplication.
        const QString defaults = QCoreApplication::applicationDirPath() + QStringLiteral("/../Default Files");
        CopyFolderTree(defaults, dir.filePath(QStringLiteral("Default Files")));
        SetApplicationDirPathOverride(dir.filePath(QStringLiteral("bin")));
        // Registered before the manager exists, so the variables are in place during Init and the
        // first save.
        SetRegistryVariables(&variables);
        manager = std::make_unique<CFxProfileManagerImpl>();
        manager->Init();
        profile = manager->GetCurrentProfileImpl();
        manager->SaveProfile(profile->GetName());
    }
    ~Installation()
    {
        // Saves while the variables and the private folder are still in place. The global pointer
        // is then cleared before the member it points to is destroyed.
        manager->SaveAll();
        SetRegistryVariables(nullptr);
        SetApplicationDirPathOverride(QString());
    }
};

// Set only while main's inner block runs; both benchmarks dereference it without a check.
Installation* g_installation = nullptr;

void BM_LoadProfile(benchmark::State& state)
{
    CFxProfileImpl* p = g_installation->profile;
    for (auto _ : state) {
        p->GetSettings()->Reopen(); // read the file again
        CFxSettingsImpl* s = p->LoadSettings();
        g_installation->variables.LoadRegistryVariables(s);
    }
    state.SetItemsProcessed(state.iterations());
    // Counted after the loop, so outside the measured time.
    state.counters["keys"] = double(p->GetSettings()->AllValues().size());
    state.counters["bytes"] = double(QFileInfo(p->GetSettings()->FilePath()).size());
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);

void BM_SaveProfile(benchmark::State& state)
{
    CFxProfileImpl* p = g_installation->profile;
    for (auto _ : state) {
        CFxSettingsImpl* s = p->Save();
        // Goes into the same settings object that Save returned, so the one Sync below covers
        // options and variables.
        g_installation->variables.SaveRegistryVariables(s);
        s->Sync(); // written to disk through a temporary file
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
#ifdef VX_BENCH_HOST_VARIABLES
    odInitialize(new OdRxObjectImpl<CODASystemServices>());
#endif
    benchmark::Initialize(&argc, argv);
    {
        // The inner block ends this object's life while the application object still exists.
        Installation installation;
        g_installation = &installation;
        benchmark::RunSpecifiedBenchmarks();
        g_installation = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
