/*
 * Keeps one registered variables object; the pointer is null until registration.
 */
#include "CFxRegistryVariables.h"

namespace {
CFxRegistryVariables* g_variables = nullptr;
}

void SetRegistryVariables(CFxRegistryVariables* variables) { g_variables = variables; }
CFxRegistryVariables* GetRegistryVariables() { return g_variables; }
