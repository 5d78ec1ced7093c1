#pragma once
// CFxAutomationValues: the conversions the members apply to their arguments, by the automation
// rules (VariantChangeType), failing with an error that names the argument.
#include "CFxAutomationObject.h"
#include "OleAuto.h"

#include <QVariant>

#include <functional>

class QWidget;

class CFxAutomationValues
{
public:
  // A VARIANT that frees what it holds.
  struct Holder : VARIANT {
    Holder() { VariantInit(this); }
    ~Holder() { VariantClear(this); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
  };

  // The bus value as a VARIANT; TypeMismatch for a type without a VARIANT form.
  static void FromBus(const QVariant& value, VARIANT& out, const char* argument);
  // A VARIANT as a bus value.
  static QVariant ToBus(const VARIANT& value);
  // Converts in place to the type; the failure names the argument.
  static void Change(VARIANT& value, VARTYPE vt, const char* argument);
  // A collection index: an unsigned 16-bit number (texts of numbers included).
  static unsigned short ToIndex(const QVariant& value, const char* argument);
  // An index of a collection that also takes names: true with the index when the value reads
  // as one (texts of numbers included), else false with the value's text as the name.
  static bool ToIndexOrName(const QVariant& value, const char* argument, unsigned short& index, QString& name);
  // An optional argument of the trailing a{sv}, converted; the default when it is absent.
  static QString OptionalText(const CFxAutomationCall& call, const char* name, const QString& absent = QString());
  static bool OptionalBool(const CFxAutomationCall& call, const char* name, bool absent);
  static int OptionalInt(const CFxAutomationCall& call, const char* name, int absent);
  // A window's state as the model numbers it (1 normal, 2 minimised or hidden, 3 maximised),
  // and showing a window in such a state (InvalidArgs for another number).
  static int WindowState(const QWidget* window);
  // A window's title as the user sees it: the modified-mark placeholder "[*]" shown as "*" while
  // the window is modified and left out otherwise ("[*][*]" stands for the text "[*]").
  static QString ShownTitle(const QWidget* window);
  static void SetWindowState(QWidget* window, int state);
  // Shows a window by a show command of the window system, as the application's WindowState
  // passes a number on: 0 hides it; 1, 9 and 10 show it normal; 2, 6, 7 and 11 minimised; 3
  // maximised; 4, 5 and 8 show it in the state it has. InvalidArgs for another number.
  static void ShowWindow(QWidget* window, int command);
  // A window's frame edge or size as a client sets it: 0 left, 1 top, 2 width, 3 height. What
  // it asks is fitted to the screens: no larger than they are together, at least one pixel, and
  // a top-level window not placed beyond them.
  static void SetFrameGeometry(QWidget* window, int field, qint64 value);
  // Visits each index of a one-dimensional array from its lower bound to its upper bound; the
  // first failure (of a bound or of a visit) ends the walk and is the result.
  static HRESULT ForEachIndex(const SAFEARRAY* array, const std::function<HRESULT(std::int32_t)>& visit);
  // The text element at the index of an array of texts (null: an empty text).
  static HRESULT TextAt(const SAFEARRAY* array, std::int32_t index, QString& text);
  // Every option of the call is one of the names, else InvalidArgs.
  static void AllowOptions(const CFxAutomationCall& call, std::initializer_list<const char*> names);
};
