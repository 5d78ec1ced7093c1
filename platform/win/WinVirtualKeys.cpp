/*
 * Translates a Windows virtual-key code into a Qt key without keeping any state. Runs that are
 * consecutive on both sides are converted by arithmetic, single keys by the switch, and the rest
 * give 0. The result cannot be turned back into the code, because several codes share one Qt key.
 */
#include "WinVirtualKeys.h"

#include <Qt>

int WinVirtualKeyToQtKey(int code)
{
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
    return code; // Qt::Key_0.. and Qt::Key_A.. are the same codes
  // VK_F5 (0x74) is 4 past VK_F1, which gives Qt::Key_F5.
  if (code >= VK_F1 && code <= VK_F24)
    return Qt::Key_F1 + (code - VK_F1);
  // Number-pad digits become the ordinary digits: 0x67 gives Qt::Key_7.
  if (code >= VK_NUMPAD0 && code <= VK_NUMPAD0 + 9)
    return Qt::Key_0 + (code - VK_NUMPAD0);
  switch (code) {
  case VK_BACK: return Qt::Key_Backspace;
  case VK_TAB: return Qt::Key_Tab;
  case VK_RETURN: return Qt::Key_Return;
  // Left, right and neutral codes merge here, so the side is lost.
  case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return Qt::Key_Shift;
  case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return Qt::Key_Control;
  case VK_MENU: case VK_LMENU: case VK_RMENU: return Qt::Key_Alt;
  case VK_PAUSE: return Qt::Key_Pause;
  case VK_CAPITAL: return Qt::Key_CapsLock;
  case VK_ESCAPE: return Qt::Key_Escape;
  case VK_SPACE: return Qt::Key_Space;
  case VK_PRIOR: return Qt::Key_PageUp;
  case VK_NEXT: return Qt::Key_PageDown;
  case VK_END: return Qt::Key_End;
  case VK_HOME: return Qt::Key_Home;
  case VK_LEFT: return Qt::Key_Left;
  case VK_UP: return Qt::Key_Up;
  case VK_RIGHT: return Qt::Key_Right;
  case VK_DOWN: return Qt::Key_Down;
  case VK_INSERT: return Qt::Key_Insert;
  case VK_DELETE: return Qt::Key_Delete;
  case VK_LWIN: case VK_RWIN: return Qt::Key_Meta;
  // The number pad's operators are not told apart from the main keys: VK_SUBTRACT and 0xBD both
  // give Qt::Key_Minus.
  case VK_MULTIPLY: return Qt::Key_Asterisk;
  case VK_ADD: return Qt::Key_Plus;
  case VK_SUBTRACT: return Qt::Key_Minus;
  case VK_DECIMAL: return Qt::Key_Period;
  case VK_DIVIDE: return Qt::Key_Slash;
  case VK_NUMLOCK: return Qt::Key_NumLock;
  case VK_SCROLL: return Qt::Key_ScrollLock;
  case 0xBA: return Qt::Key_Semicolon;  // the US keyboard's punctuation keys
  case 0xBB: return Qt::Key_Equal;
  case 0xBC: return Qt::Key_Comma;
  case 0xBD: return Qt::Key_Minus;
  case 0xBE: return Qt::Key_Period;
  case 0xBF: return Qt::Key_Slash;
  case 0xC0: return Qt::Key_QuoteLeft;
  case 0xDB: return Qt::Key_BracketLeft;
  case 0xDC: return Qt::Key_Backslash;
  case 0xDD: return Qt::Key_BracketRight;
  case 0xDE: return Qt::Key_Apostrophe;
  // The mouse buttons and VK_CANCEL, named in the header, end here too.
  default: return 0;
  }
}
