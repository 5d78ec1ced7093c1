#pragma once
// The window tests that need a real drawing: the engine with the program's database class and
// variables, and the window service object with one open document that holds a new drawing.
#include "CFxDatabaseImpl.h"
#include "EngineDatabaseScope.h"
#include "MainWindowTestServices.h"
#include "SysVarRegistration.h"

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
    }
    CFxDatabaseImpl* db() { return document.database.get(); }

    EngineDatabaseScope engine;
    MainWindowTestServices services;
    DrawingDocument document;
};
