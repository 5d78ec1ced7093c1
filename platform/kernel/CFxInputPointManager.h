#pragma once
// CFxInputPointManager: a document's input point manager. Only its way to the document's
// active input parser is declared here.
class CFxParameterParser;

class CFxInputPointManager
{
public:
  virtual ~CFxInputPointManager() = default;
  // The document's active input parser, or null.
  virtual CFxParameterParser* GetParameterParser() = 0;
};
