#pragma once
// CFxNetworkAccessManager: the program's one network access object (requests through the
// configured proxy). The program implements it; the service object hands it out.
#include <QObject>

class CFxNetworkAccessManager : public QObject
{
public:
  using QObject::QObject;
  ~CFxNetworkAccessManager() override = default;
};
