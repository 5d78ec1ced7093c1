/*
 * Two independent lookups turn the type into a layout: the low four bits choose the buttons and
 * their default, the next four only the icon. For example 0x24 gives Yes and No with Yes as
 * default, plus the question icon, and pressing No then yields 7. Higher bits are masked away, so
 * they cannot move the default button.
 */
#include "CFxMessageBoxMapping.h"

CFxMessageBoxMapping::Layout CFxMessageBoxMapping::FromType(unsigned type)
{
  using B = QMessageBox;
  // Stays in force for a button code without a case, such as 6: OK alone, with no default set.
  Layout layout{ B::Ok, B::NoButton, B::NoIcon };
  switch (type & 0xF) {
  case 0: layout = { B::Ok, B::Ok, B::NoIcon }; break;
  case 1: layout = { B::Ok | B::Cancel, B::Ok, B::NoIcon }; break;
  case 2: layout = { B::Abort | B::Retry | B::Ignore, B::Retry, B::NoIcon }; break;
  case 3: layout = { B::Yes | B::No | B::Cancel, B::Yes, B::NoIcon }; break;
  case 4: layout = { B::Yes | B::No, B::Yes, B::NoIcon }; break;
  case 5: layout = { B::Retry | B::Cancel, B::Retry, B::NoIcon }; break;
  case 9: layout = { B::Save | B::Discard | B::Cancel, B::Save, B::NoIcon }; break;
  default: break;
  }
  switch (type & 0xF0) {
  case 0x10: layout.icon = B::Critical; break;
  case 0x20: layout.icon = B::Question; break;
  case 0x30: layout.icon = B::Warning; break;
  case 0x40: layout.icon = B::Information; break;
  default: break;
  }
  return layout;
}

int CFxMessageBoxMapping::ResultOf(int pressedButton)
{
  switch (pressedButton) {
  case QMessageBox::Ok: return 1;
  case QMessageBox::Cancel: return 2;
  case QMessageBox::Abort: return 3;
  case QMessageBox::Retry: return 4;
  case QMessageBox::Ignore: return 5;
  case QMessageBox::Yes:
  case QMessageBox::Save: return 6;
  case QMessageBox::No:
  case QMessageBox::Discard: return 7;
  default: return 1;
  }
}
