#pragma once
// The per-drawing variables of the kernel's database interface, in accessor order: the 32
// drawing-header variables, then the 33 plain ones. FX_DATABASE_VARIABLES(X, E) names each
// once: X(NAME, Type) for a variable whose accessor pair CFxDatabase declares (bool setter,
// false: refused), E(NAME, Type) for one whose accessors the engine's OdDbDatabase already
// declares as header accessors (void setter; a refused value raises
// OdError_InvalidSysvarValue). The per-variable notifications of CFxDatabaseReactor cover both.
#define FX_DATABASE_VARIABLES(X, E) \
  E(BACKZ, double) \
  E(CTAB, OdDbObjectId) \
  E(CPLOTSTYLE, OdString) \
  E(CVPORT, short) \
  E(DWGNAME, OdString) \
  E(DWGPREFIX, OdString) \
  E(DWGTITLED, bool) \
  E(FRONTZ, double) \
  E(GRIDMODE, bool) \
  E(GRIDUNIT, OdGePoint2d) \
  E(SNAPANG, double) \
  E(SNAPBASE, OdGePoint2d) \
  E(SNAPISOPAIR, short) \
  E(SNAPMODE, bool) \
  E(SNAPSTYL, bool) \
  E(SNAPUNIT, OdGePoint2d) \
  E(SYSCODEPAGE, OdCodePageId) \
  E(TARGET, OdGePoint3d) \
  E(UCSFOLLOW, bool) \
  E(UCSICON, short) \
  E(UCSVP, bool) \
  E(VIEWCTR, OdGePoint3d) \
  E(VIEWDIR, OdGeVector3d) \
  E(VIEWMODE, short) \
  E(VIEWSIZE, double) \
  E(VIEWTWIST, double) \
  E(WORLDUCS, short) \
  E(LOGINNAME, OdString) \
  E(DATE, OdDbDate) \
  E(PERSPECTIVE, bool) \
  E(IMAGEFRAME, short) \
  E(OLEFRAME, signed char) \
  X(ERRNO, short) \
  X(CIRCLERAD, double) \
  X(CMDECHO, short) \
  X(HPANG, double) \
  X(HPBOUND, short) \
  X(HPDOUBLE, short) \
  X(HPDRAWORDER, short) \
  X(HPNAME, OdString) \
  X(HPSCALE, double) \
  X(HPSPACE, double) \
  X(INSNAME, OdString) \
  X(LSPALOAD, OdString) \
  X(LASTPOINT, OdGePoint3d) \
  X(OFFSETDIST, double) \
  X(DONUTID, double) \
  X(DONUTOD, double) \
  X(FILLETRAD3D, double) \
  X(UNDOCTL, short) \
  X(AREA, double) \
  X(CMDACTIVE, short) \
  X(CMDNAMES, OdString) \
  X(DIASTAT, short) \
  X(DISTANCE, double) \
  X(HANDLES, short) \
  X(LASTANGLE, double) \
  X(LOGFILENAME, OdString) \
  X(OPENFORMATVERSION, short) \
  X(PERIMETER, double) \
  X(PREVCMD, OdString) \
  X(VSMAX, OdGePoint3d) \
  X(VSMIN, OdGePoint3d) \
  X(WRITESTAT, short) \
  X(DBMOD, short)
