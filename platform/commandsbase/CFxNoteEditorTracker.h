#pragma once
// CFxNoteEditorTracker: edits a note (a single-line text entity) in place while a prompt waits.
// The keys typed while it edits change the note's text: printable characters are added at the
// end, Backspace removes the last one, Enter writes the text into the note and ends the editing
// (5100), Esc ends it and leaves the note as it was (-5002). It draws a frame around the note
// with the text as it is being typed. Only texts can be edited; for any other entity
// IsEditable is false and the tracker changes nothing.
//
// The mode, option and flag are the caller's and are kept as given; the working plane is the
// plane the note lies in.
#include "CFxTracker.h"
#include "OdDbEntity.h"
#include "OdGePlane.h"

class QKeyEvent;

class CFxNoteEditorTracker : public CFxTracker
{
public:
  CFxNoteEditorTracker(const OdDbEntityPtr& entity, int mode, const OdGePlane& workingPlane, bool flag, int option);
  QString Name() const override { return QStringLiteral("CFxNoteEditorTracker"); }
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;

  bool IsEditable() const { return m_editable; }
  // The text as typed so far (the note's own text at the start).
  const QString& Text() const { return m_text; }
  // A key typed while the note is edited: 5100 when Enter wrote the text into the note, -5002
  // when Esc ended the editing, 5000 while it goes on. Keys it does not use give 5000 too.
  int HandleKey(const QKeyEvent& key);

  int Mode() const { return m_mode; }
  int Option() const { return m_option; }
  bool Flag() const { return m_flag; }
  const OdGePlane& WorkingPlane() const { return m_plane; }

private:
  OdDbEntityPtr m_entity;
  int m_mode;
  OdGePlane m_plane;
  bool m_flag;
  int m_option;
  bool m_editable = false;
  QString m_text;
};
