#include "platform/engine/Log.h"
int main() { rr::Log::Info("Rotten Road"); return 0; }
