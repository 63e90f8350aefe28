#include "window_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// A machine without sound: the window goes on silently, saying so once.
TEST(WindowSoundTest, WithoutAnAudioDeviceTheGameGoesOnSilentlyWithOneLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::ostringstream messages;
  {
    host::WindowSound sound(messages);
    EXPECT_FALSE(sound.audible());
    sound.suspend();
    sound.restore();
  }
  unsetenv("SDL_AUDIODRIVER");
  const std::string text = messages.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_EQ(text.rfind("kidsgame: ", 0), 0u) << text;
}

}  // namespace
