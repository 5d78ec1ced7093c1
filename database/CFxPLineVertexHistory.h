#pragma once
// The drawing's history stacks whose records are kept as they come: "VERTEXMARKER"
// (CFxPLineVertexInfo records of the vertex the properties window marks; a record equal to
// the top is not pushed again), "LASTDIM" (the last dimension's record) and "AUTOSAVE" (the
// automatic-save state), each made with its drawing.
#include "CFxHistoryDeque.h"

class CFxDatabase;

class CFxDrawingHistoryDeque : public CFxHistoryDeque
{
public:
  CFxDrawingHistoryDeque(CFxDatabase* db, bool skipEqualTop) : CFxHistoryDeque(skipEqualTop), m_db(db) {}
  CFxDatabase* GetDatabase() const { return m_db; }

private:
  CFxDatabase* m_db;
};

class CFxPLineVertexHistory : public CFxDrawingHistoryDeque
{
public:
  explicit CFxPLineVertexHistory(CFxDatabase* db) : CFxDrawingHistoryDeque(db, true) {}
};

class CFxDimensionHistory : public CFxDrawingHistoryDeque
{
public:
  explicit CFxDimensionHistory(CFxDatabase* db) : CFxDrawingHistoryDeque(db, false) {}
};

class CFxAutoSaveHistory : public CFxDrawingHistoryDeque
{
public:
  explicit CFxAutoSaveHistory(CFxDatabase* db) : CFxDrawingHistoryDeque(db, false) {}
};
