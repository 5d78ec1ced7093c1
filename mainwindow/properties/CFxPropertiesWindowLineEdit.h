#pragma once
// CFxPropertiesWindowLineEdit: the properties palette's editor for numbers, texts and
// hyperlinks. It keeps the property it shows and the text last shown or applied (put back when
// an edit is refused); its tool tip always repeats its whole text.
#include <QLineEdit>

class CFxPropertyDescription;

class CFxPropertiesWindowLineEdit : public QLineEdit
{
  Q_OBJECT
public:
  explicit CFxPropertiesWindowLineEdit(QWidget* parent = nullptr);

  const CFxPropertyDescription* GetDescription() const { return m_description; }
  void SetDescription(const CFxPropertyDescription* description) { m_description = description; }
  const QString& GetStoredText() const { return m_storedText; }
  void SetStoredText(const QString& text) { m_storedText = text; }
  // Shows the stored text again, without signals.
  void RestoreStoredText();

public slots:
  void setToolTip(const QString& text) { QWidget::setToolTip(text); }

signals:
  // Enter ended the edit (after editingFinished): the field is done with the keyboard.
  void Committed();

protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Enter ends the edit here and goes no further: a key the palette leaves unhandled reaches
  // the main window, which hands it to the command line, where Enter repeats the last command.
  // It then says Committed, and the next key typed goes to the command line, not into the
  // field. Escape puts the stored text back.
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  const CFxPropertyDescription* m_description = nullptr;
  QString m_storedText;
};
