#pragma once
// CFxSetVarValidator: the library's checker of values typed for system variables. One exists
// between CreateValidator and DestroyValidator (created once by the service start-up).
class CFxSetVarValidator
{
public:
  // Makes the one validator; a second call keeps the first.
  static void CreateValidator();
  // Deletes it; nothing happens when there is none.
  static void DestroyValidator();
  static CFxSetVarValidator* GetValidator();

private:
  CFxSetVarValidator() = default;
};
