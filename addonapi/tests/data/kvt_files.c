/* An add-on that handles files through the interface: in the folder it is given, it measures
 * input.txt, appends it twice to copy.txt (the first append makes the file), takes its name
 * apart, lists the folder's text files and deletes input.txt; it reports what it saw. */
#include <kvt.h>
#include <stdio.h>
#include <string.h>

int kvt_entry(int message, int code)
{
  (void)message;
  (void)code;
  return KVT_RESULT_OK;
}

int kvt_files_run(const char* folder, char* report, int size)
{
  char input[1024];
  char copy[1024];
  char base[64];
  char suffix[8];
  int32_t length = 0;
  int32_t copied = 0;
  int listed = 0;
  kvt_resbufA* list = NULL;
  const kvt_resbufA* node;
  if (snprintf(input, sizeof input, "%s/input.txt", folder) >= (int)sizeof input
      || snprintf(copy, sizeof copy, "%s/copy.txt", folder) >= (int)sizeof copy)
    return KVT_RESULT_ERROR;
  if (kvt_GetFileSizeA(input, &length) != KVT_RESULT_OK
      || kvt_CopyFileA(input, copy, 1, NULL) != KVT_RESULT_OK
      || kvt_CopyFileA(input, copy, 1, NULL) != KVT_RESULT_OK
      || kvt_GetFileSizeA(copy, &copied) != KVT_RESULT_OK
      || kvt_GetPathBaseNameA(input, base, (int)sizeof base) != KVT_RESULT_OK
      || kvt_GetPathSuffixA(input, suffix, (int)sizeof suffix) != KVT_RESULT_OK
      || kvt_ListDirectoryA(folder, "*.txt", 1, &list) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  for (node = list; node; node = node->next)
    ++listed;
  kvt_FreeListA(list);
  if (kvt_DeleteFileA(input) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  snprintf(report, (size_t)size, "size %d; copy %d; base %s; suffix %s; listed %d; deleted", (int)length, (int)copied,
           base, suffix, listed);
  return KVT_RESULT_OK;
}

/* Keeps a setting three ways: in the registry, in the application's ini file and in the
 * process environment, and reads each back; reports what it read. */
int kvt_settings_run(char* report, int size)
{
  kvt_resbufA* value = NULL;
  char text[64];
  char environment[64];
  int count;
  if (kvt_WriteRegistryStringA("HKEY_CURRENT_USER\\Software\\Addon", "Colour", "red") != KVT_RESULT_OK
      || kvt_WriteRegistryStringA("HKEY_LOCAL_MACHINE\\Software\\Addon", "Colour", "red") != KVT_RESULT_ERROR)
    return KVT_RESULT_ERROR;
  value = kvt_ReadRegistryValueA("HKEY_CURRENT_USER\\Software\\Addon", "Colour");
  if (!value || value->restype != KVT_RT_SHORT || !value->next || value->next->restype != KVT_RT_STRING)
    return KVT_RESULT_ERROR;
  snprintf(text, sizeof text, "%s", value->next->value.string);
  kvt_FreeListA(value);
  if (kvt_SetIniIntW(u"Addon", u"Count", 17) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  count = kvt_GetIniIntW(u"Addon", u"Count", -1);
  if (kvt_SetEnvironmentValueA("VX_KVT_ADDON", "blue") != KVT_RESULT_OK
      || kvt_GetConfigValueA("VX_KVT_ADDON", NULL, NULL, (int)sizeof environment, environment) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  snprintf(report, (size_t)size, "registry %s; ini %d; environment %s", text, count, environment);
  return KVT_RESULT_OK;
}
