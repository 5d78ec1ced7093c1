#pragma once
// File access, share and creation values of the engine's file calls (the published values).
namespace Oda {
enum FileAccessMode : unsigned int { kFileRead = 0x80000000u, kFileWrite = 0x40000000u };
enum FileShareMode { kShareDenyReadWrite = 0x10, kShareDenyWrite = 0x20, kShareDenyRead = 0x30, kShareDenyNo = 0x40 };
enum FileCreationDisposition { kCreateNew = 1, kCreateAlways = 2, kOpenExisting = 3, kOpenAlways = 4, kTruncateExisting = 5 };
}
