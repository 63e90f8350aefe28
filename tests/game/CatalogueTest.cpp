// The game's asset catalogue, as the scenes share it: a name listed by two scenes' files must
// have one size, or one of them lays its taps out on the wrong picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets.h"
#include "engine/events.h"
#include "engine/testing.h"

namespace {

TEST(GameCatalogue, LoadsWithoutAConflictingOrMalformedLine) {
  engine::testing::Driver d;
  engine::AssetCatalogue::instance().load(std::string(KIDSGAME_ASSET_DIR) + "/catalogue");
  for (const engine::TraceEvent& e : d.events("log", "\"catalogue error")) ADD_FAILURE() << e.text;
}

}  // namespace
