/*
 * Takes a child through the care of a bus: wash, window, tyre, litter and dust inside, a torn
 * seat, then fuel. A touch passes down kTouchRows, where the rows for the current step_ call
 * handlers that move a tool, add to a rub or test a tap. When a stage's goal is met, its handler
 * gives endStage one record holding the next step, moves, sounds and delays. The hint and effect
 * tables are keyed by the same steps, so steps, rows and delays must be changed together. The
 * sprites must exist before bindTools ties them to tools and rubs.
 */
#include "school/Bus_View.h"

#include <algorithm>

#include "school/SchoolScene.h"

// ---- tables ----

const Vec2 Bus_View::kTrashHome[kTrashCount] = {
    {302.87f, 51.6f}, {346.14f, 195.6f}, {922.14f, 181.2f}, {475.94f, 97.2f},
    {548.96f, 216.0f}, {175.77f, 198.0f}, {549.86f, 303.6f}};

namespace {
using common::BarFrame;
// The rubbing tools start their loop before the click.
constexpr PickOrder kLoopFirst = PickOrder::ExtrasLoopClick;
using common::RubKind;
// Gives each patch an equal part of the bar. A patch at opacity 255 has 245 steps of one down to
// the floor of 10, so a step is worth 100 / (245 * patches): with two patches about 0.204, and
// each patch brings 50 %. The count passed here must match the patches bound in bindTools; too
// small a count fills the bar early, too large a one keeps it from filling.
constexpr common::RubRow wipeRub(int bar, int patches) {
  // Full is 99 and not 100, so a few faint steps may be left over: with two patches 486 of the 490
  // steps are enough. The latch value lies below that mark, so the same full bar does not pass the
  // test twice.
  return {.kind = RubKind::Fade, .bar = bar, .share = 100.0 / (245.0 * patches), .floor = 10,
          .stepDown = 1, .fullAt = 99.0f, .latchTo = 98.0f, .wakes = common::LoopWake::EachPatch};
}
}  // namespace

// clang-format off
const Bus_View::WipeRow Bus_View::kWipes[4] = {
    {.tool = {.waits = WebBrushWaits, .home = {91.94f, 98.4f}, .loop = "brush_comb_hair1k.mp3", .headOffset = {50, 105}, .pickOrder = kLoopFirst},
     .parkedAt = {-591.94f, 98.4f}, .rub = wipeRub(4, 2), .patchesSparkle = true, .endOpacity = 11, .returnPoint = {91.94f, 98.4f},
     .nextPointersDelay = 2.0f, .frameComesBack = true, .effectDelay = 1.0f, .hintDelay = 2.0f, .next = SeatBrushWaits},
    {.tool = {.waits = SeatBrushWaits, .home = {177.58f, 133.2f}, .loop = "brush_brushing_hairk.mp3", .headOffset = {-90, -50}, .pickOrder = kLoopFirst},
     .parkedAt = {-477.58f, 133.2f}, .rub = wipeRub(3, 2), .patchesSparkle = true, .endOpacity = 11, .returnPoint = {184.79f, 127.2f},
     .nextPointersDelay = 0.0f, .frameComesBack = true, .effectDelay = 0.75f, .hintDelay = 3.0f, .next = MopWaits},
    {.tool = {.waits = MopWaits, .home = {135.21f, 303.6f}, .loop = "living_room_brush_sweepk.mp3", .headOffset = {-45, -250}, .pickOrder = kLoopFirst},
     .parkedAt = {-435.21f, 303.6f}, .rub = wipeRub(2, 1), .patchesSparkle = false, .endOpacity = 0, .returnPoint = {135.21f, 303.6f},
     .nextPointersDelay = 3.0f, .frameComesBack = true, .effectDelay = 0.75f, .hintDelay = 3.0f, .next = GlassToolWaits},
    {.tool = {.waits = GlassToolWaits, .home = {112.68f, 120.0f}, .loop = "towelk.mp3", .headOffset = {0, 0}, .pickOrder = kLoopFirst},
     .parkedAt = {-412.68f, 120.0f}, .rub = wipeRub(1, 3), .patchesSparkle = true, .endOpacity = 11, .returnPoint = {112.68f, 120.0f},
     .nextPointersDelay = 0.0f, .frameComesBack = false, .effectDelay = 0.75f, .hintDelay = 2.0f, .next = Wiped},
};
// clang-format on

namespace {

using common::HintKind;
constexpr HintKind Drag = HintKind::Drag;
constexpr HintKind Tap = HintKind::Tap;

// Many rows name an interim step (Rinsed, PaneFitting, Stitching1) and not the waiting step after
// it, because the hint falls due shortly before the waiting step is set. A Drag row gives both
// ends of the hand's path; a Tap row gives one point.
const common::HintRow kHints[] = {
    {Bus_View::BottleWaits, Drag, {237.07f, 259.2f}, {77.52f, 267.6f}},      // bottle to the bucket
    {Bus_View::SpongeThumbWaits, Drag, {237.07f, 259.2f}, {77.52f, 267.6f}}, // sponge to the bucket
    {Bus_View::SpongeDipping, Drag, {79.32f, 319.2f}, {351.55f, 402.0f}},    // sponge to the bus
    {Bus_View::ShowerWaits, Drag, {96.45f, 208.8f}, {345.24f, 391.2f}},      // shower to the bus
    {Bus_View::Rinsed, Tap, {660.73f, 537.6f}},                              // window ball
    {Bus_View::PaneWaits, Drag, {135.21f, 282.0f}, {659.83f, 540.0f}},       // new pane to the window
    {Bus_View::PaneFitting, Tap, {617.46f, 223.2f}},                         // punctured tyre
    {Bus_View::Pump1Waits, Tap, {59.49f, 363.6f}},                           // compressor
    {Bus_View::Pump1Done, Tap, {59.49f, 363.6f}},
    {Bus_View::Pump2Done, Tap, {59.49f, 363.6f}},
    {Bus_View::Pump3Done, Tap, {59.49f, 363.6f}},
    {Bus_View::GoingInside, Drag, {481.35f, 268.8f}, {623.77f, 232.8f}},     // a trash item to the bin
    {Bus_View::WebBrushWaits, Drag, {128.0f, 322.8f}, {214.54f, 643.2f}},    // web brush to the webs
    {Bus_View::SeatBrushWaits, Drag, {82.93f, 154.8f}, {376.79f, 447.6f}},   // seat brush to the dust
    {Bus_View::MopWaits, Drag, {133.41f, 385.2f}, {490.37f, 288.0f}},        // mop to the floor dust
    {Bus_View::GlassToolWaits, Drag, {103.66f, 222.0f}, {493.07f, 522.0f}},  // glass tool to the glass
    {Bus_View::Wiped, Tap, {681.46f, 328.8f}},                               // seat tear
    {Bus_View::NeedleWaits, Drag, {379.49f, 340.8f}, {474.14f, 466.8f}},     // needle to the tear
    {Bus_View::NeedleOnTear, Tap, {468.73f, 448.8f}},                        // stitches
    {Bus_View::Stitching1, Tap, {485.86f, 494.4f}},
    {Bus_View::Stitching2, Tap, {497.58f, 508.8f}},
    {Bus_View::Stitching3, Tap, {506.59f, 528.0f}},
    {Bus_View::Stitching4, Tap, {530.03f, 555.6f}},
    {Bus_View::GoingOutside, Tap, {813.07f, 357.6f}},                        // fuel flap
    {Bus_View::FuelCapWaits, Tap, {647.15f, 407.47f}},                       // fuel cap
    {Bus_View::FuelPipeWaits, Drag, {843.72f, 352.8f}, {638.2f, 406.8f}},    // pipe to the inlet
};

// These rows are keyed like the hints, so a stage with an interim step has its row under that
// step. A row that gives a step alone leaves the other fields at their defaults. The positions are
// where the mended or wiped thing lies, such as the tyre close-up for Pump4Done.
const common::EffectRow kEffects[] = {
    {.step = Bus_View::SpongeThumbWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {Bus_View::SpongeDipping},
    {.step = Bus_View::ShowerWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = Bus_View::Rinsed, .particle = "Bus_Park.plist", .at = {609.35f, 391.2f},
     .sounds = {kClap, kParticleSound}, .toolBack = 1.0f},
    {.step = Bus_View::PaneWaits, .toolCome = 1.0f},
    {.step = Bus_View::PaneFitting, .particle = kSparkle, .at = {680.56f, 458.4f},
     .sounds = {kParticleSound}},
    {Bus_View::Pump1Done}, {Bus_View::Pump2Done}, {Bus_View::Pump3Done},
    {.step = Bus_View::Pump4Done, .particle = kSparkle, .at = {506.59f, 343.2f},
     .sounds = {kClap, kParticleSound}, .toolBack = 1.0f},
    {.step = Bus_View::SeatBrushWaits, .particle = kSparkle, .at = {512.0f, 578.4f},
     .sounds = {kParticleSound}, .toolBack = 1.0f, .toolCome = 1.0f},
    {.step = Bus_View::MopWaits, .particle = kSparkle, .at = {512.0f, 250.8f},
     .sounds = {kParticleSound}, .toolBack = 1.0f, .toolCome = 1.0f},
    {.step = Bus_View::GlassToolWaits, .particle = kSparkle, .at = {512.0f, 150.0f},
     .sounds = {kParticleSound}, .toolBack = 1.0f, .toolCome = 1.0f},
    {.step = Bus_View::Wiped, .particle = kSparkle, .at = {512.0f, 504.0f},
     .sounds = {kParticleSound}, .toolBack = 1.0f},
    {Bus_View::NeedleOnTear}, {Bus_View::Stitching1}, {Bus_View::Stitching2},
    {Bus_View::Stitching3}, {Bus_View::Stitching4}, {Bus_View::SeatMended},
    {.step = Bus_View::GoingOutside, .particle = kSparkle, .at = {512.9f, 446.4f},
     .sounds = {kClap, kParticleSound}, .toolBack = 1.0f},
    {.step = Bus_View::Finished, .particle = "View_Endk.plist", .at = {512.0f, 384.0f},
     .sounds = {"cheerk.mp3", kParticleSound}},  // the finish burst
};

// Foam sprite positions, one per sprite, spread over the bus body.
const Vec2 kFoam[Bus_View::kFoamCount] = {
    {256.90f, 608.40f}, {236.17f, 580.80f}, {221.75f, 548.40f}, {211.83f, 520.80f}, {201.92f, 489.60f},
    {328.05f, 401.15f}, {290.52f, 593.63f}, {512.97f, 516.81f}, {805.24f, 210.02f}, {201.39f, 569.44f},
    {181.18f, 286.80f}, {552.62f, 536.74f}, {397.65f, 287.15f}, {473.48f, 569.00f}, {855.78f, 143.47f},
    {886.58f, 561.66f}, {278.44f, 170.82f}, {352.58f, 431.73f}, {255.10f, 96.00f}, {397.53f, 452.43f},
    {889.07f, 195.24f}, {404.87f, 476.37f}, {544.54f, 405.87f}, {555.68f, 510.98f}, {847.49f, 394.14f},
    {550.98f, 570.32f}, {240.28f, 204.95f}, {623.34f, 479.08f}, {320.38f, 180.80f}, {552.86f, 148.09f},
    {616.14f, 396.52f}, {768.10f, 150.14f}, {774.68f, 507.69f}, {506.50f, 231.03f}, {850.87f, 312.01f},
    {888.31f, 589.02f}, {657.55f, 418.86f}, {552.35f, 371.29f}, {241.95f, 544.63f}, {466.29f, 310.43f},
    {467.11f, 114.54f}, {540.85f, 616.80f}, {355.86f, 506.45f}, {589.89f, 502.99f}, {360.83f, 321.68f},
    {886.33f, 480.54f}, {669.18f, 229.91f}, {631.81f, 261.21f}, {544.66f, 200.36f}, {808.42f, 598.20f},
    {307.38f, 572.40f}, {921.70f, 592.70f}, {729.45f, 394.64f}, {397.80f, 505.23f}, {214.69f, 233.89f},
    {811.82f, 264.64f}, {358.61f, 293.32f}, {808.02f, 226.02f}, {813.12f, 176.74f}, {777.28f, 347.35f},
    {730.53f, 349.54f}, {314.93f, 365.70f}, {278.00f, 515.55f}, {277.73f, 403.88f}, {731.05f, 431.73f},
    {702.38f, 457.38f}, {810.36f, 375.79f}, {315.05f, 119.09f}, {242.80f, 228.62f}, {325.71f, 428.65f},
    {620.27f, 233.83f}, {696.68f, 487.69f}, {390.74f, 112.42f}, {813.86f, 290.80f}, {886.55f, 149.62f},
    {405.17f, 257.03f}, {511.99f, 544.33f}, {356.87f, 367.35f}, {696.56f, 124.03f}, {578.43f, 482.12f},
    {317.50f, 483.55f}, {317.88f, 589.98f}, {578.82f, 227.22f}, {779.48f, 286.76f}, {553.50f, 431.58f},
    {282.04f, 285.97f}, {814.89f, 429.25f}, {707.11f, 532.15f}, {435.04f, 457.24f}, {208.11f, 315.12f},
    {316.98f, 263.32f}, {403.90f, 428.40f}, {693.32f, 287.60f}, {250.41f, 450.34f}, {806.67f, 559.21f},
    {584.20f, 196.77f}, {819.70f, 485.66f}, {744.20f, 504.23f}, {429.90f, 397.55f}, {284.33f, 533.66f},
    {426.37f, 406.80f}, {894.77f, 179.34f}, {693.75f, 424.13f}, {693.00f, 196.44f}, {504.91f, 253.11f},
    {580.85f, 318.04f}, {732.27f, 120.28f}, {780.55f, 476.17f}, {858.25f, 506.36f}, {354.14f, 482.64f},
    {206.06f, 113.39f}, {627.05f, 429.45f}, {619.86f, 174.62f}, {440.50f, 482.39f}, {356.39f, 394.29f},
    {662.76f, 291.19f}, {279.05f, 235.10f}, {440.48f, 180.68f}, {288.38f, 258.34f}, {627.05f, 589.20f},
    {580.71f, 263.92f}, {203.55f, 532.73f}, {775.55f, 265.63f}, {279.73f, 489.38f}, {213.99f, 489.74f},
    {693.72f, 250.92f}, {656.13f, 479.75f}, {287.56f, 320.61f}, {252.96f, 565.66f}, {434.17f, 124.20f},
    {918.41f, 453.65f}, {589.98f, 287.54f}, {402.61f, 238.51f}, {626.69f, 308.87f}, {890.18f, 286.73f},
    {467.35f, 426.74f}, {807.46f, 313.49f}, {364.49f, 350.07f}, {729.40f, 486.26f}, {322.53f, 152.92f},
    {889.74f, 398.88f}, {479.31f, 485.50f}, {896.03f, 461.29f}, {320.39f, 572.91f}, {616.76f, 570.60f},
    {477.40f, 456.18f}, {927.04f, 508.50f}, {513.16f, 447.55f}, {429.32f, 313.66f}, {328.63f, 546.08f},
    {325.41f, 230.40f}, {926.57f, 210.46f}, {394.54f, 586.38f}, {847.34f, 601.26f}, {625.21f, 446.51f},
    {930.13f, 400.94f}, {284.95f, 116.82f}, {927.74f, 558.25f}, {238.91f, 339.83f}, {890.87f, 507.01f},
    {663.30f, 171.07f}, {629.86f, 115.61f}, {815.23f, 154.81f}, {478.22f, 234.59f}, {851.02f, 567.41f},
    {780.93f, 533.59f}, {429.12f, 560.55f}, {546.31f, 223.21f}, {206.65f, 509.04f}, {744.89f, 591.02f},
    {205.16f, 364.54f}, {394.31f, 397.77f}, {735.75f, 314.38f}, {843.69f, 348.33f}, {398.42f, 181.00f},
    {627.84f, 509.41f}, {806.21f, 348.23f}, {923.15f, 120.34f}, {555.95f, 169.28f}, {553.17f, 320.94f},
    {695.14f, 321.82f}, {778.13f, 378.19f}, {468.95f, 534.27f}, {471.85f, 590.14f}, {887.64f, 339.95f},
    {544.25f, 586.57f}, {594.00f, 111.72f}, {518.44f, 399.17f}, {367.24f, 597.30f}, {470.68f, 362.76f},
    {240.72f, 293.20f}, {934.11f, 483.68f}, {211.42f, 447.36f}, {549.86f, 117.32f}, {884.40f, 255.38f},
    {245.82f, 478.55f}, {622.15f, 535.55f}, {542.98f, 450.37f}, {432.85f, 531.60f}, {318.69f, 517.16f},
    {610.25f, 612.00f}, {543.38f, 286.21f}, {775.39f, 453.74f}, {357.32f, 195.65f}, {812.34f, 448.20f},
    {590.27f, 451.18f}, {363.71f, 461.92f}, {508.62f, 181.01f}, {504.04f, 317.29f}, {583.78f, 592.76f},
    {918.49f, 146.30f}, {292.13f, 420.75f}, {277.37f, 195.88f}, {469.58f, 173.51f}, {548.40f, 474.65f},
    {659.48f, 259.47f}, {581.19f, 170.57f}, {429.00f, 200.62f}, {506.88f, 362.72f}, {389.63f, 197.23f},
    {770.65f, 226.38f}, {512.70f, 197.18f}, {403.06f, 308.78f}, {629.71f, 210.70f}, {694.84f, 398.49f},
    {780.39f, 197.39f}, {919.00f, 364.55f}, {665.92f, 512.51f}, {809.21f, 534.11f}, {580.76f, 349.23f},
    {886.85f, 368.03f}, {805.54f, 390.78f}, {857.22f, 285.73f}, {585.69f, 566.91f}, {207.15f, 201.19f},
    {655.31f, 335.45f}, {737.43f, 540.21f}, {855.84f, 254.07f}, {849.02f, 537.27f}, {736.96f, 149.54f},
    {932.12f, 179.63f}, {654.87f, 534.58f}, {744.91f, 261.09f}, {247.06f, 366.29f}, {472.17f, 281.57f},
    {476.72f, 253.41f}, {363.55f, 143.52f}, {691.69f, 173.56f}, {251.34f, 150.10f}, {657.60f, 572.80f},
    {837.41f, 426.00f}, {777.31f, 569.26f}, {891.26f, 117.81f}, {513.55f, 600.83f}, {952.79f, 421.20f},
    {517.94f, 569.63f}, {699.70f, 589.31f}, {285.77f, 558.09f}, {322.65f, 235.21f}, {433.35f, 517.49f},
    {243.03f, 502.97f}, {323.46f, 293.11f}, {512.91f, 126.14f}, {428.01f, 346.99f}, {701.95f, 562.94f},
    {357.20f, 263.51f}, {932.09f, 530.49f}, {856.92f, 449.49f}, {809.64f, 514.02f}, {202.01f, 402.27f},
    {253.18f, 263.21f}, {365.08f, 571.77f}, {895.64f, 543.72f}, {776.06f, 428.41f}, {315.15f, 350.29f},
    {469.45f, 336.60f}, {205.02f, 285.34f}, {851.08f, 197.15f}, {782.96f, 319.90f}, {352.47f, 117.91f},
    {706.62f, 238.56f}, {740.19f, 450.96f}, {465.53f, 208.79f}, {654.85f, 450.61f}, {212.33f, 432.43f},
    {502.94f, 291.43f}, {853.93f, 372.65f}, {893.14f, 430.33f}, {325.79f, 449.59f}, {735.28f, 175.92f},
    {921.97f, 260.08f}, {666.63f, 597.85f}, {705.06f, 154.03f}, {405.18f, 562.06f}, {668.00f, 322.06f},
    {246.27f, 321.65f}, {286.36f, 342.72f}, {733.35f, 283.07f}, {280.28f, 148.11f}, {625.25f, 345.73f},
    {934.76f, 200.40f}, {926.32f, 289.72f}, {401.78f, 367.11f}, {702.64f, 341.33f}, {696.20f, 502.98f},
    {928.57f, 235.54f}, {621.34f, 286.93f}, {627.25f, 148.43f}, {663.15f, 146.22f}, {850.45f, 418.41f},
    {843.58f, 114.27f}, {666.98f, 369.39f}, {208.13f, 143.71f}, {469.34f, 405.81f}, {435.75f, 278.94f},
    {583.33f, 396.12f}, {777.35f, 116.93f}, {585.00f, 538.53f}, {435.38f, 365.32f}, {391.30f, 338.78f},
    {893.82f, 230.42f}, {510.94f, 431.72f}, {857.05f, 478.89f}, {581.41f, 370.07f}, {202.23f, 261.26f},
    {277.57f, 450.55f}, {405.31f, 140.81f}, {353.16f, 174.05f}, {244.86f, 423.58f}, {883.51f, 311.68f},
    {278.13f, 365.06f}, {735.66f, 370.58f}, {433.80f, 265.84f}, {479.27f, 515.19f}, {789.63f, 168.00f},
};

// The stitch runs, one a tap on the needle: the step it waits at, the step while it runs and the
// one after, its points (0.25 s each), the delay of the frame swap, the step setter's delay and the
// delay of Etc_Method and of the hint. Run k swaps stitch frame k + 1 for k + 2.
struct StitchRun {
  // The needle can be tapped at waiting but not at running, which has no touch row. A second tap
  // therefore cannot start a run on top of one in progress.
  int waiting, running, next;
  // At 0.25 s a point, the number of points fixes how long the run lasts. Adding or removing one
  // means changing the delays below as well.
  std::vector<Vec2> points;
  // frameDelay equals the path's length, so the new stitch appears as the needle stops: six points
  // give 1.5 s, four give 1.0 s. setterDelay is 0.1 s longer, which leaves the running step in
  // place when the effect and the hint fall due.
  float frameDelay, setterDelay, effectDelay;
};
// The rows form a chain: each next is the waiting step of the row below, and the last leads to
// Stitch5Waits, which finishSeat handles. stitch takes the frame number from a row's position, so
// the order matters as much as the contents.
const StitchRun kStitches[] = {
    {Bus_View::Stitch1Waits, Bus_View::Stitching1, Bus_View::Stitch2Waits,
     {{562.48f, 337.2f}, {598.54f, 320.4f}, {567.89f, 346.8f}, {606.65f, 331.2f},
      {574.20f, 357.6f}, {611.15f, 336.0f}}, 1.5f, 1.6f, 1.5f},
    {Bus_View::Stitch2Waits, Bus_View::Stitching2, Bus_View::Stitch3Waits,
     {{585.92f, 362.4f}, {622.87f, 346.8f}, {591.32f, 373.2f}, {624.68f, 354.0f}},
     1.0f, 1.1f, 1.0f},
    {Bus_View::Stitch3Waits, Bus_View::Stitching3, Bus_View::Stitch4Waits,
     {{598.54f, 385.2f}, {632.79f, 374.4f}, {605.75f, 396.0f}, {632.79f, 381.6f}},
     1.0f, 1.1f, 1.0f},
    {Bus_View::Stitch4Waits, Bus_View::Stitching4, Bus_View::Stitch5Waits,
     {{616.56f, 404.4f}, {642.70f, 393.6f}, {620.17f, 414.0f}, {646.31f, 406.8f},
      {630.08f, 420.0f}, {647.21f, 415.2f}}, 1.5f, 1.6f, 1.5f},
};

// The four pumps of the tyre: the step each waits at, the step while it pumps, the step after.
struct PumpStage {
  // The step while it pumps is named PumpNDone, yet it is set as the pump starts. It has no touch
  // row, so further taps on the compressor do nothing until the next waiting step is set.
  int waits, pumping, next;
};
// A row's position is the pump's number: the first gives k = 1, 25 % and tyre frames 0 to 1, the
// fourth k = 4, 100 % and frames 3 to 4. Reordering the rows would show the wrong fill.
constexpr PumpStage kPumps[] = {
    {Bus_View::Pump1Waits, Bus_View::Pump1Done, Bus_View::Pump2Waits},
    {Bus_View::Pump2Waits, Bus_View::Pump2Done, Bus_View::Pump3Waits},
    {Bus_View::Pump3Waits, Bus_View::Pump3Done, Bus_View::Pump4Waits},
    {Bus_View::Pump4Waits, Bus_View::Pump4Done, Bus_View::InsideWaits},
};

// The needle lands here in openSeat, has it as its tool's home and passes through it on its way
// out in finishSeat, so the three places must share one point.
const Vec2 kNeedleHome{473.24f, 217.2f};
// The needle's last run over the seat, once the fifth stitch is tapped.
const std::vector<Vec2> kSeatDoneStitch{{635.49f, 430.8f}, {662.54f, 422.4f}, {642.70f, 438.0f}};
// The pipe is built exactly 1000 units to the right of this point, off the 1024 wide screen, and
// slides here once the cap is open.
const Vec2 kFuelPipeHome{921.24f, 110.4f};
const Vec2 kPaneHome{188.39f, 172.8f};
// The sponge has two homes. Before the dip it goes back to kSpongeHome, and after it to this point
// on the bucket, which is why two tools are bound to the one sprite.
const Vec2 kSpongeOnBucket{79.32f, 156.0f};
const Vec2 kSpongeHome{236.17f, 43.2f};
const Vec2 kShowerHeadHome{152.34f, 128.4f};
// The jet hides and returns to this point on each release of the shower, and leaves from it when
// the rinse is done.
const Vec2 kWaterPipeHome{156.0f, 150.54f};
const Vec2 kBottleHome{251.49f, 105.6f};
const common::PourRow kPour{{181.18f, 312.0f}, kBottleHome, kSpongeHome};

// The move is relative, so nodes at different places keep their distance from each other as they
// leave together.
engine::ActionPtr moveOutAfter(float wait) { return delayed(wait, moveBy(1.0f, kOut)); }

// The path takes points.size() * each seconds, and callers time their frame swaps by that. Four
// points at 0.25 s take 1.0 s. The first move starts from wherever the node stands at that moment.
engine::ActionPtr pathOf(const std::vector<Vec2>& points, float each) {
  std::vector<engine::ActionPtr> steps;
  for (Vec2 p : points) steps.push_back(moveTo(each, p));
  return sequence(std::move(steps));
}

}  // namespace

// ---- the step table: each row acts at its step, in this order ----

// clang-format off
const Bus_View::TouchRow Bus_View::kTouchRows[] = {
    on(kAnyStep, Began, &Bus_View::touchTopBar),
    // exterior wash
    toolPick(&Bus_View::bottleTool_),
    toolPick(&Bus_View::spongeFromThumb_),
    toolPick(&Bus_View::spongeInBucket_),
    toolPick(&Bus_View::shower_),
    // window and tyre
    on(BallWaits, Began, &Bus_View::knockBallOut),
    toolPick(&Bus_View::paneTool_),
    on(TyreWaits, Began, &Bus_View::openTyre),
    on({Pump1Waits, Pump2Waits, Pump3Waits, Pump4Waits}, Began, &Bus_View::pumpTyre),
    // interior
    on(InsideWaits, Began, &Bus_View::goInside),
    on(TrashWaits, Began, &Bus_View::pickTrash),
    on({WebBrushWaits, SeatBrushWaits, MopWaits, GlassToolWaits}, Began, &Bus_View::pickWipeTool),
    // seat and fuel
    on(TearWaits, Began, &Bus_View::openSeat),
    toolPick(&Bus_View::needleTool_),
    on({Stitch1Waits, Stitch2Waits, Stitch3Waits, Stitch4Waits}, Began, &Bus_View::stitch),
    on(Stitch5Waits, Began, &Bus_View::finishSeat),
    on(SeatMended, Began, &Bus_View::goOutside),
    on(FuelFlapWaits, Began, &Bus_View::openFuelFlap),
    on(FuelCapWaits, Began, &Bus_View::openFuelCap),
    toolPick(&Bus_View::fuelTool_),

    toolCarry(&Bus_View::bottleTool_),
    toolCarry(&Bus_View::spongeFromThumb_),
    toolCarry(&Bus_View::spongeInBucket_),
    on(Foaming, Moved, &Bus_View::growFoam),
    on(Foaming, Moved, &Bus_View::testFoamDone),
    toolCarry(&Bus_View::shower_),
    on(Rinsing, Moved, &Bus_View::rinseFoam),
    on(Rinsing, Moved, &Bus_View::testRinseDone),
    toolCarry(&Bus_View::paneTool_),
    on(TrashWaits, Moved, &Bus_View::carryTrash),
    on({WebBrushHeld, SeatBrushHeld, MopHeld, GlassToolHeld}, Moved, &Bus_View::wipeInterior),
    toolCarry(&Bus_View::needleTool_),
    toolCarry(&Bus_View::fuelTool_),
    on(FuelPipeHeld, Moved, &Bus_View::fillFuel),
    on({FuelPipeWaits, FuelPipeHeld}, Moved, &Bus_View::testFuelDone),  // the gauge ticks on a timer

    toolRelease(&Bus_View::bottleTool_),
    toolRelease(&Bus_View::spongeFromThumb_),
    toolRelease(&Bus_View::spongeInBucket_),
    toolRelease(&Bus_View::shower_),
    toolRelease(&Bus_View::paneTool_),
    on(TrashWaits, Ended, &Bus_View::returnTrash),
    on({WebBrushHeld, SeatBrushHeld, MopHeld, GlassToolHeld}, Ended, &Bus_View::releaseWipeTool),
    toolRelease(&Bus_View::needleTool_),
    toolRelease(&Bus_View::fuelTool_),
};
// clang-format on

// ---- construction ----

engine::Scene* Bus_View::createScene() { return common::makeActivityScene<Bus_View>(); }

// Returns false before anything is built if the base layer fails. After that the build order is
// also the stacking order among nodes of the same z, so moving a build call can put one picture
// behind another.
bool Bus_View::init() {
  if (!Layer::init()) return false;
  engine::AudioEngine::preload("cheerk.mp3");  // before the activity begins
  beginSchool({.frame = common::frames::kSchool,
               .nextLevel = 2,
               .hints = kHints,
               .effects = kEffects,
               .rows = kTouchRows,
               .praising = {&trash_},
               .tag = kTag});
  buildBusOutside();
  buildWindow();
  buildTopBar();
  // One button serves both changes of place: it comes up after the fourth pump to go inside and
  // again after the seat is mended to go out. Each use hides it.
  innerNext_ = common::addInnerNext(this, {943.77f, 326.4f});
  buildWash();
  buildTyrePopUp();
  buildInterior();
  buildFuelCloseUp();
  buildInteriorStages();
  buildSeatCloseUp();
  // bindTools hands bars 1 to 5 and 7 to the rubs and pumpTyre sets bar 6 itself, so all seven
  // must be built before either runs.
  bars_.build(this, 7);
  openScene();
  placeIconAdCorner();
  return true;
}

// The bottle starts its one second flight while the scene is built, so the first hint falls due
// about when it lands.
void Bus_View::scheduleOpening() {
  toolComeAfter(0.1f);
  hintAfter(1.0f);
}

void Bus_View::buildBusOutside() {
  addSprite(this, "bus_cleaning_view_bgk.png", {512, 384});
  busBack_ = addSprite(this, "bus_backk.png", {635.49f, 188.4f});
  // Both tyres exist from the start. The fourth pump shows the mended one under the close-up and
  // hides this one for good, so goOutside has only the mended tyre to bring back.
  puncturedTyre_ = addSprite(this, "bus_puncher_tirek.png", {609.35f, 159.6f});
  tyre_ = addSprite(this, "bus_tirek.png", {617.46f, 166.8f});
  tyre_->setVisible(false);
  busBody_ = addSprite(this, "busk.png", {541.75f, 356.4f});
  fuelFlap_ = addSprite(this, "bus_fule_close_bgk.png", {840.11f, 273.6f});
  fuelFlap_->setScale(2.0f);
  // The dirt lies over the body and is not rubbed away itself. It is hidden at the moment the foam
  // is complete, so the rinse uncovers a bus without it.
  dirt_ = addSprite(this, "durtk.png", {546.25f, 354.0f});
}

// The ball is added between the back and front pieces of broken glass, so it looks stuck in the
// hole. The new pane starts off the left edge and slides in with the tool panel in knockBallOut.
void Bus_View::buildWindow() {
  toolPanel_ = addSprite(this, "panelk.png", {-575.72f, 152.4f});
  glassBack_ = addSprite(this, "crack_glass_back_busk.png", {682.37f, 460.8f});
  ball_ = addSprite(this, "crack_glass_ballk.png", {675.15f, 466.8f});
  glassFront_ = addSprite(this, "crack_glass_up_busk.png", {679.66f, 456.0f});
  pane_ = addSprite(this, "crack_glass_yousk.png", {-488.39f, 172.8f});
  pane_->setAnchorPoint({0.9f, 0.1f});
}

void Bus_View::buildWash() {
  bucket_.build(this, {}, true);
  bottle_ = addSprite(this, "liqud_bottlek.png", {-351.49f, 105.6f});
  bottle_->runAction(easeBackOut(moveTo(1.0f, kBottleHome)));
  // The sprites are all made here at scale 0 and kept. The sponge's rub grows them and the
  // shower's rub shrinks the same ones, so no sprite is created or removed while the child wipes.
  for (int i = 0; i < kFoamCount; ++i) {
    foam_[size_t(i)] = addSprite(this, "bubbleek.png", kFoam[i]);
    foam_[size_t(i)]->setScale(0.0f);
  }
  spongeThumb_ = addSprite(this, "sponge_thumb1k.png", {-336.17f, 43.2f}, 0, {0.35f, 0.0f});
  sponge_ = addSprite(this, "sponge_thumb2k.png", kSpongeHome, 0, {0.35f, 0.0f}, false);
  showerThumb_ = addSprite(this, "shower_thumb1k.png", {-411.77f, 76.8f});
  showerHead_ = addSprite(this, "shower_thumb2k.png", kShowerHeadHome, 0, {0.95f, 0.95f}, false);
  // The particle can be null, so the lines that set its visibility test it first. It stays hidden
  // until the shower is picked up.
  waterPipe_ = common::spawnParticle(this, "WaterPipe_Particlek.plist", kWaterPipeHome, 1.0f, 0);
  if (waterPipe_) waterPipe_->setVisible(false);
}

// The pop-up waits at scale 0 and the machine off the left edge. openTyre grows the first and then
// slides in the second.
void Bus_View::buildTyrePopUp() {
  darkCover_ = addSprite(this, "popup_black_pagek.png", {512, 384});
  darkCover_->setVisible(false);
  tyrePopUp_ = addSprite(this, "popupk.png", {512, 384});
  tyrePopUp_->setScale(0.0f);
  // All five frames start at scale 0 and openTyre grows all of them with the pop-up, although only
  // the first can be seen. A pump then has only to hide one frame and show the next, with no size
  // to correct.
  for (int k = 0; k < 5; ++k) {
    const std::string image = "puncher_tire_frame_" + std::to_string(k + 1) + "k.png";
    tyreFrame_[size_t(k)] = addSprite(this, image, {513.8f, 378.0f});
    tyreFrame_[size_t(k)]->setScale(0.0f);
    tyreFrame_[size_t(k)]->setVisible(k == 0);
  }
  airPipe_ = addSprite(this, "pipek.png", {-349.69f, 220.8f});
  compressor_ = addSprite(this, "air_campresan_01k.png", {-405.46f, 178.8f});
  // This picture shares the compressor's position and gets the same moves, so swapping the two
  // during a pump does not make the machine jump.
  pumping_ = addSprite(this, "air_campresan_02k.png", {-405.46f, 178.8f});
  pumping_->setVisible(false);
}

void Bus_View::buildInterior() {
  interior_ = engine::Layer::create();
  // The inside waits one screen width to the right. goInside moves the layer to 0, and everything
  // added to it travels along without moves of its own.
  interior_->setPosition(1024.0f, 0.0f);
  addChild(interior_, 10);
  interiorBackground_ = addSprite(interior_, "bus_insidek.png", {512, 384}, 10);
  const Vec2 tears[2] = {{692.28f, 279.6f}, {700.39f, 261.6f}};
  for (size_t i = 0; i < 2; ++i) seatTear_[i] = addSprite(interior_, "seat_cut_bgk.png", tears[i], 10);
}

// The pop-up and closed cap belong to fuelLayer_ and scale with it. The open cap, pipe and gauge
// are added to this layer instead, so they must be shown, moved and hidden one by one.
void Bus_View::buildFuelCloseUp() {
  fuelCover_ = addSprite(this, "popup_black_pagek.png", {512, 384}, 10);
  fuelCover_->setVisible(false);
  fuelLayer_ = engine::Layer::create();
  fuelLayer_->setScale(0.0f);
  addChild(fuelLayer_, 10);
  addSprite(fuelLayer_, "bus_fule_popupk.png", {512, 384});
  closedCap_ = addSprite(fuelLayer_, "bus_fule_closek.png", {661.63f, 328.8f});
  // As it does not shrink with the pop-up, the open cap is swapped back for the closed one at 1.0
  // s in testFuelDone, a second before the pop-up starts to shrink.
  openCap_ = addSprite(this, "bus_fule_openk.png", {706.70f, 332.4f}, 10);
  openCap_->setVisible(false);
  fuelPipe_ = addSprite(this, "fuel-_pipe_yousek.png", {1921.24f, 110.4f}, 10, {0.25f, 0.75f});
  gaugeBack_ = addSprite(this, "fuel_gauge_meter_backk.png", {-445.13f, 404.4f}, 10);
  // An anchor of -0.3 puts the pivot below the picture, so the needle swings about the dial's
  // centre and not about its own. It is added between the back and the front of the gauge.
  gaugeNeedle_ = addSprite(this, "fuel_gauge_meter_katok.png", {-440.62f, 367.2f}, 10, {0.5f, -0.3f});
  // Sets the needle to the gauge's starting value; unrotated it would stand halfway, at a reading
  // of 45.
  showFuel();
  gaugeFront_ = addSprite(this, "fuel_gauge_meter_upk.png", {-445.13f, 404.4f}, 10);
}

namespace {
// The interior's pointers sway diagonally, the right-hand ones mirrored.
engine::Sprite* addPointer(engine::Node* layer, Vec2 at, bool flipped) {
  return common::addPointer(layer, at, {.z = 10, .flipped = flipped,
                                        .sway = flipped ? Vec2(10, 10) : Vec2(-10, 10)});
}
}  // namespace

// The dust goes into the interior layer and slides in with it, while the pointers and wiping tools
// go on this layer, above it. Pointers are listed in the order of their patches, because
// wipeInterior passes both lists on for the same stage. wipePointers_[2], the mop's list, stays
// empty.
void Bus_View::buildInteriorStages() {
  const Vec2 glass[3] = {{888.79f, 376.8f}, {532.73f, 504.0f}, {155.04f, 442.8f}};
  const Vec2 glassPointers[3] = {{803.16f, 547.2f}, {485.86f, 574.8f}, {208.23f, 549.6f}};
  for (size_t i = 0; i < 3; ++i)
    glassDust_[i] = addSprite(interior_, "glass_dust_0" + std::to_string(i + 1) + "k.png", glass[i], 10);
  for (size_t i = 0; i < 3; ++i) wipePointers_[3].push_back(addPointer(this, glassPointers[i], i == 2));
  floorDust_ = addSprite(interior_, "flore_dustk.png", {516.51f, 200.4f}, 10);
  const Vec2 webs[2] = {{739.15f, 568.8f}, {278.54f, 578.4f}};
  for (size_t i = 0; i < 2; ++i) {
    web_[i] = addSprite(interior_, "spider_dust_laft" + std::to_string(i + 1) + "k.png", webs[i], 10);
    web_[i]->setRotation(i == 0 ? -15.0f : 15.0f);
  }
  wipePointers_[0] = {addPointer(this, {695.89f, 645.6f}, false),
                      addPointer(this, {316.39f, 645.6f}, true)};
  const Vec2 seats[2] = {{774.31f, 250.8f}, {248.79f, 250.8f}};
  for (size_t i = 0; i < 2; ++i)
    seatDust_[i] = addSprite(interior_, "seat_dust_right" + std::to_string(i + 1) + "k.png", seats[i], 10);
  wipePointers_[1] = {addPointer(this, {587.72f, 414.0f}, false),
                      addPointer(this, {425.46f, 414.0f}, true)};
  // The slot in wipeTool_ must be the tool's row in kWipes, since stage k uses wipeTool_[k] and
  // kWipes[k] together. The order in which the tools are created here only affects stacking.
  wipeTool_[1] = addSprite(this, "seat_dust_remover_toolk.png", kWipes[1].parkedAt, 10, {0.8f, 0.8f});
  wipeTool_[0] = addSprite(this, "spider_dust_remover_toolk.png", kWipes[0].parkedAt, 10, {1.0f, 0.0f});
  wipeTool_[0]->setFlippedX(true);
  wipeTool_[2] = addSprite(this, "mop_yousk.png", kWipes[2].parkedAt, 10, {0.8f, 0.8f});
  wipeTool_[3] = addSprite(this, "glass_dust_remover_tool_yousk.png", kWipes[3].parkedAt, 10);
  // The bin is built in two halves with the trash added between them. A dropped item is thus drawn
  // over the back and behind the front, as if inside.
  bin_.buildBack(interior_, {.back = "dust_bin_back1k.png", .front = "dust_bin_up1k.png",
                             .start = {656.23f, -585.0f}, .home = {656.23f, -85.0f},
                             .sparkleAt = {657.85f, 131.56f}});
  for (int k = 0; k < kTrashCount; ++k) {
    auto* item = addSprite(interior_, "obj_0" + std::to_string(k + 1) + "k.png", kTrashHome[k], 10,
                           {0.9f, 0.5f});
    trash_.add(item, kTrashHome[k]);
  }
  bin_.buildFront(interior_);
}

// The close-up stays hidden until openSeat. Its cover, pop-up, frames and needle are added in that
// order so that each is drawn over the one before.
void Bus_View::buildSeatCloseUp() {
  seatCover_ = addSprite(this, "seat_popup_black_pagek.png", {512, 384}, 10);
  seatCover_->setVisible(false);
  seatPopUp_ = addSprite(this, "seat_popupk.png", {512, 384}, 10);
  seatPopUp_->setScale(0.0f);
  // Seven frames cover the whole repair: placeNeedle swaps 0 for 1, the four stitch runs go from 1
  // to 5, and finishSeat swaps 5 for 6.
  for (size_t k = 0; k < 7; ++k) {
    stitchFrame_[k] = addSprite(this, "fram_ani_" + std::to_string(k + 1) + "k.png", {513.8f, 444.0f}, 10);
    stitchFrame_[k]->setVisible(k == 0);
  }
  // Only the first frame starts at scale 0, since it alone has to grow with the pop-up. The others
  // are at full size and merely hidden.
  stitchFrame_[0]->setScale(0.0f);
  needle_ = addSprite(this, "seat_popup_soik.png", {-573.24f, 217.2f}, 10, {0.85f, 0.5f});
  needle_->setFlippedX(true);
}

// These boxes stand in for the working parts of tools and for their targets. The bucket mouth,
// window, stitch target and fuel inlet stay where they are put; the nozzle, jet and wiping heads
// are given to tools in bindTools, so their starting points matter little.
void Bus_View::buildHitSprites() {
  struct HitRow { Vec2 at; float sx, sy; int z; float rotation; };
  const HitRow rows[10] = {
      {{463.32f, 373.2f}, 0.5f, 0.5f, 10, 0},  // 1 fuel nozzle
      {kFuelInlet, 1, 1, 10, 0},               // 2 fuel inlet
      {kStitchTargetAt, 0.5f, 0.5f, 10, 0},    // 3 seat-stitch target
      {{713.01f, 439.2f}, 0.5f, 0.5f, 10, 0},  // 4 glass-tool head
      {{713.01f, 439.2f}, 0.5f, 0.5f, 10, 0},  // 5 mop head
      {{713.01f, 439.2f}, 0.5f, 0.5f, 10, 0},  // 6 seat-brush head
      {{713.01f, 439.2f}, 0.5f, 0.5f, 10, 0},  // 7 web-brush head
      {kBucketMouth, 1, 1, 0, 0},              // 8 bucket mouth
      {kBucketMouth, 6, 1, 0, -20},            // 9 shower jet
      {kWindowAt, 0.5f, 0.5f, 0, 0},           // 10 window opening
  };
  // Row i goes to hit_[i + 1], so the numbers in the table's remarks are the indexes used
  // elsewhere: the bucket mouth is row 7 and hit_[8].
  for (size_t i = 0; i < 10; ++i)
    hit_[i + 1] = addHitSprite(this, rows[i].at, rows[i].sx, rows[i].sy, rows[i].z, rows[i].rotation);
}

// Copies pointers to sprites, hit sprites and bars into the tools and rubs, so all of these must
// have been built first. From then on the handlers work through the tools and rubs and need no
// per-stage state of their own.
void Bus_View::bindTools() {
  using common::ToolReturn;
  bottleTool_.bind({.waits = BottleWaits, .home = kBottleHome}, bottle_);
  bottleTool_.arrivesAt({hit_[8]}, [this](int) { pourBottle(); });
  // The same sponge_ is driven by two tools, each with its own waiting step. This one brings it
  // from the thumb picture to the bucket; spongeInBucket_ then carries it over the bus.
  spongeFromThumb_.bind({.waits = SpongeThumbWaits, .home = kSpongeHome,
                         .back = ToolReturn::FlyAndHide, .pickStopsReturn = true},
                        sponge_, spongeThumb_);
  spongeFromThumb_.arrivesAt({hit_[8]}, [this](int) { dipSponge(); });
  spongeInBucket_.bind({.waits = SpongeWaits, .home = kSpongeOnBucket, .releaseStopsAll = true}, sponge_);
  foaming_.bind({.kind = common::RubKind::Grow, .bar = 7, .share = kFoamIncrement,
                 .contactLoop = "ointment_rubbingk.mp3"},
                {foam_.begin(), foam_.end()}, bars_.bar(7), &spongeInBucket_);
  // The loop is started unpaused, unlike the contact sounds, as the water runs for as long as the
  // shower is held and not only on foam.
  shower_.bind({.waits = ShowerWaits, .home = kShowerHeadHome, .back = ToolReturn::FlyAndHide,
                .pickStopsReturn = true, .loop = "Effect_waterk.mp3", .loopStartsPaused = false,
                .headOffset = kShowerJetOffset, .pickOrder = kLoopFirst},
               showerHead_, showerThumb_, hit_[9]);
  shower_.carriesBeside(waterPipe_, {9, 21});  // its jet
  shower_.onPick([this] {
    if (waterPipe_) waterPipe_->setVisible(true);
  });
  // The jet is hidden before it moves home, so no water is seen crossing the screen.
  shower_.onRelease(
      [this] { shower_.returnBeside(waterPipe_, sequence(hide(), moveTo(0.5f, kWaterPipeHome))); });
  // Shrinks the very sprites that foaming_ grew, with the same share per step but its own bar, so
  // rinsing starts again from an empty bar.
  rinsing_.bind({.kind = common::RubKind::Shrink, .bar = 5, .share = kFoamIncrement},
                {foam_.begin(), foam_.end()}, bars_.bar(5), &shower_);
  paneTool_.bind({.waits = PaneWaits, .home = kPaneHome}, pane_);
  paneTool_.arrivesAt({hit_[10]}, [this](int) { fitPane(); });
  const std::vector<engine::Node*> patches[4] = {
      {web_[0], web_[1]}, {seatDust_[0], seatDust_[1]}, {floorDust_},
      {glassDust_[0], glassDust_[1], glassDust_[2]}};
  // Everything for stage k comes from the same index, except the hit sprites, which run backwards:
  // the web brush (k = 0) has hit_[7] and the glass tool (k = 3) has hit_[4].
  for (size_t k = 0; k < 4; ++k) {
    wipeTools_[k].bind(kWipes[k].tool, wipeTool_[k], nullptr, hit_[7 - k]);
    wipes_[k].bind(kWipes[k].rub, patches[k], bars_.bar(kWipes[k].rub.bar), &wipeTools_[k]);
  }
  needleTool_.bind({.waits = NeedleWaits, .home = kNeedleHome}, needle_);
  needleTool_.arrivesAt({hit_[3]}, [this](int) { placeNeedle(); });
  fuelTool_.bind({.waits = FuelPipeWaits, .home = kFuelPipeHome, .loop = "oilk.mp3",
                  .headOffset = kFuelNozzleOffset, .pickOrder = kLoopFirst},
                 fuelPipe_, nullptr, hit_[1]);
  // The gauge rises by a timer and not by movement, so lifting the finger must stop that timer or
  // the tank would go on filling.
  fuelTool_.onRelease([this] { unschedule(ENGINE_SEL(Bus_View::FuelMeter_Method)); });
  // The nozzle on the inlet wakes the oil loop; the gauge latches at 85 (40 degrees), back to 84.
  fueling_.bind({.kind = common::RubKind::Count, .fullAt = 85.0f, .latchTo = 84.0f,
                 .loopWakes = true, .gaugeTo = 90},
                {hit_[2]}, nullptr, &fuelTool_);
}

// ---- exterior wash ----

void Bus_View::pourBottle() {
  // SpongeThumbWaits is the next step with no interim step between, so its effect and hint are
  // held back to 3.5 s and 6.5 s to leave time for the pour.
  endStage({.next = SpongeThumbWaits,
            .own = [this] { bucket_.pour(*this, bottle_, spongeThumb_, kPour); },
            .effectAfter = 3.5f,
            .hintAfter = 6.5f});
}

void Bus_View::dipSponge() {
  // The sponge settles on the bucket during the interim step. SpongeWaits, the step at which it
  // can be picked up again, is set at 1.1 s, just after the hint.
  endStage({.next = SpongeDipping,
            .own =
                [this] {
                  bucket_.dip(*this, sponge_, kSpongeOnBucket);
                  bars_.frameIn();
                },
            .effectAfter = 1.0f,
            .hintAfter = 1.0f,
            .thenStep = SpongeWaits,
            .thenAfter = 1.1f});
}

// The row before this one has already carried the sponge to the touch point, so contact is judged
// by its new place. The test for a full bar is the row after. Rinsing keeps the same order of
// carry, rub and test.
void Bus_View::growFoam(Vec2) { foaming_.rub(); }

void Bus_View::testFoamDone(Vec2) {
  // Runs on every move, and leaves at once until the bar is full. The latch then lets the end of
  // the stage through once, though the finger may still be moving.
  if (!foaming_.latchFull()) return;
  endStage({.next = ShowerWaits,
            .hide = {dirt_},
            .own = [this] { bucket_.leave(sponge_, kSpongeOnBucket, {spongeThumb_}); },
            .in = {{{showerThumb_}, easeBackOut(moveTo(1.0f, {111.77f, 76.8f})), 2.0f}},
            .bars = {&bars_, BarFrame::OutAndBack, 0.0f, 7},
            .effectAfter = 1.0f,
            .hintAfter = 3.0f});
}

void Bus_View::rinseFoam(Vec2) { rinsing_.rub(); }

void Bus_View::testRinseDone(Vec2) {
  if (!rinsing_.latchFull()) return;
  // The held head flies home for a second and hides as the thumb picture shows in its place, also
  // at 1.0 s, and both then leave together. The shower is named as the tool because the finger is
  // usually still down when the stage ends.
  endStage({.next = Rinsed,
            .tool = &shower_,
            .out = {{{showerHead_}, sequence(moveTo(1.0f, kShowerHeadHome), hide(), moveBy(1.0f, kOut))},
                    {{showerThumb_}, delayed(1.0f, show(), moveBy(1.0f, kOut))},
                    {{waterPipe_}, hideHomeAndOut(kWaterPipeHome)}},
            .bars = {&bars_, BarFrame::Out, 0.0f, 5},
            .effectAfter = 1.0f,
            .hintAfter = 2.0f,
            .thenStep = BallWaits,
            .thenAfter = 2.1f});
}

// ---- window and tyre ----

void Bus_View::knockBallOut(Vec2 p) {
  if (!hits(ball_, p)) return;
  // The ball's three jumps take a second each and the last ends at x = 1055, past the right edge.
  // The pane and panel start at 3.0 s for that reason, and the hint waits until they have arrived
  // at 4.0 s.
  endStage({.next = PaneWaits,
            .out = {{{ball_}, sequence(jumpTo(1.0f, {767.10f, 72.0f}, 150.0f, 1),
                                       jumpTo(1.0f, {930.42f, 72.0f}, 400.0f, 1),
                                       jumpTo(1.0f, {1055.0f, 72.0f}, 350.0f, 1))}},
            .sounds = {kWoodClick},
            .in = {{{toolPanel_}, moveTo(1.0f, {75.72f, 152.4f}), 3.0f},
                   {{pane_}, moveTo(1.0f, kPaneHome), 3.0f}},
            .laterSounds = {{"Ball_Sound", "ball_catchk.mp3", 1.0f, 1.0f, 2}},
            .effectAfter = 3.0f,
            .hintAfter = 4.0f});
}

void Bus_View::fitPane() {
  // The new pane takes a second to land; then it and both pieces of broken glass fade together
  // from 1.0 to 2.0 s, leaving the window of the body picture. The tyre can be tapped from 2.1 s.
  endStage({.next = PaneFitting,
            .out = {{{pane_}, sequence(jumpTo(1.0f, kWindowAt, 150.0f, 1), fadeOut(1.0f))},
                    {{glassBack_, glassFront_}, fadeOut(1.0f), 1.0f},
                    {{toolPanel_}, moveOutAfter(1.0f)}},
            .laterSounds = {{"Glass_Sound", "put_on_tray_glassk.mp3", 1.0f}},
            .effectAfter = 1.0f,
            .hintAfter = 2.0f,
            .thenStep = TyreWaits,
            .thenAfter = 2.1f});
}

void Bus_View::openTyre(Vec2 p) {
  if (!hits(puncturedTyre_, p)) return;
  const Vec2 compressorAt{105.46f, 178.8f};
  // Pump1Waits is set while the compressor is still off screen, and a pump needs a tap on it, so
  // none can start before it slides in between 1.0 and 2.0 s.
  endStage({.next = Pump1Waits,
            .own =
                [this] {
                  darkCover_->setVisible(true);
                  bars_.frameIn(1.0f);
                },
            .sounds = {kWoodClick, kToolCome},
            .in = {{common::nodes(tyrePopUp_, tyreFrame_), scaleTo(1.0f, 1.0f)},
                   {{compressor_, pumping_}, moveTo(1.0f, compressorAt), 1.0f},
                   {{airPipe_}, moveTo(1.0f, {249.69f, 220.8f}), 1.0f}},
            .hintAfter = 2.0f});
}

// Pump k (1 to 4): the pumping picture stands in for 1 s and the tyre fills by 25 %.
void Bus_View::pumpTyre(Vec2 p) {
  // A tap elsewhere changes nothing, so the step keeps waiting.
  if (!hits(compressor_, p)) return;
  const int waiting = step_;
  // The result is used without a check against the end. That holds because the touch row lists
  // just the four waiting steps found in kPumps; a step added there needs a row in the table too.
  const PumpStage& pump = *std::find_if(std::begin(kPumps), std::end(kPumps),
                                        [waiting](const PumpStage& r) { return r.waits == waiting; });
  // Counts from 1, so k - 1 is the frame on show and k the next. At k = 2 the bar goes to 50 % and
  // frame 1 gives way to frame 2.
  const int k = int(&pump - kPumps) + 1;
  const bool last = k == 4;
  // Two mirrored sequences of equal length: one picture is hidden for exactly the second in which
  // the other is shown, so the machine never doubles or vanishes.
  engine::ActionPtr compressorSteps = sequence(hide(), delay(1.0f), show());
  engine::ActionPtr pumpingSteps = sequence(show(), delay(1.0f), hide());
  if (last) {
    compressorSteps = sequence(compressorSteps, moveBy(1.0f, kOut));
    pumpingSteps = sequence(pumpingSteps, moveBy(1.0f, kOut));
  }
  common::StageEnd row{.next = pump.pumping,
                       .out = {{{compressor_}, compressorSteps},
                               {{pumping_}, pumpingSteps},
                               {{tyreFrame_[size_t(k - 1)]}, hide(), 1.0f}},
                       .own =
                           [this, k, last] {
                             bars_.bar(6)->setPercentage(25.0f * float(k));
                             if (last) tyre_->setVisible(true);  // the mended tyre
                           },
                       .sounds = {common::kClickSound, "air-pumpk.mp3"},
                       .in = {{{tyreFrame_[size_t(k)]}, show(), 1.0f}},
                       .effectAfter = 1.0f,
                       .hintAfter = 1.0f,
                       .thenStep = pump.next,
                       .thenAfter = 1.1f};
  // The frame grows out of the ordinary pump's record, which still hides frame 3 and fills the
  // bar. The air pipe leaves from 1.0 s, the pop-up shrinks from 2.0 to 3.0 s, and the cover goes
  // at 3.0 s.
  if (last) {  // the tyre is full: the close-up leaves and Next comes
    row.hide = {puncturedTyre_};
    row.out.push_back({{airPipe_}, moveOutAfter(1.0f)});
    row.out.push_back({{tyrePopUp_}, scaleTo(1.0f, 0.0f), 2.0f});
    row.out.push_back({{darkCover_}, hide(), 3.0f});
    // Replaces the list instead of adding to it, so frame 4 gets one sequence: shown at 1.0 s,
    // held for a second, then shrunk in step with the pop-up from 2.0 s.
    row.in = {{{tyreFrame_[4]}, sequence(show(), delay(1.0f), scaleTo(1.0f, 0.0f)), 1.0f}};
    row.shown = {innerNext_};
    row.shownAfter = 3.0f;
    row.bars = {&bars_, common::BarFrame::Out, 0.0f, 6};
    // Overrides the usual 1.1 s, so the step that accepts the Next button is set at the time the
    // button appears.
    row.thenAfter = 3.0f;
  }
  endStage(row);
}

// ---- interior: trash and dust ----

void Bus_View::goInside(Vec2 p) {
  if (!hits(innerNext_, p)) return;
  // The outside pictures hidden here are the three that goOutside shows again, so the two lists
  // must stay alike. The bin rises and the trash cues start after 1.0 s, when the inside has
  // finished sliding in. Trash can be picked up from 2.1 s.
  endStage({.next = GoingInside,
            .hide = {innerNext_, busBody_, tyre_, busBack_},
            .own =
                [this] {
                  trash_.cueWaiting(*this, 1.0f);
                  bin_.rise(1.0f);
                },
            .sounds = {kWoodClick, kToolCome},
            .in = {{{interior_}, moveTo(1.0f, {0, 0})}},
            .hintAfter = 2.0f,
            .thenStep = TrashWaits,
            .thenAfter = 2.1f});
}

void Bus_View::pickTrash(Vec2 p) { trash_.pick(*this, p, 15, 10); }

void Bus_View::carryTrash(Vec2 p) {
  // The callback is run for an item that has reached the bin, with its index from 0. The cues are
  // numbered from 1, so item 0 stops cue 1.
  trash_.follow(p, bin_.back(), [this](size_t k) {
    bin_.swallow(*this, trash_[k].node, {700.39f, 9.6f});
    stopIndicationCue(*this, int(k + 1));
  });
  // Checked on each move, since the last item can go in while the finger is still down. Nothing
  // further happens until all seven are placed.
  if (!trash_.closeIfAllPlaced()) return;
  // The items sink by the same route as the bin they lie in, and only then does the web brush come
  // in, at 2.0 s. Its pointers follow at 3.0 s, when it has arrived.
  endStage({.next = WebBrushWaits,
            .out = {{common::itemsOf(trash_), easeBackIn(moveBy(1.0f, {0, -500})), 1.0f}},
            .own = [this] { bin_.sink(false); },
            .in = {{{wipeTool_[0]}, easeBackOut(moveTo(1.0f, kWipes[0].tool.home)), 2.0f}},
            .shown = wipePointers_[0],
            .shownAfter = 3.0f,
            .bars = {&bars_, BarFrame::In, 2.0f},
            .later = {{ENGINE_SEL(FramedActivity::rendomsound), 0.25f}},
            .effectAfter = 1.0f,
            .hintAfter = 2.9f});
}

// An item let go outside the bin flies back to its place. The timer named here lowers the items' z
// order afterwards.
void Bus_View::returnTrash(Vec2) {
  trash_.sendHome(*this, ENGINE_SEL(Bus_View::TrashZorder_Decrease));
}

// The interior stage of the step: each waits at its own step and is held at the next.
size_t Bus_View::wipeStage() const { return size_t(step_ - WebBrushWaits) / 2; }

// wipeStage halves the distance from WebBrushWaits, so a waiting step and the held step after it
// give the same index: distances 2 and 3 both give 1, the seat brush. This needs the eight steps
// to stay consecutive and in pairs.
void Bus_View::pickWipeTool(Vec2 p) {
  wipeTools_[wipeStage()].pick(step_, p, [this] { acceptPick(); });
}

// Serves all four tools. The tool is carried first because that also moves its head's hit sprite,
// which the rub then tests against the patches; the other way round, contact would lag one move
// behind.
void Bus_View::wipeInterior(Vec2 p) {
  const size_t k = wipeStage();
  wipeTools_[k].carry(step_, p);
  wipes_[k].rub();
  // The mop has no pointers and its row turns this off, so the empty list is not used.
  if (kWipes[k].patchesSparkle) wipes_[k].sparkleWiped(*this, kSparkle, 1.0f, wipePointers_[k]);
  // Must come last: it changes the step, and after that wipeStage would no longer give the stage
  // being worked on. That is also why k is kept in a local.
  if (wipes_[k].latchFull()) finishWipe(k);
}

// Reached only at a held step. If the rub completes during a move, the step has already changed
// when the finger lifts, so finishWipe passes the tool to endStage itself.
void Bus_View::releaseWipeTool(Vec2) { wipeTools_[wipeStage()].release(step_); }

// One routine closes all four stages from their rows in kWipes. The tool goes back by its return
// point and off screen, the pointers are hidden, and the frame either comes back for the next bar
// or, after the glass, stays out.
void Bus_View::finishWipe(size_t k) {
  const WipeRow& row = kWipes[k];
  const bool last = k + 1 == wipes_.size();
  common::StageEnd end{
      .next = row.next,
      .marks = {{wipes_[k].patches(), row.endOpacity}},
      .hide = wipePointers_[k],
      .tool = &wipeTools_[k],
      .out = {{{wipeTool_[k]}, homeAndOut(row.returnPoint)}},
      .bars = {&bars_, row.frameComesBack ? BarFrame::OutAndBack : BarFrame::Out, 0.0f, row.rub.bar},
      .effectAfter = row.effectDelay,
      .hintAfter = row.hintDelay};
  // After the glass there is no next tool to index, so wipeTool_[k + 1] must not be reached. The
  // seat tear is offered instead, at 2.1 s, just after the hint at 2.0 s.
  if (last) {
    end.thenStep = TearWaits;
    end.thenAfter = 2.1f;
  } else {
    end.in = {{{wipeTool_[k + 1]}, moveTo(1.0f, kWipes[k + 1].tool.home), 2.0f}};
    // A delay of 0 means that no pointers are shown for the next stage. The seat brush's row has
    // it because the mop comes next; the mop's row has 3.0 s for the three pointers on the glass.
    if (row.nextPointersDelay > 0.0f) {
      end.shown = wipePointers_[k + 1];
      end.shownAfter = row.nextPointersDelay;
    }
  }
  endStage(end);
}

// Goes over all seven items and not just the one let go, so it needs no record of which was held.
void Bus_View::TrashZorder_Decrease(float) {
  for (size_t k = 0; k < trash_.size(); ++k) trash_[k].node->storeLocalZOrder(0);
}

// In spite of its name this marks the end of the seat repair, from finishSeat. The burst that ends
// the whole activity comes from the Finished row of kEffects.
void Bus_View::ViewEnd_Particle(float) {
  addSparkle("View_Endk.plist", {512.9f, 384.0f});
  playOnce(kParticleSound);
}

// ---- seat repair and fuel ----

void Bus_View::openSeat(Vec2 p) {
  // Only the first tear can be tapped, though both are drawn and finishSeat hides both.
  if (!hits(seatTear_[0], p)) return;
  endStage({.next = NeedleWaits,
            .own = [this] { seatCover_->setVisible(true); },
            .sounds = {kWoodClick, kToolCome},
            .in = {{{seatPopUp_, stitchFrame_[0]}, scaleTo(1.0f, 1.0f)},
                   {{needle_}, moveTo(1.0f, kNeedleHome), 1.0f}},
            .hintAfter = 2.0f});
}

void Bus_View::placeNeedle() {
  // The jump takes 1.0 s and the four points 0.25 s each, so the needle stops at 2.0 s, which is
  // when the frames change. The first stitch can be tapped from 2.1 s.
  endStage({.next = NeedleOnTear,
            .out = {{{needle_},
                     sequence(jumpTo(1.0f, {572.39f, 295.2f}, 150.0f, 1),
                              pathOf({{547.15f, 318.0f}, {578.70f, 310.8f}, {554.37f, 328.8f},
                                      {585.92f, 315.6f}},
                                     0.25f))},
                    {{stitchFrame_[0]}, hide(), 2.0f}},
            .in = {{{stitchFrame_[1]}, show(), 2.0f}},
            .effectAfter = 2.0f,
            .hintAfter = 2.0f,
            .thenStep = Stitch1Waits,
            .thenAfter = 2.1f});
}

// A tap on the needle at a stitch's waiting step runs that stitch.
void Bus_View::stitch(Vec2 p) {
  if (!hits(needle_, p)) return;
  const int waiting = step_;
  // The search always finds a row because the touch table sends only Stitch1Waits to Stitch4Waits
  // here; the fifth has its own handler.
  const StitchRun& run = *std::find_if(std::begin(kStitches), std::end(kStitches),
                                       [waiting](const StitchRun& r) { return r.waiting == waiting; });
  // Frame 0 was used up by placeNeedle, hence the + 1: the first run hides frame 1 and shows frame
  // 2, the fourth hides 5 and shows 6 - 1 + 1 counted from one, that is, index 5 after index 4.
  const size_t frame = size_t(&run - kStitches) + 1;  // the frame shown until this run
  endStage({.next = run.running,
            .out = {{{needle_}, pathOf(run.points, 0.25f)},
                    {{stitchFrame_[frame]}, hide(), run.frameDelay}},
            .sounds = {common::kClickSound},
            .in = {{{stitchFrame_[frame + 1]}, show(), run.frameDelay}},
            .effectAfter = run.effectDelay,
            .hintAfter = run.effectDelay,
            .thenStep = run.next,
            .thenAfter = run.setterDelay});
}

void Bus_View::finishSeat(Vec2 p) {
  if (!hits(needle_, p)) return;
  // Three points take 0.75 s, when the last frame appears. It stays for 2.0 s and shrinks with the
  // pop-up from 2.75 s; the cover goes and the burst plays at 3.75 s, and Next follows at 4.75 s.
  // Changing one of these times means moving the later ones as well.
  endStage({.next = SeatMended,
            .hide = seatTear_,
            .out = {{{needle_}, sequence(pathOf(kSeatDoneStitch, 0.25f), homeAndOut(kNeedleHome))},
                    {{stitchFrame_[5]}, hide(), 0.75f},
                    {{stitchFrame_[6]}, delayed(0.75f, show(), delay(2.0f), scaleTo(1.0f, 0.0f))},
                    {{seatPopUp_}, scaleTo(1.0f, 0.0f), 2.75f},
                    {{seatCover_}, hide(), 3.75f}},
            .sounds = {kClick},
            .shown = {innerNext_},
            .shownAfter = 4.75f,
            .later = {{ENGINE_SEL(Bus_View::ViewEnd_Particle), 3.75f}},
            .effectAfter = 0.75f,
            .hintAfter = 5.0f});
}

void Bus_View::goOutside(Vec2 p) {
  if (!hits(innerNext_, p)) return;
  // Brings back the body, the mended tyre and the back at the same moment as the inside's
  // background is hidden, so there is no gap between the two pictures. The flap can be tapped from
  // 1.1 s, after the hint.
  endStage({.next = GoingOutside,
            .hide = {innerNext_},
            .out = {{{interiorBackground_}, hide(), 1.0f}},
            .sounds = {kClick},
            .in = {{{busBody_, tyre_, busBack_}, show(), 1.0f}},
            .effectAfter = 0.75f,
            .hintAfter = 1.0f,
            .thenStep = FuelFlapWaits,
            .thenAfter = 1.1f});
}

void Bus_View::openFuelFlap(Vec2 p) {
  if (!hits(fuelFlap_, p)) return;
  // The cover is shown directly while the pop-up takes a second to grow. The hint for the cap
  // waits until 2.0 s.
  endStage({.next = FuelCapWaits,
            .own = [this] { fuelCover_->setVisible(true); },
            .sounds = {kWoodClick, kToolCome},
            .in = {{{fuelLayer_}, scaleTo(1.0f, 1.0f)}},
            .hintAfter = 2.0f});
}

// The cap's box is taken in the pop-up layer's own space, which its scale does not change.
void Bus_View::openFuelCap(Vec2 p) {
  if (!hits(closedCap_, p)) return;
  // The caps are swapped at once, and the gauge and pipe slide in a second later. The needle has
  // its own target, since it sits 4.51 units right of the gauge plates and 37.2 below them.
  endStage({.next = FuelPipeWaits,
            .out = {{{closedCap_}, hide()}},
            .sounds = {kWoodClick, kToolCome},
            .in = {{{openCap_}, show()},
                   {{gaugeBack_, gaugeFront_}, moveTo(1.0f, {145.13f, 404.4f}), 1.0f},
                   {{gaugeNeedle_}, moveTo(1.0f, {140.62f, 367.2f}), 1.0f},
                   {{fuelPipe_}, moveTo(1.0f, kFuelPipeHome), 1.0f}},
            .hintAfter = 2.0f});
}

// Called after the pipe has been carried, so the nozzle's box is already at its new place. Contact
// only starts the timer; the gauge itself is raised in FuelMeter_Method while the nozzle rests on
// the inlet.
void Bus_View::fillFuel(Vec2) {
  if (fueling_.rub() > 0) {
    // Restarting the tick on every move holds the gauge while the nozzle slides.
    schedule(ENGINE_SEL(Bus_View::FuelMeter_Method), 0.1f, engine::kRepeatForever, 0.1f);
  } else {
    // Every member timer of the layer goes, the frame's pending hint, effect and setters too.
    unscheduleAllCallbacks();
    // Stopping the timers does not stop the sound, so the loop is paused separately.
    fuelTool_.loop().pause();
  }
}

// Each tick raises the gauge by one step and turns the needle to match. When the gauge can rise no
// further, the timer and the sound stop. Ending the stage is left to testFuelDone.
void Bus_View::FuelMeter_Method(float) {
  if (fueling_.raiseGauge()) return showFuel();
  unscheduleAllCallbacks();  // as off the inlet: every member timer of the layer goes
  fuelTool_.loop().pause();
}

// The needle turns a degree for each step of the fill.
void Bus_View::showFuel() { gaugeNeedle_->setRotation(-45.0f + float(fueling_.gauge())); }

void Bus_View::testFuelDone(Vec2) {
  // As this runs only on a move, a tank that fills while the finger is still ends the stage at the
  // next move.
  if (!fueling_.latchGauge()) return;
  // The latch has just set the gauge back, so the needle is drawn again: at 84 it stands at -45 +
  // 84 = 39 degrees.
  showFuel();
  // The close-up is taken down from the front: the pipe goes home and then off to the right, the
  // caps are swapped at 1.0 s, the pop-up shrinks from 2.0 s and the cover goes at 3.0 s. The
  // finish burst is timed for that last moment, when the bus is in full view.
  endStage({.next = Finished,
            .tool = &fuelTool_,
            .out = {{{fuelPipe_}, sequence(moveTo(1.0f, kFuelPipeHome), moveBy(1.0f, {500, 0})), 0.0f,
                     true},
                    {{gaugeBack_, gaugeFront_, gaugeNeedle_}, moveOutAfter(1.0f)},
                    {{openCap_}, hide(), 1.0f},
                    {{fuelLayer_}, scaleTo(1.0f, 0.0f), 2.0f},
                    {{fuelCover_}, hide(), 3.0f}},
            .own =
                [this] {
                  // The tick repeats for ever, so without this the gauge would go on rising after
                  // the stage has ended.
                  unschedule(ENGINE_SEL(Bus_View::FuelMeter_Method));
                  // The inlet and the nozzle are sent far away in opposite directions, so they
                  // cannot touch again and restart the filling.
                  hit_[2]->setPosition(-5000.0f, 0.0f);
                  hit_[1]->setPosition(5000.0f, 10000.0f);
                  topBar_.placeNext(kNextOnScreen);
                },
            .in = {{{closedCap_}, show(), 1.0f}},
            .later = {{ENGINE_SEL(SchoolFrame::Etc_Method), 3.0f}}});  // the hint hand stays
}
