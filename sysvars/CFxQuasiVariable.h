#pragma once
// CFxQuasiVariable<ID,T>: a drawing-header variable that the program registers over the
// engine's own dictionary entry. The drawing database's accessors read and change the value.
#include "CFxVariable.h"

template <int ID, class T>
class CFxQuasiVariable : public CFxVariable<ID, T>
{
public:
  CFxQuasiVariable() = default;
  ~CFxQuasiVariable() override {}
};
