#pragma once
// CFxAppInfoImpl: one record of the application list. LISP files load into a document's LISP
// engine; extension modules load once for the program through the engine's dynamic linker,
// announced through the kernel's module events; add-on libraries need the add-on interface.
// A record writes itself into a settings group and reads itself back.
#include "CFxAppInfo.h"

class CFxAppInfoImpl : public CFxAppInfo
{
public:
  explicit CFxAppInfoImpl(const CFxString& path);

  int GetType() const override { return m_type; }
  void SetType(int type) override { m_type = type; }
  int GetReasons() const override { return m_reasons; }
  void SetReasons(int reasons) override { m_reasons = reasons; }
  const CFxString& GetFile() const override { return m_file; }
  void SetFile(const CFxString& file) override { m_file = file; }
  const CFxString& GetName() const override { return m_name; }
  void SetName(const CFxString& name) override { m_name = name; }
  const CFxString& GetDescription() const override { return m_description; }
  void SetDescription(const CFxString& description) override { m_description = description; }
  void SetFlag(bool flag) override { m_flag = flag; }
  bool GetFlag() const override { return m_flag; }
  bool ReadFromSettings(CFxSettings* settings, const CFxString& group) override;
  bool WriteToSettings(CFxSettings* settings, const CFxString& group) const override;
  void SetGlobalNames(const std::vector<CFxString>& names) override { m_globalNames = names; }
  void GetGlobalNames(std::vector<CFxString>& names) const override { names = m_globalNames; }
  void SetLocalNames(const std::vector<CFxString>& names) override { m_localNames = names; }
  void GetLocalNames(std::vector<CFxString>& names) const override { names = m_localNames; }
  void SetGroups(const std::vector<CFxString>& names) override { m_groups = names; }
  void GetGroups(std::vector<CFxString>& names) const override { names = m_groups; }
  int GetState() const override { return m_state; }
  void SetState(int state) override { m_state = state; }
  bool Load(CFxDocument* document) override;
  bool Unload(CFxDocument* document) override;

  // The type that a file's suffix gives (".lsp" and ".mnl" LISP, ".dll", ".tx").
  static int TypeOfPath(const CFxString& path);
  // The stored text of a type, and back ("LISP", "DLL", "TX"; anything else 0).
  static CFxString TypeText(int type);
  static int TypeFromText(const CFxString& text);
  // The stored text of reasons: the words of the bits joined with "|" ("STARTUP|LOAD"); and
  // back, where an empty or unknown text reads as DISABLE.
  static CFxString ReasonsText(int reasons);
  static int ReasonsFromText(const CFxString& text);

private:
  int m_type = kUnknown;
  int m_reasons = kLoad;
  CFxString m_name;
  CFxString m_file;
  CFxString m_description;
  std::vector<CFxString> m_groupNames;
  std::vector<CFxString> m_globalNames;
  std::vector<CFxString> m_localNames;
  std::vector<CFxString> m_groups;
  int m_state = kNotLoaded;
  bool m_flag = false;
};
