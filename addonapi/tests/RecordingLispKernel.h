// A document's LISP kernel for the add-on tests: it hands out the engine it is given and keeps
// the names of the commands defined and undefined through it, and opens the libraries asked for;
// every other call refuses.
#pragma once

#include "CFxLISPKernel.h"
#include "DrawingOnlyDocument.h"

#include <QFile>
#include <QStringList>

#include <dlfcn.h>

class RecordingKernel : public CFxLISPKernel
{
public:
  CFxDocument* document = nullptr;
  CFxLISPEngine* engine = nullptr;
  QStringList commands;

  int UndefineBuiltInCommand(const wchar_t*, short) override { return -1; }
  int DefineCommand(const wchar_t* name, int) override
  {
    commands << QString::fromWCharArray(name);
    return 0;
  }
  int UndefineCommand(const wchar_t* name) override { return commands.removeAll(QString::fromWCharArray(name)) ? 0 : -1; }
  // The help of a command is kept when helpKept says so (0), else refused (-1).
  int helpKept = -1;
  QString help;
  int SetCommandHelp(const wchar_t* name, const wchar_t* file, const CFxString& topic) override
  {
    help = QString::fromWCharArray(name) + QLatin1Char(' ') + QString::fromWCharArray(file) + QLatin1Char(' ') +
           topic.toQString();
    return helpKept;
  }
  // The libraries asked for, opened as the program's kernel opens them unless refused.
  QStringList libraries;
  bool refuseLibraries = false;
  void* LoadLibrary(const wchar_t* file) override
  {
    libraries << QString::fromWCharArray(file);
    return refuseLibraries ? nullptr : dlopen(QFile::encodeName(libraries.last()).constData(), RTLD_NOW | RTLD_LOCAL);
  }
  short GetErrno() override { return 0; }
  void SetErrno(short) override {}
  CFxLISPEngine* GetEngine() override { return engine; }
  void* GetAddOnApi() override { return nullptr; }
  CFxDocument* GetDocument() const override { return document; }
};

// A drawing-only document whose LISP kernel is the one it is given.
class LispDocument : public DrawingOnlyDocument
{
public:
  RecordingKernel* kernel = nullptr;
  CFxLISPKernel* GetLISPKernel() override { return kernel; }
};
