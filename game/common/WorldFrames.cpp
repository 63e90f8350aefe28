// The frame rows of the four worlds whose activities carry the frame themselves. A scene starts
// from its world's row and changes what is its own (button places, its icon-ad points, its pop-up
// z, its praise table); the values here are what the scenes of the world share.
#include "common/SceneFrame.h"

namespace common::frames {

namespace {

constexpr TopButton kNextMoreHome[] = {TopButton::Next, TopButton::MoreGames, TopButton::Home};
constexpr TopButton kMoreHome[] = {TopButton::MoreGames, TopButton::Home};

constexpr const char* kSchoolClips[] = {
    "amezing123k.mp3", "awesome123k.mp3", "beautyful123k.mp3", "wonderful123k.mp3",
    "fantastic123k.mp3", "great123k.mp3", "perfect123k.mp3", "well_done123k.mp3",
};
constexpr const char* kHomeClips[] = {
    "amezing.mp3", "awesome.mp3", "fantastic.mp3", "great.mp3", "perfect.mp3", "welldone.mp3",
    "you are very telented.mp3", "wonderful.mp3", "beautiful.mp3", "good.mp3", "Nice.mp3",
};
constexpr const char* kHomeGardenClips[] = {
    "amezing.mp3", "awesome.mp3", "fantastic.mp3", "great.mp3", "perfect.mp3", "welldone.mp3",
    "you_are_very_telented.mp3", "wonderful.mp3", "beautiful.mp3", "good.mp3", "Nice.mp3",
};
constexpr const char* kHomeBikeClips[] = {
    "amezing.mp3", "cool.mp3",    "fantastic.mp3", "good.mp3", "Nice.mp3", "perfect.mp3",
    "welldone.mp3", "you are very telented.mp3", "you_have_got_skills.mp3", "wow.mp3",
};
constexpr const char* kHomeBathClips[] = {
    "amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "perfect.mp3",
    "welldone.mp3", "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3",
    "excellent.mp3",
};
constexpr const char* kTollivanClips[] = {
    "amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "welldone.mp3",
    "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3", "excellent.mp3",
    nullptr,  // the eleventh draw is silent
};
constexpr const char* kLivingRoomClips[] = {
    "pw_amezing.mp3", "pw_wonderful.mp3", "pw_great.mp3",   "pw_wow.mp3",
    "pw_fantastic.mp3", "pw_welldone.mp3", "pw_awesome.mp3", "pw_perfect.mp3",
};
constexpr const char* kStudyRoomClips[] = {
    "fantastic.mp3",     "great.mp3",        "wonderful.mp3", "amezing.mp3",
    "yorb_welldone.mp3", "yorb_awesome.mp3", "perfect.mp3",
};
constexpr const char* kRumplebeeClips[] = {
    "amezing.mp3", "awesome.mp3", "wonderful.mp3", "fantastic.mp3",
    "great.mp3",   "perfect.mp3", "well_done.mp3",
};

}  // namespace

const PraiseTable kSchoolPraise{.clips = kSchoolClips};
const PraiseTable kHomePraise{.clips = kHomeClips};
const PraiseTable kHomeBikePraise{.clips = kHomeBikeClips};
const PraiseTable kHomeBathPraise{.clips = kHomeBathClips};
const PraiseTable kHomeGardenPraise{.clips = kHomeGardenClips};
const PraiseTable kTollivanPraise{.clips = kTollivanClips};
const PraiseTable kRumplebeePraise{.clips = kRumplebeeClips};
const PraiseTable kLivingRoomPraise{.clips = kLivingRoomClips};
const PraiseTable kStudyRoomPraise{.clips = kStudyRoomClips};

// School: the bus, canteen, classroom, locker room, science lab, toilets, playground.
const FrameRow kSchool{
    .topBar = {},
    .next = {},
    .goHome = {},
    .iconAd = {},
    .praise = kSchoolPraise,
    .swallowsTouches = false,
};

// The School's later activities (the science lab, the toilets, the playground): the buttons stand
// higher, More Games clicks after its page opens, the back key's pop-up stands at z 100.
const FrameRow kSchoolLate{
    .topBar = {.home = {859.915649f, 705.600525f},
               .more = {969.915649f, 705.600525f},
               .nextParked = {1859.915649f, 604.400452f},
               .clickBeforeMoreApps = false},
    .next = {},
    .goHome = {.keyPopUpZ = 100},
    .iconAd = {},
    .praise = kSchoolPraise,
    .swallowsTouches = false,
};

// Home: the car, motorbike, wrecked kitchen, garden, study room, living room, bathroom. The top bar
// waits for the go-home pop-up's reset and clicks before the pop-up; Next cuts to the loading
// screen; the icon-ad frame stands 10 below the ad.
const FrameRow kHome{
    .topBar = {.z = 10,
               .homeClick = "button_touch.mp3",
               .homeClickFirst = true,
               .moreClick = "button_touch.mp3",
               .waitsForPopUpReset = true},
    .next = {.click = "button_touch.mp3",
             .transition = engine::Transition::none(),
             .hides = false},
    .goHome = {.homePopUpZ = 100, .keyPopUpZ = 100},
    .iconAd = {.frame = "Velvetpaw_Frame.png"},
    .praise = kHomePraise,
    .swallowsTouches = false,
};

// The garden, the Home world's last activity: home and More Games wait above the screen (the first
// stage slides them down to y 690) and, with the Next button that never comes, rock for ever; More
// Games is tested first, Next never. The icon-ad corner stands at the left.
const FrameRow kHomeGarden{
    .topBar = {.order = kMoreHome,
               .home = {207.0f, 1190.0f},
               .more = {310.0f, 1190.0f},
               .nextParked = {965.0f, 1190.0f},
               .z = 14,
               .homeClick = "button_sound.mp3",
               .homeClickFirst = true,
               .moreClick = "button_sound.mp3",
               .waitsForPopUpReset = true,
               .rock = 8.0f},
    .next = kHome.next,
    .goHome = kHome.goHome,
    .iconAd = {.frame = "Velvetpaw_Frame.png", .frameAt = {80.0f, 660.0f}, .adAt = {80.0f, 670.0f}},
    .praise = kHomeGardenPraise,
    .swallowsTouches = false,
};

// Tollivan: the kitchen, dinner, bathroom, toy repair, garden. Next waits hidden in place, answers
// at 255 only, marks itself 254 and cuts to the loading screen with every sound going on.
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
    .praise = kTollivanPraise,
    .swallowsTouches = true,
};

// Rumplebee: the story scenes. More Games is tested before home; only two scenes have a Next.
const FrameRow kRumplebee{
    .topBar = {.order = kMoreHome,
               .home = {55.0f, 700.0f},
               .more = {155.0f, 700.0f},
               .z = 14,
               .hasNext = false,
               .homeClick = "button_sound.mp3",
               .homeClickFirst = true,
               .moreClick = "button_sound.mp3",
               .morePulse = 0.0f,
               .nextPulse = 0.0f,
               .stopsAllFirst = true,
               .pressEffect = true},
    .next = {.click = "button_sound.mp3",
             .transition = engine::Transition::none(),
             .hides = false,
             .pressEffect = true},
    .goHome = {.homePopUpZ = 100, .keyPopUpZ = 100},
    .iconAd = {.frame = "Icon_frame.png", .frameAt = {948.0f, 673.0f}, .adAt = {948.0f, 683.0f}},
    .praise = kRumplebeePraise,
    .swallowsTouches = true,
};

FrameRow tollivanAt(engine::Vec2 home, engine::Vec2 more, const engine::Vec2* next,
                    engine::Vec2 iconAd) {
  FrameRow row = kTollivan;
  row.topBar.home = home;
  row.topBar.more = more;
  row.topBar.hasNext = next != nullptr;
  if (next) row.topBar.nextParked = *next;
  row.iconAd.frameAt = iconAd - engine::Vec2(0.0f, 10.0f);
  row.iconAd.adAt = iconAd;
  return row;
}

}  // namespace common::frames
