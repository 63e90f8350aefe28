#pragma once
// Where the host application keeps the two Java classes the game calls. The desktop stand-in host
// answers on the same paths.
namespace host_classes {
// The advertising service's bridge class.
inline constexpr const char* kVelmoraBridge = "com/sdk/velmora/VelmoraBridge";
// The host application's own activity.
inline constexpr const char* kAppActivity = "org/kidsgame/app/AppActivity";
}  // namespace host_classes
