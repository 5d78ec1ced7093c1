#pragma once
// CFxQtColorPicker: the modal picker of an index colour: the 255 colours of the palette as a
// grid, with ByLayer and ByBlock when they are offered, and the colour's text as the user may
// also type it ("ByLayer", "ByBlock" or an index 1-255). Its answer is that text.
#include <QDialog>
#include <QString>

class QLineEdit;

class CFxQtColorPicker : public QDialog
{
public:
  // offerLogical: the ByLayer and ByBlock buttons are shown.
  CFxQtColorPicker(QWidget* parent, bool offerLogical);
  ~CFxQtColorPicker() override;

  // The colour shown when the picker opens: 0 ByBlock, 256 ByLayer, 1-255 the palette (any
  // other value shows no colour).
  void SetColorIndex(int index);
  // The chosen colour's text: "ByLayer", "ByBlock", an index, or what the user typed.
  QString ColorText() const;
  // Whether accepting the picker makes the choice the drawing's current colour. The picker
  // itself never writes it: a caller that wants the current colour changed does it with the
  // answer; callers that ask for it off get the same picker.
  void setWriteForeground(bool write) { m_writeForeground = write; }
  bool WritesForeground() const { return m_writeForeground; }

private:
  void Choose(const QString& text);

  QLineEdit* m_text = nullptr;
  bool m_writeForeground = true;
};
