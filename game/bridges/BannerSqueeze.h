#pragma once
// The banner squeeze every screen applies to its root layer, and the background-music rule it
// keeps. The screens of every world use it, so it stands below them and knows none; it reads the
// banner's height from the advertising service, so it stands with the bridges, above base/.
namespace engine {
class Node;
}

// The banner squeeze, once: keeps the background music looping, and while the layer's vertical
// scale is exactly 1 shrinks it towards its bottom edge by the top banner's share of the screen.
void GetBannerHeight(engine::Node* layer);

// GetBannerHeight now and then every second for the layer's life.
void viewScale(engine::Node* layer);

// The banner's share of the screen height (h / Device_Resosultion_Height), or 0 with a log line
// when the height cannot be a banner on this screen (negative, or not below the screen height), so
// that no caller squeezes a layer to nothing or flips it.
float bannerShareOfScreen(int bannerHeight);

// A design y lowered by the banner's share of the screen: y - y * h / Device_Resosultion_Height,
// or y itself when the height is out of range (see bannerShareOfScreen).
float bannerLoweredY(float y, int bannerHeight);

// The background music rule: start "BGM_game3_briskk.mp3" looped unless the music id still loops.
void keepBackgroundMusicPlaying();
