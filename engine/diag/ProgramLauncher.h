#pragma once
#include <string>
#include <vector>

namespace engine {

// Starts an external program with its arguments as an argument vector: no shell ever sees them,
// so a file path with blanks, quotes or ';' arrives as the one argument it is.
class ProgramLauncher {
 public:
  // Empty when the program started; else why not ("No such file or directory").
  // The program is looked up on PATH unless it contains a '/'. The child is reaped when it ends.
  static std::string Start(const std::string& program, const std::vector<std::string>& arguments);
};

}  // namespace engine
