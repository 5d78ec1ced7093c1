/*
 * Drives loading and unloading of the command modules from one table. Load picks the rows of a
 * stage, and UnloadAll walks the same rows by their own shutdown number. StartupFiles lists the
 * matching files without loading them, so it has to follow the same rules as Load. Both linker
 * users first ask whether the engine is initialized and do without a linker when it is not.
 */
#include "CFxStartupModules.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "OdRxDynamicLinker.h"
#include "OdRxInit.h"

namespace {
// One module: its base name without the version suffix, its stage, whether a failed load sets
// m_failed, and its place in the shutdown.
struct ModuleRow {
  const char16_t* name;
  CFxStartupModules::Stage stage;
  bool counted;
  int unloadOrder; // 0: the shutdown leaves it loaded
};

// Loading order is table order; unloadOrder gives the shutdown's order.
constexpr ModuleRow kModules[] = {
  { u"FxGripPoints", CFxStartupModules::kBaseCommands, true, 2 },
  { u"FxProperties", CFxStartupModules::kBaseCommands, true, 3 },
  { u"FxCurves", CFxStartupModules::kBaseCommands, true, 4 },
  { u"TD_DynBlocks", CFxStartupModules::kBaseCommands, true, 5 },
  { u"FxEvalWatcher", CFxStartupModules::kBaseCommands, true, 6 },
  { u"FxConstraints", CFxStartupModules::kConstraints, false, 1 },
  { u"FxFurtherCommands", CFxStartupModules::kFurtherCommands, false, 9 },
  { u"FxDrawingCommands", CFxStartupModules::kDrawingCommands, true, 7 },
  { u"FxDimensionCommands", CFxStartupModules::kDrawingCommands, true, 8 },
  { u"FxExtraCommands", CFxStartupModules::kDrawingCommands, false, 10 },
  { u"Fx3DMouse", CFxStartupModules::kDrawingCommands, false, 0 },
};
constexpr const char16_t* kVersionSuffix = u"_3.05_9";
} // namespace

// "FxCurves" becomes "FxCurves_3.05_9"; loading and unloading both build the name here, so the two
// stay in step.
CFxString CFxStartupModules::ModuleName(const char16_t* baseName)
{
  return CFxString(QString::fromUtf16(baseName) + QString::fromUtf16(kVersionSuffix));
}

CFxString CFxStartupModules::FurtherCommandsFile()
{
  return CFxString(QCoreApplication::applicationDirPath() + QStringLiteral("/FxFurtherCommands")
                   + QString::fromUtf16(kVersionSuffix) + QStringLiteral(".tx"));
}

QStringList CFxStartupModules::StartupFiles(const QString& folder)
{
  QStringList files;
  const auto file = [&folder](const char16_t* name) {
    return folder + QLatin1Char('/') + ModuleName(name).toQString() + QStringLiteral(".so");
  };
  // The outer loop fixes the stage order, so the list stays grouped by stage even if table rows
  // are moved. The stages here must match those of the enum.
  for (const Stage stage : { kBaseCommands, kConstraints, kFurtherCommands, kDrawingCommands })
    for (const ModuleRow& row : kModules) {
      if (row.stage != stage)
        continue;
      if (stage == kFurtherCommands) {
        const QString further = FurtherCommandsFile().toQString();
        if (QFileInfo(further).isFile())
          files << further;
      } else {
        files << file(row.name);
      }
    }
  for (const char16_t* name : { kPdfUnderlayModule, kDgnUnderlayModule })
    files << file(name);
  return files;
}

void CFxStartupModules::Load(Stage stage)
{
  // With no linker each row of the stage counts as not loaded, and a counted row then sets the
  // failure flag.
  OdRxDynamicLinker* linker = odIsInitialized() ? odrxDynamicLinker() : nullptr;
  for (const ModuleRow& row : kModules) {
    if (row.stage != stage)
      continue;
    OdString name(ModuleName(row.name).toQString());
    if (stage == kFurtherCommands) {
      const CFxString file = FurtherCommandsFile();
      // An absent file skips the row before any load is tried, so it can never set the failure
      // flag. When present, the full path replaces the bare name.
      if (!QFileInfo(file.toQString()).isFile())
        continue;
      name = OdString(file.toQString());
    }
    const bool loaded = linker && !linker->loadModule(name, true).isNull();
    if (!loaded && row.counted)
      m_failed = true;
  }
}

int CFxStartupModules::UnloadAll()
{
  OdRxDynamicLinker* linker = odIsInitialized() ? odrxDynamicLinker() : nullptr;
  if (!linker)
    return 0;
  int requests = 0;
  // The numbers run from 1 to the row count, here 11: FxConstraints goes first and FxExtraCommands
  // last, with 10. Fx3DMouse has 0 and is never reached. A number above the row count would not be
  // reached either.
  for (int order = 1; order <= int(std::size(kModules)); ++order)
    for (const ModuleRow& row : kModules)
      if (row.unloadOrder == order) {
        linker->unloadModule(OdString(ModuleName(row.name).toQString()));
        ++requests;
      }
  return requests;
}
