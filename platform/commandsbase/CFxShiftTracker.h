#pragma once
// CFxShiftTracker: installed while entities are selected; it draws nothing and only tells the
// selection whether Shift is held (Shift and a pick take the entity out of the set).
#include <QGuiApplication>
#include "CFxTracker.h"

class CFxShiftTracker : public CFxTracker
{
public:
  QString Name() const override { return QStringLiteral("CFxShiftTracker"); }
  void Draw(QPainter&, const QTransform&) const override {}
  static bool IsShiftDown() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }
};
