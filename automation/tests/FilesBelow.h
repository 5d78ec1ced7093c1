#pragma once
// The files below a folder (hidden ones too), relative to it and sorted: what a step wrote or
// removed is the difference of two of these lists.
#include <QDir>
#include <QDirIterator>
#include <QStringList>

inline QStringList FilesBelow(const QString& folder)
{
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}
