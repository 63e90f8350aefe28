/*
 * Holds the storage of the game's shared state and the one function that puts all of it back. Each
 * variable is given its start value twice, in its definition and in resetGameGlobals, so a new or
 * changed global needs both places to agree. A registration made at load time hands that function
 * to the engine's process reset, so a second run in the same process starts from the same values
 * as the first.
 */
#include "base/globals.h"

#include <algorithm>

#include "engine/application.h"

int Which_Game = 0;
int Which_Level_School = 0;
int Which_Level_Home = 0;
int Which_Level_Tollivan = 0;
int Which_Level_Rumplebee = 0;
int Which_Level_Wisperlane = 0;

// The first launch writes this value to the store as TotalGameCoin, so changing it also changes
// what a new install saves.
int Total_Coin = 1000;
int How_Many_Coin_Give = 0;
int No_Of_Item_Purchase_By_User = 0;
int Fix_Total_Item_Purchase = 0;
int Total_Item_Display = 0;
int Final_Price[kFinalPriceSlots] = {};
int random_no[kRandomNoSlots] = {};
int MoneyStoryVar = 0;
bool is_purchse_screen_open = false;
bool is_shoping_screen_open = false;
bool is_payment_done = false;
bool money_cut = false;
int is_story_skip_click = 0;
int icon_ad_pos_type = 0;

int open_check = 0;
int level_check_var = 0;
bool RateUsManage = false;
float StoreiconadX = 0.0f;
float StoreiconadY = 0.0f;

// Empty until launch records the window, which has to happen before the design resolution is set.
engine::Size ResolutionSize;
// Zero means no height has been recorded yet; bannerShareOfScreen then ignores the banner instead
// of dividing by it.
float Device_Resosultion_Height = 0.0f;
// Overwritten with the id play2d returns; until then the music check asks the audio engine about
// id 0.
int soundbg = 0;
int app_cnt = 0;

engine::Label* Coin_Panal_No = nullptr;
// Null means nobody listens, and the native reward callbacks then do nothing.
VelmoraRewardListener* velmoraRewardListener = nullptr;

// The overlay pointers from here on are borrowed: nothing here creates or deletes what they point
// to. base/globals.h only forward-declares both classes, which is enough to store and clear a
// pointer.
Hand_Indication* Hand_Kitchen_Cleaning_wisperlane = nullptr;
coin_panal* coin_Kitchen_Cleaning_wisperlane = nullptr;
Hand_Indication* Hand_Kitchen_Fruit_Collect = nullptr;
coin_panal* coin_Kitchen_Fruit_Collect = nullptr;
Hand_Indication* Hand_Kitchen_Niddle = nullptr;
coin_panal* Coin_Kitchen_Niddle = nullptr;
Hand_Indication* Hand_Kitchen_Cake_Making = nullptr;
coin_panal* Coin_Kitchen_Cake_Making = nullptr;
Hand_Indication* Hand_Kitchen_Cake_Decoration = nullptr;
coin_panal* Coin_Kitchen_Cake_Decoration = nullptr;
Hand_Indication* Hand_Purchase_Screen = nullptr;
coin_panal* coin_Purchase_Screen = nullptr;
Hand_Indication* Hand_Money_Give = nullptr;
coin_panal* coin_Money_Give = nullptr;
Hand_Indication* Hand_Activity_Room = nullptr;
coin_panal* coin_Activity_Room = nullptr;
Hand_Indication* Hand_Color_Draw = nullptr;
coin_panal* coin_Color_Draw = nullptr;
Hand_Indication* HandBath = nullptr;
coin_panal* coin_BathActivity = nullptr;
Hand_Indication* BC_Hand_Activity_Room = nullptr;
coin_panal* BC_coin_Activity_Room = nullptr;
Hand_Indication* Hand_Activity_Room1 = nullptr;
coin_panal* coin_Activity_Room1 = nullptr;
Hand_Indication* LC_Hand_Activity_Room = nullptr;
coin_panal* LC_coin_Activity_Room = nullptr;
Hand_Indication* HandSwiming = nullptr;
coin_panal* coin_swimmingActivity = nullptr;

// Plain assignments of constants, so the order does not matter and running it again does no harm.
// Pointers are dropped, not deleted.
void resetGameGlobals() {
  Which_Game = 0;
  Which_Level_School = Which_Level_Home = Which_Level_Tollivan = 0;
  Which_Level_Rumplebee = Which_Level_Wisperlane = 0;

  Total_Coin = 1000;
  How_Many_Coin_Give = No_Of_Item_Purchase_By_User = 0;
  Fix_Total_Item_Purchase = Total_Item_Display = 0;
  // std::begin and std::end take the length from the array type, so a changed slot count in the
  // header is followed here without an edit.
  std::fill(std::begin(Final_Price), std::end(Final_Price), 0);
  std::fill(std::begin(random_no), std::end(random_no), 0);
  MoneyStoryVar = 0;
  is_purchse_screen_open = is_shoping_screen_open = is_payment_done = money_cut = false;
  is_story_skip_click = icon_ad_pos_type = 0;

  open_check = level_check_var = 0;
  RateUsManage = false;
  StoreiconadX = StoreiconadY = 0.0f;

  ResolutionSize = engine::Size();
  Device_Resosultion_Height = 0.0f;
  soundbg = 0;
  app_cnt = 0;

  Coin_Panal_No = nullptr;
  // After a reset, a late reward event finds null and is dropped instead of reaching a listener
  // from the previous run.
  velmoraRewardListener = nullptr;

  Hand_Kitchen_Cleaning_wisperlane = nullptr;
  coin_Kitchen_Cleaning_wisperlane = nullptr;
  Hand_Kitchen_Fruit_Collect = nullptr;
  coin_Kitchen_Fruit_Collect = nullptr;
  Hand_Kitchen_Niddle = nullptr;
  Coin_Kitchen_Niddle = nullptr;
  Hand_Kitchen_Cake_Making = nullptr;
  Coin_Kitchen_Cake_Making = nullptr;
  Hand_Kitchen_Cake_Decoration = nullptr;
  Coin_Kitchen_Cake_Decoration = nullptr;
  Hand_Purchase_Screen = nullptr;
  coin_Purchase_Screen = nullptr;
  Hand_Money_Give = nullptr;
  coin_Money_Give = nullptr;
  Hand_Activity_Room = nullptr;
  coin_Activity_Room = nullptr;
  Hand_Color_Draw = nullptr;
  coin_Color_Draw = nullptr;
  HandBath = nullptr;
  coin_BathActivity = nullptr;
  BC_Hand_Activity_Room = nullptr;
  BC_coin_Activity_Room = nullptr;
  Hand_Activity_Room1 = nullptr;
  coin_Activity_Room1 = nullptr;
  LC_Hand_Activity_Room = nullptr;
  LC_coin_Activity_Room = nullptr;
  HandSwiming = nullptr;
  coin_swimmingActivity = nullptr;
}

namespace {
// Registered at load time so that every process reset (each test's driver, a relaunch) starts the
// game state fresh. This file is always linked: every screen uses its variables.
const bool registered = (engine::platform::onProcessReset(&resetGameGlobals), true);
}  // namespace
