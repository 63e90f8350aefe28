// The frame rows of the four worlds whose activities carry the frame themselves. A scene starts
// from its world's row and changes what is its own (button places, its icon-ad points, its pop-up
// z); the values here are what every scene of the world shares.
#include "common/SceneFrame.h"

namespace common::frames {

namespace {

// ---- School: the bus, canteen, classroom, locker room, science lab, toilets, playground ----
constexpr const char* kSchoolPraise[] = {
    "amezing123k.mp3", "awesome123k.mp3", "beautyful123k.mp3", "wonderful123k.mp3",
    "fantastic123k.mp3", "great123k.mp3", "perfect123k.mp3", "well_done123k.mp3",
};

// ---- Tollivan: the kitchen, dinner, bathroom, toy repair, garden ----
constexpr TopButton kNextMoreHome[] = {TopButton::Next, TopButton::MoreGames, TopButton::Home};
constexpr const char* kTollivanPraise[] = {
    "amazing.mp3",   "awesome.mp3",   "perfect.mp3", "fantastic.mp3",
    "great.mp3",     "welldone.mp3",  "wonderful.mp3", "you_are_very_telented.mp3",
    "you_have_got_skills.mp3", "excellent.mp3",
    nullptr,  // the eleventh draw is silent
};

// ---- Rumplebee: the story scenes ----
constexpr TopButton kMoreHome[] = {TopButton::MoreGames, TopButton::Home};
constexpr const char* kRumplebeePraise[] = {
    "amezing.mp3", "awesome.mp3", "wonderful.mp3", "fantastic.mp3",
    "great.mp3",   "perfect.mp3", "well_done.mp3",
};

}  // namespace

const FrameRow kSchool{
    .topBar = {},
    .next = {},
    .goHome = {},
    .iconAd = {},
    .praise = {.clips = kSchoolPraise},
    .swallowsTouches = false,
};

const FrameRow kHome{
    .topBar = {},
    .next = {},
    .goHome = {},
    .iconAd = {},
    .praise = {.clips = kSchoolPraise},
    .swallowsTouches = false,
};

const FrameRow kTollivan{
    .topBar = {.order = kNextMoreHome,
               .z = 10,
               .nextHidden = true,
               .homeClick = "button_touch.mp3",
               .homeClickFirst = true,
               .moreClick = "button_touch.mp3",
               .morePulse = 0.0f,
               .nextPulse = 0.0f},
    .next = {.click = "button_touch.mp3",
             .stopsAllSounds = false,
             .transition = engine::Transition::none(),
             .hides = false,
             .readyOpacity = 255,
             .markOpacity = 254},
    .goHome = {.homePopUpZ = 100, .keyPopUpZ = 100},
    .iconAd = {.frame = "Frame.png", .z = 10},
    .praise = {.clips = kTollivanPraise},
    .swallowsTouches = true,
};

const FrameRow kRumplebee{
    .topBar = {.order = kMoreHome,
               .home = {55.0f, 700.0f},
               .more = {155.0f, 700.0f},
               .z = 14,
               .hasNext = false,
               .homeClick = "button_sound.mp3",
               .moreClick = "button_sound.mp3",
               .morePulse = 0.0f},
    .next = {},
    .goHome = {.homePopUpZ = 100, .keyPopUpZ = 100},
    .iconAd = {.frame = "Icon_frame.png", .frameAt = {948.0f, 673.0f}, .adAt = {948.0f, 683.0f}},
    .praise = {.clips = kRumplebeePraise},
    .swallowsTouches = true,
};

}  // namespace common::frames
