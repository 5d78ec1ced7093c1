#pragma once
// PageLayoutDialog: the page setup of a layout: output device (PDF or a printer the system
// lists), paper, orientation, plot area, scale (Fit or 1:n) and whether the plot is centred.
// OK is offered only while the scale is one that can be printed.
#include "CFxPlotterPreview.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class PageLayoutDialog : public QDialog
{
  Q_OBJECT
public:
  PageLayoutDialog(const CFxPlotterPreview::Settings& settings, QWidget* parent);
  // The settings as the dialog has them now.
  CFxPlotterPreview::Settings GetSettings() const;

  QComboBox* GetDeviceBox() const { return m_device; }
  QComboBox* GetPaperBox() const { return m_paper; }
  QComboBox* GetAreaBox() const { return m_area; }
  QRadioButton* GetLandscapeButton() const { return m_landscape; }
  QLineEdit* GetScaleEdit() const { return m_scale; }
  QCheckBox* GetCentredBox() const { return m_centred; }
  QDialogButtonBox* GetButtons() const { return m_buttons; }

private:
  void CheckScale();

  CFxPlotterPreview::Settings m_settings;
  QComboBox* m_device = nullptr;
  QComboBox* m_paper = nullptr;
  QRadioButton* m_portrait = nullptr;
  QRadioButton* m_landscape = nullptr;
  QComboBox* m_area = nullptr;
  QLineEdit* m_scale = nullptr;
  QLabel* m_scaleError = nullptr;
  QCheckBox* m_centred = nullptr;
  QDialogButtonBox* m_buttons = nullptr;
};
