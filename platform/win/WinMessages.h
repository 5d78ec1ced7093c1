#pragma once
// Window-message numbers and related values the program exchanges (the published values).
constexpr unsigned int WM_QUIT = 0x0012;
constexpr unsigned int WM_COPYDATA = 0x004A;
constexpr unsigned int WM_KEYDOWN = 0x0100;
constexpr unsigned int WM_KEYUP = 0x0101;
constexpr unsigned int WM_CHAR = 0x0102;
constexpr unsigned int WM_MOUSEMOVE = 0x0200;
constexpr unsigned int WM_MOUSEWHEEL = 0x020A;
constexpr unsigned int WM_POWERBROADCAST = 0x0218;
constexpr unsigned int SC_CLOSE = 0xF060;
constexpr unsigned int STATUS_NO_MEMORY = 0xC0000017u;
