#pragma once
// Engine start-up and shutdown. Initialisation is counted: the first odInitialize sets the
// engine up with the system services, each odInitialize needs one odUninitialize, and the
// last one tears it down (modules unloaded, classes unregistered, registry emptied).
class OdRxSystemServices;

void odInitialize(OdRxSystemServices* systemServices);
void odUninitialize();
// The system services given to odInitialize; null while the engine is not initialised.
OdRxSystemServices* odSystemServices();
// Whether odInitialize has run (and not been undone).
bool odIsInitialized();

// Other parts of the engine add their class registrations here (at library load time, e.g.
// from a static object); init runs at the first odInitialize after the core classes exist,
// uninit at the last odUninitialize in reverse order. order sorts them (lower first).
typedef void (*OdRxInitFunc)();
void odrxAddInitFunctions(OdRxInitFunc init, OdRxInitFunc uninit, int order = 100);

// Assertion handler of the engine.
typedef void (*OdAssertFuncPtr)(const char* expression, const char* fileName, int lineNumber);
// Installs a handler (null: none) and returns the previous one.
OdAssertFuncPtr odSetAssertFunc(OdAssertFuncPtr assertFunc);
OdAssertFuncPtr odGetAssertFunc();
// Reports a failed assertion to the installed handler (nothing without one).
void odAssert(const char* expression, const char* fileName, int lineNumber);

#define ODA_ASSERT(exp) ((exp) ? (void)0 : ::odAssert(#exp, __FILE__, __LINE__))
