#pragma once
// What the file locations and the add-on interface ask of the service object's support-file
// search beyond the kernel interface. The service object sets them while it runs (null
// before its start-up and after its shutdown, when they are not called).
class QString;

struct CFxSupportFileHooks
{
  // Keeps a temporary file open in the folder, in place of the one held before: the
  // file-location defaults hand it the profile's temporary folder.
  static inline void (*holdTempFile)(const QString& folder) = nullptr;
  // Switches the cache of earlier search results off (false) and on again (true).
  static inline void (*setFindFileCacheEnabled)(bool enabled) = nullptr;
  static inline bool (*isFindFileCacheEnabled)() = nullptr;
};
