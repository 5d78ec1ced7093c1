// Returns the constant 1 under an unmangled C name.
extern "C" int fxKernelStandInVersion() { return 1; }
