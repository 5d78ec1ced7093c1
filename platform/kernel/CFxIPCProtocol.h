#pragma once
// CFxIPCProtocol: one kind of conversation that peers hold with the program's inter-process
// server (CFxIPCServer). A peer names the protocol when it connects; from then on each of its
// messages goes to the protocol's handler, on the server's own thread, and the handler's reply
// goes back to the peer.
#include <QString>

class CFxIPCProtocol
{
public:
  virtual ~CFxIPCProtocol() = default;
  // One message from a peer; the result is the reply the server sends back.
  virtual QString HandleMessage(const QString& message) = 0;
  // The server cut a peer of this protocol off (a malformed or oversized frame, a peer that
  // does not read its replies). True when the protocol dealt with it; otherwise the server
  // only logs the reason.
  virtual bool OnPeerRefused(const QString& reason) = 0;
  // The name under which the protocol is registered with the server.
  virtual QString GetProtocolName() const = 0;
};
