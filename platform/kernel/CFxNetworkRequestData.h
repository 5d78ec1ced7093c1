#pragma once
// CFxNetworkRequestData: what a caller hands to the network access manager for one GET or
// POST: who hears of the end, the request, the form fields of a POST and whether the call
// waits for the end. The manager keeps a copy while the reply runs.
#include "CFxString.h"

#include <QByteArray>
#include <QNetworkRequest>

#include <utility>
#include <vector>

class CFxNetworkReply;

struct CFxNetworkRequestData
{
  CFxNetworkReply* receiver = nullptr;   // not owned; told when a non-waiting reply ends
  QNetworkRequest request;
  std::vector<std::pair<CFxString, QByteArray>> formFields;   // name and value, in order
  bool wait = false;                     // the call returns only when the reply has ended
  bool isGet = true;                     // set by the manager: the method, for a repetition
  int attempt = 0;                       // 0 first sending, 1 repetition through the system proxy
};
