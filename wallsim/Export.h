#pragma once
// The library is built with hidden visibility: only what carries this mark is
// exported (the entry points and the wallsim_* control functions).
#define WALLSIM_EXPORT __attribute__((visibility("default")))
