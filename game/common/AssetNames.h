#pragma once
// Asset names built from a format and numbers.
#include <string>

namespace common {

// A numbered asset name: the format with its one %d filled ("Vacuem_dust_%dk.png", 2).
std::string numbered(const char* format, int n);

// A picture name with two numbers filled ("KV_Change_Thumb_%d_%d.png", 2, 3).
std::string pairPicture(const char* format, int a, int b);

}  // namespace common
