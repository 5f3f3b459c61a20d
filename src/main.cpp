// Rotten Road: the game's entry point. The platform runs the application; the game's own
// components register themselves, and the hooks below add what the game brings to a run.
#include "platform/app/App.h"

int main(int argc, char** argv) {
  rr::AppHooks hooks;
  return rr::RunApp(argc, argv, hooks);
}
