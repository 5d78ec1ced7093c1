#pragma once
// CFxInputAnswer: one answer to a prompt, with its result type (5000 none, 5001 real, 5003
// short, 5004 angle, 5005 text, 5009 point, 5010 long) or the status it carries (-5005 a
// keyword, whose global name is the text; -5002 cancelled; -5001 error).
#include <QString>
#include "OdGePoint3d.h"
#include "OdResBuf.h"

struct CFxInputAnswer
{
  enum Type { kNone = 5000, kReal = 5001, kShort = 5003, kAngle = 5004, kText = 5005, kPoint = 5009,
              kLong = 5010, kKeyword = -5005, kCancel = -5002, kError = -5001 };
  int type = kNone;
  double real = 0.0;
  int integer = 0;
  OdGePoint3d point;
  QString text;

  static CFxInputAnswer Text(const QString& t) { CFxInputAnswer a; a.type = kText; a.text = t; return a; }
  static CFxInputAnswer Keyword(const QString& g) { CFxInputAnswer a; a.type = kKeyword; a.text = g; return a; }
  static CFxInputAnswer Point(const OdGePoint3d& p) { CFxInputAnswer a; a.type = kPoint; a.point = p; return a; }
  static CFxInputAnswer Real(double v) { CFxInputAnswer a; a.type = kReal; a.real = v; return a; }
  static CFxInputAnswer Long(int v) { CFxInputAnswer a; a.type = kLong; a.integer = v; return a; }
  static CFxInputAnswer Status(int s) { CFxInputAnswer a; a.type = s; return a; }

  bool IsPoint() const { return type == kPoint; }
  bool IsNumber() const { return type == kReal || type == kShort || type == kLong || type == kAngle; }
  double Number() const { return type == kShort || type == kLong ? double(integer) : real; }
  // The answer as plain text (points as "x,y,z"); empty for statuses.
  QString ToText() const;
  // The answer as a result buffer of its type (a keyword as the text of its global name; a
  // status as a buffer of that type alone).
  OdResBufPtr ToResBuf() const;
};
