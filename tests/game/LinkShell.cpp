// Every game test runs with the shell's screens handed down to the activities, as the application
// does at launch.
#include <gtest/gtest.h>

#include "shell/ShellScreens.h"

namespace {

class LinkShell : public ::testing::Environment {
 public:
  void SetUp() override { linkShellScreens(); }
};

[[maybe_unused]] const auto* const kLinked = ::testing::AddGlobalTestEnvironment(new LinkShell);

}  // namespace
