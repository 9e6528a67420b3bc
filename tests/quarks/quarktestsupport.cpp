// Registers the engine start-up for the quark tests that draw: one window and context for the whole program.
#include "quarktestsupport.h"

namespace {
::testing::Environment* const engine = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
}
