#pragma once
// CFxDbSharedReads: while a scope lives, the objects of a drawing may be opened for read from
// several threads at once (each thread's own smart pointers; the same object on several
// threads). Opening for read and the last close of an object opened for read then change the
// object's open state under a lock of the object's own, so that an object one thread still
// holds is never left marked as closed by another thread's close. No object may be opened for
// write, and nothing of a drawing changed, while a scope lives: the program's own threads that
// lay out a view open everything for read and change nothing.
//
// Outside every scope an open is what it always was, without a lock.

class CFxDbSharedReads
{
public:
  CFxDbSharedReads();
  ~CFxDbSharedReads();
  CFxDbSharedReads(const CFxDbSharedReads&) = delete;
  CFxDbSharedReads& operator=(const CFxDbSharedReads&) = delete;

  // Whether a scope lives (on any thread).
  static bool Active();
};
