/*
 * Exercises the wrappers around libraries the program can run without, in three situations:
 * absent, never loaded, and loaded from the program's folder. With no library behind them, the
 * calls must still be harmless and return null, zero or false. The two extended-API tests also
 * hand the module to a services object, whose LoadExtendedApi returns 0 with or without a loaded
 * library.
 */
#include "CFxExtendedApiModule.h"
#include "CFxLISPModule.h"
#include "CFxMFCUIImpl.h"
#include "CFxSystemServicesImpl.h"

#include <QCoreApplication>
#include <QLibrary>
#include <gtest/gtest.h>

#include "ServiceStartupEnvironment.h"

namespace {

TEST(OptionalLibraries, AbsentBridgeMakesEveryOperationANoOp)
{
    // No bridge library is built: it is absent from the program's folder.
    CFxMFCUIImpl bridge;
    EXPECT_FALSE(bridge.Load());
    EXPECT_FALSE(bridge.IsLoaded());
    EXPECT_EQ(bridge.GetApp(), nullptr);
    EXPECT_FALSE(bridge.IsActive());
    bridge.Initialize();
    bridge.Uninitialize();
    EXPECT_EQ(bridge.Forward1(5), 0);
    EXPECT_EQ(bridge.Forward4(5), 0);
    bridge.Unload();

    CFxLISPModule lisp;
    EXPECT_FALSE(lisp.Load());
    EXPECT_EQ(lisp.CreateEngine(), nullptr);
    lisp.DeleteEngine(nullptr);
    lisp.Unload();
    EXPECT_FALSE(lisp.IsLoaded());
}

TEST(OptionalLibraries, NeverLoadedExtendedApiDoesNothing)
{
    CFxExtendedApiModule module;
    EXPECT_EQ(module.GetInterface(), nullptr);
    module.Initialize();
    EXPECT_EQ(module.State(), 0u);
    module.Uninitialize();
    module.FreeLibrary();

    // Declared before the services so that it is destroyed after them: the engine it holds must
    // outlast their Uninitialize.
    ServiceStartupEnvironment environment;
    CFxSystemServicesImpl services;
    services.Initialize(&module, nullptr, nullptr);
    EXPECT_EQ(services.LoadExtendedApi(), 0);
    services.Uninitialize();
}

TEST(OptionalLibraries, ExtendedApiFromTheProgramFolderIsInitialisedAndUninitialised)
{
    // The test fixture library of that name lies beside the test program.
    CFxExtendedApiModule module;
    ASSERT_TRUE(module.Load()) << "fixture library missing in " << QCoreApplication::applicationDirPath().toStdString();
    ASSERT_NE(module.GetInterface(), nullptr);

    // Opening the same file again shares the copy the module loaded, so these counters see the
    // calls made through the module.
    QLibrary fixture(QCoreApplication::applicationDirPath() + "/" + CFxExtendedApiModule::kLibraryName);
    ASSERT_TRUE(fixture.load());
    auto initCalls = reinterpret_cast<int (*)()>(fixture.resolve("fixtureInitializeCalls"));
    auto uninitCalls = reinterpret_cast<int (*)()>(fixture.resolve("fixtureUninitializeCalls"));
    ASSERT_TRUE(initCalls && uninitCalls);
    const int before = initCalls();

    module.Initialize();
    // Only the lowest bit is tested: Initialize sets it and Uninitialize clears it, whatever the
    // other bits hold.
    EXPECT_EQ(module.State() & 1u, 1u);
    EXPECT_EQ(initCalls(), before + 1);
    module.Uninitialize();
    EXPECT_EQ(module.State() & 1u, 0u);
    EXPECT_EQ(uninitCalls(), 1);

    ServiceStartupEnvironment environment;
    CFxSystemServicesImpl services;
    services.Initialize(&module, nullptr, nullptr);
    EXPECT_EQ(services.LoadExtendedApi(), 0);
    services.Uninitialize();
    // The resolved counter pointers must not be called after this.
    fixture.unload();
    module.FreeLibrary();
}

} // namespace
