#pragma once
// The add-on dialog library's dialog services: one object per document's add-on interface,
// made when a document is first bound (CreateKVTDialogs) and freed when it is unbound
// (DeleteKVTDialogs). Operations 1 to 4 are what the interface tells it (the document, the
// LISP engine's dialog handle, the interface object, the image list); operations 5 to 39 are
// the further dialogs that add-ons ask for, reached by number with the add-on's arguments.
//
// This build offers none of those further dialogs: every one of operations 5 to 39 answers
// -5001 and hands out nothing (a text out-argument is left empty).
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

class CFxAPI;
class CFxDocument;

// One argument of an operation: a value, a text, or a text out-buffer and its size.
using CFxKVTDialogArgument = std::variant<std::intptr_t, const char16_t*, std::pair<char16_t*, int>>;

class CFxKVTDialogs
{
public:
  static constexpr int kFirstOperation = 5;
  static constexpr int kLastOperation = 39;

  virtual ~CFxKVTDialogs() = default;
  // Operation 1.
  virtual void SetDocument(CFxDocument* document) { m_document = document; }
  // Operation 2: 0 when the document's LISP engine has no dialog handle.
  virtual void SetLispDialogHandle(std::intptr_t handle) { m_lispDialogHandle = handle; }
  // Operation 3.
  virtual void SetInterface(CFxAPI* api) { m_api = api; }
  // Operation 4 (null: no image list).
  virtual void SetImages(void* images) { m_images = images; }
  // Operations 5 to 39.
  virtual int Operation(int number, const std::vector<CFxKVTDialogArgument>& arguments);

  CFxDocument* Document() const { return m_document; }
  std::intptr_t LispDialogHandle() const { return m_lispDialogHandle; }
  CFxAPI* Interface() const { return m_api; }
  void* Images() const { return m_images; }

private:
  CFxDocument* m_document = nullptr;
  std::intptr_t m_lispDialogHandle = 0;
  CFxAPI* m_api = nullptr;
  void* m_images = nullptr;
};

CFxKVTDialogs* CreateKVTDialogs();
void DeleteKVTDialogs(CFxKVTDialogs* dialogs);
