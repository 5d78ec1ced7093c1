/*
 * Defines the reactor's destructor, its one member outside the class body.
 */
#include "CFxDatabaseReactor.h"

CFxDatabaseReactor::~CFxDatabaseReactor() = default;
