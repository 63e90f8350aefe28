// kidsgame: the desktop host. `play` shows the game in a window, `run` drives it from a script.
#include <iostream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "options.h"
#include "play.h"
#include "runner.h"
#include "shell/ActivityRoutes.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h" || args[1] == "help")) {
    std::cout << host::usage();
    return 0;
  }
  try {
    const host::Options options = host::parseOptions(args);
    const host::Session::ActivityOpener opener = &routes::openWorldLevel;  // `open W L`
    if (options.command == host::Options::Command::Play) {
      return host::playCommand(options, &engine::applicationMain, opener, std::cerr);
    }
    return host::runCommand(options, &engine::applicationMain, opener, std::cin, std::cerr);
  } catch (const host::UsageError& e) {
    std::cerr << "kidsgame: " << e.what() << "\n";
    return 2;
  }
}
