#pragma once
// The test service object with its output dropped: the command window is not what the
// command benchmarks measure.
#include "CommandTestSupport.h"

class QuietServices : public TestServices
{
public:
  void Print(const CFxString&, CFxDocument*) override {}
  void PrintLine(const CFxString&, CFxDocument*) override {}
  void WriteToCommandWindow(const CFxString&, CFxDocument*) override {}
  void WriteLineToCommandWindow(const CFxString&, CFxDocument*) override {}
};
