#pragma once
// ComputeCMDACTIVE: the value of CMDACTIVE for a drawing, worked out on every read from the
// open document that has the drawing: 1 while a command runs, 2 more when one of the running
// commands was entered transparently inside another, 4 while a script runs the commands, 32
// while a LISP expression is evaluated (none of these while no command runs, even while a
// script runs), and 8 while a modal dialog is open. 0 when no open document has the drawing.
class OdDbDatabase;

short ComputeCMDACTIVE(const OdDbDatabase* database);
