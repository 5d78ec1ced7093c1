// Placeholder so the subsystem's object library is never empty.
namespace vexil { int appPlaceholder() { return 0; } }
