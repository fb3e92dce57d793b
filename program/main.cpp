// The program's entry: everything it does is in program/program.cpp.
#include <iostream>
#include <string>
#include <vector>

#include "program/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return zoo::runProgram(args, argv[0], std::cout, std::cerr);
}
