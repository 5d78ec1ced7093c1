#pragma once
// The engine with the program's database class and its undo controller (EngineDatabaseScope),
// started once for a test program, and the service object it is given registered for the
// whole run. A test program registers it with ::testing::AddGlobalTestEnvironment.
#include "CFxSystemServices.h"
#include "EngineDatabaseScope.h"

#include <gtest/gtest.h>

#include <optional>

class EngineDatabaseTestEnvironment : public ::testing::Environment
{
public:
  explicit EngineDatabaseTestEnvironment(CFxSystemServices& services) : m_services(services) {}

  void SetUp() override
  {
    m_engine.emplace();
    SetFxSystemServices(&m_services);
  }
  void TearDown() override
  {
    SetFxSystemServices(nullptr);
    m_engine.reset();
  }

private:
  CFxSystemServices& m_services;
  std::optional<EngineDatabaseScope> m_engine;
};
