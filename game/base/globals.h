#pragma once
// The global game state: plain process-wide variables through which every screen passes the chosen
// world and level, the coins, the shop flags, the pop-up guards, the icon-ad position, the music id
// and the Wisperlane scenes' overlay pointers. All live on the main thread; nothing locks them.
// Every one is set back to its start value by the engine's process reset (tests, relaunch).
#include "engine/geometry.h"

namespace engine {
class Label;
}
class Hand_Indication;
class coin_panal;
class VelmoraRewardListener;

// ---- world and level ----
extern int Which_Game;  // 1 School, 2 Home, 3 Tollivan, 4 Rumplebee, 5 Wisperlane
extern int Which_Level_School;
extern int Which_Level_Home;
extern int Which_Level_Tollivan;
extern int Which_Level_Rumplebee;
extern int Which_Level_Wisperlane;

// ---- coins and the Wisperlane shop ----
extern int Total_Coin;  // 1000 at every launch; never read back from the store
extern int How_Many_Coin_Give;
extern int No_Of_Item_Purchase_By_User;
extern int Fix_Total_Item_Purchase;
extern int Total_Item_Display;
constexpr int kFinalPriceSlots = 50;
extern int Final_Price[kFinalPriceSlots];
constexpr int kRandomNoSlots = 15;
extern int random_no[kRandomNoSlots];
extern int MoneyStoryVar;  // story overlay mode: 0 introduction, 1 purchase
extern bool is_purchse_screen_open;
extern bool is_shoping_screen_open;
extern bool is_payment_done;
extern bool money_cut;
extern int is_story_skip_click;
extern int icon_ad_pos_type;

// ---- go-home pop-up guards, rate-us, icon ad ----
extern int open_check;       // 1 while a go-home pop-up is open
extern int level_check_var;  // 1 from a pop-up's close until its reset
extern bool RateUsManage;    // the rate-us prompt is armed
extern float StoreiconadX;   // design position of the current screen's icon-ad frame; 0 for none
extern float StoreiconadY;

// ---- start-up window, music, praise ----
extern engine::Size ResolutionSize;      // window size at launch, before the design resolution
extern float Device_Resosultion_Height;  // window height at launch: the banner height's units
extern int soundbg;                      // audio id of the background music
extern int app_cnt;                      // praise-voice counter

// ---- Wisperlane level screen and rewarded-video listener ----
extern engine::Label* Coin_Panal_No;
extern VelmoraRewardListener* velmoraRewardListener;

// ---- Wisperlane overlay pointers: the overlays of the scene instance built last ----
extern Hand_Indication* Hand_Kitchen_Cleaning_wisperlane;
extern coin_panal* coin_Kitchen_Cleaning_wisperlane;
extern Hand_Indication* Hand_Kitchen_Fruit_Collect;
extern coin_panal* coin_Kitchen_Fruit_Collect;
extern Hand_Indication* Hand_Kitchen_Niddle;
extern coin_panal* Coin_Kitchen_Niddle;
extern Hand_Indication* Hand_Kitchen_Cake_Making;
extern coin_panal* Coin_Kitchen_Cake_Making;
extern Hand_Indication* Hand_Kitchen_Cake_Decoration;
extern coin_panal* Coin_Kitchen_Cake_Decoration;
extern Hand_Indication* Hand_Purchase_Screen;
extern coin_panal* coin_Purchase_Screen;
extern Hand_Indication* Hand_Money_Give;
extern coin_panal* coin_Money_Give;
extern Hand_Indication* Hand_Activity_Room;
extern coin_panal* coin_Activity_Room;
extern Hand_Indication* Hand_Color_Draw;
extern coin_panal* coin_Color_Draw;
extern Hand_Indication* HandBath;
extern coin_panal* coin_BathActivity;
extern Hand_Indication* BC_Hand_Activity_Room;
extern coin_panal* BC_coin_Activity_Room;
extern Hand_Indication* Hand_Activity_Room1;
extern coin_panal* coin_Activity_Room1;
extern Hand_Indication* LC_Hand_Activity_Room;
extern coin_panal* LC_coin_Activity_Room;
extern Hand_Indication* HandSwiming;
extern coin_panal* coin_swimmingActivity;

// Sets every global back to its start value (also run by the engine's process reset).
void resetGameGlobals();
