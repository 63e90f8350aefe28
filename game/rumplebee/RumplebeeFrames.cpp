/*
 * Holds the praise clips and the frame settings that Rumplebee scenes can pass to beginStory.
 * breakfast, bedtime and arrangement each build a function-local static on the first call and then
 * hand out the same object by const reference. breadJam returns a new row by value, because its
 * icon corner depends on the arguments.
 */
#include "rumplebee/RumplebeeFrames.h"

#include "rumplebee/arrangment_view.h"

namespace rumplebee::frames {

namespace {

using common::TopButton;

constexpr TopButton kHomeMoreNext[] = {TopButton::Home, TopButton::MoreGames, TopButton::Next};
constexpr TopButton kMoreHomeNext[] = {TopButton::MoreGames, TopButton::Home, TopButton::Next};
constexpr const char* kTouchClick = "button_touch.mp3";

constexpr const char* kArrangementClips[] = {"wonderful.mp3", "fantastic.mp3", "beautyful.mp3",
                                             "awesome.mp3",   "amezing.mp3",   "perfect.mp3",
                                             "well done.mp3"};
const common::PraiseTable kArrangementPraise{.clips = kArrangementClips};

// "perfect.mp3" stands here twice, so the eleven entries name ten different clips.
constexpr const char* kBreadJamClips[] = {
    "amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "perfect.mp3",
    "well done.mp3", "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3",
    "excellent.mp3"};

}  // namespace

// The rows are made at a scene's first build, after every world row is.

const common::FrameRow& bedroom() { return common::frames::kRumplebee; }

const common::FrameRow& breakfast() {
  // The lambda edits a copy, so kRumplebee keeps its own values for the scenes that use it
  // unchanged.
  static const common::FrameRow row = [] {
    common::FrameRow r = common::frames::kRumplebee;
    r.topBar.home = {55.0f, 635.0f};
    r.topBar.more = {155.0f, 635.0f};
    r.topBar.homeClickAfterPause = kTouchClick;
    r.goHome.pausesDirector = false;
    return r;
  }();
  return row;
}

const common::FrameRow& bedtime() {
  static const common::FrameRow row = [] {
    common::FrameRow r = common::frames::kRumplebee;
    // Next is named last in this order but stays out of the bar unless hasNext is set too, so the
    // two lines belong together.
    r.topBar.order = kMoreHomeNext;
    r.topBar.hasNext = true;
    r.topBar.nextParked = {255.0f, 700.0f};
    r.topBar.homeClickAfterPause = kTouchClick;
    r.goHome.pausesDirector = false;
    return r;
  }();
  return row;
}

const common::FrameRow& arrangement() {
  // Written out in full, not copied from kRumplebee: a field left out here takes its type's
  // default, and a later change to the world's row does not reach this scene.
  static const common::FrameRow row{
      .topBar = {.order = kHomeMoreNext,
                 .home = {860.0f, 696.0f},
                 .more = {960.0f, 696.0f},
                 .nextParked = arrangment_view::kNextAt,
                 .z = 10,
                 .hasNext = true,
                 .homeClick = nullptr,
                 .homeClickFirst = true,
                 .moreClick = kTouchClick,
                 .morePulse = 0.0f,
                 .nextPulse = 0.0f,
                 .homeClickAfterPause = kTouchClick},
      .next = {.click = kTouchClick,
               .stopsAllSounds = false,
               .transition = engine::Transition::none(),
               .hides = false},
      .goHome = {.homePopUpZ = 100, .keyPopUpZ = 100, .pausesDirector = false},
      .iconAd = {.frame = "Icon_frame.png", .frameAt = {82.0f, 607.0f}, .z = 20,
                 .adAt = {82.0f, 617.0f}},
      .praise = kArrangementPraise,
      .swallowsTouches = true,
  };
  return row;
}

common::FrameRow breadJam(engine::Vec2 iconAt, int iconZ) {
  // Static, so the table is built once and outlives the rows returned from here.
  static const common::PraiseTable kBreadJamPraise{.clips = kBreadJamClips};
  common::FrameRow row = common::frames::kRumplebee;
  row.swallowsTouches = false;
  // An iconAt of {82, 617} puts the ad there and its frame at {82, 607}.
  row.iconAd.frameAt = {iconAt.x, iconAt.y - 10.0f};
  row.iconAd.adAt = iconAt;
  row.iconAd.z = iconZ;
  row.praise = kBreadJamPraise;
  return row;
}

}  // namespace rumplebee::frames
