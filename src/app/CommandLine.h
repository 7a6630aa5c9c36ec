#pragma once

namespace app {

// The program's entry: with no command it opens the program (sign-in, then the workbench);
// with a command (demo, config, setup, annual, ...) it runs the same logic without a screen.
int runProgram(int argc, char** argv);

} // namespace app
