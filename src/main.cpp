// Rotten Road: the game's entry point. The platform runs the application; the game's own
// components register themselves, and its hooks add what the game brings to a run.
#include "flow/GameAppHooks.h"

int main(int argc, char** argv) { return rr::RunApp(argc, argv, rr::GameAppHooks()); }
