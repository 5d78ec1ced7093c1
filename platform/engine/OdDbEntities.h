#pragma once
// The entity classes of the database, for the module's registration (parents first).
#define ODDB_ENTITY_CLASSES(X)
