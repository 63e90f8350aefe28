/*
 * Holds the garden's screen points, its planting and watering rows, and two small action makers,
 * all in one namespace for other sources to open. The points are constants laid out for a view
 * centred on (512, 384). The tables are read by index, so the order of their rows is part of their
 * meaning. The makers return an action for the caller to run or to put into a sequence.
 */
#pragma once
// Places, rows and small actions the garden's four source files share.
#include "common/Actions.h"
#include "common/Sounds.h"
#include "engine/engine.h"

namespace garden {

using engine::Vec2;

// ---- places and timings ----
constexpr Vec2 kCentre{512.0f, 384.0f};
// Well outside a view centred on (512, 384): particles can be spawned here unseen and moved into
// place afterwards.
constexpr Vec2 kFarAway{2000.0f, 2000.0f};
constexpr Vec2 kGarbageHintFrom{338.93f, 331.2f};
constexpr Vec2 kGarbageHintTo{832.90f, 244.8f};
constexpr Vec2 kBinDrop{879.77f, 320.4f};
constexpr Vec2 kPlateHigh{906.82f, 207.6f};
constexpr Vec2 kPlateHighOut{1500.0f, 207.6f};
constexpr Vec2 kPlateLow{906.817f, 64.8f};
constexpr Vec2 kPlateLowOut{1500.0f, 64.8f};
constexpr Vec2 kTrowelAt{901.41f, 247.2f};
constexpr Vec2 kShovelAt{895.10f, 246.0f};
constexpr Vec2 kRollerBack{903.21f, 277.2f};
constexpr Vec2 kForkAt{947.38f, 226.8f};
constexpr Vec2 kSeedBagAt{906.817f, 132.0f};
constexpr Vec2 kSeedBagHome{890.592f, 132.0f};  // where a let-go bag glides back to
constexpr Vec2 kTrowelTapHint[2] = {{830.197f, 211.2f}, {791.437f, 211.2f}};

constexpr Vec2 kTrowelWork[5] = {
    {256.90f, 434.4f}, {947.38f, 429.6f}, {196.51f, 274.8f}, {709.41f, 265.2f}, {912.23f, 132.0f}};
constexpr Vec2 kTrolleyDrop[5] = {
    {774.31f, 318.0f}, {832.00f, 308.4f}, {879.77f, 314.4f}, {930.25f, 315.6f}, {751.77f, 306.0f}};
constexpr Vec2 kShovelWork[5] = {
    {244.28f, 440.4f}, {940.17f, 428.4f}, {187.49f, 273.6f}, {711.21f, 274.8f}, {909.52f, 139.2f}};

struct PlantRow {
  Vec2 dig, planted;
  const char* image;
  Vec2 hintFrom, hintTo;
};
constexpr PlantRow kPlantRows[4] = {
    {{231.662f, 434.4f}, {142.422f, 401.2f}, "plant_1.png", {862.648f, 80.4f}, {78.422f, 351.6f}},
    {{494.873f, 434.4f}, {413.746f, 408.4f}, "plant_2_1.png", {855.437f, 69.6f}, {350.648f, 350.4f}},
    {{779.718f, 434.4f}, {687.775f, 403.6f}, "plant_3_1.png", {862.648f, 60.0f}, {636.394f, 346.8f}},
    {{1001.46f, 434.4f}, {930.254f, 421.6f}, "plant_4_1.png", {850.028f, 51.6f}, {861.747f, 345.6f}},
};

struct WaterRow {
  const char* plist;
  Vec2 at;
};
// kHandleWater refers to these rows by number: its first handle takes 2, 3, 6, 7, 10 and 11, the
// rows at y 372 to 384, and its second takes the rows at y 198 to 206.4. Reordering rows here
// changes which water a handle opens.
constexpr WaterRow kWater[12] = {
    {"brellan_Farming_Shower_Left.plist", {171.267f, 200.4f}},
    {"brellan_Farming_Shower_Left.plist", {453.408f, 201.6f}},
    {"brellan_Farming_Shower_Left.plist", {521.915f, 373.2f}},
    {"brellan_Farming_Shower_Left.plist", {803.155f, 374.4f}},
    {"brellan_Farming_Shower_Center.plist", {204.62f, 206.4f}},
    {"brellan_Farming_Shower_Center.plist", {487.662f, 206.4f}},
    {"brellan_Farming_Shower_Center.plist", {527.324f, 380.4f}},
    {"brellan_Farming_Shower_Center.plist", {814.873f, 384.0f}},
    {"brellan_Farming_Shower_Right.plist", {219.042f, 199.2f}},
    {"brellan_Farming_Shower_Right.plist", {505.69f, 198.0f}},
    {"brellan_Farming_Shower_Right.plist", {573.296f, 372.0f}},
    {"brellan_Farming_Shower_Right.plist", {865.352f, 375.6f}},
};
// Which water systems each handle opens.
constexpr int kHandleWater[2][6] = {{2, 3, 6, 7, 10, 11}, {0, 1, 4, 5, 8, 9}};

// The back easing runs slightly past both ends of the move, so leave room around the two points.
inline engine::ActionPtr eased(float seconds, Vec2 to) {
  return engine::actions::easeBackInOut(engine::actions::moveTo(seconds, to));
}
// Only the pointer is captured and it is read when the action runs, so the string must outlive the
// action, as a literal does.
inline engine::ActionPtr sound(const char* file) {
  return engine::actions::call([file] { common::playOnce(file); });
}

}  // namespace garden
