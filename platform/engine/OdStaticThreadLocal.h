#pragma once
// OD_STATIC_THREAD_LOCAL declares a thread-local variable of a library that the program links
// (never of one loaded later by name): it sits in each thread's static block and is reached
// without a call into the dynamic loader, which the general model of a shared library needs.
#define OD_STATIC_THREAD_LOCAL __attribute__((tls_model("initial-exec"))) thread_local
