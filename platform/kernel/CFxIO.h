#pragma once
// CFxIO: reading and writing the drawing formats that live in libraries of their own. The
// host-services subsystem implements it; the service object hands it out (GetIO).
class CFxIO
{
public:
  virtual ~CFxIO() = default;
};
