#pragma once
// The drawing's history stacks whose records are kept as they come: "VERTEXMARKER"
// (CFxPLineVertexInfo records of the vertex the properties window marks; a record equal to
// the top is not pushed again), "LASTDIM" (the last dimension's record) and "AUTOSAVE" (the
// automatic-save state), each made with its drawing.
#include "CFxHistoryDeque.h"

class CFxDatabase;

class CFxPLineVertexHistory : public CFxHistoryDeque
{
public:
  explicit CFxPLineVertexHistory(CFxDatabase* db) : CFxHistoryDeque(true), m_db(db) {}
  CFxDatabase* GetDatabase() const { return m_db; }

private:
  CFxDatabase* m_db;
};

class CFxDimensionHistory : public CFxHistoryDeque
{
public:
  explicit CFxDimensionHistory(CFxDatabase* db) : CFxHistoryDeque(false), m_db(db) {}
  CFxDatabase* GetDatabase() const { return m_db; }

private:
  CFxDatabase* m_db;
};

class CFxAutoSaveHistory : public CFxHistoryDeque
{
public:
  explicit CFxAutoSaveHistory(CFxDatabase* db) : CFxHistoryDeque(false), m_db(db) {}
  CFxDatabase* GetDatabase() const { return m_db; }

private:
  CFxDatabase* m_db;
};
