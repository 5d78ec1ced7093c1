#pragma once
// CFxFindFileDatabaseData: the one record of a drawing's "FINDFILEDATA" history stack: where
// the support files the drawing asked for (images, referenced drawings) were found, by
// upper-cased file name.
#include "CFxHistoryStack.h"

#include <QString>

#include <map>

class CFxFindFileDatabaseData : public CFxHistoryItem
{
public:
  CFxHistoryItem* clone() const override { return new CFxFindFileDatabaseData(*this); }
  bool isEqualTo(const CFxHistoryItem& other) const override
  {
    const auto* data = dynamic_cast<const CFxFindFileDatabaseData*>(&other);
    return data && data->m_data == m_data;
  }
  // File-name key to full path.
  std::map<QString, QString>& GetData() { return m_data; }
  const std::map<QString, QString>& GetData() const { return m_data; }

private:
  std::map<QString, QString> m_data;
};
