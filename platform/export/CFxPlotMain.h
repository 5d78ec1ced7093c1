#pragma once
// CFxPlotMain: start-up and shutdown of the plot engine, counted.
class CFxPlotMain
{
public:
  static void init();
  static void uninit();
  static bool isInitialized();
};
