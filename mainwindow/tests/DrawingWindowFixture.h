#pragma once
// The window tests that need a real drawing: the engine with the program's database class and
// variables, the host services that keep the application variables (OSMODE, DYNASNAP, COORDS,
// MODEMACRO...) at their defaults, and the window service object with one open document that
// holds a new drawing.
#include "CFxDatabaseImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "EngineDatabaseScope.h"
#include "MainWindowTestServices.h"
#include "SysVarRegistration.h"

#include "OdStaticRxObject.h"

#include <gtest/gtest.h>

class DrawingDocument : public FakeDocument
{
public:
    CFxDatabaseImplPtr database;
    CFxDatabase* GetFxDatabase() override { return database.get(); }
};

class DrawingWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services.hostServices = &host;
        QString error;
        ASSERT_TRUE(RegisterSysVars(&error)) << error.toStdString();
        document.database = EngineDatabaseScope::newDatabase();
        services.documents.documents = { &document };
        services.documents.active = &document;
    }
    void TearDown() override
    {
        services.documents.documents.clear();
        services.documents.active = nullptr;
        document.database.release();
        UnregisterSysVars();
        services.hostServices = nullptr;
    }
    CFxDatabaseImpl* db() { return document.database.get(); }

    EngineDatabaseScope engine;
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    MainWindowTestServices services;
    DrawingDocument document;
};
