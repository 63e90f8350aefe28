/*
 * Keeps one program-wide copy of the shell's screen factories, all null until linkShellScreens()
 * replaces them.
 */
#include "common/ShellLinks.h"

namespace common {

namespace {
ShellScreens& links() {
  static ShellScreens screens;
  return screens;
}
}  // namespace

void linkShellScreens(const ShellScreens& screens) { links() = screens; }
const ShellScreens& shellScreens() { return links(); }

}  // namespace common
