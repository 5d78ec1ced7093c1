#pragma once
// CFxNetworkModule: everything of the program that talks over sockets (Qt Network) lives in two
// modules beside this library, each loaded the first time one of its functions is asked for, so
// that a start that never hands a drawing over, downloads or checks for an update maps neither
// Qt Network nor the libraries it needs:
//   kSockets  "vexil_sockets.so", over the platform libraries alone: the IPC server's sockets
//             and the update check's request;
//   kProgram  "vexil_network.so", over the program's library: the single-instance channel's
//             sockets, the network access manager and the downloads.
//
// A module's functions are registered by name when it is loaded (VX_NETWORK_FUNCTION); a program
// or test that has a module's sources built in registers them at its own start and the module
// is then never loaded.
#include <QString>

namespace CFxNetworkModule {

inline constexpr const char* kSockets = "vexil_sockets.so";
inline constexpr const char* kProgram = "vexil_network.so";

// The function registered under NAME, the module (kSockets or kProgram) loaded first when no such
// function is registered yet; null when the module cannot be loaded or has no such function
// (Reason() says why). Safe from any thread.
void* Function(const char* module, const char* name);

// Registers FUNCTION under NAME (a string that lives as long as the process).
void Register(const char* name, void* function);

// Why the last look-up failed; empty when none did.
QString Reason();

// Whether the module file was loaded into the process.
bool IsLoaded(const char* module);

// The function as its type: Get<bool (*)(int)>(kSockets, "name").
template <class F>
F Get(const char* module, const char* name)
{
  return reinterpret_cast<F>(Function(module, name));
}

} // namespace CFxNetworkModule

// Registers a function of the module (or of sources built into a program) under NAME.
#define VX_NETWORK_FUNCTION_JOIN2(a, b) a##b
#define VX_NETWORK_FUNCTION_JOIN(a, b) VX_NETWORK_FUNCTION_JOIN2(a, b)
#define VX_NETWORK_FUNCTION(name, function)                                                        \
  static const bool VX_NETWORK_FUNCTION_JOIN(vxNetworkFunction_, __LINE__) =                       \
    (CFxNetworkModule::Register(name, reinterpret_cast<void*>(function)), true)
