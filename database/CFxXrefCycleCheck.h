#pragma once
// CFxXrefCycleCheck: whether an external reference's drawing refers back to its own file,
// directly or through the references nested in it. Every drawing file is looked into once, so
// cycles that do not pass through the reference (B → C → B) end the walk; a name that cannot
// be resolved is never taken for the same file as another unresolved name.
#include <QString>
#include <QStringList>

#include <functional>

class CFxXrefCycleCheck
{
public:
  // The full path of a reference name met in the drawing file (empty: not found).
  using Resolver = std::function<QString(const QString& name, const QString& referencingFile)>;
  // The path names of the external references that the drawing file holds.
  using Reader = std::function<QStringList(const QString& drawingFile)>;

  CFxXrefCycleCheck(Resolver resolve, Reader read) : m_resolve(std::move(resolve)), m_read(std::move(read)) {}

  // True when a reference reached from the file resolves to the file itself.
  bool refersBackTo(const QString& xrefFile) const;

  // Drawing files looked into at most, whatever the graph's size.
  static constexpr int kMaxFiles = 10000;

private:
  Resolver m_resolve;
  Reader m_read;
};
