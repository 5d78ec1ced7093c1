#pragma once
// CFxDlgSelectGLMode: asks which graphics settings to use, the optimal ones (the default) or
// expert settings for professional cards. It only reports the choice; the caller applies it.
#include <QDialog>

class QRadioButton;

class CFxDlgSelectGLMode : public QDialog
{
  Q_OBJECT
public:
  explicit CFxDlgSelectGLMode(QWidget* parent);
  bool IsOptimalSelected() const;

private:
  QRadioButton* m_optimal = nullptr;
  QRadioButton* m_expert = nullptr;
};
