#pragma once
// The form of the properties palette: the class list, the three tool buttons and the scroll
// area of the rows.
#include <QCoreApplication>

class QComboBox;
class QGridLayout;
class QScrollArea;
class QToolButton;
class QWidget;

class PropertiesWindowForm
{
public:
  QGridLayout* gridLayout = nullptr;
  QComboBox* comboBox = nullptr;
  QToolButton* tbSmartSelect = nullptr;
  QScrollArea* frame_properties = nullptr;
  QToolButton* tbSelect = nullptr;
  QToolButton* tbPICKADD = nullptr;

  void setupUi(QWidget* w);
  void retranslateUi(QWidget* w);
};
