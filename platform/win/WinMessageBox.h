/*
 * Lets callers build one flags word by OR-ing a button choice, an icon and a default button, which
 * sit in separate hex digits, and take each back out with its mask. MB_YESNO | MB_ICONEXCLAMATION
 * is 0x34: masked with MB_TYPEMASK it gives 4, with MB_ICONMASK 0x30. The answers are plain
 * numbers, to be compared for equality.
 */
#pragma once
// Message-box flags and answers (the published Windows values).

// Buttons
constexpr unsigned int MB_OK = 0x00000000u;
constexpr unsigned int MB_OKCANCEL = 0x00000001u;
constexpr unsigned int MB_ABORTRETRYIGNORE = 0x00000002u;
constexpr unsigned int MB_YESNOCANCEL = 0x00000003u;
constexpr unsigned int MB_YESNO = 0x00000004u;
constexpr unsigned int MB_RETRYCANCEL = 0x00000005u;
constexpr unsigned int MB_CANCELTRYCONTINUE = 0x00000006u;
// The choice is a number, not a set of bits: MB_YESNOCANCEL (3) contains the bits of both 1 and 2,
// so mask first, then compare.
constexpr unsigned int MB_TYPEMASK = 0x0000000Fu;
// Icons
constexpr unsigned int MB_ICONHAND = 0x00000010u;
constexpr unsigned int MB_ICONERROR = MB_ICONHAND;
constexpr unsigned int MB_ICONSTOP = MB_ICONHAND;
constexpr unsigned int MB_ICONQUESTION = 0x00000020u;
constexpr unsigned int MB_ICONEXCLAMATION = 0x00000030u;
constexpr unsigned int MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned int MB_ICONASTERISK = 0x00000040u;
constexpr unsigned int MB_ICONINFORMATION = MB_ICONASTERISK;
// 0x30 holds the bits of 0x10 and 0x20, so a test of one bit would take a warning for an error.
constexpr unsigned int MB_ICONMASK = 0x000000F0u;
// Default button
constexpr unsigned int MB_DEFBUTTON1 = 0x00000000u;
constexpr unsigned int MB_DEFBUTTON2 = 0x00000100u;
constexpr unsigned int MB_DEFBUTTON3 = 0x00000200u;
constexpr unsigned int MB_DEFMASK = 0x00000F00u;
// Modality and others
constexpr unsigned int MB_APPLMODAL = 0x00000000u;
constexpr unsigned int MB_SYSTEMMODAL = 0x00001000u;
constexpr unsigned int MB_TASKMODAL = 0x00002000u;
constexpr unsigned int MB_SETFOREGROUND = 0x00010000u;
constexpr unsigned int MB_TOPMOST = 0x00040000u;

// Answers
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;
