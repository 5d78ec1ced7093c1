#pragma once
// CFxAutomationModule: the automation server's start and end in the program. Install sets the
// start-up hooks: at the service object's start-up the module connects to the user's session
// bus (saying once on the error stream when automation is off, and running on), serves the
// class objects and, unless the program was started with "h" or "embedding", the default
// application object. Started with either switch, the program ends by itself once its last
// client has gone.
class CFxDBusServer;

class CFxAutomationModule
{
public:
  static void Install(bool startedForClients);
  static void Uninstall();
  // The running server, or null while automation is off.
  static CFxDBusServer* Server();
};
