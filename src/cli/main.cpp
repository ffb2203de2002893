// The batch program's entry point.

#include "cli/batch_program.h"

int main(int argc, char** argv) { return bw::RunBatchProgram(argc, argv); }
