#pragma once
// CFxDriverBlacklist: the graphics drivers the render library refuses. This library checks no
// driver against a list and writes no graphics-information file for crash reports, so there is
// never a file being written to wait for.
class CFxDriverBlacklist
{
public:
  // Whether the graphics-information file is complete, waiting up to timeoutMs for it; force
  // asks for it to be finished now. With no such file there is nothing unfinished: true.
  static bool WaitForGLInfoFileReady(int timeoutMs, bool force);
};
