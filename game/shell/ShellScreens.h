#pragma once
// Hands the go-home pop-up and the interstitial loading screen down to the activities, which stand
// below the shell and do not include it. The application calls it at launch (tests call it too).
void linkShellScreens();
