// Keeps vexilcore linkable before any subsystem exists.
