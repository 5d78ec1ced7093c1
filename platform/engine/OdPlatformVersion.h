#pragma once
// Version of the drawing-engine stand-in.
#define OD_STANDIN_VERSION_MAJOR 3
#define OD_STANDIN_VERSION_MINOR 5
